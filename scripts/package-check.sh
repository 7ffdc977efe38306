#!/usr/bin/env bash
# Builds the packages of a configured and built tree (scripts/package.sh, in
# the build folder as `make package` does) and checks them as a distribution
# and a user would: what `cmake --install` puts where; the two .deb (the
# command-line program tanlisten-cli alone, and the window program tanlisten)
# and what each holds; SHA256SUMS beside them, with `sha256sum -c`; lintian
# on both and appstreamcli on what the window's installs; the hardening of
# the programs, the manual pages and the bash completion. Then each .deb is
# installed alone into a clean root: apt resolves its dependencies from
# nothing (an empty dpkg status), only those packages are unpacked into a
# fresh folder and recorded as installed there, `dpkg --root` installs the
# .deb on top, and the program runs in that root (chroot). tanlisten-cli
# must pull in no Qt, X or OpenGL library, neither through its
# dependencies nor in what it loads.
# Usage: scripts/package-check.sh [BUILD]      (default: build)
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
skripte=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
kratzer=$(mktemp -d "${TMPDIR:-/tmp}/tanlisten-paket.XXXXXX")
trap 'rm -rf "$kratzer"' EXIT

source "$skripte/pruefung.sh"
hat_datei() { [[ -f $1 ]]; }
fehlt() { [[ ! -e $1 ]]; }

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

# The packages as published: made in the build folder with SHA256SUMS.
"$skripte/package.sh" "$build" >"$kratzer/package.log" 2>&1 ||
    { cat "$kratzer/package.log" >&2; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb_cli=$build/tanlisten-cli_${version}_amd64.deb
deb_fenster=$build/tanlisten_${version}_amd64.deb
tgz=$build/tanlisten-$version-Linux.tar.gz
debs=("$deb_cli")
((fenster)) && debs+=("$deb_fenster")
pruefe ".deb of tanlisten-cli built" hat_datei "$deb_cli"
((fenster)) && pruefe ".deb of tanlisten built" hat_datei "$deb_fenster"
pruefe ".tar.gz built" hat_datei "$tgz"
for paket in "${debs[@]}" "$tgz"; do
    [[ -f $paket ]] || { echo "package-check: $gut passed, $schlecht failed"; exit 1; }
done

# SHA256SUMS names exactly the packages published beside it, and
# `sha256sum -c` checks each in a download folder holding just those.
veroeffentlicht=("${debs[@]}" "$tgz")
summen_nennen_pakete() {
    diff <(awk '{print $2}' "$build/SHA256SUMS" | sort) \
         <(printf '%s\n' "${veroeffentlicht[@]##*/}" | sort) | sed 's/^/     /'
}
pruefe "SHA256SUMS names exactly the published packages: ${veroeffentlicht[*]##*/}" summen_nennen_pakete
mkdir "$kratzer/downloads"
cp "${veroeffentlicht[@]}" "$build/SHA256SUMS" "$kratzer/downloads/"
summen_stimmen() { (cd "$kratzer/downloads" && sha256sum --strict -c SHA256SUMS | sed 's/^/     /'; exit "${PIPESTATUS[0]}"); }
pruefe "sha256sum -c SHA256SUMS beside the downloads" summen_stimmen

feld() { dpkg-deb -f "$1" "$2"; } # package, control field
inhalt() { dpkg-deb -c "$1" | awk '{print $6}' | sed -n 's|^\./usr/||p' | grep -v -e '/$' -e '^$' | sort; }
pruefe "tanlisten-cli .deb: package name tanlisten-cli" test "$(feld "$deb_cli" Package)" = tanlisten-cli
pruefe ".tar.gz holds bin/tanlisten-cli" bash -c "tar tzf '$tgz' | grep -q '/bin/tanlisten-cli\$'"
pruefe "tanlisten-cli .deb names its library dependencies" bash -c "dpkg-deb -f '$deb_cli' Depends | grep -q libc6"
keine_grafik() { # list of package names or libraries
    ! grep -Ei 'qt6|qt5|libx11|libxcb|libxext|libxkb|libgl|libegl|libwayland|libdrm|libfontconfig|libfreetype|libgtk|x11' <<<"$1" | sed 's/^/     /' | grep .
}
pruefe "tanlisten-cli .deb: no Qt, X or OpenGL in Depends or Recommends" \
    keine_grafik "$(feld "$deb_cli" Depends), $(feld "$deb_cli" Recommends)"
# Up to 1.0.0 the one package tanlisten held tanlisten-cli: the new package
# takes its files over and does not stand beside it (Debian policy 7.6.1).
aufteilung="tanlisten (<< 1.1.0~)"
pruefe "tanlisten-cli .deb: Breaks: $aufteilung" test "$(feld "$deb_cli" Breaks)" = "$aufteilung"
pruefe "tanlisten-cli .deb: Replaces: $aufteilung" test "$(feld "$deb_cli" Replaces)" = "$aufteilung"

wurzel=$kratzer/wurzel
dpkg -x "$deb_cli" "$wurzel"
cli=$wurzel/usr/bin/tanlisten-cli
pruefe "tanlisten-cli .deb: /usr/bin/tanlisten-cli" test -x "$cli"
pruefe "tanlisten-cli .deb: its manual page" hat_datei "$wurzel/usr/share/man/man1/tanlisten-cli.1.gz"
pruefe "tanlisten-cli .deb: its bash completion" hat_datei "$wurzel/usr/share/bash-completion/completions/tanlisten-cli"
pruefe "tanlisten-cli .deb: no window program" fehlt "$wurzel/usr/bin/tanlisten"
pruefe "tanlisten-cli .deb: no desktop entry" fehlt "$wurzel/usr/share/applications"
if ((fenster)); then
    fwurzel=$kratzer/fensterwurzel
    dpkg -x "$deb_fenster" "$fwurzel"
    pruefe "tanlisten .deb: package name tanlisten" test "$(feld "$deb_fenster" Package)" = tanlisten
    pruefe "tanlisten .deb: /usr/bin/tanlisten" test -x "$fwurzel/usr/bin/tanlisten"
    pruefe "tanlisten .deb: no tanlisten-cli of its own" fehlt "$fwurzel/usr/bin/tanlisten-cli"
    pruefe "tanlisten .deb: desktop entry" hat_datei "$fwurzel/usr/share/applications/invalid.example.tanlisten.desktop"
    pruefe "tanlisten .deb: icon" hat_datei "$fwurzel/usr/share/icons/hicolor/scalable/apps/tanlisten.svg"
    pruefe "tanlisten .deb: AppStream metainfo" hat_datei "$fwurzel/usr/share/metainfo/invalid.example.tanlisten.metainfo.xml"
    pruefe "tanlisten .deb depends on tanlisten-cli of the same version ($version)" \
        bash -c "dpkg-deb -f '$deb_fenster' Depends | tr ',' '\n' | grep -qx ' *tanlisten-cli (= $version)'"
    pruefe "tanlisten .deb depends on fonts-liberation (the window's font)" \
        bash -c "dpkg-deb -f '$deb_fenster' Depends | tr ',' '\n' | grep -qx ' *fonts-liberation'"
    pruefe "the two .deb share no file" test -z "$(comm -12 <(inhalt "$deb_cli") <(inhalt "$deb_fenster"))"
fi
for paket in "${debs[@]}"; do
    name=$(feld "$paket" Package)
    root=$wurzel
    [[ $name == tanlisten ]] && root=$fwurzel
    doc=$root/usr/share/doc/$name
    pruefe "$name .deb: /usr/share/doc/$name/copyright in the machine-readable format" \
        grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$doc/copyright"
    pruefe "$name .deb: changelog.gz of version $(feld "$paket" Version)" \
        bash -c "zcat '$doc/changelog.gz' | head -n 1 | grep -qF 'tanlisten ($(feld "$paket" Version))'"
done
pruefe ".tar.gz holds the trees of the .deb" bash -c \
    "diff <(for d in ${debs[*]}; do dpkg-deb -c \$d; done | awk '{print \$6}' | sed -n 's|^\./usr/||p' | grep -v -e '/\$' -e '^\$' | sort) \
          <(tar tzf '$tgz' | sed 's|^[^/]*/||' | grep -v '/\$' | sort)"

# lintian, a normal run: no error, no warning.
lintian_ok() {
    local status=0
    lintian --no-cfg --fail-on error,warning "${debs[@]}" >"$kratzer/lintian" 2>&1 || status=$?
    grep -v 'running with root privileges' "$kratzer/lintian" | sed 's/^/     /'
    return "$status"
}
pruefe "lintian on $(printf '%s ' "${debs[@]##*/}"): no error or warning" lintian_ok

# AppStream: the metainfo and the desktop entry it names, as installed.
appstream_ok() {
    appstreamcli validate-tree --no-net "$fwurzel" >"$kratzer/appstream" 2>&1 || true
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
for programm in "$wurzel"/usr/bin/* ${fwurzel:+"$fwurzel"/usr/bin/*}; do
    pruefe ".deb: $(basename "$programm") hardened (PIE, relro, now, stack protector, fortify)" \
        gehaertet "$programm"
done

# The manual pages: one per program, German, without a warning from man.
for programm in "$wurzel"/usr/bin/* ${fwurzel:+"$fwurzel"/usr/bin/*}; do
    seite=$(dirname "$(dirname "$programm")")/share/man/man1/$(basename "$programm").1.gz
    pruefe ".deb: manual page $(basename "$seite")" hat_datei "$seite"
    pruefe "$(basename "$seite"): man renders it without a warning" bash -c \
        "test -z \"\$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 '$seite' 2>&1 >/dev/null)\""
done
seite=$wurzel/usr/share/man/man1/tanlisten-cli.1.gz
jede_option_im_handbuch() {
    local option fehlt=0 text
    # Read once: with pipefail, grep -q leaving early would make zcat's
    # broken pipe look like a missing option.
    text=$(zcat "$seite" | sed 's/\\-/-/g')
    for option in $(HOME="$kratzer" "$cli" --help | grep -oE -- '(^|[ ,])--?[a-zA-Z]+' | tr -d ' ,' | sort -u); do
        grep -qF -- "$option" <<<"$text" || { echo "     missing: $option"; fehlt=1; }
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

# --- Each .deb alone on a clean root. apt resolves what it needs from the
# configured Debian archive as if nothing were installed (an empty dpkg
# status), once as apt installs by default (with Recommends) and once with
# Depends only; the latter packages are fetched into apt's cache, unpacked
# into a fresh folder and recorded as installed in its dpkg status, and
# `dpkg --root` installs the .deb there, checking its dependencies against
# exactly these. (No maintainer scripts run: the packages unpacked are
# libraries, and ours have none.)
leer=$kratzer/leerer-status
: >"$leer"
apt_sauber=(apt-get -q -o Dir::State::status="$leer" -o Debug::NoLocking=1 -o APT::Get::Assume-Yes=1)
huelle() { # list file, apt-get options..., local .deb...: the packages apt would install, one a line
    local liste=$1
    shift
    "${apt_sauber[@]}" -s install "$@" >"$liste.log" 2>&1 || { sed 's/^/     /' "$liste.log"; return 1; }
    sed -n 's/^Inst \([^ ]*\) (\([^ ]*\) .*/\1=\2/p' "$liste.log" >"$liste"
}
groesse() { # list file of name=version: "N packages, M MB installed"
    local fremde kb
    fremde=$(grep -v '^tanlisten' "$1" || true)
    kb=$(apt-cache show $fremde 2>/dev/null | awk '/^Installed-Size:/ {s += $2} END {print s + 0}')
    echo "$(grep -c . <<<"$fremde") packages, $((kb / 1024)) MB installed"
}
auf_sauberer_wurzel() { # root, local .deb... (the last is the one that runs)
    local root=$1
    shift
    local liste=$kratzer/huelle-$(basename "$root")
    huelle "$liste" --no-install-recommends "$@" || return 1
    "${apt_sauber[@]}" -d --no-install-recommends install "$@" >"$liste.laden" 2>&1 ||
        { sed 's/^/     /' "$liste.laden"; return 1; }
    mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/tmp" "$root/root"
    : >"$root/var/lib/dpkg/status"
    local name ver datei
    while IFS== read -r name ver; do
        [[ $name == tanlisten* ]] && continue
        datei=$(find /var/cache/apt/archives -maxdepth 1 -name "${name}_${ver//:/%3a}_*.deb" | head -n 1)
        [[ -n $datei ]] || { echo "     not in apt's cache: $name $ver"; return 1; }
        dpkg-deb -x "$datei" "$root"
        { dpkg-deb -f "$datei" Package Version Architecture Multi-Arch Depends Pre-Depends Provides
          echo "Status: install ok installed"; echo; } >>"$root/var/lib/dpkg/status"
    done <"$liste"
    # Debian 12's merged /usr: /lib64 is where the loader is looked for.
    for verweis in bin sbin lib lib64; do
        [[ -e $root/$verweis ]] || ln -s "usr/$verweis" "$root/$verweis"
    done
    dpkg --root="$root" --log=/dev/null --force-script-chrootless -i "$@" >"$liste.dpkg" 2>&1 ||
        { sed 's/^/     /' "$liste.dpkg"; return 1; }
}

if [[ $(id -u) -ne 0 ]]; then
    echo "note: not root; the install on a clean root (apt cache, chroot) is left out"
else
    huelle "$kratzer/cli-mit-empfehlungen" "$deb_cli" || true
    huelle "$kratzer/cli-abhaengig" --no-install-recommends "$deb_cli" || true
    echo "     tanlisten-cli pulls in $(groesse "$kratzer/cli-mit-empfehlungen") (Depends only: $(groesse "$kratzer/cli-abhaengig"))"
    pruefe "tanlisten-cli on a clean root: apt resolves its dependencies" test -s "$kratzer/cli-abhaengig"
    pruefe "tanlisten-cli on a clean root: no Qt, X or OpenGL package among them, Recommends included" \
        keine_grafik "$(cut -d= -f1 "$kratzer/cli-mit-empfehlungen")"
    sauber=$kratzer/sauber-cli
    pruefe "tanlisten-cli .deb: dpkg --root installs it alone on a clean root" auf_sauberer_wurzel "$sauber" "$deb_cli"
    # The libraries the program loads, as the root's own loader finds them.
    geladen=$(chroot "$sauber" /lib64/ld-linux-x86-64.so.2 --list /usr/bin/tanlisten-cli 2>&1 || true)
    echo "     it loads: $(awk '{print $1}' <<<"$geladen" | tr '\n' ' ')"
    pruefe "tanlisten-cli on the clean root: every library it loads is there" \
        bash -c "[[ -n \"\$1\" ]] && ! grep -q 'not found' <<<\"\$1\"" _ "$geladen"
    pruefe "tanlisten-cli on the clean root: it loads no Qt, X or OpenGL library" keine_grafik "$geladen"
    status=0
    env -i HOME=/root PATH=/usr/bin:/bin "$(command -v chroot)" "$sauber" /usr/bin/tanlisten-cli --sets 2 --tans 10 --digits 6 --dir /tmp/TAN \
        >"$kratzer/sauber-cli.aus" 2>&1 || status=$?
    sed 's/^/     /' "$kratzer/sauber-cli.aus"
    pruefe "tanlisten-cli on the clean root: a run, exit status 0" test "$status" -eq 0
    pruefe "tanlisten-cli on the clean root: TAN_Alle.TAN of 20 TANs of 6 digits, CR LF" \
        test "$(grep -cE $'^[1-9][0-9]{5}\r$' "$sauber/tmp/TAN/TAN_Alle.TAN" 2>/dev/null)" = 20
    if ((fenster)); then
        huelle "$kratzer/fenster-mit-empfehlungen" "$deb_cli" "$deb_fenster" || true
        huelle "$kratzer/fenster-abhaengig" --no-install-recommends "$deb_cli" "$deb_fenster" || true
        echo "     tanlisten (with tanlisten-cli) pulls in $(groesse "$kratzer/fenster-mit-empfehlungen") (Depends only: $(groesse "$kratzer/fenster-abhaengig"))"
        pruefe "tanlisten on a clean root: apt resolves its dependencies, tanlisten-cli among them" \
            grep -q '^tanlisten-cli=' "$kratzer/fenster-abhaengig"
        sauber=$kratzer/sauber-fenster
        pruefe "tanlisten .deb: dpkg --root installs it with tanlisten-cli on a clean root" \
            auf_sauberer_wurzel "$sauber" "$deb_cli" "$deb_fenster"
        geladen=$(chroot "$sauber" /lib64/ld-linux-x86-64.so.2 --list /usr/bin/tanlisten 2>&1 || true)
        echo "     it loads $(grep -c '=>' <<<"$geladen") libraries"
        pruefe "tanlisten on the clean root: every library it loads is there" \
            bash -c "[[ -n \"\$1\" ]] && ! grep -q 'not found' <<<\"\$1\"" _ "$geladen"
        pruefe "tanlisten on the clean root: fonts-liberation installed with it" \
            test -d "$sauber/usr/share/fonts/truetype/liberation"
    fi

    # --- The upgrade from 1.0.0, whose one package tanlisten held
    # tanlisten-cli too: a stand-in of it, built here, owns the command
    # line's files as that package did. Installed over it, the new packages
    # take those files over instead of failing on a file conflict.
    alt=$kratzer/alt-1.0.0
    mkdir -p "$alt/DEBIAN" "$alt/usr/bin" "$alt/usr/share/man/man1" \
        "$alt/usr/share/bash-completion/completions" "$alt/usr/share/doc/tanlisten"
    for programm in tanlisten tanlisten-cli; do
        printf '#!/bin/sh\necho "%s 1.0.0"\n' "$programm" >"$alt/usr/bin/$programm"
        chmod 0755 "$alt/usr/bin/$programm"
        echo ".TH ${programm^^} 1" | gzip -9n >"$alt/usr/share/man/man1/$programm.1.gz"
    done
    echo 'complete -F _tanlisten_cli tanlisten-cli' >"$alt/usr/share/bash-completion/completions/tanlisten-cli"
    cp "$wurzel/usr/share/doc/tanlisten-cli/copyright" "$alt/usr/share/doc/tanlisten/copyright"
    printf '%s\n' "Package: tanlisten" "Version: 1.0.0" "Architecture: amd64" \
        "Maintainer: tanlisten maintainers <maintainers@example.invalid>" \
        "Description: TAN lists (stand-in of the one package of 1.0.0)" >"$alt/DEBIAN/control"
    deb_alt=$kratzer/tanlisten_1.0.0_amd64.deb
    neu=$(feld "$deb_cli" Version)
    dpkg-deb --root-owner-group -b "$alt" "$deb_alt" >/dev/null
    # apt, asked to install the command line alone over it, removes the old
    # package rather than leave it without its files.
    ueber_alt_allein() {
        grep -q '^Remv tanlisten \[1\.0\.0\]' "$kratzer/ueber-alt.log" &&
            grep -qF "Inst tanlisten-cli ($neu " "$kratzer/ueber-alt.log" ||
            { sed 's/^/     /' "$kratzer/ueber-alt.log"; false; }
    }
    { dpkg-deb -f "$deb_alt" Package Version Architecture Maintainer Description
      echo "Status: install ok installed"; } >"$kratzer/status-alt"
    "${apt_sauber[@]}" -o Dir::State::status="$kratzer/status-alt" -s install "$deb_cli" \
        >"$kratzer/ueber-alt.log" 2>&1 || true
    pruefe "over tanlisten 1.0.0, apt installs tanlisten-cli alone by removing the old package" ueber_alt_allein
    ((fenster)) && sauber=$kratzer/sauber-fenster || sauber=$kratzer/sauber-cli
    # The command line first, with --auto-deconfigure as apt calls dpkg: its
    # Breaks set the old package aside, its Replaces take the files over
    # (the window package first would remove them before, and hide a
    # missing Replaces). Then the window, upgrading the old package.
    neue=(--auto-deconfigure "$deb_cli")
    ((fenster)) && neue+=("$deb_fenster")
    dpkg_in() { dpkg --root="$sauber" --log=/dev/null --force-script-chrootless "$@" >>"$kratzer/aufwertung.log" 2>&1; }
    aufwertung() {
        : >"$kratzer/aufwertung.log"
        dpkg_in --purge tanlisten tanlisten-cli && dpkg_in -i "$deb_alt" &&
            grep -q 'tanlisten-cli 1.0.0' "$sauber/usr/bin/tanlisten-cli" &&
            dpkg_in -i "${neue[@]}" || { sed 's/^/     /' "$kratzer/aufwertung.log"; false; }
    }
    pruefe "over the stand-in of tanlisten 1.0.0, dpkg --root installs ${neue[*]:1}" aufwertung
    besitzer() { # path, package
        local gefunden
        # Its warnings about the root's short status records go elsewhere.
        gefunden=$(dpkg --root="$sauber" -S "$1" 2>/dev/null) || { echo "     not found: $1"; return 1; }
        [[ $gefunden == "$2: $1" ]] || { echo "     $gefunden"; false; }
    }
    for pfad in /usr/bin/tanlisten-cli /usr/share/man/man1/tanlisten-cli.1.gz \
                /usr/share/bash-completion/completions/tanlisten-cli; do
        pruefe "after the upgrade: $pfad belongs to tanlisten-cli alone" besitzer "$pfad" tanlisten-cli
    done
    status=0
    env -i HOME=/root PATH=/usr/bin:/bin "$(command -v chroot)" "$sauber" /usr/bin/tanlisten-cli --version \
        >"$kratzer/aufwertung.aus" 2>&1 || status=$?
    pruefe "after the upgrade: tanlisten-cli is the new one ($neu)" \
        grep -q "^tanlisten-cli $neu" "$kratzer/aufwertung.aus"
    if ((fenster)); then
        pruefe "after the upgrade: tanlisten is version $neu, installed" test \
            "$(dpkg-query --admindir="$sauber/var/lib/dpkg" -W -f '${Version} ${db:Status-Abbrev}' tanlisten)" = "$neu ii "
    else
        pruefe "after the upgrade: tanlisten 1.0.0 is left unconfigured, not beside it" bash -c \
            "! dpkg-query --admindir='$sauber/var/lib/dpkg' -W -f '\${db:Status-Abbrev}' tanlisten | grep -q '^ii'"
    fi
fi

pruefungsende package-check
