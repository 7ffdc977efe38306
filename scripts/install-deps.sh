#!/usr/bin/env bash
# Installs the Debian packages a task needs, only those that are missing.
# Usage: scripts/install-deps.sh GROUP...   (groups below)
set -euo pipefail

declare -A gruppe=(
    [base]="cmake g++ make pkg-config libgtest-dev libgmock-dev libssl-dev"
    [window]="qt6-base-dev libxcb1-dev libgl-dev fonts-liberation xvfb openbox x11-utils xdotool dbus-daemon at-spi2-core python3-pyatspi"
    [cli]="libcli11-dev time strace locales libc-l10n chromium poppler-utils fonts-dejavu-core bindfs fuse3"
    [package]="dpkg-dev file lintian appstream bash-completion man-db"
    [shot]="xvfb imagemagick x11-utils xdotool"
    [windows]="g++-mingw-w64-x86-64-posix wine64"
    [windows-package]="nsis zip unzip icoutils base-files libxml2-utils xvfb xdotool"
    [fuzz]="clang-14 libclang-rt-14-dev"
    [last]="stress-ng"
)

pakete=()
for g in "$@"; do
    [[ -n "${gruppe[$g]+x}" ]] || { echo "install-deps: unknown group '$g'" >&2; exit 2; }
    pakete+=(${gruppe[$g]})
done

fehlend=()
for p in "${pakete[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || fehlend+=("$p")
done
[[ ${#fehlend[@]} -eq 0 ]] && exit 0

als_root=()
[[ $(id -u) -eq 0 ]] || als_root=(sudo)
echo "install-deps: installing ${fehlend[*]}" >&2
"${als_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${als_root[@]}" apt-get install -y -qq --no-install-recommends "${fehlend[@]}"
