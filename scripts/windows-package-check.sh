#!/usr/bin/env bash
# Checks the Windows packages that scripts/windows-package.sh made in a build
# folder, as a Windows user would meet them, under Wine in a prefix of its own
# (BUILD/wineprefix-paket, made anew each time, removed when all is well):
# the zip's contents and licences, the DLLs the programs import, their
# version information and icons, the setup run silently, what it installed
# (files, Start-menu entry, uninstall entry, the program folder in the
# system's PATH), one run of the installed tanlisten-cli.exe found through
# PATH, the silent uninstall, and that nothing of the install is left
# afterwards, PATH as before; and the setup's pages driven on a virtual X
# server (Xvfb), read through Win32.
# Usage: scripts/windows-package-check.sh [BUILD_DIR]    (default build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."

build=$(cd "${1:-build-windows}" && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=tanlisten-$version-win64
zip=$build/$name.zip
setup=$build/$name-setup.exe
for paket in "$zip" "$setup"; do
    [[ -f $paket ]] || { echo "windows-package-check: $paket is missing (make windows-package)" >&2; exit 1; }
done

kratzer=$(mktemp -d "${TMPDIR:-/tmp}/tanlisten-winpaket.XXXXXX")
trap 'rm -rf "$kratzer"' EXIT

source scripts/pruefung.sh
fehlt() { [[ ! -e $1 ]]; }
gleich() { cmp -s "$1" "$2"; }

# The window program belongs in the packages whenever the build has it.
fenster=0
grep -q '/tanlisten\.dir$' "$build/CMakeFiles/TargetDirectories.txt" && fenster=1
programme=(tanlisten-cli.exe)
((fenster)) && programme+=(tanlisten.exe)
((fenster)) || echo "note: this build has no window program; checking without tanlisten.exe"

# --- The zip: one folder with the programs and the read-me.
texte=(README.txt LICENSE.txt LICENSES-RUNTIME.txt GPL-3.txt)
erwartet=$(printf '%s\n' "$name/" "${texte[@]/#/$name/}" "${programme[@]/#/$name/}" | sort)
pruefe "zip holds $name/ with ${programme[*]} ${texte[*]}" \
    test "$(unzip -Z1 "$zip" | sort)" = "$erwartet"
unzip -q "$zip" -d "$kratzer/zip"
entpackt=$kratzer/zip/$name
zeilen_mit_crlf() { [[ -s $1 && $(grep -c $'\r$' "$1") -eq $(wc -l <"$1") ]]; }
for text in "${texte[@]}"; do
    pruefe "zip: $text has CR LF line ends" zeilen_mit_crlf "$entpackt/$text"
done
pruefe "zip: LICENSE.txt is the MIT licence of tanlisten" \
    cmp -s <(tr -d '\r' <"$entpackt/LICENSE.txt") LICENSE
pruefe "zip: LICENSES-RUNTIME.txt names the GCC Runtime Library Exception" \
    grep -q 'GCC RUNTIME LIBRARY EXCEPTION' "$entpackt/LICENSES-RUNTIME.txt"

# --- SHA256SUMS names exactly the zip and the setup, the files published
# beside it, and `sha256sum -c` checks both in a download folder of their own.
pruefe "SHA256SUMS names exactly $name.zip and $name-setup.exe" \
    test "$(awk '{print $2}' "$build/SHA256SUMS" | sort)" = "$(printf '%s\n' "$name-setup.exe" "$name.zip" | sort)"
mkdir "$kratzer/downloads"
cp "$zip" "$setup" "$build/SHA256SUMS" "$kratzer/downloads/"
summen_stimmen() { (cd "$kratzer/downloads" && sha256sum --strict -c SHA256SUMS | sed 's/^/     /'; exit "${PIPESTATUS[0]}"); }
pruefe "sha256sum -c SHA256SUMS beside the downloads" summen_stimmen

# --- tanlisten-cli.exe's manifest: UTF-8 as its ANSI code page, long paths,
# run as the user who starts it.
# wrestool exits 0 when the program has no such resource: the manifest must
# be there, not only the extraction succeed.
manifest() {
    wrestool -x --raw -t 24 "$entpackt/tanlisten-cli.exe" >"$kratzer/manifest.xml" 2>/dev/null &&
        [[ -s $kratzer/manifest.xml ]]
}
im_manifest() { # XPath by local names, expected value
    [[ $(xmllint --xpath "string($1)" "$kratzer/manifest.xml" 2>/dev/null) == "$2" ]]
}
pruefe "tanlisten-cli.exe: a manifest resource" manifest
pruefe "tanlisten-cli.exe manifest: activeCodePage UTF-8" \
    im_manifest "//*[local-name()='activeCodePage']" UTF-8
pruefe "tanlisten-cli.exe manifest: longPathAware true" \
    im_manifest "//*[local-name()='longPathAware']" true
pruefe "tanlisten-cli.exe manifest: requestedExecutionLevel asInvoker" \
    im_manifest "//*[local-name()='requestedExecutionLevel']/@level" asInvoker

# --- The setup's texts, read from a copy built without compression from the
# same script and files: no NSIS branding line, no "I Agree" on the licence
# page, and the finish page's note for a PATH left alone.
fenster_def=()
((fenster)) && fenster_def=(-DFENSTER)
makensis -V1 -WX -DUNGEPACKT -DVERSION="$version" -DQUELLE="$entpackt" \
    -DAUSGABE="$kratzer/setup-ungepackt.exe" "${fenster_def[@]}" packaging/windows/tanlisten.nsi
strings -el "$kratzer/setup-ungepackt.exe" >"$kratzer/setup-texte"
ohne_text() { ! grep -F -- "$1" "$kratzer/setup-texte" | sed 's/^/     found: /' | grep -q .; }
pruefe "setup: no 'Nullsoft Install System' branding" ohne_text "Nullsoft Install System"
pruefe "setup: its own branding 'tanlisten $version'" grep -qxF "tanlisten $version" "$kratzer/setup-texte"
pruefe "setup: no '&Annehmen' button (German)" ohne_text "&Annehmen"
pruefe "setup: no 'I &Agree' button (English)" ohne_text "I &Agree"
pruefe "setup: the finish page can say that PATH was left alone and how to add it" \
    grep -qF "Erweiterte Systemeinstellungen > Umgebungsvariablen" "$kratzer/setup-texte"

# --- Version information with a copyright line, and the program's icon.
versionstexte() { wrestool -x --raw -t 16 "$1" | strings -el; }
hat_version() { # program, text the version information holds
    versionstexte "$1" >"$kratzer/version"
    grep -qxF "$2" "$kratzer/version"
}
hat_symbol() { wrestool -l "$1" | grep -q -- '--type=14 '; }

# --- Only Windows' own DLLs: no MinGW runtime (libstdc++, libgcc, winpthread).
objdump=$(command -v x86_64-w64-mingw32-objdump)
systemdlls='^(kernel32|user32|gdi32|comctl32|comdlg32|advapi32|shell32|shlwapi|ole32|oleaut32|oleacc|uxtheme|dwmapi|imm32|version|winmm|bcrypt|ntdll|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'
nur_systemdlls() {
    local dlls
    dlls=$("$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort -u)
    echo "     imports: $(tr '\n' ' ' <<<"$dlls")"
    [[ -n $dlls ]] && ! grep -Evq "$systemdlls" <<<"$dlls"
}
ist_x64() { "$objdump" -f "$1" | grep -q 'file format pei-x86-64'; }
for programm in "${programme[@]}"; do
    pruefe "$programm is a 64-bit Windows program" ist_x64 "$entpackt/$programm"
    pruefe "$programm imports only Windows' own DLLs" nur_systemdlls "$entpackt/$programm"
done
pruefe "setup is a 64-bit Windows program" ist_x64 "$setup"
for programm in "${programme[@]}"; do
    pruefe "$programm: version $version in its version information" \
        hat_version "$entpackt/$programm" "$version"
    pruefe "$programm: copyright line in its version information" \
        hat_version "$entpackt/$programm" "Copyright (C) 2026 tanlisten contributors, MIT-Lizenz"
    pruefe "$programm: the program's icon" hat_symbol "$entpackt/$programm"
done
pruefe "setup: copyright line in its version information" \
    hat_version "$setup" "Copyright (C) 2026 tanlisten contributors, MIT-Lizenz"

# --- Wine in a prefix of its own, without the desktop integration that would
# write menu entries into the home folder.
export WINEPREFIX=$build/wineprefix-paket
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY
wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
wein() { "$wine64" "$@" </dev/null; }
# Until every process of the prefix has ended: an NSIS uninstaller returns at
# once and goes on as a copy of itself.
warte() { "$wineserver" -w; }

rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
wein wineboot -i >/dev/null 2>&1
warte

c=$WINEPREFIX/drive_c
ordner=$c/Program\ Files/tanlisten
startmenue=$c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/tanlisten.lnk
schluessel='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\tanlisten'

umgebung='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
systempfad() {
    wein reg query "$umgebung" /v Path 2>/dev/null | tr -d '\r' |
        sed -n 's/^ \{1,\}Path \{1,\}REG_[A-Z_]*SZ \{1,\}//p'
}
pfad_vorher=$(systempfad)

# --- Silent install.
status=0
wein "$setup" /S || status=$?
warte
pruefe "setup /S: exit status 0" test "$status" -eq 0
for programm in "${programme[@]}" "${texte[@]}"; do
    pruefe "installed: Program Files\\tanlisten\\$programm, as in the zip" \
        gleich "$ordner/$programm" "$entpackt/$programm"
done
pruefe "installed: Program Files\\tanlisten\\uninstall.exe" test -f "$ordner/uninstall.exe"
pruefe "installed: Start-menu entry tanlisten.lnk" test -f "$startmenue"
pruefe "Start-menu entry starts C:\\Program Files\\tanlisten\\tanlisten.exe" \
    grep -qaF 'C:\Program Files\tanlisten\tanlisten.exe' "$startmenue"
eintrag() { # value name, expected data
    local daten
    daten=$(wein reg query "$schluessel" /v "$1" 2>/dev/null | tr -d '\r' |
        sed -n "s/^ \{1,\}$1 \{1,\}REG_SZ \{1,\}//p")
    [[ $daten == "$2" ]]
}
pruefe "uninstall entry: DisplayName tanlisten" eintrag DisplayName tanlisten
pruefe "uninstall entry: DisplayVersion $version" eintrag DisplayVersion "$version"
pruefe "uninstall entry: UninstallString" \
    eintrag UninstallString '"C:\Program Files\tanlisten\uninstall.exe"'
pruefe "uninstall entry: QuietUninstallString with /S" \
    eintrag QuietUninstallString '"C:\Program Files\tanlisten\uninstall.exe" /S'

pfad_nachher=$(systempfad)
pruefe "system PATH: the program folder appended, the rest as before" \
    test "$pfad_nachher" = "$pfad_vorher;C:\Program Files\tanlisten"

# --- One run of the installed program, into the default folder C:\TAN\,
# found through PATH by a new Command Prompt (Wine's processes take the
# system's environment when the prefix starts again).
"$wineserver" -k >/dev/null 2>&1 || true
warte
cli='C:\Program Files\tanlisten\tanlisten-cli.exe'
version_cli=$(wein cmd /c tanlisten-cli --version | tr -d '\r' | head -n 1)
pruefe "tanlisten-cli --version through PATH: $version_cli" test "$version_cli" = "tanlisten-cli $version"
status=0
wein "$cli" --sets 3 --tans 50 --digits 7 2>"$kratzer/meldungen" || status=$?
pruefe "installed tanlisten-cli run: exit status 0" test "$status" -eq 0
pruefe "installed tanlisten-cli run: silent on success" test "$(tr -d '\r' <"$kratzer/meldungen")" = ""
tan=$c/TAN
for datei in TANSet01.TAN TANSet02.TAN TANSet03.TAN; do
    pruefe "C:\\TAN\\$datei: 50 TANs of 7 digits with CR LF" bash -c \
        "test \$(grep -cE '^[1-9][0-9]{6}'\$'\\r''\$' '$tan/$datei') -eq 50 && test \$(wc -c <'$tan/$datei') -eq $((50 * 9))"
done
pruefe "C:\\TAN\\TAN_Alle.TAN joins the sets" bash -c \
    "cat '$tan/TANSet0'{1,2,3}.TAN | cmp -s - '$tan/TAN_Alle.TAN'"
pruefe "C:\\TAN\\TAN_Alle.TAN: 150 distinct TANs" test "$(sort -u "$tan/TAN_Alle.TAN" | wc -l)" -eq 150

# --- Silent uninstall: nothing of the install is left, the TAN lists stay.
status=0
wein "$ordner/uninstall.exe" /S || status=$?
warte
pruefe "uninstall.exe /S: exit status 0" test "$status" -eq 0
pruefe "uninstalled: no Program Files\\tanlisten" fehlt "$ordner"
pruefe "uninstalled: no Start-menu entry" fehlt "$startmenue"
kein_schluessel() { ! wein reg query "$schluessel" >/dev/null 2>&1; }
pruefe "uninstalled: no uninstall entry in the registry" kein_schluessel
pfad_danach=$(systempfad)
pruefe "uninstalled: system PATH exactly as before the install" test "$pfad_danach" = "$pfad_vorher"
pruefe "uninstalled: the TAN lists in C:\\TAN\\ stay" test -f "$tan/TAN_Alle.TAN"

# --- PATH left alone where the setup must not change it: when it holds the
# folder already (in other letter case), and when it is too long for the
# setup's strings (1024 characters), which must never cut it short.
setze_pfad() { wein reg add "$umgebung" /v Path /t REG_EXPAND_SZ /d "$1" /f >/dev/null 2>&1; }
pfad_bleibt() { # description, PATH
    setze_pfad "$2"
    warte
    local vorher nachher status=0
    vorher=$(systempfad)
    wein "$setup" /S || status=$?
    warte
    nachher=$(systempfad)
    pruefe "$1: setup /S: exit status 0, PATH unchanged" \
        test "$status" -eq 0 -a "$nachher" = "$vorher"
    status=0
    wein "$ordner/uninstall.exe" /S || status=$?
    warte
    nachher=$(systempfad)
    pruefe "$1: uninstall.exe /S: exit status 0, PATH unchanged" \
        test "$status" -eq 0 -a "$nachher" = "$vorher" -a ! -e "$ordner"
}
pfad_bleibt "PATH holding the folder already" "$pfad_vorher;c:\program files\TANLISTEN;D:\Werkzeuge"
lang="$pfad_vorher"
while ((${#lang} < 1100)); do lang+=";D:\Werkzeuge\ein langer Ordnername"; done
pfad_bleibt "PATH of ${#lang} characters" "$lang"
"$wineserver" -k >/dev/null 2>&1 || true

# --- The setup's pages as a user sees them, with the long PATH still set:
# on a virtual X server, Enter on each page (the default button), and what
# each page says read by a small Win32 program (Fenstertexte.exe) through
# WM_GETTEXT. In English (C.UTF-8), so that the texts are known. The
# licence page goes on with "Next", no page has NSIS's branding line, and
# the finish page says that PATH was left alone and how to add the folder.
texte=$kratzer/Fenstertexte.exe
x86_64-w64-mingw32-g++-posix -O1 -municode -static -o "$texte" tests/fenster-win32/Fenstertexte.cpp
exec {xfd}<> <(:)
Xvfb -displayfd "$xfd" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$kratzer"' EXIT
read -r -t 60 -u "$xfd" xnummer
export DISPLAY=:$xnummer
setze_pfad "$lang"
warte
LANG=C.UTF-8 LC_ALL=C.UTF-8 "$wine64" "$setup" </dev/null >/dev/null 2>&1 &
seite_mit() { # text the page shows, file for all its texts; waits up to five minutes
    local i
    for ((i = 0; i < 150; i++)); do
        wein "$texte" "tanlisten $version" 2>/dev/null | tr -d '\r' >"$2" || true
        grep -qF -- "$1" "$2" && return 0
        sleep 2
    done
    sed 's/^/     /' "$2"
    return 1
}
weiter() { xdotool key --window "$(xdotool search --onlyvisible --name "tanlisten $version" | head -n 1)" Return 2>/dev/null; }
pruefe "setup pages: the welcome page" seite_mit "Welcome to tanlisten $version Setup" "$kratzer/seite1"
weiter
pruefe "setup pages: the licence page" seite_mit "License Agreement" "$kratzer/seite2"
pruefe "licence page: a plain Next, no I Agree" \
    bash -c "grep -qxF '&Next >' '$kratzer/seite2' && ! grep -qF 'I &Agree' '$kratzer/seite2'"
pruefe "licence page: the setup's own bottom line, not NSIS's" \
    bash -c "grep -qxF 'tanlisten $version' '$kratzer/seite2' && ! grep -q Nullsoft '$kratzer/seite2'"
weiter
pruefe "setup pages: the components page" seite_mit "Choose Components" "$kratzer/seite3"
weiter
pruefe "setup pages: the folder page" seite_mit "Choose Install Location" "$kratzer/seite4"
weiter
pruefe "setup pages: the finish page" seite_mit "Completing tanlisten $version Setup" "$kratzer/seite5"
pruefe "finish page: PATH was left alone, and how to add C:\Program Files\tanlisten by hand" \
    bash -c "grep -qF 'PATH was left alone' '$kratzer/seite5' && grep -qF 'Environment Variables' '$kratzer/seite5' && grep -qF 'New: C:\Program Files\tanlisten' '$kratzer/seite5'"
"$wineserver" -k >/dev/null 2>&1 || true
warte
pruefe "interactive setup with a long PATH: PATH unchanged" test "$(systempfad)" = "$lang"
status=0
wein "$ordner/uninstall.exe" /S || status=$?
warte
pruefe "interactive setup: uninstall.exe /S afterwards, nothing left" test "$status" -eq 0 -a ! -e "$ordner"
"$wineserver" -k >/dev/null 2>&1 || true

pruefungsende windows-package-check "$WINEPREFIX" "Wine prefix"
