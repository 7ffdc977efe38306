#!/usr/bin/env python3
"""Checks a verifier file TAN_Pruefwerte.csv against its list with Python's
own PBKDF2 (hashlib.pbkdf2_hmac) and HMAC, independent of tanlisten.

Usage: pruefwerte.py FOLDER ITERATIONS [KEYFILE]

Every line must verify for its TAN (line n of TANSetNN.TAN) and fail for
the neighbouring wrong TAN; every TAN has exactly one line; salts are at
least 16 bytes and distinct; hashes are 32 bytes; the file is CR LF,
UTF-8, with the header line liste;nr;pruefwert, and no TAN appears in it.
Prints each fault and exits 1, or exits 0 when all hold.
"""
import base64
import hashlib
import hmac
import pathlib
import re
import sys

PHC = re.compile(
    r"^\$pbkdf2-sha256\$i=([1-9][0-9]*)\$([A-Za-z0-9+/]+)\$([A-Za-z0-9+/]+)$")


def b64(text):
    # Standard alphabet, no padding in the file: put it back to decode.
    return base64.b64decode(text + "=" * (-len(text) % 4), validate=True)


def passwort(tan, schluessel):
    if schluessel is None:
        return tan.encode()
    return hmac.new(schluessel, tan.encode(), "sha256").digest()


def main():
    ordner = pathlib.Path(sys.argv[1])
    iterationen = int(sys.argv[2])
    schluessel = pathlib.Path(sys.argv[3]).read_bytes() if len(sys.argv) > 3 else None
    fehler = []

    listen = {}
    for datei in sorted(ordner.glob("TANSet[0-9][0-9].TAN")):
        listen[int(datei.name[6:8])] = datei.read_bytes().decode("ascii").split("\r\n")[:-1]
    alle = [tan for nr in sorted(listen) for tan in listen[nr]]

    roh = (ordner / "TAN_Pruefwerte.csv").read_bytes()
    text = roh.decode("utf-8")
    if not text.endswith("\r\n") or "\n" in text.replace("\r\n", "") or "\r" in text.replace("\r\n", ""):
        fehler.append("not every line ends in CR LF")
    zeilen = text.split("\r\n")[:-1]
    if not zeilen or zeilen[0] != "liste;nr;pruefwert":
        fehler.append("header line is %r" % (zeilen[:1],))
    gesehen = set()
    salze = set()
    for zeile in zeilen[1:]:
        felder = zeile.split(";")
        if len(felder) != 3 or not re.fullmatch(r"[0-9]{2}", felder[0]) \
                or not re.fullmatch(r"[1-9][0-9]*", felder[1]):
            fehler.append("bad line %r" % zeile)
            continue
        liste, nr = int(felder[0]), int(felder[1])
        treffer = PHC.match(felder[2])
        if not treffer:
            fehler.append("not a PHC string: %r" % zeile)
            continue
        i, salz, hash_ = int(treffer.group(1)), b64(treffer.group(2)), b64(treffer.group(3))
        if i != iterationen:
            fehler.append("%r: i=%d, expected %d" % (zeile, i, iterationen))
        if len(salz) < 16:
            fehler.append("%r: salt of %d bytes" % (zeile, len(salz)))
        if len(hash_) != 32:
            fehler.append("%r: hash of %d bytes" % (zeile, len(hash_)))
        salze.add(salz)
        if (liste, nr) in gesehen:
            fehler.append("TAN %02d/%d twice" % (liste, nr))
        gesehen.add((liste, nr))
        if liste not in listen or not 1 <= nr <= len(listen[liste]):
            fehler.append("%r names no TAN of the list" % zeile)
            continue
        tan = listen[liste][nr - 1]
        if hashlib.pbkdf2_hmac("sha256", passwort(tan, schluessel), salz, i) != hash_:
            fehler.append("TAN %02d/%d does not verify" % (liste, nr))
        nachbar = str(int(tan) + 1 if int(tan) + 1 < 10 ** len(tan) else int(tan) - 1)
        if hashlib.pbkdf2_hmac("sha256", passwort(nachbar, schluessel), salz, i) == hash_:
            fehler.append("TAN %02d/%d: the neighbouring %s verifies too" % (liste, nr, nachbar))
    erwartet = {(nr, n) for nr in listen for n in range(1, len(listen[nr]) + 1)}
    if gesehen != erwartet:
        fehler.append("%d TANs without a line, %d lines without a TAN"
                      % (len(erwartet - gesehen), len(gesehen - erwartet)))
    if len(salze) != len(zeilen) - 1:
        fehler.append("%d salts for %d lines: a salt repeats" % (len(salze), len(zeilen) - 1))
    for tan in alle:
        if tan in text:
            fehler.append("TAN %s stands in the file" % tan)
    if schluessel is not None and (schluessel in roh or
                                   base64.b64encode(schluessel).rstrip(b"=") in roh or
                                   schluessel.hex().encode() in roh):
        fehler.append("the key stands in the file")

    for f in fehler[:20]:
        print(f)
    if len(fehler) > 20:
        print("... and %d more" % (len(fehler) - 20))
    print("%d lines checked" % (len(zeilen) - 1))
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main())
