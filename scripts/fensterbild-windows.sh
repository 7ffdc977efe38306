#!/usr/bin/env bash
# Screenshots of the Windows window program under Wine, as a person would
# see it: on opening, after a run, and after a run that could not write its
# files, with the status line's tool tip (paths with umlauts). Then the
# largest run, photographed while it counts: the status line must never be
# caught empty (no flicker). And the largest run with 8 digits and two
# fields to correct, photographed from the click on as fast as the X server
# allows: once the first status text is on the screen, no picture may show
# Start or a field as typed (the corrected fields and the status line are
# drawn before the long work). It prints how long after the click Start was
# gone and the fields corrected on the screen.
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
    # The window is drawn once its background shows near its lower left
    # corner (client pixel 4, 287), which may take long on a busy machine.
    for _ in $(seq 1 300); do
        import -window "$desktop" -crop 1x1+175+451 txt:- 2>/dev/null | grep -q '#E0E0E0' && break
        sleep 0.1
    done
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
    xdotool key shift+Tab
    [[ ${5:-} == ohne-klick ]] || xdotool key space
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

# The largest run with 8 digits, 150 sets (corrected to 99) and 3 digits
# (corrected to 8), photographed from the click on. Places in the client
# area, which lies at (171, 164) of the desktop.
innen=457x291+171+164
status=240x30+108+233     # the middle of the status line
startrand=30x40+69+228    # Start's left end, beside the status line
sets=40x15+67+66          # AnzahlSets
stellen=40x15+67+130      # StellenTANs
starte
starte_lauf 150 99999 3 "$(winepfad "$arbeit")\\acht" ohne-klick
sleep 0.3
import -window "$desktop" -crop "$innen" +repage "$arbeit/vor.ppm"
: >"$arbeit/zeiten"
klick=$(date +%s%N)
xdotool key space
for i in $(seq 1 40); do
    jetzt=$(date +%s%N)
    import -window "$desktop" -crop "$innen" +repage "$arbeit/klick-$i.ppm" 2>/dev/null || break
    echo "$i $(((jetzt - klick) / 1000000))" >>"$arbeit/zeiten"
    ((jetzt - klick < 2500000000)) || break
done
sleep 3
import -window "$desktop" -crop "$innen" +repage "$arbeit/nach.ppm"
convert "$arbeit/nach.ppm" "$ziel/acht.png"
beende

ausschnitt() { convert "$1" -crop "$2" +repage "$3"; }
# Pixels that differ between the same part of two pictures.
unterschied() {
    ausschnitt "$1" "$3" "$arbeit/a.ppm"
    ausschnitt "$2" "$3" "$arbeit/b.ppm"
    compare -metric AE "$arbeit/a.ppm" "$arbeit/b.ppm" null: 2>&1 || true
}
: >"$ziel/acht-bilder.txt"
text_gesehen=
korrigiert_ms=
text_ms=
falsch=0
while read -r i ms; do
    bild=$arbeit/klick-$i.ppm
    ausschnitt "$bild" "$status" "$arbeit/s.ppm"
    streuung=$(convert "$arbeit/s.ppm" -colorspace Gray -format '%[fx:standard_deviation]' info:)
    # A status text: neither Start's face, as before the click, nor blank.
    if [[ -z $text_gesehen && $(unterschied "$bild" "$arbeit/vor.ppm" "$status") != 0 ]] &&
        awk -v s="$streuung" 'BEGIN { exit !(s >= 0.001) }'; then
        text_gesehen=$i
        text_ms=$ms
    fi
    # Start gone and the fields corrected: as in the picture after the run.
    richtig=1
    for teil in "$startrand" "$sets" "$stellen"; do
        [[ $(unterschied "$bild" "$arbeit/nach.ppm" "$teil") == 0 ]] || richtig=0
    done
    zustand="status text $([[ -n $text_gesehen ]] && echo seen || echo not yet)"
    zustand+=", Start and fields $( ((richtig)) && echo as after the run || echo not yet)"
    echo "$ms ms: $zustand" >>"$ziel/acht-bilder.txt"
    if ((richtig)); then
        [[ -n $korrigiert_ms ]] || korrigiert_ms=$ms
    elif [[ -n $text_gesehen ]]; then
        falsch=$((falsch + 1))
        convert "$bild" "$ziel/veraltet-$i.png"
    fi
done <"$arbeit/zeiten"
bilder=$(wc -l <"$arbeit/zeiten")

echo "screenshots in $ziel: anfang.png fertig.png fehler.png gross.png acht.png, lauf-*.png"
echo "status line empty in $leer of $aufnahmen pictures taken during the largest run"
echo "largest run with 8 digits, $bilder pictures from the click on:" \
    "Start gone and the fields corrected after ${korrigiert_ms:-?} ms," \
    "first status text after ${text_ms:-?} ms;" \
    "$falsch pictures with a status text still show Start or a field as typed"
[[ $leer == 0 && -n $text_gesehen && -n $korrigiert_ms && $falsch == 0 ]]
