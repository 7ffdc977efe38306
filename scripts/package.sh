#!/usr/bin/env bash
# The packages of a configured and built tree, in the build folder:
#   tanlisten-cli_<version>_amd64.deb   the command-line program alone
#   tanlisten_<version>_amd64.deb       the window program (depends on the first)
#   tanlisten-<version>-Linux.tar.gz    both programs in one tree
#   SHA256SUMS                          of these three, the files published beside it
# With SOURCE_DATE_EPOCH (default: the changelog's date, scripts/quelldatum.sh)
# the same source gives the same bytes.
# Usage: scripts/package.sh [BUILD]      (default: build)
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
: "${SOURCE_DATE_EPOCH:=$("$(dirname "$0")/quelldatum.sh")}"
export SOURCE_DATE_EPOCH
# Files are installed as umask allows; a package should not depend on it.
umask 022

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
pakete=(tanlisten-cli_${version}_amd64.deb tanlisten-$version-Linux.tar.gz)
grep -q '^TANLISTEN_FENSTER:BOOL=ON' "$build/CMakeCache.txt" &&
    pakete=(tanlisten-cli_${version}_amd64.deb tanlisten_${version}_amd64.deb tanlisten-$version-Linux.tar.gz)
(cd "$build" && rm -f tanlisten*.deb tanlisten-*.tar.gz SHA256SUMS && cpack >/dev/null)
(cd "$build" && sha256sum "${pakete[@]}" >SHA256SUMS && cat SHA256SUMS)
