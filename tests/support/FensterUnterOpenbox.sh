#!/usr/bin/env bash
# A window program under a real window manager: openbox on a virtual X
# server, both started here and ended with the script. It checks what the
# window tells the window manager and what openbox makes of it:
# - the Motif hints, which window managers read for the frame's buttons,
#   offer neither minimise nor maximise;
# - openbox allows neither maximising nor resizing (_NET_WM_ALLOWED_ACTIONS);
# - with --symbol, the window shows that icon file's pictures (_NET_WM_ICON:
#   more than one of its sizes, none other; openbox's stand-in is one) and,
#   with --klasse, has the WM_CLASS the desktop entry's StartupWMClass names;
# - with --mitte, the frame openbox draws is centred on the screen to the
#   pixel.
# openbox keeps minimise for every normal window whatever the Motif hints say
# (its client.c: "dont let mwm hints kill any buttons"); that action is
# reported, not failed.
# Usage: FensterUnterOpenbox.sh TITLE [--mitte] [--symbol FILE.ico] [--klasse CLASS] -- PROGRAM [ARG]...
set -euo pipefail

titel=$1
shift
mitte=false
klasse=
symbol=
while [[ $1 != -- ]]; do
    case $1 in
    --mitte) mitte=true ;;
    --klasse) klasse=$2; shift ;;
    --symbol) symbol=$2; shift ;;
    *) echo "unknown option $1" >&2; exit 2 ;;
    esac
    shift
done
shift

arbeit=$(mktemp -d)
xvfb_pid= openbox_pid= programm_pid=
aufraeumen() {
    for pid in "$programm_pid" "$openbox_pid" "$xvfb_pid"; do
        [[ -n $pid ]] && kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
    rm -rf "$arbeit"
}
trap aufraeumen EXIT

fehler=0
pruefe() { # description, command...
    local was=$1
    shift
    if "$@"; then echo "ok   $was"; else echo "FAIL $was"; fehler=1; fi
}

# Waits up to $1 seconds (a generous margin on a loaded machine) for a
# command to succeed.
warte_auf() {
    local sekunden=$1
    shift
    for ((i = 0; i < sekunden * 10; i++)); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

# Xvfb picks a free display number and writes it to the given descriptor.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 60 -u "$fd" nummer
export DISPLAY=":$nummer"
export HOME="$arbeit/home" XDG_RUNTIME_DIR="$arbeit/laufzeit"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 0700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM

openbox --sm-disable >"$arbeit/openbox.log" 2>&1 &
openbox_pid=$!
verwaltet() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
warte_auf 60 verwaltet || { echo "openbox did not start:"; cat "$arbeit/openbox.log"; exit 1; }

"$@" >"$arbeit/programm.log" 2>&1 &
programm_pid=$!
# The client window, once openbox has framed it.
fenster=
gerahmt() {
    local id
    for id in $(xdotool search --name "^$titel\$" 2>/dev/null); do
        if xprop -id "$id" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='; then
            fenster=$id
            return 0
        fi
    done
    return 1
}
warte_auf 120 gerahmt || { echo "no framed window \"$titel\":"; cat "$arbeit/programm.log"; exit 1; }
echo "window $fenster"

# _MOTIF_WM_HINTS: flags, functions, decorations, ... (Motif's bits).
read -r -a motif <<<"$(xprop -id "$fenster" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ',')"
echo "_MOTIF_WM_HINTS: ${motif[*]:-none}"
ohne_bits() { # value, bits
    (($1 & $2)) && return 1
    return 0
}
motif_ohne_minimieren_maximieren() {
    ((${#motif[@]} >= 3)) || return 1
    local flags=${motif[0]} funktionen=${motif[1]} dekoration=${motif[2]}
    # MWM_HINTS_FUNCTIONS: MWM_FUNC_ALL (1) or MINIMIZE (8) or MAXIMIZE (16).
    (((flags & 1) == 1)) && ohne_bits "$funktionen" $((1 | 8 | 16)) || return 1
    # MWM_HINTS_DECORATIONS: MWM_DECOR_ALL (1) or MINIMIZE (32) or MAXIMIZE (64).
    (((flags & 2) == 0)) || ohne_bits "$dekoration" $((1 | 32 | 64))
}
pruefe "the Motif hints offer neither minimise nor maximise" motif_ohne_minimieren_maximieren

aktionen=$(xprop -id "$fenster" _NET_WM_ALLOWED_ACTIONS)
echo "$aktionen"
pruefe "openbox allows no maximising" \
    bash -c '! grep -q _NET_WM_ACTION_MAXIMIZE <<<"$1"' - "$aktionen"
pruefe "openbox allows no resizing" bash -c '! grep -q _NET_WM_ACTION_RESIZE <<<"$1"' - "$aktionen"
if grep -q _NET_WM_ACTION_MINIMIZE <<<"$aktionen"; then
    echo "note openbox offers minimise all the same (it ignores the Motif hint for it)"
fi

if [[ -n $symbol ]]; then
    # The sizes in the ICO file's directory: a width and height byte each
    # (0 for 256) at 6 + 16 n.
    anzahl=$(od -An -tu2 -j4 -N2 "$symbol" | tr -d ' ')
    datei_groessen=$(for ((n = 0; n < anzahl; n++)); do
        read -r b h < <(od -An -tu1 -j$((6 + 16 * n)) -N2 "$symbol")
        echo "$((b == 0 ? 256 : b))x$((h == 0 ? 256 : h))"
    done | sort -u)
    fenster_groessen=$(xprop -id "$fenster" _NET_WM_ICON | sed -n 's/.*Icon (\([0-9]*\) x \([0-9]*\)).*/\1x\2/p' | sort -u)
    echo "icon sizes: window $(echo $fenster_groessen), file $(echo $datei_groessen)"
    eigenes_symbol() {
        (($(wc -w <<<"$fenster_groessen") > 1)) &&
            [[ -z $(comm -23 <(echo "$fenster_groessen") <(echo "$datei_groessen")) ]]
    }
    pruefe "the window shows its own icon" eigenes_symbol
fi
if [[ -n $klasse ]]; then
    wm_class=$(xprop -id "$fenster" WM_CLASS)
    echo "$wm_class"
    pruefe "WM_CLASS is \"$klasse\"" bash -c '[[ $1 == *", \"$2\"" ]]' - "$wm_class" "$klasse"
fi

if $mitte; then
    read -r breite hoehe < <(xwininfo -root | awk '/^  Width:/ {b=$2} /^  Height:/ {h=$2} END {print b, h}')
    rahmen_mittig() {
        local x y b h l r o u
        read -r x y b h < <(xwininfo -id "$fenster" |
            awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4}
                 /^  Width:/ {b=$2} /^  Height:/ {h=$2} END {print x, y, b, h}')
        read -r l r o u < <(xprop -id "$fenster" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ',')
        rahmen="frame $((b + l + r))x$((h + o + u)) at $((x - l)),$((y - o)) on ${breite}x$hoehe"
        # Centred to the pixel: twice the left edge is the free width, or
        # one less or more where that is odd.
        local dx=$((2 * (x - l) - (breite - b - l - r))) dy=$((2 * (y - o) - (hoehe - h - o - u)))
        ((dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1))
    }
    rahmen=
    # The window may settle after openbox framed it: give it a moment.
    warte_auf 30 rahmen_mittig || true
    echo "$rahmen"
    pruefe "the frame is centred on the screen to the pixel" rahmen_mittig
fi
exit "$fehler"
