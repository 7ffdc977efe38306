#!/usr/bin/env bash
# The window as a screen reader meets it: the real program on a virtual X
# server, its accessible tree read through AT-SPI (a D-Bus session bus and
# the accessibility bus with its registry, all started here and ended with
# the script). Usage: barrierefreiheit.sh PROGRAM
set -euo pipefail
programm=$(realpath "$1")
hier=$(dirname "$(realpath "$0")")

arbeit=$(mktemp -d)
xvfb_pid=
aufraeumen() {
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$arbeit"
}
trap aufraeumen EXIT

# Xvfb picks a free display number and writes it to the given descriptor.
exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 60 -u "$fd" nummer
export DISPLAY=":$nummer"
export HOME="$arbeit/home" XDG_RUNTIME_DIR="$arbeit/laufzeit"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 0700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
# Debian's python3-pyatspi belongs to the system's Python.
dbus-run-session -- /usr/bin/python3 "$hier/barrierefreiheit.py" "$programm" "$arbeit" 2> >(grep -v -e 'dbus-daemon' -e 'SpiRegistry' >&2)
