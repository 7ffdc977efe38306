# tanlisten-cli as a Windows program: a run into a folder named with a drive
# letter and backslashes, one into a folder with a non-ASCII name, and a run
# whose parent folder is missing.
#   cmake -DCLI=<tanlisten-cli.exe> -DORDNER=<scratch folder> [-DEMULATOR=<wine command>] -P this
foreach(var CLI ORDNER)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "${var} is not set")
    endif()
endforeach()

file(REMOVE_RECURSE "${ORDNER}")
file(MAKE_DIRECTORY "${ORDNER}")

# The scratch folder as the program sees it: under Wine a path like Z:\...
if(EMULATOR)
    execute_process(COMMAND ${EMULATOR} winepath -w "${ORDNER}"
        OUTPUT_VARIABLE windowsordner OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT windowsordner MATCHES "^[A-Za-z]:\\\\")
        message(FATAL_ERROR "winepath failed (${rc}): '${windowsordner}'")
    endif()
else()
    file(TO_NATIVE_PATH "${ORDNER}" windowsordner)
endif()

function(starte ausgang verzeichnis)
    execute_process(COMMAND ${EMULATOR} "${CLI}" --sets 2 --tans 50 --digits 6 --dir "${verzeichnis}"
        RESULT_VARIABLE rc OUTPUT_VARIABLE aus ERROR_VARIABLE err)
    message(STATUS "--dir ${verzeichnis}: exit ${rc}\n${aus}${err}")
    if(NOT rc STREQUAL "${ausgang}")
        message(FATAL_ERROR "exit status ${rc}, expected ${ausgang}")
    endif()
endfunction()

# A good run, the folder named without a closing backslash. The files are
# compared as hex, byte for byte: each line six digits, 0d 0a.
starte(0 "${windowsordner}\\Listen")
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

# A folder name beyond ASCII arrives as typed (the arguments are read as
# wide text, not in the ANSI code page).
starte(0 "${windowsordner}\\Überweisungen-€")
if(NOT EXISTS "${ORDNER}/Überweisungen-€/TAN_Alle.TAN")
    message(FATAL_ERROR "no TAN_Alle.TAN in Überweisungen-€")
endif()

# The parent folder is missing: status 1, nothing written.
starte(1 "${windowsordner}\\fehlt\\Listen\\")
if(EXISTS "${ORDNER}/fehlt")
    message(FATAL_ERROR "a folder was created under a missing parent")
endif()
