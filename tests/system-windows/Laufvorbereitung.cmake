# The start that the scripts running tanlisten-cli as a Windows program
# share (KonsolenprogrammUnterWindows, ListenpruefungUnterWindows,
# PruefwerteUnterWindows):
#   include(${CMAKE_CURRENT_LIST_DIR}/Laufvorbereitung.cmake)
#   bereite_lauf_vor(CLI ORDNER [further variables the script needs])
# Fails unless each named variable is set (-D...), empties the scratch
# folder ORDNER and sets windowsordner to it as the program sees it: under
# Wine (EMULATOR) a path like Z:\..., else the native path.
function(bereite_lauf_vor)
    foreach(var ${ARGN})
        if(NOT DEFINED ${var})
            message(FATAL_ERROR "${var} is not set")
        endif()
    endforeach()

    file(REMOVE_RECURSE "${ORDNER}")
    file(MAKE_DIRECTORY "${ORDNER}")

    if(EMULATOR)
        execute_process(COMMAND ${EMULATOR} winepath -w "${ORDNER}"
            OUTPUT_VARIABLE pfad OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
        if(NOT rc EQUAL 0 OR NOT pfad MATCHES "^[A-Za-z]:\\\\")
            message(FATAL_ERROR "winepath failed (${rc}): '${pfad}'")
        endif()
    else()
        file(TO_NATIVE_PATH "${ORDNER}" pfad)
    endif()
    set(windowsordner "${pfad}" PARENT_SCOPE)
endfunction()
