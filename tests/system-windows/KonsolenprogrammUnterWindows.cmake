# tanlisten-cli as a Windows program: a run into a folder named with a drive
# letter and backslashes, one into a folder with a non-ASCII name, and a run
# whose parent folder is missing, its message on a redirected stderr and on
# a console.
#   cmake -DCLI=<tanlisten-cli.exe> -DORDNER=<scratch folder> [-DEMULATOR=<wine command>] -P this
include(${CMAKE_CURRENT_LIST_DIR}/Laufvorbereitung.cmake)
bereite_lauf_vor(CLI ORDNER)

# stderr goes to a file: execute_process would drop the CR of CR LF.
function(starte ausgang verzeichnis)
    execute_process(COMMAND ${EMULATOR} "${CLI}" --sets 2 --tans 50 --digits 6 --dir "${verzeichnis}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE aus ERROR_FILE "${ORDNER}/stderr.txt")
    file(READ "${ORDNER}/stderr.txt" err)
    file(READ "${ORDNER}/stderr.txt" err_hex HEX)
    file(REMOVE "${ORDNER}/stderr.txt")
    message(STATUS "--dir ${verzeichnis}: exit ${rc}\n${aus}${err}")
    set(letzte_meldungen_hex "${err_hex}" PARENT_SCOPE)
    if(NOT rc STREQUAL "${ausgang}")
        message(FATAL_ERROR "exit status ${rc}, expected ${ausgang}")
    endif()
endfunction()

# A good run, the folder named without a closing backslash. The files are
# compared as hex, byte for byte: each line six digits, 0d 0a.
starte(0 "${windowsordner}\\Listen")
# Silent on success: stderr is a file, not a console.
if(NOT letzte_meldungen_hex STREQUAL "")
    message(FATAL_ERROR "a good run wrote to a redirected stderr: ${letzte_meldungen_hex}")
endif()
set(zeile "3[1-9](3[0-9])(3[0-9])(3[0-9])(3[0-9])(3[0-9])0d0a")
set(alle "")
foreach(set 01 02)
    set(datei "${ORDNER}/Listen/TANSet${set}.TAN")
    if(NOT EXISTS "${datei}")
        message(FATAL_ERROR "${datei} is missing")
    endif()
    file(READ "${datei}" inhalt HEX)
    string(LENGTH "${inhalt}" laenge)
    if(NOT laenge EQUAL 800 OR NOT inhalt MATCHES "^(${zeile})+$")
        message(FATAL_ERROR "${datei}: not 50 lines of 6 digits with CR LF: ${inhalt}")
    endif()
    string(APPEND alle "${inhalt}")
endforeach()
file(READ "${ORDNER}/Listen/TAN_Alle.TAN" inhalt HEX)
if(NOT inhalt STREQUAL alle)
    message(FATAL_ERROR "TAN_Alle.TAN is not the set files joined")
endif()
string(REPLACE "0d0a" ";" tans "${inhalt}")
list(REMOVE_ITEM tans "")
list(REMOVE_DUPLICATES tans)
list(LENGTH tans verschieden)
if(NOT verschieden EQUAL 100)
    message(FATAL_ERROR "${verschieden} distinct TANs, expected 100")
endif()

# A file left under a temporary name by a run ended during its renames is
# named by the next run and, as it is one of this program's, removed; a file
# of the user's under another temporary name is named and kept.
file(WRITE "${ORDNER}/Listen/TANSet01.TAN.tmp-0123456789ab" "123456\r\n")
file(WRITE "${ORDNER}/Listen/Notiz.txt.tmp-1" "meins\r\n")
starte(0 "${windowsordner}\\Listen")
string(HEX "TANSet01.TAN.tmp-0123456789ab: übrig aus einem abgebrochenen Lauf, entfernt"
    entfernt_hex)
string(HEX "Notiz.txt.tmp-1: übrig aus einem abgebrochenen Lauf? Nicht entfernt" fremd_hex)
string(FIND "${letzte_meldungen_hex}" "${entfernt_hex}" stelle_entfernt)
string(FIND "${letzte_meldungen_hex}" "${fremd_hex}" stelle_fremd)
if(stelle_entfernt EQUAL -1 OR stelle_fremd EQUAL -1)
    message(FATAL_ERROR "the left-over files are not named: ${letzte_meldungen_hex}")
endif()
if(EXISTS "${ORDNER}/Listen/TANSet01.TAN.tmp-0123456789ab"
        OR NOT EXISTS "${ORDNER}/Listen/Notiz.txt.tmp-1")
    message(FATAL_ERROR "the wrong left-over was removed")
endif()
file(REMOVE "${ORDNER}/Listen/Notiz.txt.tmp-1")

# A folder name beyond ASCII arrives as typed (the arguments are read as
# wide text, not in the ANSI code page).
starte(0 "${windowsordner}\\Überweisungen-€")
if(NOT EXISTS "${ORDNER}/Überweisungen-€/TAN_Alle.TAN")
    message(FATAL_ERROR "no TAN_Alle.TAN in Überweisungen-€")
endif()

# The parent folder is missing: status 1, nothing written. stderr, here a
# file, starts with the status and names the folder in UTF-8 (a console
# would get UTF-16 instead), each line ended by CR LF.
starte(1 "${windowsordner}\\fehlt-Ä\\Listen\\")
if(EXISTS "${ORDNER}/fehlt-Ä")
    message(FATAL_ERROR "a folder was created under a missing parent")
endif()
string(HEX "tanlisten-cli:   Fehler beim Schreiben!\r\ntanlisten-cli: ${windowsordner}\\fehlt-Ä\\Listen: "
    erwartet_hex)
string(FIND "${letzte_meldungen_hex}" "${erwartet_hex}" stelle)
if(NOT stelle EQUAL 0)
    message(FATAL_ERROR "stderr does not begin with the status and the folder in UTF-8: "
        "${letzte_meldungen_hex}")
endif()

# The same run on a console: the text goes through WriteConsoleW as UTF-16,
# which Wine shows on its terminal (a pseudo terminal made by script) as
# UTF-8. Bytes written to the console instead would be read in the console's
# code page and the folder name would come out garbled.
find_program(SCRIPT script)
if(EMULATOR AND SCRIPT)
    # Wide enough that Wine's console breaks no line.
    set(befehl "stty cols 400;")
    foreach(wort IN LISTS EMULATOR ITEMS "${CLI}" --sets 2 --tans 50
            --dir "${windowsordner}\\fehlt-Ä\\Listen\\")
        string(APPEND befehl " '${wort}'")
    endforeach()
    execute_process(COMMAND "${SCRIPT}" -qec "${befehl}" /dev/null
        RESULT_VARIABLE rc OUTPUT_VARIABLE bild ERROR_VARIABLE bild)
    message(STATUS "on a console: exit ${rc}\n${bild}")
    string(FIND "${bild}" "tanlisten-cli: ${windowsordner}\\fehlt-Ä\\Listen: " stelle)
    if(NOT rc EQUAL 1 OR stelle EQUAL -1)
        message(FATAL_ERROR "the console does not show the folder name as typed")
    endif()
endif()
