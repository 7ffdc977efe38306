#!/usr/bin/env python3
"""Mutation testing of the core, the system library and the CLI.

Plants one-line faults (mutants) one at a time into a copy of the sources,
rebuilds incrementally, runs the tests and counts a mutant as killed when a
test fails (or the tests time out), as survived when every test passes.
Mutants that do not compile are counted apart and left out of the score, as
are those listed in scripts/mutation-aequivalent.txt (faults that change
nothing a user or a test could ever see, each with its reason).

The working tree is never touched: the sources are copied (tracked and new
files, uncommitted changes included) into BUILD/quelle, and every mutated
file there is restored after its mutant, whatever happens (also on Ctrl+C).

With --windows the faults go into the Windows code instead (the Windows
system library, the CLI's Windows files and the headers both systems share),
which is cross-built with MinGW-w64 and tested under Wine.

Usage: scripts/mutation.sh [--windows] [--anzahl N] [--saat S] [--zeitlimit SEK]
                           [--bau DIR] [--nur REGEX] [--liste]
"""

import argparse
import dataclasses
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time
from pathlib import Path

WURZEL = Path(__file__).resolve().parent.parent


@dataclasses.dataclass
class Modus:
    """Where mutants are planted, and how the mutated sources are built and tested."""
    bereiche: list  # globs below the sources
    ohne: object  # a pattern of the files left out, or None
    bau: str  # the work folder's default, below the repository
    optionen: object  # build folder -> cmake's options
    huelle: object = lambda ziel: []  # build folder -> what ctest runs inside
    aufraeumen: object = None  # build folder -> None; ends what a test run left


# The core, the POSIX system library, the CLI (without its Windows-only
# files, which need the Windows build). Everything is built but the windows
# and the benchmarks (outside the mutated code), so every test of the core,
# the system and the CLI runs.
LINUX = Modus(
    bereiche=[
        "generation/*.cpp",
        "generation/*.h",
        "system/*.cpp",
        "system/*.h",
        "system/posix/*.cpp",
        "system/posix/*.h",
        "cli/*.cpp",
        "cli/*.h",
    ],
    ohne=re.compile(r"Windows"),
    bau="build-mutation",
    optionen=lambda ziel: ["-DCMAKE_BUILD_TYPE=Release", "-DTANLISTEN_FENSTER=OFF",
                           "-DTANLISTEN_BENCH=OFF"],
)


def wineserver(ziel: Path):
    """Ends the Wine server of the build's prefix and every Windows program it runs."""
    befehl = shutil.which("wineserver") or "/usr/lib/wine/wineserver"
    umgebung = dict(os.environ, WINEPREFIX=str(ziel.resolve() / "wineprefix"))
    subprocess.run([befehl, "-k"], env=umgebung, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False)


# The Windows system library, the CLI's Windows files and what both systems
# share, cross-built as scripts/windows-build.sh does, without the window
# (its tests take long and need a display) and the benchmarks. The tests run
# under Wine with one Wine server of their own, which the wrapper ends.
WINDOWS = Modus(
    bereiche=[
        "system/*.cpp",
        "system/*.h",
        "system/windows/*.cpp",
        "system/windows/*.h",
        "cli/*Windows*.cpp",
        "cli/*Windows*.h",
    ],
    ohne=None,
    bau="build-mutation-windows",
    optionen=lambda ziel: [
        f"-DCMAKE_TOOLCHAIN_FILE={WURZEL / 'cmake' / 'mingw-w64-x86_64.cmake'}",
        "-DCMAKE_BUILD_TYPE=Release", f"-DTANLISTEN_WINEPREFIX={ziel.resolve() / 'wineprefix'}",
        "-DTANLISTEN_FENSTER=OFF", "-DTANLISTEN_FENSTER_WIN32=OFF", "-DTANLISTEN_KONSOLE=ON",
        "-DTANLISTEN_BENCH=OFF"],
    huelle=lambda ziel: ["bash", "-c", 'source "$0" "$1" && "${@:2}"',
                         str(WURZEL / "scripts" / "wine-umgebung.sh"), str(ziel)],
    aufraeumen=wineserver,
)


@dataclasses.dataclass
class Mutant:
    datei: str
    zeile: int  # 1-based
    art: str
    vorher: str
    nachher: str

    def schluessel(self) -> str:
        return f"{self.datei}:{self.zeile}:{self.art}:{self.nachher.strip()}"


def ohne_texte(zeile: str) -> str:
    """The line with string and character literals blanked out, same length."""
    aus = []
    in_text = None
    i = 0
    while i < len(zeile):
        c = zeile[i]
        if in_text:
            if c == "\\":
                aus.append("  ")
                i += 2
                continue
            if c == in_text:
                in_text = None
                aus.append(c)
            else:
                aus.append(" ")
        else:
            if c in "\"'":
                in_text = c
            aus.append(c)
        i += 1
    return "".join(aus)[: len(zeile)]


# Operator swaps: (pattern on the blanked line, replacement, kind). The
# patterns want the spaces clang-format puts around binary operators, which
# keeps templates (<...>) and stream operators apart.
TAUSCH = [
    (r" < ", " <= ", "rel"),
    (r" <= ", " < ", "rel"),
    (r" > ", " >= ", "rel"),
    (r" >= ", " > ", "rel"),
    (r" == ", " != ", "rel"),
    (r" != ", " == ", "rel"),
    (r" \+ ", " - ", "arith"),
    (r" - ", " + ", "arith"),
    (r" \* ", " / ", "arith"),
    (r" / ", " * ", "arith"),
    (r" % ", " / ", "arith"),
    (r" && ", " || ", "logik"),
    (r" \|\| ", " && ", "logik"),
    (r"\+\+", "--", "arith"),
    (r"(?<![-\w])--(?!-)", "++", "arith"),
    (r"\btrue\b", "false", "wert"),
    (r"\bfalse\b", "true", "wert"),
]

ZAHL = re.compile(r"(?<![\w.])(\d+)(?![\w.'])")
BEDINGUNG = re.compile(r"^(\s*(?:\}\s*else\s+)?(?:if|while)\s*)\((.*)\)(\s*\{?\s*)$")
AUFRUF = re.compile(r"^\s*(?:::)?[A-Za-z_][\w:]*(?:(?:\.|->)[A-Za-z_]\w*)*\(.*\);\s*$")
RUECKGABE_GRUND = re.compile(r"^(\s*)return (LetzterGrund\(\)|Systemgrund\(.*\)|grund|std::string\(.*\));\s*$")


def ueberspringen(zeile: str) -> bool:
    s = zeile.strip()
    return (
        not s
        or s.startswith("//")
        or s.startswith("#")
        or s.startswith("*")
        or s.startswith("/*")
        or "static_assert" in s
        or s.startswith("throw ")
    )


def mutanten_der_zeile(datei: str, nr: int, zeile: str):
    if ueberspringen(zeile):
        return
    blank = ohne_texte(zeile)
    code = blank.split("//")[0]
    for muster, ersatz, art in TAUSCH:
        for m in re.finditer(muster, code):
            neu = zeile[: m.start()] + ersatz + zeile[m.end():]
            yield Mutant(datei, nr, art, zeile, neu)
    for m in ZAHL.finditer(code):
        wert = int(m.group(1))
        for neuwert in (wert + 1, wert - 1):
            if neuwert < 0:
                continue
            neu = zeile[: m.start()] + str(neuwert) + zeile[m.end():]
            yield Mutant(datei, nr, "konst", zeile, neu)
    b = BEDINGUNG.match(zeile)
    if b and b.group(2).count("(") == b.group(2).count(")"):
        neu = f"{b.group(1)}(!({b.group(2)})){b.group(3)}"
        yield Mutant(datei, nr, "nicht", zeile, neu)
    if (AUFRUF.match(code) and not code.strip().startswith("return")
            and code.count("(") == code.count(")")):
        einrueckung = zeile[: len(zeile) - len(zeile.lstrip())]
        yield Mutant(datei, nr, "aufruf", zeile, einrueckung + ";")
    r = RUECKGABE_GRUND.match(zeile)
    if r:
        yield Mutant(datei, nr, "erfolg", zeile, f"{r.group(1)}return std::nullopt;")


def alle_mutanten(quelle: Path, modus: Modus):
    dateien = []
    for muster in modus.bereiche:
        for p in sorted(quelle.glob(muster)):
            rel = p.relative_to(quelle).as_posix()
            if not modus.ohne or not modus.ohne.search(rel):
                dateien.append(rel)
    for rel in dateien:
        zeilen = (quelle / rel).read_text(encoding="utf-8").split("\n")
        im_kommentar = False
        for i, zeile in enumerate(zeilen, 1):
            s = zeile.strip()
            if im_kommentar:
                if "*/" in s:
                    im_kommentar = False
                continue
            if s.startswith("/*") and "*/" not in s:
                im_kommentar = True
                continue
            yield from mutanten_der_zeile(rel, i, zeile)


def lies_aequivalente() -> dict:
    """Mutants known to change nothing observable: key -> reason."""
    aequivalent = {}
    pfad = WURZEL / "scripts" / "mutation-aequivalent.txt"
    if pfad.exists():
        for zeile in pfad.read_text(encoding="utf-8").splitlines():
            if not zeile.strip() or zeile.startswith("#"):
                continue
            schluessel, _, grund = zeile.partition("  # ")
            aequivalent[schluessel.strip()] = grund.strip()
    return aequivalent


# The command running now, to end with its whole group when the run is stopped.
laufend = []


def fuehre(befehl, zeitlimit, log, umgebung=None):
    """Runs a command in a process group of its own; its return code, or None on timeout."""
    with open(log, "ab") as aus:
        proz = subprocess.Popen(befehl, stdout=aus, stderr=subprocess.STDOUT,
                                start_new_session=True, env=umgebung)
        laufend.append(proz)
        try:
            return proz.wait(timeout=zeitlimit)
        except subprocess.TimeoutExpired:
            os.killpg(proz.pid, signal.SIGKILL)
            proz.wait()
            return None
        finally:
            laufend.remove(proz)
            # Whatever the command left running in its group goes too, so
            # that no program a mutant made loop runs on into the next one.
            try:
                os.killpg(proz.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass


def kopiere_quellen(quelle: Path):
    dateien = subprocess.run(
        ["git", "ls-files", "-co", "--exclude-standard", "-z"], cwd=WURZEL, check=True,
        capture_output=True).stdout.decode().split("\0")
    for rel in filter(None, dateien):
        ziel = quelle / rel
        von = WURZEL / rel
        if not von.is_file():
            continue
        ziel.parent.mkdir(parents=True, exist_ok=True)
        # A plain copy, dated now: make must see a changed file as newer
        # than what an earlier run built from the old text.
        if not ziel.exists() or ziel.read_bytes() != von.read_bytes():
            shutil.copyfile(von, ziel)
            shutil.copymode(von, ziel)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--windows", action="store_true",
                    help="mutate the Windows code, cross-built and tested under Wine")
    ap.add_argument("--anzahl", type=int, default=int(os.environ.get("MUTANTEN", "40")),
                    help="how many mutants to try, drawn at random (0: all)")
    ap.add_argument("--saat", type=int, default=int(os.environ.get("SAAT", "19")),
                    help="seed of the random sample")
    ap.add_argument("--zeitlimit", type=int, default=600, help="seconds per mutant's tests")
    ap.add_argument("--bau", help="work folder (default build-mutation[-windows])")
    ap.add_argument("--nur", default="", help="only mutants whose file:line:kind matches")
    ap.add_argument("--liste", action="store_true", help="list the mutants and stop")
    ap.add_argument("--jobs", default=os.environ.get("JOBS", "2"))
    ap.add_argument("--frist", type=float, default=float(os.environ.get("FRIST", "0")),
                    help="minutes after which no new mutant is started (0: no limit)")
    args = ap.parse_args()
    modus = WINDOWS if args.windows else LINUX

    bau = Path(args.bau or WURZEL / modus.bau)
    quelle = bau / "quelle"
    ziel = bau / "bau"
    log = bau / "mutation.log"
    bau.mkdir(parents=True, exist_ok=True)
    kopiere_quellen(quelle)

    aequivalent = lies_aequivalente()
    mutanten = [m for m in alle_mutanten(quelle, modus)
                if not args.nur or re.search(args.nur, m.schluessel())]
    if args.liste:
        for m in mutanten:
            print(m.schluessel())
        print(f"{len(mutanten)} mutants", file=sys.stderr)
        return 0
    zufall = random.Random(args.saat)
    auswahl = mutanten if args.anzahl <= 0 else zufall.sample(mutanten, min(args.anzahl, len(mutanten)))

    umgebung = dict(os.environ)
    umgebung.setdefault("CMAKE_CXX_COMPILER_LAUNCHER", "ccache")
    umgebung.setdefault("CCACHE_BASEDIR", str(bau))
    konfig = ["cmake", "-S", str(quelle), "-B", str(ziel)] + modus.optionen(ziel)
    bauen = ["cmake", "--build", str(ziel), "-j", args.jobs]
    ctest = ["ctest", "--test-dir", str(ziel), "-j", args.jobs, "--stop-on-failure",
             "--timeout", "300"]

    def teste():
        try:
            return fuehre(modus.huelle(ziel) + ctest, args.zeitlimit, log, umgebung)
        finally:
            if modus.aufraeumen:
                modus.aufraeumen(ziel)

    # Whatever ends the run, the mutated file gets its own text back.
    offen = {}

    def stelle_wieder_her():
        for pfad, text in list(offen.items()):
            pfad.write_text(text, encoding="utf-8")
            del offen[pfad]

    def abbruch(signum, _):
        for proz in list(laufend):
            try:
                os.killpg(proz.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        if modus.aufraeumen:
            modus.aufraeumen(ziel)
        stelle_wieder_her()
        sys.exit(128 + signum)

    for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(s, abbruch)

    print(f"{len(mutanten)} mutants in all, trying {len(auswahl)} (seed {args.saat}); log: {log}",
          flush=True)
    start = time.monotonic()
    if fuehre(konfig, 600, log, umgebung) != 0 or fuehre(bauen, 3600, log, umgebung) != 0:
        print("the unchanged sources do not build; see the log", file=sys.stderr)
        return 2
    if teste() != 0:
        print("the tests fail on the unchanged sources; see the log", file=sys.stderr)
        return 2
    print(f"unchanged sources: built and tested in {time.monotonic() - start:.0f} s", flush=True)

    ergebnis = {"getoetet": [], "ueberlebt": [], "aequivalent": [], "unuebersetzbar": []}
    try:
        for nr, m in enumerate(auswahl, 1):
            if args.frist > 0 and time.monotonic() - start > args.frist * 60:
                print(f"time is up after {nr - 1} mutants", flush=True)
                break
            pfad = quelle / m.datei
            text = pfad.read_text(encoding="utf-8")
            zeilen = text.split("\n")
            assert zeilen[m.zeile - 1] == m.vorher
            zeilen[m.zeile - 1] = m.nachher
            offen[pfad] = text
            pfad.write_text("\n".join(zeilen), encoding="utf-8")
            with open(log, "a", encoding="utf-8") as aus:
                aus.write(f"\n==== mutant {nr}: {m.schluessel()}\n- {m.vorher}\n+ {m.nachher}\n")
            t0 = time.monotonic()
            try:
                if fuehre(bauen, 1800, log, umgebung) != 0:
                    urteil = "unuebersetzbar"
                else:
                    rc = teste()
                    urteil = "ueberlebt" if rc == 0 else "getoetet"
                    if urteil == "ueberlebt" and m.schluessel() in aequivalent:
                        urteil = "aequivalent"
            finally:
                stelle_wieder_her()
            ergebnis[urteil].append(m)
            print(f"[{nr}/{len(auswahl)}] {urteil:14} {time.monotonic() - t0:5.0f} s  "
                  f"{m.datei}:{m.zeile} {m.art}: {m.nachher.strip()}  "
                  f"(killed {len(ergebnis['getoetet'])}, survived {len(ergebnis['ueberlebt'])})",
                  flush=True)
    finally:
        stelle_wieder_her()

    # Leave the build matching the sources again.
    fuehre(bauen, 1800, log, umgebung)
    getoetet = len(ergebnis["getoetet"])
    ueberlebt = len(ergebnis["ueberlebt"])
    print()
    for m in ergebnis["ueberlebt"]:
        print(f"SURVIVED {m.schluessel()}\n  - {m.vorher.strip()}\n  + {m.nachher.strip()}")
    for m in ergebnis["aequivalent"]:
        print(f"equivalent {m.schluessel()}: {aequivalent[m.schluessel()]}")
    gewertet = getoetet + ueberlebt
    anteil = 100.0 * getoetet / gewertet if gewertet else 100.0
    print(f"\nkilled {getoetet}, survived {ueberlebt}, equivalent {len(ergebnis['aequivalent'])}, "
          f"not compiling {len(ergebnis['unuebersetzbar'])}; "
          f"score {getoetet}/{gewertet} = {anteil:.1f} % "
          f"({time.monotonic() - start:.0f} s)")
    return 0 if ueberlebt == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
