#!/usr/bin/env bash
# tanlisten-cli check on the largest list (99 sets of 99999 TANs, with 8 and
# with 9 digits) beside making that list with tanlisten-cli, both as whole
# processes. Wall time and peak memory come from GNU time; each figure is
# the median of the repeats, the two alternating so both see the same state
# of the machine. The list is read from the page cache, as right after it
# was made.
#
# Last, a list of the same size whose 9-digit values follow each other (as
# someone could write it to slow the check down) against the same goals.
#
# Usage: bench/check-bench.sh [BUILD] [--dir FOLDER] [--repeat N]
# Goals: check within the wall time and the peak memory of making the list.
# Exit status 1 when one is missed.
set -euo pipefail
export LC_ALL=C

build=build
wurzel=${TMPDIR:-/tmp}
wiederholungen=3
while (($#)); do
    case $1 in
        --dir) wurzel=$2; shift 2 ;;
        --repeat) wiederholungen=$2; shift 2 ;;
        -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) build=$1; shift ;;
    esac
done

cli=$(cd "$build" && pwd)/cli/tanlisten-cli
[[ -x $cli ]] || { echo "check-bench: $cli not built (make build)" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "check-bench: /usr/bin/time missing (scripts/install-deps.sh cli)" >&2; exit 2; }

ordner=$(mktemp -d "$wurzel/tanlisten-check-bench.XXXXXX")
trap 'rm -rf "$ordner"' EXIT

sets=99
tans=99999

median() { sort -g | awk '{ w[NR] = $1 } END { print (NR % 2) ? w[(NR + 1) / 2] : (w[NR / 2] + w[NR / 2 + 1]) / 2 }'; }

# Runs a command under GNU time; appends "seconds kib" to $1.
miss() {
    local ziel=$1 anfang ende
    shift
    anfang=$EPOCHREALTIME
    /usr/bin/time -f '%M' -o "$ordner/zeit" "$@"
    ende=$EPOCHREALTIME
    echo "$(awk -v a="$anfang" -v e="$ende" 'BEGIN { printf "%.3f", e - a }') $(cat "$ordner/zeit")" >>"$ziel"
}

# One row of the table: the check's medians from pruefen.txt against
# machen_s and machen_mib; sets verfehlt when a goal is missed.
zeile() {
    local pruefen_s pruefen_mib urteil=ok
    pruefen_s=$(cut -d' ' -f1 "$ordner/pruefen.txt" | median)
    pruefen_mib=$(cut -d' ' -f2 "$ordner/pruefen.txt" | median | awk '{ printf "%.1f", $1 / 1024 }')
    if awk -v p="$pruefen_s" -v m="$machen_s" 'BEGIN { exit !(p > m) }'; then
        urteil="SLOW (> making)"
        verfehlt=1
    fi
    if awk -v p="$pruefen_mib" -v m="$machen_mib" 'BEGIN { exit !(p > m) }'; then
        urteil="$urteil; MEMORY (> making)"
        verfehlt=1
    fi
    printf '%-7s %10s %10s %10s %10s %s\n' "$1" "$machen_s" "$pruefen_s" "$machen_mib" \
        "$pruefen_mib" "$urteil"
}

printf 'folder %s (%s), %d repeats, median\n' "$wurzel" "$(df -PT "$wurzel" | awk 'NR == 2 { print $2 }')" "$wiederholungen"
printf '%-7s %10s %10s %10s %10s %s\n' digits "make s" "check s" "make MiB" "check MiB" verdict
verfehlt=0
for stellen in 8 9; do
    : >"$ordner/machen.txt"
    : >"$ordner/pruefen.txt"
    for ((i = 0; i < wiederholungen; i++)); do
        rm -rf "$ordner/liste"
        # A good run says nothing when stderr is no terminal.
        miss "$ordner/machen.txt" env HOME="$ordner" "$cli" --sets "$sets" --tans "$tans" \
            --digits "$stellen" --dir "$ordner/liste" 2>"$ordner/meldungen"
        [[ ! -s "$ordner/meldungen" ]] ||
            { echo "check-bench: making the list failed:" >&2; cat "$ordner/meldungen" >&2; exit 1; }
        miss "$ordner/pruefen.txt" env HOME="$ordner" "$cli" check --dir "$ordner/liste" >"$ordner/bericht"
        erwartet="Liste in Ordnung: $sets Sets zu je $tans TANs mit $stellen Stellen"
        [[ $(cat "$ordner/bericht") == "$erwartet" ]] ||
            { echo "check-bench: check said:" >&2; head -n 20 "$ordner/bericht" >&2; exit 1; }
    done
    machen_s=$(cut -d' ' -f1 "$ordner/machen.txt" | median)
    machen_mib=$(cut -d' ' -f2 "$ordner/machen.txt" | median | awk '{ printf "%.1f", $1 / 1024 }')
    zeile "$stellen"
done

# A list nobody drew: the 9-digit values one after the other from the
# lowest, as someone could write them to crowd the check's table of values.
# It must be checked as fast and in as little memory as the drawn list
# above is made (the same size); a table the values could crowd would take
# hours, hence the time limit.
rm -rf "$ordner/liste"
mkdir -m 700 "$ordner/liste"
for ((set = 1; set <= sets; set++)); do
    awk -v von=$((100000000 + (set - 1) * tans)) -v n="$tans" \
        'BEGIN { for (i = 0; i < n; i++) printf "%d\r\n", von + i }' \
        >"$ordner/liste/$(printf 'TANSet%02d.TAN' "$set")"
done
cat "$ordner"/liste/TANSet*.TAN >"$ordner/liste/TAN_Alle.TAN"
chmod 600 "$ordner"/liste/*
: >"$ordner/pruefen.txt"
for ((i = 0; i < wiederholungen; i++)); do
    miss "$ordner/pruefen.txt" timeout 60 env HOME="$ordner" "$cli" check --dir "$ordner/liste" \
        >"$ordner/bericht" || true
    [[ $(cat "$ordner/bericht") == "Liste in Ordnung: $sets Sets zu je $tans TANs mit 9 Stellen" ]] ||
        { echo "check-bench: check of the values in a row failed or took over 60 s:" >&2; head -n 20 "$ordner/bericht" >&2; exit 1; }
done
zeile "9 row"
exit "$verfehlt"
