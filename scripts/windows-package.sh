#!/usr/bin/env bash
# The Windows packages, from the MinGW-w64 build: builds it, installs it into
# a staging folder and makes, in the build folder,
#   tanlisten-<version>-win64.zip        the programs, README.txt and the licences in one folder
#   tanlisten-<version>-win64-setup.exe  the NSIS setup (packaging/windows/tanlisten.nsi)
#   SHA256SUMS                           of the zip and the setup, the files published beside it
# With SOURCE_DATE_EPOCH (default: the changelog's date, scripts/quelldatum.sh)
# the same source gives the same bytes.
# A build folder that is not configured yet is first configured, built and
# tested by scripts/windows-test.sh, so both use one configuration.
# Usage: scripts/windows-package.sh [BUILD_DIR]    (default build-windows; JOBS=2)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-windows}
jobs=${JOBS:-2}
scripts/install-deps.sh base cli windows windows-package
: "${SOURCE_DATE_EPOCH:=$(scripts/quelldatum.sh)}"
export SOURCE_DATE_EPOCH
umask 022

if [[ ! -f $build/CMakeCache.txt ]]; then
    scripts/windows-test.sh "$build"
fi
cmake --build "$build" -j "$jobs"
build=$(cd "$build" && pwd)

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] ||
    { echo "windows-package: no x.y.z project version in $build/CMakeCache.txt" >&2; exit 1; }
name=tanlisten-$version-win64
zip=$build/$name.zip
setup=$build/$name-setup.exe

# What `cmake --install` puts into bin/ is what the packages hold, flat in
# one folder as Windows programs are, with the read-me and the licences:
# tanlisten's own, and those of the runtime linked into the programs
# (MinGW-w64, winpthreads, libstdc++ and libgcc under GPL 3 with the GCC
# Runtime Library Exception); text files get Windows line ends.
lager=$build/paket
rm -rf "$lager"
cmake --install "$build" --prefix "$lager/installiert" --strip >/dev/null
mkdir -p "$lager/$name"
cp "$lager/installiert/bin/"*.exe "$lager/$name/"
mit_crlf() { sed 's/\r*$/\r/' "$1" >"$2"; }
mit_crlf packaging/windows/README.txt "$lager/$name/README.txt"
mit_crlf LICENSE "$lager/$name/LICENSE.txt"
mit_crlf packaging/windows/LICENSES-RUNTIME.txt "$lager/$name/LICENSES-RUNTIME.txt"
mit_crlf /usr/share/common-licenses/GPL-3 "$lager/$name/GPL-3.txt"

for programm in tanlisten-cli.exe tanlisten.exe; do
    [[ -f $lager/$name/$programm ]] || echo "windows-package: note: no $programm in this build" >&2
done
[[ -f $lager/$name/tanlisten-cli.exe ]] || exit 1
fenster=()
[[ -f $lager/$name/tanlisten.exe ]] && fenster=(-DFENSTER)

rm -f "$zip" "$setup" "$build/SHA256SUMS"
# The zip the same each time: every entry dated SOURCE_DATE_EPOCH (zip
# stores local time, so in UTC), in sorted order, without extra fields.
find "$lager/$name" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
(cd "$lager" && find "$name" | LC_ALL=C sort | TZ=UTC zip -q -X -@ "$zip")
# SetDateSave off in the script leaves the file times out of the setup.
makensis -V2 -WX -DVERSION="$version" -DQUELLE="$lager/$name" -DAUSGABE="$setup" \
    "${fenster[@]}" packaging/windows/tanlisten.nsi

# Only what is published beside it, so that `sha256sum -c SHA256SUMS` in the
# download folder checks every line (the programs are inside the zip).
(cd "$build" && sha256sum "$name.zip" "$name-setup.exe" >SHA256SUMS && cat SHA256SUMS)
ls -l "$zip" "$setup"
