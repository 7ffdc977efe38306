#!/usr/bin/env bash
# Builds the packages of a configured and built tree, checks what `cmake
# --install` puts where, runs lintian on the .deb and appstreamcli on what it
# installs, checks the hardening of the programs, the manual pages and the
# bash completion, unpacks the .deb into a scratch root with dpkg -x and runs
# the installed tanlisten-cli there once, as a user would.
# Usage: scripts/package-check.sh [BUILD]      (default: build)
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
kratzer=$(mktemp -d "${TMPDIR:-/tmp}/tanlisten-paket.XXXXXX")
trap 'rm -rf "$kratzer"' EXIT

source "$(dirname "${BASH_SOURCE[0]}")/pruefung.sh"
hat_datei() { [[ -f $1 ]]; }

fenster=0
grep -q '^TANLISTEN_FENSTER:BOOL=ON' "$build/CMakeCache.txt" && fenster=1

# cmake --install into a prefix of its own.
cmake --install "$build" --prefix "$kratzer/prefix" >/dev/null
pruefe "cmake --install: bin/tanlisten-cli" test -x "$kratzer/prefix/bin/tanlisten-cli"
if ((fenster)); then
    pruefe "cmake --install: bin/tanlisten" test -x "$kratzer/prefix/bin/tanlisten"
    pruefe "cmake --install: desktop entry" hat_datei "$kratzer/prefix/share/applications/invalid.example.tanlisten.desktop"
    pruefe "cmake --install: icon" hat_datei "$kratzer/prefix/share/icons/hicolor/scalable/apps/tanlisten.svg"
fi

# The packages, built into the scratch folder.
(cd "$kratzer" && cpack --config "$build/CPackConfig.cmake" -B "$kratzer/pakete" >"$kratzer/cpack.log" 2>&1) ||
    { cat "$kratzer/cpack.log" >&2; exit 1; }
deb=$(find "$kratzer/pakete" -maxdepth 1 -name 'tanlisten_*.deb' | head -n 1)
tgz=$(find "$kratzer/pakete" -maxdepth 1 -name 'tanlisten-*.tar.gz' | head -n 1)
pruefe ".deb built" test -n "$deb"
pruefe ".tar.gz built" test -n "$tgz"
[[ -n $deb && -n $tgz ]] || { echo "package-check: $gut passed, $schlecht failed"; exit 1; }

pruefe ".tar.gz holds bin/tanlisten-cli" bash -c "tar tzf '$tgz' | grep -q '/bin/tanlisten-cli\$'"
pruefe ".deb names its library dependencies" bash -c "dpkg-deb -f '$deb' Depends | grep -q libc6"

wurzel=$kratzer/wurzel
dpkg -x "$deb" "$wurzel"
cli=$wurzel/usr/bin/tanlisten-cli
pruefe ".deb: /usr/bin/tanlisten-cli" test -x "$cli"
if ((fenster)); then
    pruefe ".deb: /usr/bin/tanlisten" test -x "$wurzel/usr/bin/tanlisten"
    pruefe ".deb: desktop entry" hat_datei "$wurzel/usr/share/applications/invalid.example.tanlisten.desktop"
    pruefe ".deb: icon" hat_datei "$wurzel/usr/share/icons/hicolor/scalable/apps/tanlisten.svg"
    pruefe ".deb: AppStream metainfo" hat_datei "$wurzel/usr/share/metainfo/invalid.example.tanlisten.metainfo.xml"
    pruefe ".deb recommends fonts-liberation (the window's font)" \
        bash -c "dpkg-deb -f '$deb' Recommends | grep -qw fonts-liberation"
fi
doc=$wurzel/usr/share/doc/tanlisten
pruefe ".deb: copyright in the machine-readable format" \
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright"
pruefe ".deb: changelog.gz of version $(dpkg-deb -f "$deb" Version)" \
    bash -c "zcat '$doc/changelog.gz' | head -n 1 | grep -qF 'tanlisten ($(dpkg-deb -f "$deb" Version))'"
pruefe ".tar.gz holds the tree of the .deb" bash -c \
    "diff <(dpkg-deb -c '$deb' | awk '{print \$6}' | sed -n 's|^\./usr/||p' | grep -v -e '/\$' -e '^\$' | sort) \
          <(tar tzf '$tgz' | sed 's|^[^/]*/||' | grep -v '/\$' | sort)"

# lintian, a normal run: no error, no warning.
lintian_ok() {
    local status=0
    lintian --no-cfg --fail-on error,warning "$deb" >"$kratzer/lintian" 2>&1 || status=$?
    grep -v 'running with root privileges' "$kratzer/lintian" | sed 's/^/     /'
    return "$status"
}
pruefe "lintian: no error or warning" lintian_ok

# AppStream: the metainfo and the desktop entry it names, as installed.
appstream_ok() {
    appstreamcli validate-tree --no-net "$wurzel" >"$kratzer/appstream" 2>&1 || true
    sed 's/^/     /' "$kratzer/appstream"
    ! grep -Eq '^[EW]:' "$kratzer/appstream" && grep -q 'Validation was successful' "$kratzer/appstream"
}
((fenster)) && pruefe "appstreamcli validate-tree: no error or warning" appstream_ok

# Debian's hardening: position-independent, bound at start, read-only
# relocations, stack protector and fortified libc calls.
gehaertet() {
    local elf=$1 kopf symbole
    kopf=$(readelf -h -d -l -W "$elf")
    symbole=$(readelf --dyn-syms -W "$elf")
    grep -q 'Type:[[:space:]]*DYN' <<<"$kopf" && grep -q GNU_RELRO <<<"$kopf" &&
        grep -Eq 'FLAGS.*BIND_NOW' <<<"$kopf" && grep -Eq 'FLAGS_1.*(NOW|PIE)' <<<"$kopf" &&
        grep -q '__stack_chk_fail' <<<"$symbole" && grep -Eq '__[a-z_]+_chk@' <<<"$symbole"
}
for programm in "$wurzel"/usr/bin/*; do
    pruefe ".deb: $(basename "$programm") hardened (PIE, relro, now, stack protector, fortify)" \
        gehaertet "$programm"
done

# The manual pages: one per program, German, without a warning from man.
for programm in "$wurzel"/usr/bin/*; do
    seite=$wurzel/usr/share/man/man1/$(basename "$programm").1.gz
    pruefe ".deb: manual page $(basename "$seite")" hat_datei "$seite"
    pruefe "$(basename "$seite"): man renders it without a warning" bash -c \
        "test -z \"\$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 '$seite' 2>&1 >/dev/null)\""
done
seite=$wurzel/usr/share/man/man1/tanlisten-cli.1.gz
jede_option_im_handbuch() {
    local option fehlt=0
    for option in $(HOME="$kratzer" "$cli" --help | grep -oE -- '(^|[ ,])--?[a-zA-Z]+' | tr -d ' ,' | sort -u); do
        zcat "$seite" | sed 's/\\-/-/g' | grep -qF -- "$option" || { echo "     missing: $option"; fehlt=1; }
    done
    return "$fehlt"
}

# The bash completion, as bash-completion loads it.
vervollstaendigt() { # words..., expected
    local erwartet=${*: -1}
    local woerter=("${@:1:$#-1}")
    bash -c '
        source /usr/share/bash-completion/bash_completion
        source "$1"; shift
        COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE="${COMP_WORDS[*]}"; COMP_POINT=${#COMP_LINE}
        _tanlisten_cli
        printf "%s\n" "${COMPREPLY[@]}" | sort | tr "\n" " "' \
        bash "$wurzel/usr/share/bash-completion/completions/tanlisten-cli" "${woerter[@]}" >"$kratzer/vervollstaendigt"
    [[ $(<"$kratzer/vervollstaendigt") == "$erwartet" ]] || { echo "     got: $(<"$kratzer/vervollstaendigt")"; false; }
}
pruefe "bash completion: tanlisten-cli --d<Tab> offers --digits --dir" \
    vervollstaendigt tanlisten-cli --d "--digits --dir "
pruefe "bash completion: tanlisten-cli --<Tab> offers every option" \
    vervollstaendigt tanlisten-cli -- "--digits --dir --help --quiet --sets --strict --tans --version "
mkdir -p "$kratzer/ordner/listen"
vervollstaendigt_ordner() { (cd "$kratzer/ordner" && touch datei && vervollstaendigt tanlisten-cli --dir l "listen "); }
pruefe "bash completion: tanlisten-cli --dir <Tab> offers folders" vervollstaendigt_ordner

# One run of the installed program, with a home of its own.
mkdir -p "$kratzer/heim"
version=$(HOME="$kratzer/heim" "$cli" --version)
pruefe "installed tanlisten-cli --version: $version" test "${version%% *}" = tanlisten-cli
pruefe "tanlisten-cli.1.gz names every option of --help" jede_option_im_handbuch
status=0
HOME="$kratzer/heim" "$cli" --sets 3 --tans 50 --digits 7 --dir 'C:\TAN\' 2>"$kratzer/meldungen" || status=$?
pruefe "installed tanlisten-cli run: exit status 0" test "$status" -eq 0
pruefe "installed tanlisten-cli run: silent on success" test "$(cat "$kratzer/meldungen")" = ""
for datei in TANSet01.TAN TANSet02.TAN TANSet03.TAN; do
    pruefe "installed tanlisten-cli run: $datei of 50 lines" \
        test "$(wc -c <"$kratzer/heim/TAN/$datei")" -eq $((50 * 9))
done
pruefe "installed tanlisten-cli run: TAN_Alle.TAN joins the sets" bash -c \
    "cat '$kratzer/heim/TAN/TANSet0'{1,2,3}.TAN | cmp -s - '$kratzer/heim/TAN/TAN_Alle.TAN'"

pruefungsende package-check
