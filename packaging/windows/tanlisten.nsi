; The Windows setup of tanlisten: the programs and the read-me into Program
; Files, a Start-menu entry for the window, an entry in the system's list of
; installed programs and an uninstaller. `setup.exe /S` installs without a
; question, `uninstall.exe /S` removes it all again the same way; `/D=<folder>`
; (last on the command line) installs elsewhere.
;
; scripts/windows-package.sh builds it:
;   makensis -DVERSION=<x.y.z> -DQUELLE=<folder> -DAUSGABE=<setup.exe> [-DFENSTER] tanlisten.nsi
; QUELLE holds tanlisten-cli.exe and README.txt, and tanlisten.exe when
; FENSTER is defined. The Start-menu entry always points at tanlisten.exe.

!ifndef VERSION
    !error "VERSION is not defined"
!endif
!ifndef QUELLE
    !error "QUELLE is not defined"
!endif
!ifndef AUSGABE
    !error "AUSGABE is not defined"
!endif

; A 64-bit setup: Debian's wine64 runs no 32-bit program, and the programs
; are 64-bit anyway.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!define UNINSTALL_SCHLUESSEL "Software\Microsoft\Windows\CurrentVersion\Uninstall\tanlisten"
!define STARTMENUE_EINTRAG "$SMPROGRAMS\tanlisten.lnk"

Name "tanlisten ${VERSION}"
OutFile "${AUSGABE}"
InstallDir "$PROGRAMFILES64\tanlisten"
; An update goes where the last install went.
InstallDirRegKey HKLM "${UNINSTALL_SCHLUESSEL}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "tanlisten"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "tanlisten ${VERSION} Setup"
VIAddVersionKey /LANG=0 "LegalCopyright" "tanlisten"

!include MUI2.nsh
!include FileFunc.nsh

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The program speaks German; the setup follows the system's language and
; falls back to the first.
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "English"

; The Start-menu entry for every user, the registry in its 64-bit view.
Function .onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Function un.onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Section "tanlisten"
    SetOutPath "$INSTDIR"
!ifdef FENSTER
    File "${QUELLE}/tanlisten.exe"
!endif
    File "${QUELLE}/tanlisten-cli.exe"
    File "${QUELLE}/README.txt"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    CreateShortcut "${STARTMENUE_EINTRAG}" "$INSTDIR\tanlisten.exe" "" "$INSTDIR\tanlisten.exe" 0

    WriteRegStr HKLM "${UNINSTALL_SCHLUESSEL}" "DisplayName" "tanlisten"
    WriteRegStr HKLM "${UNINSTALL_SCHLUESSEL}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINSTALL_SCHLUESSEL}" "Publisher" "tanlisten"
    WriteRegStr HKLM "${UNINSTALL_SCHLUESSEL}" "DisplayIcon" "$INSTDIR\tanlisten.exe"
    WriteRegStr HKLM "${UNINSTALL_SCHLUESSEL}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINSTALL_SCHLUESSEL}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UNINSTALL_SCHLUESSEL}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINSTALL_SCHLUESSEL}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINSTALL_SCHLUESSEL}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKLM "${UNINSTALL_SCHLUESSEL}" "EstimatedSize" $0
SectionEnd

; Removes exactly what the setup put there: the folder only when it is empty
; afterwards, so nothing of the user's is lost. The TAN lists are written
; elsewhere (C:\TAN\ by default) and stay.
Section "Uninstall"
    Delete "${STARTMENUE_EINTRAG}"
    Delete "$INSTDIR\tanlisten.exe"
    Delete "$INSTDIR\tanlisten-cli.exe"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_SCHLUESSEL}"
SectionEnd
