; The Windows setup of tanlisten: the programs, the read-me and the licences
; into Program Files, a Start-menu entry for the window, the program folder in
; the system's PATH (a component, on by default), an entry in the system's
; list of installed programs and an uninstaller. Pages: welcome, licence
; (MIT: to read, with a plain Next, nothing to agree to), components, folder,
; progress, finish (with "tanlisten starten", and a note when PATH was left
; alone), in German
; on a German system and in English elsewhere. `setup.exe /S` installs
; without a question, `uninstall.exe /S` removes it all again the same way;
; `/D=<folder>` (last on the command line) installs elsewhere.
;
; scripts/windows-package.sh builds it:
;   makensis -DVERSION=<x.y.z> -DQUELLE=<folder> -DAUSGABE=<setup.exe> [-DFENSTER] tanlisten.nsi
; QUELLE holds tanlisten-cli.exe, README.txt and the licence files
; (LICENSE.txt, LICENSES-RUNTIME.txt, GPL-3.txt), and tanlisten.exe when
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
!ifdef UNGEPACKT
    ; For the package check only: texts readable in the setup itself.
    SetCompress off
!else
    SetCompressor /SOLID lzma
!endif
RequestExecutionLevel admin
; The same bytes from every build: no file times in the setup.
SetDateSave off

!define UNINSTALL_SCHLUESSEL "Software\Microsoft\Windows\CurrentVersion\Uninstall\tanlisten"
!define STARTMENUE_EINTRAG "$SMPROGRAMS\tanlisten.lnk"
!define UMGEBUNG_SCHLUESSEL "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"

Name "tanlisten ${VERSION}"
OutFile "${AUSGABE}"
; The setup's own name at the bottom of each page, not NSIS's.
BrandingText "tanlisten ${VERSION}"
InstallDir "$PROGRAMFILES64\tanlisten"
; An update goes where the last install went.
InstallDirRegKey HKLM "${UNINSTALL_SCHLUESSEL}" "InstallLocation"

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "tanlisten"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "FileDescription" "tanlisten ${VERSION} Setup"
VIAddVersionKey /LANG=0 "LegalCopyright" "Copyright (C) 2026 tanlisten contributors, MIT-Lizenz"

!include MUI2.nsh
!include FileFunc.nsh
!include LogicLib.nsh
!include WinMessages.nsh

; The program's own icon for setup and uninstaller (makensis reads paths
; from the folder of this script).
!define MUI_ICON "../../window-win32/tanlisten.ico"
!define MUI_UNICON "../../window-win32/tanlisten.ico"

!define MUI_ABORTWARNING
!define MUI_COMPONENTSPAGE_SMALLDESC
!insertmacro MUI_PAGE_WELCOME
; The MIT licence asks nothing of whoever installs: "Weiter", no "Annehmen".
!define MUI_LICENSEPAGE_BUTTON "$(^NextBtn)"
!define MUI_LICENSEPAGE_TEXT_BOTTOM "$(TextLizenzUnten)"
!insertmacro MUI_PAGE_LICENSE "${QUELLE}/LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!ifdef FENSTER
    ; Started through Explorer, so that the window runs as the user and not
    ; with the setup's administrator rights.
    !define MUI_FINISHPAGE_RUN
    !define MUI_FINISHPAGE_RUN_TEXT "$(TextStarten)"
    !define MUI_FINISHPAGE_RUN_FUNCTION StarteFenster
!endif
; Says when the PATH component could not add the program folder: empty, or
; the note that PATH was left alone and how to add the folder by hand, shown
; below the page's own text and check box.
Var PfadHinweis
!define MUI_PAGE_CUSTOMFUNCTION_SHOW ZeigePfadHinweis
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

; The program speaks German; the setup follows the system's language and
; falls back to the first.
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "English"

!ifdef FENSTER
LangString TextStarten ${LANG_GERMAN} "tanlisten starten"
LangString TextStarten ${LANG_ENGLISH} "Start tanlisten"
!endif
LangString TextProgramme ${LANG_GERMAN} "tanlisten (Fenster und Kommandozeile)"
LangString TextProgramme ${LANG_ENGLISH} "tanlisten (window and command line)"
LangString TextProgrammeInfo ${LANG_GERMAN} "tanlisten.exe, tanlisten-cli.exe, die Liesmich- und Lizenzdateien und der Eintrag im Startmenü."
LangString TextProgrammeInfo ${LANG_ENGLISH} "tanlisten.exe, tanlisten-cli.exe, the read-me and licence files and the Start-menu entry."
LangString TextPfad ${LANG_GERMAN} "Programmordner in PATH eintragen"
LangString TextPfad ${LANG_ENGLISH} "Add the program folder to PATH"
LangString TextPfadInfo ${LANG_GERMAN} "Damit tanlisten-cli in jeder Eingabeaufforderung gefunden wird. Die Deinstallation trägt ihn wieder aus."
LangString TextPfadInfo ${LANG_ENGLISH} "So that tanlisten-cli is found in every Command Prompt. Uninstalling removes it again."
LangString TextLizenzUnten ${LANG_GERMAN} "tanlisten ist freie Software unter der MIT-Lizenz. Weiter mit „Weiter“."
LangString TextLizenzUnten ${LANG_ENGLISH} "tanlisten is free software under the MIT licence. Click Next to continue."
LangString TextPfadZuLang ${LANG_GERMAN} "PATH ist zu lang, um ihn sicher zu ändern; der Programmordner wurde nicht eingetragen."
LangString TextPfadZuLang ${LANG_ENGLISH} "PATH is too long to change safely; the program folder was not added."
LangString TextPfadSelbst ${LANG_GERMAN} "PATH wurde nicht geändert: er ist länger, als dieses Setup sicher ändern kann (${NSIS_MAX_STRLEN} Zeichen). Damit tanlisten-cli in jeder Eingabeaufforderung gefunden wird, tragen Sie den Ordner selbst ein: Einstellungen > System > Info > Erweiterte Systemeinstellungen > Umgebungsvariablen, unter Systemvariablen Path bearbeiten, Neu: $INSTDIR"
LangString TextPfadSelbst ${LANG_ENGLISH} "PATH was left alone: it is longer than this setup can change safely (${NSIS_MAX_STRLEN} characters). So that tanlisten-cli is found in every Command Prompt, add the folder yourself: Settings > System > About > Advanced system settings > Environment Variables, edit Path under System variables, New: $INSTDIR"
LangString TextPfadNichtAusgetragen ${LANG_GERMAN} "PATH ist zu lang, um ihn sicher zu ändern; bitte den Eintrag $INSTDIR selbst entfernen."
LangString TextPfadNichtAusgetragen ${LANG_ENGLISH} "PATH is too long to change safely; please remove the entry $INSTDIR yourself."

; The Start-menu entry for every user, the registry in its 64-bit view.
Function .onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

Function un.onInit
    SetShellVarContext all
    SetRegView 64
FunctionEnd

!ifdef FENSTER
Function StarteFenster
    Exec '"$WINDIR\explorer.exe" "$INSTDIR\tanlisten.exe"'
FunctionEnd
!endif

; --- PATH, the system's, in the registry. Debian's NSIS has no function for
; it, and its strings hold at most ${NSIS_MAX_STRLEN} characters: a PATH that
; does not fit, before or after the change, is left as it is, so that it is
; never cut short.

; Reads the system's PATH into $0 (changes $1, $2). Sets the error flag when
; PATH exists but does not fit into a string: ReadRegStr then reads nothing,
; as it does for a PATH that does not exist, which counts as empty.
!macro LiesPfad
    ClearErrors
    ReadRegStr $0 HKLM "${UMGEBUNG_SCHLUESSEL}" "Path"
    ${If} ${Errors}
        StrCpy $0 ""
        StrCpy $2 0
        ${Do}
            ClearErrors
            EnumRegValue $1 HKLM "${UMGEBUNG_SCHLUESSEL}" $2
            ${If} ${Errors}
            ${OrIf} $1 == ""
                ClearErrors
                ${Break}
            ${EndIf}
            ${If} $1 == "Path"
                SetErrors
                ${Break}
            ${EndIf}
            IntOp $2 $2 + 1
        ${Loop}
    ${EndIf}
!macroend

; Broadcast that the environment changed, so new Command Prompts see it.
!macro MeldeUmgebung
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
!macroend

Section "$(TextProgramme)" AbschnittProgramme
    SectionIn RO
    SetOutPath "$INSTDIR"
!ifdef FENSTER
    File "${QUELLE}/tanlisten.exe"
!endif
    File "${QUELLE}/tanlisten-cli.exe"
    File "${QUELLE}/README.txt"
    File "${QUELLE}/LICENSE.txt"
    File "${QUELLE}/LICENSES-RUNTIME.txt"
    File "${QUELLE}/GPL-3.txt"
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

; PATH does not fit into a string: it stays as it is, the details say so, and
; the finish page tells how to add the folder by hand.
Function PfadBleibt
    DetailPrint "$(TextPfadZuLang)"
    StrCpy $PfadHinweis "$(TextPfadSelbst)"
FunctionEnd

; On the finish page, in the free space below its text and check box.
Function ZeigePfadHinweis
    ${If} $PfadHinweis != ""
        ${NSD_CreateLabel} 120u 105u 195u 85u "$PfadHinweis"
        Pop $0
        SetCtlColors $0 "" "${MUI_BGCOLOR}"
    ${EndIf}
FunctionEnd

; Appends the program folder to the system's PATH unless it is there
; already, and notes in the uninstall entry that it did, so the uninstaller
; removes only an entry this setup made.
Section "$(TextPfad)" AbschnittPfad
    !insertmacro LiesPfad
    ${If} ${Errors}
        Call PfadBleibt
        Return
    ${EndIf}
    Push $0
    Push "$INSTDIR"
    Call EintragImPfad
    Pop $1
    ${If} $1 == 1
        DetailPrint "PATH: $INSTDIR"
        Return
    ${EndIf}
    StrLen $1 $0
    StrLen $2 "$INSTDIR"
    IntOp $1 $1 + $2
    IntOp $1 $1 + 1
    ${If} $1 >= ${NSIS_MAX_STRLEN}
        Call PfadBleibt
        Return
    ${EndIf}
    ${If} $0 == ""
        StrCpy $0 "$INSTDIR"
    ${Else}
        StrCpy $2 $0 1 -1
        ${If} $2 == ";"
            StrCpy $0 "$0$INSTDIR"
        ${Else}
            StrCpy $0 "$0;$INSTDIR"
        ${EndIf}
    ${EndIf}
    WriteRegExpandStr HKLM "${UMGEBUNG_SCHLUESSEL}" "Path" $0
    WriteRegDWORD HKLM "${UNINSTALL_SCHLUESSEL}" "PfadEingetragen" 1
    !insertmacro MeldeUmgebung
    DetailPrint "PATH: $INSTDIR"
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
    !insertmacro MUI_DESCRIPTION_TEXT ${AbschnittProgramme} "$(TextProgrammeInfo)"
    !insertmacro MUI_DESCRIPTION_TEXT ${AbschnittPfad} "$(TextPfadInfo)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; Stack: PATH, entry (on top). Leaves 1 when one of PATH's entries is the
; entry (letter case aside, as Windows compares paths), 0 otherwise.
Function EintragImPfad
    Exch $1 ; entry
    Exch
    Exch $0 ; PATH
    Push $2
    Push $3
    Push $4
    StrCpy $3 "" ; the entry being read
    StrCpy $4 0
    ${Do}
        StrCpy $2 $0 1
        StrCpy $0 $0 "" 1
        ${If} $2 == ";"
        ${OrIf} $2 == ""
            ${If} $3 == $1
                StrCpy $4 1
                ${Break}
            ${EndIf}
            StrCpy $3 ""
            ${IfThen} $2 == "" ${|} ${Break} ${|}
        ${Else}
            StrCpy $3 "$3$2"
        ${EndIf}
    ${Loop}
    StrCpy $0 $4
    Pop $4
    Pop $3
    Pop $2
    Exch
    Pop $1
    Exch $0
FunctionEnd

; Stack: PATH, entry (on top). Leaves PATH without the first of its entries
; that is the entry (letter case aside) and one separator next to it; every
; other entry, empty ones and the other separators included, stays as it was.
Function un.OhnePfadeintrag
    Exch $1 ; entry
    Exch
    Exch $0 ; PATH, then what is left to read
    Push $2
    Push $3
    Push $4
    Push $5
    StrCpy $4 "" ; read so far, up to the entry being read
    StrCpy $3 "" ; the entry being read
    StrCpy $5 0  ; found
    ${Do}
        StrCpy $2 $0 1
        StrCpy $0 $0 "" 1
        ${If} $2 == ";"
        ${OrIf} $2 == ""
            ${If} $3 == $1
                StrCpy $5 1
                ${If} $2 == ";"
                    ; Before it, with its separator, and all after it.
                    StrCpy $4 "$4$0"
                ${Else}
                    ; The last entry: the separator before it goes.
                    StrCpy $2 $4 1 -1
                    ${IfThen} $2 == ";" ${|} StrCpy $4 $4 -1 ${|}
                ${EndIf}
                ${Break}
            ${EndIf}
            StrCpy $4 "$4$3$2"
            StrCpy $3 ""
            ${IfThen} $2 == "" ${|} ${Break} ${|}
        ${Else}
            StrCpy $3 "$3$2"
        ${EndIf}
    ${Loop}
    StrCpy $0 $4
    Pop $5
    Pop $4
    Pop $3
    Pop $2
    Exch
    Pop $1
    Exch $0
FunctionEnd

; Removes exactly what the setup put there: the folder only when it is empty
; afterwards, so nothing of the user's is lost; the PATH entry only when the
; setup made it. The TAN lists are written elsewhere (C:\TAN\ by default)
; and stay.
Section "Uninstall"
    ReadRegDWORD $1 HKLM "${UNINSTALL_SCHLUESSEL}" "PfadEingetragen"
    ${If} $1 == 1
        !insertmacro LiesPfad
        ${If} ${Errors}
            DetailPrint "$(TextPfadNichtAusgetragen)"
            MessageBox MB_OK|MB_ICONEXCLAMATION "$(TextPfadNichtAusgetragen)" /SD IDOK
        ${Else}
            Push $0
            Push "$INSTDIR"
            Call un.OhnePfadeintrag
            Pop $1
            ${If} $1 != $0
                WriteRegExpandStr HKLM "${UMGEBUNG_SCHLUESSEL}" "Path" $1
                !insertmacro MeldeUmgebung
            ${EndIf}
        ${EndIf}
    ${EndIf}

    Delete "${STARTMENUE_EINTRAG}"
    Delete "$INSTDIR\tanlisten.exe"
    Delete "$INSTDIR\tanlisten-cli.exe"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\LICENSES-RUNTIME.txt"
    Delete "$INSTDIR\GPL-3.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINSTALL_SCHLUESSEL}"
SectionEnd
