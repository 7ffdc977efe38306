# Shared by the package checks: pruefe DESCRIPTION COMMAND... runs the
# command, prints "ok" or "FAIL" with the description and counts both in
# $gut and $schlecht. Sourced, not run.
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
