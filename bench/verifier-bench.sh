#!/usr/bin/env bash
# tanlisten-cli verifier at the default iterations (or --iterations N): the
# time for a small list (1 set of 100 TANs) and for the largest list
# (99 sets of 99999 TANs, 9 digits). The largest is extrapolated from a
# measured part of it, 99 sets of --part TANs (default 500, 49,500 TANs):
# the work grows with the number of TANs alone (one PBKDF2 per TAN; reading
# the list and writing the file are a few seconds of it), so
#   time(largest) ~ time(part) x 9,899,901 / (99 x part).
# Also prints the cost of one iteration per core, from the part's user time,
# and the largest list's time on idle cores reckoned from it (on a machine
# shared with other work the wall time mostly measures that work).
# --full measures the largest list itself instead (about half an hour of two cores
# at the default).
#
# Usage: bench/verifier-bench.sh [BUILD] [--dir FOLDER] [--iterations N] [--part TANS] [--full]
set -euo pipefail
export LC_ALL=C

build=build
wurzel=${TMPDIR:-/tmp}
iterationen=
teil=500
ganz=0
while (($#)); do
    case $1 in
        --dir) wurzel=$2; shift 2 ;;
        --iterations) iterationen=$2; shift 2 ;;
        --part) teil=$2; shift 2 ;;
        --full) ganz=1; shift ;;
        -h|--help) sed -n '2,/^# Usage/p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) build=$1; shift ;;
    esac
done

cli=$(cd "$build" && pwd)/cli/tanlisten-cli
[[ -x $cli ]] || { echo "verifier-bench: $cli not built (make build)" >&2; exit 2; }
[[ -x /usr/bin/time ]] || { echo "verifier-bench: /usr/bin/time missing (scripts/install-deps.sh cli)" >&2; exit 2; }
if [[ -z $iterationen ]]; then
    iterationen=$("$cli" verifier --help | sed -n 's/.*(Vorgabe: \([0-9]*\)).*/\1/p' | head -1)
fi

ordner=$(mktemp -d "$wurzel/tanlisten-verifier-bench.XXXXXX")
trap 'rm -rf "$ordner"' EXIT

# Makes a list, then times the verifier on it: "wall user" in seconds.
miss() {
    local sets=$1 tans=$2 stellen=$3 anfang ende
    rm -rf "$ordner/liste"
    "$cli" -q --sets "$sets" --tans "$tans" --digits "$stellen" --dir "$ordner/liste"
    anfang=$EPOCHREALTIME
    /usr/bin/time -f '%U %S' -o "$ordner/zeit" "$cli" verifier --dir "$ordner/liste" \
        --iterations "$iterationen"
    ende=$EPOCHREALTIME
    read -r user sys < "$ordner/zeit"
    echo "$(awk -v a="$anfang" -v e="$ende" 'BEGIN { printf "%.3f", e - a }') $user"
}

kerne=$(nproc)
echo "verifier, $iterationen iterations, $kerne cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
read -r wand _ < <(miss 1 100 6)
echo "small list (1 x 100, 6 digits):       ${wand} s"
if ((ganz)); then
    read -r wand user < <(miss 99 99999 9)
    echo "largest list (99 x 99999, 9 digits):  ${wand} s measured"
else
    read -r wand user < <(miss 99 "$teil" 9)
    awk -v w="$wand" -v u="$user" -v k="$kerne" -v n=$((99 * teil)) -v i="$iterationen" 'BEGIN {
        printf "part (99 x %d = %d TANs, 9 digits): %.2f s wall, %.2f s user\n", n / 99, n, w, u
        printf "one iteration per core:               %.3f us\n", u / n / i * 1e6
        printf "largest list (99 x 99999, 9 digits):  %.0f s = %.1f min (extrapolated from the wall time)\n",
            w * 9899901 / n, w * 9899901 / n / 60
        # On a loaded machine the wall time says more of the load than of
        # the program: the CPU time, spread over the cores, is the figure
        # for a machine of its own.
        printf "  on %d idle cores:                    %.0f s = %.1f min (from the CPU time)\n",
            k, u * 9899901 / n / k, u * 9899901 / n / k / 60
    }'
fi
