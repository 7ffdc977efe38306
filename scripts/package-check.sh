#!/usr/bin/env bash
# Builds the packages of a configured and built tree, checks what `cmake
# --install` puts where, unpacks the .deb into a scratch root with dpkg -x and
# runs the installed tanlisten-cli there once, as a user would.
# Usage: scripts/package-check.sh [BUILD]      (default: build)
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
kratzer=$(mktemp -d "${TMPDIR:-/tmp}/tanlisten-paket.XXXXXX")
trap 'rm -rf "$kratzer"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/pruefung.sh"
hat_datei() { [[ -f $1 ]]; }

fenster=0
grep -q '^TANLISTEN_FENSTER:BOOL=ON' "$build/CMakeCache.txt" && fenster=1

# cmake --install into a prefix of its own.
cmake --install "$build" --prefix "$kratzer/prefix" >/dev/null
pruefe "cmake --install: bin/tanlisten-cli" test -x "$kratzer/prefix/bin/tanlisten-cli"
if ((fenster)); then
    pruefe "cmake --install: bin/tanlisten" test -x "$kratzer/prefix/bin/tanlisten"
    pruefe "cmake --install: desktop entry" hat_datei "$kratzer/prefix/share/applications/tanlisten.desktop"
    pruefe "cmake --install: icon" hat_datei "$kratzer/prefix/share/icons/hicolor/scalable/apps/tanlisten.svg"
fi

# The packages, built into the scratch folder.
(cd "$kratzer" && cpack --config "$build/CPackConfig.cmake" -B "$kratzer/pakete" >"$kratzer/cpack.log" 2>&1) ||
    { cat "$kratzer/cpack.log" >&2; exit 1; }
deb=$(find "$kratzer/pakete" -maxdepth 1 -name 'tanlisten_*.deb' | head -n 1)
tgz=$(find "$kratzer/pakete" -maxdepth 1 -name 'tanlisten-*.tar.gz' | head -n 1)
pruefe ".deb built" test -n "$deb"
pruefe ".tar.gz built" test -n "$tgz"
[[ -n $deb && -n $tgz ]] || { echo "package-check: $gut passed, $schlecht failed"; exit 1; }

pruefe ".tar.gz holds bin/tanlisten-cli" bash -c "tar tzf '$tgz' | grep -q '/bin/tanlisten-cli\$'"
pruefe ".deb names its library dependencies" bash -c "dpkg-deb -f '$deb' Depends | grep -q libc6"

wurzel=$kratzer/wurzel
dpkg -x "$deb" "$wurzel"
cli=$wurzel/usr/bin/tanlisten-cli
pruefe ".deb: /usr/bin/tanlisten-cli" test -x "$cli"
if ((fenster)); then
    pruefe ".deb: /usr/bin/tanlisten" test -x "$wurzel/usr/bin/tanlisten"
    pruefe ".deb: desktop entry" hat_datei "$wurzel/usr/share/applications/tanlisten.desktop"
    pruefe ".deb: icon" hat_datei "$wurzel/usr/share/icons/hicolor/scalable/apps/tanlisten.svg"
fi

# One run of the installed program, with a home of its own.
mkdir -p "$kratzer/heim"
version=$(HOME="$kratzer/heim" "$cli" --version)
pruefe "installed tanlisten-cli --version: $version" test "${version%% *}" = tanlisten-cli
status=0
HOME="$kratzer/heim" "$cli" --sets 3 --tans 50 --digits 7 --dir 'C:\TAN\' 2>"$kratzer/meldungen" || status=$?
pruefe "installed tanlisten-cli run: exit status 0" test "$status" -eq 0
pruefe "installed tanlisten-cli run: final status" test "$(cat "$kratzer/meldungen")" = "  Fertig!"
for datei in TANSet01.TAN TANSet02.TAN TANSet03.TAN; do
    pruefe "installed tanlisten-cli run: $datei of 50 lines" \
        test "$(wc -c <"$kratzer/heim/TAN/$datei")" -eq $((50 * 9))
done
pruefe "installed tanlisten-cli run: TAN_Alle.TAN joins the sets" bash -c \
    "cat '$kratzer/heim/TAN/TANSet0'{1,2,3}.TAN | cmp -s - '$kratzer/heim/TAN/TAN_Alle.TAN'"

echo "package-check: $gut passed, $schlecht failed"
((schlecht == 0))
