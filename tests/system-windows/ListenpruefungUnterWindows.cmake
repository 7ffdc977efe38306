# tanlisten-cli check and sheets as Windows programs, on lists the Windows
# build made: a whole list passes, its sheets are written; a planted fault
# is named with file and line, exit 1, and no sheets; left-over sets of a
# larger earlier run are named with exit 0.
#   cmake -DCLI=<tanlisten-cli.exe> -DORDNER=<scratch folder> [-DEMULATOR=<wine command>] -P this
include(${CMAKE_CURRENT_LIST_DIR}/Laufvorbereitung.cmake)
bereite_lauf_vor(CLI ORDNER)

set(liste "${windowsordner}\\Liste-Ä")

# Runs tanlisten-cli with the arguments; expects the exit status, leaves
# stdout and stderr in ${aus}/${err}.
function(starte ausgang)
    execute_process(COMMAND ${EMULATOR} "${CLI}" ${ARGN}
        RESULT_VARIABLE rc OUTPUT_FILE "${ORDNER}/stdout.txt" ERROR_FILE "${ORDNER}/stderr.txt")
    file(READ "${ORDNER}/stdout.txt" a)
    file(READ "${ORDNER}/stderr.txt" e)
    message(STATUS "${ARGN}: exit ${rc}\n${a}${e}")
    if(NOT rc STREQUAL "${ausgang}")
        message(FATAL_ERROR "exit status ${rc}, expected ${ausgang}")
    endif()
    set(aus "${a}" PARENT_SCOPE)
    set(err "${e}" PARENT_SCOPE)
endfunction()

function(erwarte text muster)
    string(FIND "${text}" "${muster}" stelle)
    if(stelle EQUAL -1)
        message(FATAL_ERROR "expected '${muster}' in:\n${text}")
    endif()
endfunction()

# An earlier, larger run, then the list: 3 sets of 40 seven-digit TANs.
starte(0 --sets 5 --tans 40 --digits 7 --dir "${liste}")
starte(0 --sets 3 --tans 40 --digits 7 --dir "${liste}")
starte(0 check --dir "${liste}")
erwarte("${aus}" "${liste}\\TANSet04.TAN: gehört nicht zur Liste")
erwarte("${aus}" "${liste}\\TANSet05.TAN: gehört nicht zur Liste")
erwarte("${aus}" "Liste in Ordnung: 3 Sets zu je 40 TANs mit 7 Stellen")

starte(0 sheets --dir "${liste}")
foreach(set 01 02 03)
    file(READ "${ORDNER}/Liste-Ä/TANSet${set}.html" html)
    erwarte("${html}" "TAN-Liste ${set}")
    erwarte("${html}" "size: A4")
    # Each TAN of the set with its number, grouped 1 234 567.
    file(STRINGS "${ORDNER}/Liste-Ä/TANSet${set}.TAN" tans)
    list(GET tans 39 letzte)
    string(REGEX REPLACE "^(.)(...)(...).*$" "\\1 \\2 \\3" gruppiert "${letzte}")
    erwarte("${html}" ">40</span> <span class=\"t\">${gruppiert}<")
endforeach()
foreach(set 04 05)
    if(EXISTS "${ORDNER}/Liste-Ä/TANSet${set}.html")
        message(FATAL_ERROR "a sheet for the left-over set ${set}")
    endif()
endforeach()

# A line with LF alone at the end of set 2: named, exit 1, no sheets.
file(REMOVE "${ORDNER}/Liste-Ä/TANSet01.html" "${ORDNER}/Liste-Ä/TANSet02.html"
    "${ORDNER}/Liste-Ä/TANSet03.html")
file(APPEND "${ORDNER}/Liste-Ä/TANSet02.TAN" "1234567\n")
starte(1 check --dir "${liste}")
erwarte("${aus}" "${liste}\\TANSet02.TAN:41: Zeilenende LF ohne CR davor")
erwarte("${aus}" "${liste}\\TANSet02.TAN: 41 TANs, TANSet01.TAN hat 40")
starte(1 sheets --dir "${liste}")
erwarte("${err}" "${liste}\\TANSet02.TAN:41: Zeilenende LF ohne CR davor")
if(EXISTS "${ORDNER}/Liste-Ä/TANSet01.html")
    message(FATAL_ERROR "sheets for a broken list")
endif()

# No list at all, and a folder that is missing: a reason, exit 1.
starte(1 check --dir "${windowsordner}")
erwarte("${aus}" "TAN_Alle.TAN: fehlt: in diesem Ordner liegt keine TAN-Liste")
starte(1 check --dir "${windowsordner}\\fehlt")
erwarte("${aus}" "${windowsordner}\\fehlt: ")
if(EXISTS "${ORDNER}/fehlt")
    message(FATAL_ERROR "check created the folder")
endif()
