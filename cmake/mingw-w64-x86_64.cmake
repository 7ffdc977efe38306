# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix threads),
# the .exe files run under Wine: ctest and test discovery start them through
# CMAKE_CROSSCOMPILING_EMULATOR.
#
#   cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# The Wine prefix lives in the build folder (TANLISTEN_WINEPREFIX), so a test
# run never touches ~/.wine; scripts/windows-test.sh creates it once.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TANLISTEN_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TANLISTEN_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TANLISTEN_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${TANLISTEN_MINGW}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${TANLISTEN_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Self-contained .exe files: the MinGW runtime (libgcc, libstdc++,
# winpthread) is linked in, so no DLL has to be found next to them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Debian installs wine64 outside PATH.
find_program(TANLISTEN_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(TANLISTEN_WINE64 NAMES wine64 wine)
if(TANLISTEN_WINE64 AND NOT DEFINED CMAKE_CROSSCOMPILING_EMULATOR)
    if(NOT TANLISTEN_WINEPREFIX)
        set(TANLISTEN_WINEPREFIX "${CMAKE_BINARY_DIR}/wineprefix" CACHE PATH
            "Wine prefix the tests run in")
    endif()
    set(CMAKE_CROSSCOMPILING_EMULATOR
        /usr/bin/env "WINEPREFIX=${TANLISTEN_WINEPREFIX}" WINEDEBUG=-all "${TANLISTEN_WINE64}")
endif()

# CLI11 (header-only) from Debian's libcli11-dev, offered without /usr/include.
if(NOT DEFINED CLI11_DIR)
    set(CLI11_DIR "${CMAKE_CURRENT_LIST_DIR}/mingw-cli11")
endif()
