#!/usr/bin/env bash
# The Windows packages, from the MinGW-w64 build: builds it, installs it into
# a staging folder and makes, in the build folder,
#   tanlisten-<version>-win64.zip        the programs and README.txt in one folder
#   tanlisten-<version>-win64-setup.exe  the NSIS setup (packaging/windows/tanlisten.nsi)
# A build folder that is not configured yet is first configured, built and
# tested by scripts/windows-test.sh, so both use one configuration.
# Usage: scripts/windows-package.sh [BUILD_DIR]    (default build-windows; JOBS=2)
set -euo pipefail
cd "$(dirname "$0")/.."

build=${1:-build-windows}
jobs=${JOBS:-2}
scripts/install-deps.sh base cli windows windows-package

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
# one folder as Windows programs are; the read-me gets Windows line ends.
lager=$build/paket
rm -rf "$lager"
cmake --install "$build" --prefix "$lager/installiert" --strip >/dev/null
mkdir -p "$lager/$name"
cp "$lager/installiert/bin/"*.exe "$lager/$name/"
sed 's/\r*$/\r/' packaging/windows/README.txt >"$lager/$name/README.txt"

for programm in tanlisten-cli.exe tanlisten.exe; do
    [[ -f $lager/$name/$programm ]] || echo "windows-package: note: no $programm in this build" >&2
done
[[ -f $lager/$name/tanlisten-cli.exe ]] || exit 1
fenster=()
[[ -f $lager/$name/tanlisten.exe ]] && fenster=(-DFENSTER)

rm -f "$zip" "$setup"
(cd "$lager" && zip -q -X -r "$zip" "$name")
makensis -V2 -WX -DVERSION="$version" -DQUELLE="$lager/$name" -DAUSGABE="$setup" \
    "${fenster[@]}" packaging/windows/tanlisten.nsi

ls -l "$zip" "$setup"
