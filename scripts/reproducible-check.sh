#!/usr/bin/env bash
# Reproducible builds: the packages of the checked-out commit, built twice,
# in two different folders at two different times, must be the same bytes:
# both .deb and the .tar.gz, both Windows programs, the zip and the setup.
#
# The first build is the one in this checkout (build/ and build-windows/,
# which CI has built and tested before; made here when missing), packed
# anew. The second is the release tarball of the commit (`git archive`, no
# .git), unpacked in a temporary folder and built from nothing, without
# tests and benchmarks (they are not shipped), with no SOURCE_DATE_EPOCH
# handed down: it must build without asking git and find its date in the
# tree itself (the changelog's, scripts/quelldatum.sh), as the checkout's
# build does. The SHA256SUMS of both and the Windows programs are compared;
# on a difference the second build is kept for a look (diffoscope).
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
SOURCE_DATE_EPOCH=$(scripts/quelldatum.sh)
export SOURCE_DATE_EPOCH

# --- First build: this checkout.
make package JOBS="$jobs" BUILD=build >/dev/null
((windows)) && JOBS=$jobs scripts/windows-package.sh build-windows >/dev/null

# --- Second build: the release tarball, elsewhere, later.
zweiter=$(mktemp -d "${TMPDIR:-/tmp}/tanlisten-nochmal.XXXXXX")
git archive --format=tar.gz --prefix=quelle/ -o "$zweiter/tanlisten.tar.gz" "$commit"
tar -xzf "$zweiter/tanlisten.tar.gz" -C "$zweiter"
status=0
(
    cd "$zweiter/quelle"
    unset SOURCE_DATE_EPOCH
    # No repository above the tarball's folder may answer for it either.
    export GIT_CEILING_DIRECTORIES=$zweiter
    make package JOBS="$jobs" BUILD=build \
        CMAKE_EXTRA="-DTANLISTEN_TESTS=OFF -DTANLISTEN_BENCH=OFF"
    if ((windows)); then
        JOBS=$jobs scripts/windows-build.sh build-windows \
            -DTANLISTEN_TESTS=OFF -DTANLISTEN_BENCH=OFF
        JOBS=$jobs scripts/windows-package.sh build-windows
    fi
) >"$zweiter/bau.log" 2>&1 || status=$?

source scripts/pruefung.sh
gleich() { # what, first SHA256SUMS, second SHA256SUMS
    diff "$2" "$3" | sed 's/^/     /'
    [[ -s $2 ]] && cmp -s "$2" "$3"
}
pruefe "the release tarball (git archive) builds: exit status 0" test "$status" -eq 0
kein_git_fehler() { ! grep -E 'not a git repository|^fatal:|git: (command )?not found' "$zweiter/bau.log" | sed 's/^/     /' | grep -q .; }
pruefe "the release tarball builds without a git error" kein_git_fehler
pruefe "the same .deb and .tar.gz from $PWD/build and the tarball's build" \
    gleich Linux build/SHA256SUMS "$zweiter/quelle/build/SHA256SUMS"
if ((windows)); then
    pruefe "the same zip and setup from $PWD/build-windows and the tarball's build" \
        gleich Windows build-windows/SHA256SUMS "$zweiter/quelle/build-windows/SHA256SUMS"
    programme() { (cd "$1"/paket/tanlisten-*-win64 && sha256sum -- *.exe) >"$2" 2>/dev/null || true; }
    programme build-windows "$zweiter/programme-hier"
    programme "$zweiter/quelle/build-windows" "$zweiter/programme-tarball"
    pruefe "the same tanlisten.exe and tanlisten-cli.exe from both" \
        gleich Programme "$zweiter/programme-hier" "$zweiter/programme-tarball"
fi

pruefungsende reproducible-check "$zweiter" "second build (its log: bau.log)"
