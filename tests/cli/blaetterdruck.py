#!/usr/bin/env python3
"""The sheets of tanlisten-cli printed by a real browser.

Makes lists with tanlisten-cli, writes their sheets (tanlisten-cli sheets),
prints each with Chromium headless to PDF and reads it back with poppler:
every page is A4, and the text holds every TAN of that set beside its
number and no TAN of another set. The grouping of the digits is the
documented rule, written here anew: up to 4 digits as they are, from 5 on
groups of three from the right. The pages are the documented layout: 144
TANs on the first page, 176 on each further one, each page's footer
naming the list and the page, the heading at the top of the first page
with no space above it; a page the browser had to break on its own (a
page laid out too full) moves TANs to a page of their own and fails.

Usage: blaetterdruck.py TANLISTEN_CLI
Exit 77 (skipped) when chromium is missing.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

UEBERSPRUNGEN = 77


def gruppiert(tan):
    if len(tan) < 5:
        return tan
    gruppen = []
    while tan:
        gruppen.insert(0, tan[-3:])
        tan = tan[:-3]
    return " ".join(gruppen)


def muster(stellen):
    """The regex of a TAN of that many digits as the sheet groups it."""
    if stellen < 5:
        return r"\d{%d}" % stellen
    vorn = stellen % 3 or 3
    return r"\d{%d}" % vorn + r" \d{3}" * ((stellen - vorn) // 3)


# The documented layout: TANs on the first page, on every further page.
ERSTE_SEITE = 144
WEITERE_SEITE = 176


def seitenanfaenge(tans):
    """The number of the first TAN of each page, as the layout promises."""
    anfaenge = [1]
    while anfaenge[-1] + (ERSTE_SEITE if len(anfaenge) == 1 else WEITERE_SEITE) <= tans:
        anfaenge.append(anfaenge[-1] + (ERSTE_SEITE if len(anfaenge) == 1 else WEITERE_SEITE))
    return anfaenge


def lies_tans(pfad):
    with open(pfad, "rb") as datei:
        inhalt = datei.read().decode("ascii")
    zeilen = inhalt.split("\r\n")
    assert zeilen[-1] == "", pfad
    return zeilen[:-1]


def drucke(html, pdf, profil):
    befehl = [
        "chromium", "--headless", "--no-sandbox", "--disable-gpu", "--no-pdf-header-footer",
        "--disable-background-networking", "--no-first-run", "--user-data-dir=" + profil,
        "--print-to-pdf=" + pdf, "file://" + html,
    ]
    # Loaded machines: a generous margin.
    subprocess.run(befehl, check=True, timeout=600, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)


def seiten(pdf):
    info = subprocess.run(["pdfinfo", "-f", "1", "-l", "100000", pdf], check=True,
                          capture_output=True, text=True).stdout
    return re.findall(r"^Page +\d+ size: +(.*)$", info, re.M)


# The page's margin at the top (@page), in points; the heading has none of
# its own, so its first line starts right there on the first page.
OBEN_PT = 12 / 25.4 * 72
# How far the top of the heading's letters may lie from the top of its line
# (16 pt high at 1.2 lines) in any font: a millimetre.
SPIEL_PT = 1 / 25.4 * 72


def kopf_oben(pdf):
    """The top of the heading ("TAN-Liste ..") on the first page, in points."""
    bbox = subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"], check=True,
                          capture_output=True, text=True).stdout
    # The footer names the list too, at the bottom: the highest is the heading.
    oben = re.findall(r'<word [^>]*yMin="([\d.]+)"[^>]*>TAN-Liste</word>', bbox)
    return min(map(float, oben)) if oben else None


def pruefe_liste(cli, wurzel, name, sets, tans, stellen, fehler):
    ordner = os.path.join(wurzel, name)
    umgebung = dict(os.environ, HOME=os.path.join(wurzel, "home"))
    subprocess.run([cli, "--sets", str(sets), "--tans", str(tans), "--digits", str(stellen),
                    "--dir", ordner], check=True, env=umgebung, stderr=subprocess.DEVNULL)
    ergebnis = subprocess.run([cli, "sheets", "--dir", ordner], env=umgebung,
                              capture_output=True, text=True)
    if ergebnis.returncode != 0:
        fehler.append(f"{name}: sheets exit {ergebnis.returncode}: {ergebnis.stderr}")
        return
    alle = {s: lies_tans(os.path.join(ordner, "TANSet%02d.TAN" % s)) for s in range(1, sets + 1)}
    paar = re.compile(r"(?<![\d.])(\d{1,5}) +(" + muster(stellen) + r")(?![\d.])")
    for s in range(1, sets + 1):
        blatt = os.path.join(ordner, "TANSet%02d.html" % s)
        pdf = os.path.join(wurzel, "%s-%02d.pdf" % (name, s))
        drucke(blatt, pdf, os.path.join(wurzel, "profil"))
        groessen = seiten(pdf)
        if not groessen or any("(A4)" not in g for g in groessen):
            fehler.append(f"{name} set {s}: pages not A4: {groessen}")
        text = subprocess.run(["pdftotext", "-layout", pdf, "-"], check=True,
                              capture_output=True, text=True).stdout
        if "TAN-Liste %02d" % s not in text or "%d TANs" % tans not in text:
            fehler.append(f"{name} set {s}: heading without list number or count")
        oben = kopf_oben(pdf)
        if oben is None or abs(oben - OBEN_PT) > SPIEL_PT:
            fehler.append(f"{name} set {s}: the heading starts at {oben} pt from the top, "
                          f"not at the page's margin ({OBEN_PT:.1f} pt)")
        gefunden = {}
        anfaenge = seitenanfaenge(tans)
        blaetter = text.split("\f")
        if blaetter and not blaetter[-1].strip():
            blaetter.pop()
        if len(blaetter) != len(anfaenge) or len(groessen) != len(anfaenge):
            fehler.append(f"{name} set {s}: {len(blaetter)} pages, the layout has {len(anfaenge)}")
        for seite, blatttext in enumerate(blaetter, start=1):
            fuss = "TAN-Liste %02d – Seite %d von %d" % (s, seite, len(anfaenge))
            if fuss not in blatttext:
                fehler.append(f"{name} set {s}: page {seite} without the footer \"{fuss}\"")
            nummern = sorted(int(nummer) for nummer, _ in paar.findall(blatttext))
            von = anfaenge[seite - 1] if seite <= len(anfaenge) else tans + 1
            bis = anfaenge[seite] if seite < len(anfaenge) else tans + 1
            if nummern != list(range(von, bis)):
                fehler.append(f"{name} set {s}: page {seite} holds TANs {nummern[:1]}…"
                              f"{nummern[-1:]} ({len(nummern)}), the layout {von}…{bis - 1}")
        for nummer, tan in paar.findall(text):
            if int(nummer) in gefunden:
                fehler.append(f"{name} set {s}: number {nummer} twice")
            gefunden[int(nummer)] = tan.replace(" ", "")
        erwartet = {i + 1: tan for i, tan in enumerate(alle[s])}
        if gefunden != erwartet:
            fehlend = sorted(set(erwartet.items()) - set(gefunden.items()))[:5]
            zuviel = sorted(set(gefunden.items()) - set(erwartet.items()))[:5]
            fehler.append(f"{name} set {s} ({len(groessen)} pages): missing {fehlend}, "
                          f"unexpected {zuviel}")
        for anderes, andere_tans in alle.items():
            if anderes == s:
                continue
            for tan in andere_tans:
                if gruppiert(tan) in text:
                    fehler.append(f"{name} set {s}: holds a TAN of set {anderes}")
                    break
        print(f"{name} set {s}: {len(gefunden)} TANs on {len(groessen)} A4 pages")


def main():
    if shutil.which("chromium") is None:
        print("chromium is missing (Debian package chromium): skipped")
        return UEBERSPRUNGEN
    cli = os.path.abspath(sys.argv[1])
    fehler = []
    with tempfile.TemporaryDirectory(prefix="tanlisten-blaetter-") as wurzel:
        os.mkdir(os.path.join(wurzel, "home"))
        # Two sets of two pages each; one set over many pages, the widest
        # TANs (9 digits, five-digit numbers); and each grouping of the
        # rule: 4 digits ungrouped, 5, 6 and 7 digits (the first group of
        # 2, 3 and 1 digits).
        pruefe_liste(cli, wurzel, "acht", 2, 150, 8, fehler)
        pruefe_liste(cli, wurzel, "neun", 1, 10500, 9, fehler)
        pruefe_liste(cli, wurzel, "sechs", 1, 300, 6, fehler)
        pruefe_liste(cli, wurzel, "vier", 1, 90, 4, fehler)
        pruefe_liste(cli, wurzel, "fuenf", 1, 144, 5, fehler)
        pruefe_liste(cli, wurzel, "sieben", 1, 321, 7, fehler)
    for f in fehler:
        print("FEHLER:", f)
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main())
