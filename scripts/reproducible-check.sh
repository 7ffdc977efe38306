#!/usr/bin/env bash
# Reproducible builds: the packages of the checked-out commit, built twice,
# in two different folders at two different times, must be the same bytes:
# the .deb and the .tar.gz, both Windows programs, the zip and the setup.
#
# The first build is the one in this checkout (build/ and build-windows/,
# which CI has built and tested before; made here when missing), packed
# anew. The second is a fresh clone of the commit in a temporary folder,
# built from nothing, without tests and benchmarks (they are not shipped).
# Both take SOURCE_DATE_EPOCH from the commit. The SHA256SUMS of both are
# compared; on a difference the clone is kept for a look (diffoscope).
# Usage: scripts/reproducible-check.sh [--nur-linux]    (JOBS=2)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-2}
windows=1
[[ ${1:-} == --nur-linux ]] && windows=0

if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
    echo "reproducible-check: the checkout has uncommitted changes; commit them first" >&2
    exit 1
fi
commit=$(git rev-parse HEAD)
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
export SOURCE_DATE_EPOCH

# --- First build: this checkout.
make package JOBS="$jobs" BUILD=build >/dev/null
((windows)) && JOBS=$jobs scripts/windows-package.sh build-windows >/dev/null

# --- Second build: a clone elsewhere, later.
zweiter=$(mktemp -d "${TMPDIR:-/tmp}/tanlisten-nochmal.XXXXXX")
git clone -q --no-checkout . "$zweiter/quelle"
git -C "$zweiter/quelle" checkout -q --detach "$commit"
(
    cd "$zweiter/quelle"
    make package JOBS="$jobs" BUILD=build \
        CMAKE_EXTRA="-DTANLISTEN_TESTS=OFF -DTANLISTEN_BENCH=OFF" >/dev/null
    if ((windows)); then
        JOBS=$jobs scripts/windows-build.sh build-windows \
            -DTANLISTEN_TESTS=OFF -DTANLISTEN_BENCH=OFF >/dev/null
        JOBS=$jobs scripts/windows-package.sh build-windows >/dev/null
    fi
)

source scripts/pruefung.sh
gleich() { # what, first SHA256SUMS, second SHA256SUMS
    diff "$2" "$3" | sed 's/^/     /'
    [[ -s $2 ]] && cmp -s "$2" "$3"
}
pruefe "the same .deb and .tar.gz from $PWD/build and $zweiter/quelle/build" \
    gleich Linux build/SHA256SUMS "$zweiter/quelle/build/SHA256SUMS"
if ((windows)); then
    pruefe "the same programs, zip and setup from $PWD/build-windows and $zweiter/quelle/build-windows" \
        gleich Windows build-windows/SHA256SUMS "$zweiter/quelle/build-windows/SHA256SUMS"
fi

pruefungsende reproducible-check "$zweiter" "second build"
