"""The window through AT-SPI, as a screen reader sees it: the window is a
frame, the four fields carry the names of their labels, nothing empty or
hidden is offered before or after the run, and the result of a failing run
is what is said next: the status line takes the focus with the final text
as its name and the corrections and failures, in plain text, as its
description."""

import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

programm, arbeit = sys.argv[1], sys.argv[2]
fehler = []
bestanden = []


def pruefe(bedingung, was):
    print(("ok    " if bedingung else "FEHLT ") + was)
    (bestanden if bedingung else fehler).append(was)


def zustaende(objekt):
    return {pyatspi.stateToString(z) for z in objekt.getState().getStates()}


def warte(sekunden, bis=lambda: False):
    kontext = GLib.MainContext.default()
    ende = time.time() + sekunden
    while time.time() < ende and not bis():
        kontext.iteration(False)
        time.sleep(0.01)


fokus = []
pyatspi.Registry.registerEventListener(
    lambda e: fokus.append((e.source.getRoleName(), e.source.name)), "focus:")

umgebung = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
prozess = subprocess.Popen([programm], env=umgebung)
try:
    anwendung = None
    for _ in range(200):
        anwendung = next((a for a in pyatspi.Registry.getDesktop(0)
                          if a is not None and a.name == "tanlisten"), None)
        if anwendung is not None and anwendung.childCount > 0:
            break
        time.sleep(0.05)
    if anwendung is None or anwendung.childCount == 0:
        sys.exit("the window did not appear on the accessibility bus")

    fenster = anwendung[0]
    pruefe(fenster.getRoleName() == "frame", "the window is a frame: " + fenster.getRoleName())
    felder = [k for k in fenster if k.getRoleName() == "text"]
    pruefe([f.name for f in felder] == [
        "TAN-Sets sollen angelegt werden (max. 99)",
        "TAN soll jedes Set enthalten (max. 99999)",
        "Stellen soll jede TAN haben (max. 9)",
        "Verzeichnis, in dem die TAN-Sets gespeichert werden:",
    ], "the four fields are named after their labels: %r" % [f.name for f in felder])
    pruefe("focused" in zustaende(felder[0]), "the first field has the focus")
    status = [k for k in fenster if k.getRoleName() == "label" and k.name == ""]
    pruefe(len(status) == 1 and "showing" not in zustaende(status[0]),
           "the empty status line is not showing before the run")
    start = next(k for k in fenster if k.getRoleName() == "push button")

    # A failing run with two corrections: 150 sets, 3 digits, a folder
    # below a file.
    open(os.path.join(arbeit, "datei"), "w").close()
    ordner = os.path.join(arbeit, "datei", "x")
    for feld, text in zip(felder, ["150", "100", "3", ordner]):
        feld.queryEditableText().setTextContents(text)
    start.queryAction().doAction(0)
    warte(60, lambda: any(r == "label" and n.strip() for r, n in fokus))

    status = next(k for k in fenster if k.getRoleName() == "label" and k.name.strip().startswith("Fehler"))
    pruefe(("label", "  Fehler beim Schreiben!") in fokus,
           "the status line takes the focus with the final text: %r" % fokus)
    pruefe("focused" in zustaende(status) and "read only" in zustaende(status),
           "the status line is focused and read only")
    erwartet = ("Anzahl der Sets: 150 \u2192 99\n"
                "Stellen je TAN: 3 \u2192 5\n"
                + ordner + ": Not a directory")
    pruefe(status.description == erwartet,
           "the description lists corrections and failure in plain text: %r" % status.description)
    zustand_start = zustaende(start)
    pruefe(not zustand_start & {"focusable", "showing", "visible", "enabled"},
           "the hidden Start is neither focusable nor showing: %r" % sorted(zustand_start))
finally:
    prozess.terminate()
    prozess.wait()

print("%d passed, %d failed" % (len(bestanden), len(fehler)))
sys.exit(1 if fehler else 0)
