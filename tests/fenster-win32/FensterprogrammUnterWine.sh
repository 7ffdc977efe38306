#!/usr/bin/env bash
# tanlisten.exe from outside, as a user drives it: found on the X display by
# its caption, the fields typed into with the keyboard, Start pressed with
# Space, the files checked byte for byte, the window closed with Alt+F4.
# Usage: FensterprogrammUnterWine.sh EXE SCRATCH_FOLDER WINE_COMMAND...
# Needs DISPLAY (scripts/windows-test.sh starts an Xvfb) and xdotool.
set -euo pipefail

programm=$1
ordner=$2
shift 2
wine=("$@")

[[ -n "${DISPLAY:-}" ]] || { echo "no DISPLAY: run under an X server (Xvfb)" >&2; exit 1; }
rm -rf "$ordner"
mkdir -p "$ordner"
ziel=$("${wine[@]}" winepath -w "$ordner" | tr -d '\r')\\Listen

pid=
aufraeumen() { [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true; }
trap aufraeumen EXIT

# Its output into a file: Wine's desktop process, which its window starts,
# inherits it and would keep ctest waiting on a pipe.
"${wine[@]}" "$programm" >"$ordner/ausgabe.txt" 2>&1 </dev/null &
pid=$!
fenster=$(timeout 300 xdotool search --sync --onlyvisible --name '^Riraduvirurivuverirerav$' | head -n 1)
[[ -n "$fenster" ]] || { echo "the window did not appear" >&2; exit 1; }
read -r breite hoehe < <(xdotool getwindowgeometry --shell "$fenster" |
    awk -F= '/^WIDTH/ {b=$2} /^HEIGHT/ {h=$2} END {print b, h}')
echo "window $fenster: ${breite} x ${hoehe}"
[[ "$breite" == 457 && "$hoehe" == 291 ]] || { echo "client area is not 457 x 291" >&2; exit 1; }

# The keyboard is in AnzahlSets. Tab selects the whole text of the field it
# reaches, so typing replaces it.
xdotool windowfocus --sync "$fenster"
sleep 0.5
tippe() { xdotool type --delay 20 "$1"; }
taste() { xdotool key --delay 50 "$@"; }
taste End BackSpace
tippe 3
taste Tab
tippe 50
taste Tab
tippe 6
taste Tab Tab  # over Start to Verzeichnis
tippe "$ziel"
taste Return   # Enter in a field starts nothing
sleep 1
if [[ -e "$ordner/Listen" ]]; then
    echo "Enter in the directory field started a run" >&2
    exit 1
fi
taste shift+Tab space

for _ in $(seq 1 100); do
    [[ -e "$ordner/Listen/TAN_Alle.TAN" ]] && break
    sleep 0.2
done

# Three sets of 50 six-digit TANs, each line CR LF; all of them in order
# in TAN_Alle.TAN, none twice.
alle=
for set in 01 02 03; do
    datei=$ordner/Listen/TANSet$set.TAN
    [[ -f "$datei" ]] || { echo "$datei is missing" >&2; exit 1; }
    if [[ $(wc -l <"$datei") != 50 ]] || grep -qvaE $'^[1-9][0-9]{5}\r$' "$datei"; then
        echo "$datei: not 50 lines of six digits with CR LF" >&2
        exit 1
    fi
    alle+=$(cat "$datei")$'\n'
done
if [[ "$alle" != "$(cat "$ordner/Listen/TAN_Alle.TAN")"$'\n' ]]; then
    echo "TAN_Alle.TAN is not the set files joined" >&2
    exit 1
fi
if [[ $(tr -d '\r' <"$ordner/Listen/TAN_Alle.TAN" | sort -u | wc -l) != 150 ]]; then
    echo "TAN_Alle.TAN does not hold 150 different TANs" >&2
    exit 1
fi

# Closing the window ends the program, with exit status 0.
xdotool windowfocus --sync "$fenster"
taste alt+F4
for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
status=0
wait "$pid" || status=$?
pid=
[[ $status == 0 ]] || { echo "exit status $status after closing" >&2; exit 1; }
echo "3 sets of 50 TANs written to $ziel; window closed"
