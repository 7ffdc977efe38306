# CLI11 for the Windows cross build. CLI11 is header-only, so Debian's
# libcli11-dev serves any target; but its own package file points the compiler
# at /usr/include, where the Linux C library would shadow MinGW's headers.
# This one offers the CLI/ folder alone, through a link in the build tree.
if(TARGET CLI11::CLI11)
    return()
endif()

find_path(TANLISTEN_CLI11_QUELLE CLI/CLI.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT TANLISTEN_CLI11_QUELLE)
    set(CLI11_FOUND FALSE)
    set(CLI11_NOT_FOUND_MESSAGE "CLI/CLI.hpp not found (Debian package libcli11-dev)")
    return()
endif()

set(_tanlisten_cli11_include "${CMAKE_BINARY_DIR}/cli11-include")
file(MAKE_DIRECTORY "${_tanlisten_cli11_include}")
if(NOT EXISTS "${_tanlisten_cli11_include}/CLI")
    file(CREATE_LINK "${TANLISTEN_CLI11_QUELLE}/CLI" "${_tanlisten_cli11_include}/CLI" SYMBOLIC)
endif()

add_library(CLI11::CLI11 INTERFACE IMPORTED)
set_target_properties(CLI11::CLI11 PROPERTIES
    INTERFACE_COMPILE_FEATURES cxx_std_11
    INTERFACE_INCLUDE_DIRECTORIES "${_tanlisten_cli11_include}")
set(CLI11_FOUND TRUE)
