#!/usr/bin/env bash
# The largest run (99 sets of 99999 TANs, with 8 and with 9 digits) through
# tanlisten-cli as a whole process, beside `dd bs=1M conv=fsync` writing the same number
# of bytes into the same folder. Wall time and peak memory come from GNU time.
# The two kinds of run alternate, one pair after the other, so both see the
# same state of the machine; the ratio is the median of the pairs' ratios,
# the other figures the medians of the repeats (7 pairs unless --repeat).
#
# Usage: bench/cli-bench.sh [BUILD] [--dir FOLDER] [--repeat N]
# Goals: tanlisten-cli within 1.3 x dd's wall time with 8 digits and 1.4 x
# with 9; peak memory at most 60 MiB with 8 digits and 152 MiB with 9.
# Exit status 1 when one is missed.
set -euo pipefail
export LC_ALL=C

build=build
wurzel=${TMPDIR:-/tmp}
wiederholungen=7
while (($#)); do
    case $1 in
        --dir) wurzel=$2; shift 2 ;;
        --repeat) wiederholungen=$2; shift 2 ;;
        -h|--help) sed -n '2,13p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) build=$1; shift ;;
    esac
done

cli=$(cd "$build" && pwd)/cli/tanlisten-cli
[[ -x $cli ]] || { echo "cli-bench: $cli not built (make build)" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "cli-bench: /usr/bin/time missing (scripts/install-deps.sh cli)" >&2; exit 2; }

ordner=$(mktemp -d "$wurzel/tanlisten-cli-bench.XXXXXX")
trap 'rm -rf "$ordner"' EXIT

sets=99
tans=99999
declare -A grenze_zeit=([8]=1.3 [9]=1.4)
declare -A grenze_mib=([8]=60 [9]=152)

median() { sort -g | awk '{ w[NR] = $1 } END { print (NR % 2) ? w[(NR + 1) / 2] : (w[NR / 2] + w[NR / 2 + 1]) / 2 }'; }

# Runs a command under GNU time in a clean folder; appends "seconds kib" to $1.
# The wall time is taken around it in microseconds (GNU time gives only
# hundredths, too coarse beside a dd of a few hundredths).
miss() {
    local ziel=$1 anfang ende
    shift
    rm -rf "$ordner/lauf"
    mkdir "$ordner/lauf"
    sync
    anfang=$EPOCHREALTIME
    /usr/bin/time -f '%M' -o "$ordner/zeit" "$@"
    ende=$EPOCHREALTIME
    echo "$(awk -v a="$anfang" -v e="$ende" 'BEGIN { printf "%.3f", e - a }') $(cat "$ordner/zeit")" >>"$ziel"
}

printf 'folder %s (%s), %d alternating pairs, median; load: %s\n' "$wurzel" \
    "$(df -PT "$wurzel" | awk 'NR == 2 { print $2 }')" "$wiederholungen" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '%-7s %12s %10s %10s %9s %9s %7s %s\n' digits bytes "dd s" "cli s" "dd MiB" "cli MiB" ratio verdict
verfehlt=0
for stellen in 8 9; do
    bytes=$((2 * sets * tans * (stellen + 2)))
    : >"$ordner/dd.txt"
    : >"$ordner/cli.txt"
    for ((i = 0; i < wiederholungen; i++)); do
        miss "$ordner/dd.txt" dd if=/dev/zero of="$ordner/lauf/dd.bin" bs=1M count="$bytes" \
            iflag=count_bytes conv=fsync status=none
        miss "$ordner/cli.txt" env HOME="$ordner" "$cli" --sets "$sets" --tans "$tans" \
            --digits "$stellen" --dir "$ordner/lauf" 2>"$ordner/meldungen"
        [[ ! -s "$ordner/meldungen" ]] ||
            { echo "cli-bench: run failed:" >&2; cat "$ordner/meldungen" >&2; exit 1; }
        geschrieben=$(du -cb "$ordner"/lauf/*.TAN | tail -n 1 | cut -f 1)
        ((geschrieben == bytes)) || { echo "cli-bench: wrote $geschrieben bytes, expected $bytes" >&2; exit 1; }
    done
    dd_s=$(cut -d' ' -f1 "$ordner/dd.txt" | median)
    cli_s=$(cut -d' ' -f1 "$ordner/cli.txt" | median)
    dd_mib=$(cut -d' ' -f2 "$ordner/dd.txt" | median | awk '{ printf "%.1f", $1 / 1024 }')
    cli_mib=$(cut -d' ' -f2 "$ordner/cli.txt" | median | awk '{ printf "%.1f", $1 / 1024 }')
    verhaeltnis=$(paste -d' ' <(cut -d' ' -f1 "$ordner/cli.txt") <(cut -d' ' -f1 "$ordner/dd.txt") |
        awk '{ print ($2 > 0 ? $1 / $2 : 0) }' | median | awk '{ printf "%.2f", $1 }')
    urteil=ok
    if awk -v r="$verhaeltnis" -v g="${grenze_zeit[$stellen]}" 'BEGIN { exit !(r > g) }'; then
        urteil="SLOW (> ${grenze_zeit[$stellen]} x)"
        verfehlt=1
    fi
    if awk -v m="$cli_mib" -v g="${grenze_mib[$stellen]}" 'BEGIN { exit !(m > g) }'; then
        urteil="$urteil; MEMORY (> ${grenze_mib[$stellen]} MiB)"
        verfehlt=1
    fi
    printf '%-7s %12d %10s %10s %9s %9s %7s %s\n' "$stellen" "$bytes" "$dd_s" "$cli_s" "$dd_mib" \
        "$cli_mib" "$verhaeltnis" "$urteil"
done
exit "$verfehlt"
