#!/usr/bin/env bash
# The .deb and the .tar.gz of a configured and built tree, in the build
# folder, and SHA256SUMS of both beside them. With SOURCE_DATE_EPOCH (the
# Makefile sets the commit's time) the same commit gives the same bytes.
# Usage: scripts/package.sh [BUILD]      (default: build)
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
: "${SOURCE_DATE_EPOCH:=$(git -C "$(dirname "$0")" log -1 --format=%ct)}"
export SOURCE_DATE_EPOCH
# Files are installed as umask allows; a package should not depend on it.
umask 022

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=tanlisten_${version}_amd64.deb
tgz=tanlisten-$version-Linux.tar.gz
(cd "$build" && rm -f "$deb" "$tgz" SHA256SUMS && cpack >/dev/null)
(cd "$build" && sha256sum "$deb" "$tgz" >SHA256SUMS && cat SHA256SUMS)
