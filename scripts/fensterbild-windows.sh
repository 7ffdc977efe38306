#!/usr/bin/env bash
# Screenshots of the Windows window program under Wine, as a person would
# see it: on opening, after a run, and after a run that could not write its
# files, with the status line's tool tip (paths with umlauts). Then the
# largest run, photographed while it counts: the status line must never be
# caught empty (no flicker).
# The program runs in a Wine virtual desktop of 800 x 600 on a virtual X
# server, where Wine draws the caption and frame as Windows does.
# Usage: scripts/fensterbild-windows.sh [BUILD_DIR] [OUTPUT_FOLDER]
#   defaults: build-windows (made by scripts/windows-build.sh) and out/windows
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-windows}
ziel=${2:-out/windows}
programm=$build/app/tanlisten.exe
[[ -x "$programm" ]] || { echo "$programm is missing: run scripts/windows-build.sh" >&2; exit 1; }
mkdir -p "$ziel"
ziel=$(realpath "$ziel")
arbeit=$(mktemp -d)

source scripts/wine-umgebung.sh "$build" mit-bildschirm
app_pid=
aufraeumen() {
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
    _wine_aufraeumen
    rm -rf "$arbeit"
}
trap aufraeumen EXIT

# The window lies in the middle of the desktop; the middle of its status
# line, in desktop pixels.
statusmitte=(399 412)

starte() {
    "$wine64" explorer /desktop=tanlisten,800x600 "$programm" &
    app_pid=$!
    desktop=$(timeout 60 xdotool search --sync --onlyvisible --name '^tanlisten' | head -n 1)
    xdotool windowfocus --sync "$desktop"
    sleep 2
}
beende() {
    xdotool key alt+F4
    for _ in $(seq 1 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
}
bild() { import -window "$desktop" "$ziel/$1.png"; }
# Tab leads from AnzahlSets over AnzahlTANs, StellenTANs and Start to
# Verzeichnis and selects its text; Shift+Tab goes back to Start.
starte_lauf() { # sets tans digits folder
    xdotool key End BackSpace BackSpace
    xdotool type --delay 20 "$1"
    xdotool key Tab
    xdotool type --delay 20 "$2"
    xdotool key Tab
    xdotool type --delay 20 "$3"
    xdotool key Tab Tab
    xdotool type --delay 20 "$4"
    xdotool key shift+Tab space
}

starte
bild anfang
starte_lauf 2 100 6 "$(winepfad "$arbeit")\\TAN"
sleep 1
bild fertig
beende
echo "TAN files written: $(ls "$arbeit/TAN" | tr '\n' ' ')"

# Two of the files cannot be made: folders of their names are in the way.
# (xdotool types capital umlauts as small ones under Wine: the name has none.)
fehlordner="$arbeit/Listen für März, 5 €"
mkdir -p "$fehlordner/TANSet01.TAN" "$fehlordner/TAN_Alle.TAN"
starte
starte_lauf 2 100 6 "$(winepfad "$fehlordner")"
sleep 1
xdotool mousemove --window "$desktop" "${statusmitte[@]}"
sleep 0.3
xdotool mousemove --window "$desktop" $((statusmitte[0] + 2)) "${statusmitte[1]}"
sleep 2 # the tool tip appears after a short rest
bild fehler
beende

# The largest run, the status line photographed while it counts.
starte
starte_lauf 99 99999 9 "$(winepfad "$arbeit")\\gross"
sleep 0.2 # Start is gone
leer=0
aufnahmen=0
for i in $(seq 1 10); do
    import -window "$desktop" -crop 240x30+280+397 +repage "$ziel/lauf-$i.png" 2>/dev/null || break
    aufnahmen=$i
    # A blank status line is one colour: no spread in its pixels.
    streuung=$(convert "$ziel/lauf-$i.png" -colorspace Gray -format '%[fx:standard_deviation]' info:)
    awk -v s="$streuung" 'BEGIN { exit !(s < 0.001) }' && leer=$((leer + 1))
done
sleep 3
bild gross
beende

echo "screenshots in $ziel: anfang.png fertig.png fehler.png gross.png, lauf-*.png"
echo "status line empty in $leer of $aufnahmen pictures taken during the largest run"
[[ $leer == 0 ]]
