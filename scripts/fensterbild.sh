#!/usr/bin/env bash
# Screenshots of the window program under a virtual X server (Xvfb), as a
# person would see it: right after start, after a click on Start, and after
# a run that could not write its files, with the status line's tool tip; and
# the window with fonts-liberation hidden from fontconfig, as on a system
# without it (DejaVu Sans stands in, every text still whole).
# Usage: scripts/fensterbild.sh [PROGRAM] [OUTPUT_FOLDER]
#   defaults: build/app/tanlisten and out/
# Needs the "shot" group of scripts/install-deps.sh.
set -euo pipefail

programm=$(realpath "${1:-build/app/tanlisten}")
ziel=${2:-out}
mkdir -p "$ziel"
ziel=$(realpath "$ziel")

arbeit=$(mktemp -d)
xvfb_pid=
app_pid=
aufraeumen() {
    [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$arbeit"
}
trap aufraeumen EXIT

# Xvfb picks a free display number and writes it to the given descriptor.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp &
xvfb_pid=$!
read -r -t 10 -u "$fd" nummer
export DISPLAY=":$nummer"
# The default folder text "C:\TAN\" writes below HOME: keep it in the scratch folder.
export HOME="$arbeit/home"
mkdir -p "$HOME"
unset QT_QPA_PLATFORM

starte() { # [environment...]
    env "$@" "$programm" &
    app_pid=$!
    fenster=$(xdotool search --sync --onlyvisible --name '^Riraduvirurivuverirerav$' | head -n 1)
    sleep 0.5
}
beende() {
    kill "$app_pid"
    wait "$app_pid" 2>/dev/null || true
    app_pid=
}
klicke() { # x y in the window
    xdotool mousemove --window "$fenster" "$1" "$2" click 1
}
bild() { # name: the window alone, and the whole screen for its place
    import -window "$fenster" "$ziel/$1.png"
    import -window root "$ziel/$1-bildschirm.png"
}
bildschirm() { # name: the whole screen only (a tool tip is a window of its own)
    import -window root "$ziel/$1.png"
}

starte
bild anfang
klicke 228 248 # the middle of Start
sleep 1
bild fertig
beende
echo "TAN files written: $(ls "$HOME/TAN" | tr '\n' ' ')"

# A folder whose parent is a regular file cannot be made, not even by root.
starte
klicke 228 198 # the directory field
xdotool key --window "$fenster" ctrl+a
xdotool type --window "$fenster" "$arbeit/datei/TAN"
touch "$arbeit/datei"
klicke 228 248
sleep 1
xdotool mousemove --window "$fenster" 228 250
sleep 2 # the tool tip appears after a short rest
bildschirm fehler
beende

starte FONTCONFIG_FILE="$(cd "$(dirname "$0")/.." && pwd)/tests/fenster-qt/nur-dejavu.conf"
bild rueckfallschrift
beende

echo "screenshots in $ziel: anfang.png fertig.png fehler.png rueckfallschrift.png (and *-bildschirm.png)"
