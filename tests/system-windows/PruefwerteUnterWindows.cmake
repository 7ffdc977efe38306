# tanlisten-cli verifier as a Windows program (BCrypt's PBKDF2 and HMAC), on
# a list the Windows build made: every line of TAN_Pruefwerte.csv verifies
# with Python's hashlib (tests/cli/pruefwerte.py), with and without a key,
# and the neighbouring wrong TAN does not; a key one byte short is refused
# with exit 1 and no file.
#   cmake -DCLI=<tanlisten-cli.exe> -DORDNER=<scratch folder> -DSKRIPT=<pruefwerte.py>
#         [-DEMULATOR=<wine command>] -P this
include(${CMAKE_CURRENT_LIST_DIR}/Laufvorbereitung.cmake)
bereite_lauf_vor(CLI ORDNER SKRIPT)
find_program(PYTHON python3 REQUIRED)

set(liste "${windowsordner}\\Liste-Ä")
set(linuxliste "${ORDNER}/Liste-Ä")

function(starte ausgang)
    execute_process(COMMAND ${EMULATOR} "${CLI}" ${ARGN}
        RESULT_VARIABLE rc OUTPUT_FILE "${ORDNER}/stdout.txt" ERROR_FILE "${ORDNER}/stderr.txt")
    file(READ "${ORDNER}/stderr.txt" e)
    message(STATUS "${ARGN}: exit ${rc}\n${e}")
    if(NOT rc STREQUAL "${ausgang}")
        message(FATAL_ERROR "exit status ${rc}, expected ${ausgang}")
    endif()
    set(err "${e}" PARENT_SCOPE)
endfunction()

function(pruefe_mit_python)
    execute_process(COMMAND ${PYTHON} "${SKRIPT}" "${linuxliste}" ${ARGN}
        RESULT_VARIABLE rc OUTPUT_VARIABLE aus ERROR_VARIABLE aus)
    message(STATUS "pruefwerte.py ${ARGN}: ${rc}\n${aus}")
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "the verifier file does not verify with hashlib")
    endif()
endfunction()

# 2 sets of 30 eight-digit TANs.
starte(0 --sets 2 --tans 30 --digits 8 --dir "${liste}")

starte(0 verifier --dir "${liste}")
pruefe_mit_python(1000)

# A key of 32 bytes: the password is HMAC-SHA256(key, digits).
file(WRITE "${ORDNER}/schluessel" "0123456789abcdefghijklmnopqrstuv")
starte(0 verifier --dir "${liste}" --iterations 1200 --pepper "${windowsordner}\\schluessel")
pruefe_mit_python(1200 "${ORDNER}/schluessel")

# One byte short: refused, and the file of before stays as it was.
file(READ "${linuxliste}/TAN_Pruefwerte.csv" vorher)
file(WRITE "${ORDNER}/kurz" "0123456789abcdefghijklmnopqrstu")
starte(1 verifier --dir "${liste}" --pepper "${windowsordner}\\kurz")
string(FIND "${err}" "der Schlüssel hat 31 Bytes, verlangt sind mindestens 32" stelle)
if(stelle EQUAL -1)
    message(FATAL_ERROR "no reason for the short key in:\n${err}")
endif()
file(READ "${linuxliste}/TAN_Pruefwerte.csv" nachher)
if(NOT vorher STREQUAL nachher)
    message(FATAL_ERROR "a refused key changed the verifier file")
endif()
file(GLOB reste "${linuxliste}/*.tmp-*")
if(reste)
    message(FATAL_ERROR "temporary files left: ${reste}")
endif()
