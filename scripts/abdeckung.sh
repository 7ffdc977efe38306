#!/usr/bin/env bash
# Lines of generation/, system/ and cli/ that no test runs: a build with
# --coverage (Debug, without the Qt window and benchmarks) in BUILD, the
# whole suite run once, then gcov. Prints "file:line: text" for every line
# never run, and a count per file on stderr. Slow (a debug build and every
# test), so not part of `make test`.
# Usage: scripts/abdeckung.sh [BUILD]    (default build-abdeckung; JOBS=2)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-abdeckung}
jobs=${JOBS:-2}
wurzel=$(pwd)

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="--coverage -O0" \
    -DCMAKE_EXE_LINKER_FLAGS=--coverage -DTANLISTEN_FENSTER=OFF -DTANLISTEN_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs" >/dev/null
find "$build" -name '*.gcda' -delete
# Tests that run as another user write their counts too.
chmod -R a+rwX "$build"
# libgcov's own complaints (a process ended by a planted fault mid-write)
# would land on the stderr that tests read.
GCOV_ERROR_FILE=/dev/null ctest --test-dir "$build" -j "$jobs" >"$build/abdeckung-tests.log" 2>&1 ||
    echo "abdeckung: some tests failed under coverage, see $build/abdeckung-tests.log" >&2

aus=$(cd "$build" && pwd)/gcov
rm -rf "$aus"
mkdir -p "$aus"
while IFS= read -r -d '' zaehler; do
    (cd "$wurzel" && gcov -o "$(dirname "$zaehler")" "$zaehler" >/dev/null 2>&1 && mv -f ./*.gcov "$aus"/ 2>/dev/null) || true
done < <(find "$build/generation" "$build/system" "$build/cli" -name '*.gcda' -print0)

# Headers are counted per object that includes them (the last one wins),
# so only the .cpp files are read.
python3 - "$aus" <<'PY'
import collections, pathlib, re, sys
je_datei = collections.Counter()
for f in sorted(pathlib.Path(sys.argv[1]).glob("*.cpp.gcov")):
    zeilen = f.read_text(errors="replace").splitlines()
    quelle = zeilen[0].split("Source:", 1)[1]
    if not quelle.startswith(("generation/", "system/", "cli/")):
        continue
    for z in zeilen:
        m = re.match(r"^\s*(#####|=====):\s*(\d+):(.*)$", z)
        if m and m.group(3).strip() not in ("}", "};"):
            print(f"{quelle}:{m.group(2)}: {m.group(3).strip()}")
            je_datei[quelle] += 1
for quelle, n in je_datei.most_common():
    print(f"{n:5} {quelle}", file=sys.stderr)
PY
