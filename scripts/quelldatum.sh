#!/usr/bin/env bash
# Prints the date of the source as seconds since 1970 (SOURCE_DATE_EPOCH):
# the date of the newest entry of packaging/debian/changelog, which also
# dates the manual pages. A file in the tree rather than the commit's time,
# so that a release tarball without .git (git archive) dates its packages
# exactly as the checkout of its commit does.
# Usage: scripts/quelldatum.sh
set -euo pipefail

changelog=$(dirname "${BASH_SOURCE[0]}")/../packaging/debian/changelog
zeile=$(sed -n 's/^ -- .*>  //p' "$changelog" | head -n 1)
[[ -n $zeile ]] || { echo "quelldatum: no date line ' -- name <mail>  date' in $changelog" >&2; exit 1; }
LC_ALL=C date -u -d "$zeile" +%s
