#!/usr/bin/env bash
# Checks the Windows packages that scripts/windows-package.sh made in a build
# folder, as a Windows user would meet them, under Wine in a prefix of its own
# (BUILD/wineprefix-paket, made anew each time, removed when all is well):
# the zip's contents and licences, the DLLs the programs import, their
# version information and icons, the setup run silently, what it installed
# (files, Start-menu entry, uninstall entry, the program folder in the
# system's PATH), one run of the installed tanlisten-cli.exe found through
# PATH, the silent uninstall, and that nothing of the install is left
# afterwards, PATH as before. No display is needed.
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

# --- Version information with a copyright line, and the program's icon.
versionstexte() { wrestool -x --raw -t 16 "$1" | strings -el; }
hat_version() { # program, text the version information holds
    versionstexte "$1" >"$kratzer/version"
    grep -qxF "$2" "$kratzer/version"
}
hat_symbol() { wrestool -l "$1" | grep -q -- '--type=14 '; }

# --- Only Windows' own DLLs: no MinGW runtime (libstdc++, libgcc, winpthread).
objdump=$(command -v x86_64-w64-mingw32-objdump)
systemdlls='^(kernel32|user32|gdi32|comctl32|comdlg32|advapi32|shell32|shlwapi|ole32|oleaut32|oleacc|uxtheme|dwmapi|imm32|version|winmm|bcrypt|msvcrt|ucrtbase|api-ms-win-[a-z0-9-]+)\.dll$'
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

pruefungsende windows-package-check "$WINEPREFIX" "Wine prefix"
