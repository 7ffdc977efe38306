# Sourced by the scripts that run the Windows build under Wine:
#   source scripts/wine-umgebung.sh BUILD_DIR [mit-bildschirm]
# Sets up Wine with its prefix (its C: drive) in the build folder, never
# ~/.wine, and one Wine server for everything that follows. With
# "mit-bildschirm" it also starts a virtual X server of its own (Xvfb, on a
# free display number) for the window. Both are ended when the script exits.
# Afterwards: $wine64 runs a Windows program, winepfad PATH prints the path as
# Windows sees it.

_wine_build=$1
mkdir -p "$_wine_build"
export WINEPREFIX="$(cd "$_wine_build" && pwd)/wineprefix"
export WINEDEBUG=-all
# No Mono or Gecko install prompts while the prefix is made.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)

_xvfb_pid=
_wine_aufraeumen() {
    "$wineserver" -k >/dev/null 2>&1 || true
    if [[ -n "$_xvfb_pid" ]]; then
        kill "$_xvfb_pid" 2>/dev/null || true
        wait "$_xvfb_pid" 2>/dev/null || true
    fi
}
trap _wine_aufraeumen EXIT

if [[ "${2:-}" == mit-bildschirm ]]; then
    # Xvfb picks a free display number and writes it to the given descriptor.
    exec {_xvfb_fd}<> <(:)
    Xvfb -displayfd "$_xvfb_fd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    _xvfb_pid=$!
    read -r -t 120 -u "$_xvfb_fd" _xvfb_nummer
    exec {_xvfb_fd}<&-
    export DISPLAY=":$_xvfb_nummer"
fi

# One Wine server for the whole run, with Wine's own services started here
# with no output attached: a program that started them would leave them
# holding its output open, and whoever waits for that output would wait for
# them. Each program then starts in a fraction of a second instead of
# seconds.
mkdir -p "$WINEPREFIX"
"$wineserver" -p </dev/null >/dev/null 2>&1
"$wine64" wineboot -i </dev/null >/dev/null 2>&1

winepfad() {
    "$wine64" winepath -w "$1" 2>/dev/null
}
