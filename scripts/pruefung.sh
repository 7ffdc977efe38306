# Shared by the check scripts: pruefe DESCRIPTION COMMAND... runs the
# command, prints "ok" or "FAIL" with the description and counts both in
# $gut and $schlecht; pruefungsende ends the script. Sourced, not run.
gut=0
schlecht=0
pruefe() { # description, command...
    local was=$1
    shift
    if "$@"; then
        gut=$((gut + 1))
        echo "ok   $was"
    else
        schlecht=$((schlecht + 1))
        echo "FAIL $was"
    fi
}

# Ends a check: prints the counts; when every check passed, removes the
# scratch folder given, else keeps it (saying where) and exits with 1.
pruefungsende() { # name of the check, [scratch folder, what it holds]
    echo "$1: $gut passed, $schlecht failed"
    if ((schlecht == 0)); then
        [[ -z ${2:-} ]] || rm -rf "$2"
        return 0
    fi
    [[ -z ${2:-} ]] || echo "${3:-scratch folder} kept for a look: $2" >&2
    exit 1
}
