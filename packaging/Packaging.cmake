# Installation and packages. `cmake --install` puts tanlisten-cli (its rule is
# in cli/), the window program tanlisten (its rule is in app/), the desktop
# entry, icon and AppStream metainfo, the manual pages, the bash completion
# and the copyright and changelog in the usual places. Everything belongs to
# one of two components, each a .deb of its own: `cli` (tanlisten-cli, its
# manual page and completion; needs libcrypto and the C++ runtime only) and
# `fenster` (the window program and what the desktop needs; it depends on
# tanlisten-cli). `cpack` builds both .deb and one .tar.gz of the whole tree.
include(GNUInstallDirs)

set(TANLISTEN_PAKET_DIR ${CMAKE_CURRENT_LIST_DIR})
# TANLISTEN_ID, the AppStream id, is set in the top CMakeLists.txt.

# Windows: scripts/windows-package.sh makes the zip and the setup from what
# `cmake --install` puts into bin/, the programs side by side in one folder.
if(WIN32)
    return()
endif()

# The component of each program, named after the program.
set(TANLISTEN_KOMPONENTE_tanlisten-cli cli)
set(TANLISTEN_KOMPONENTE_tanlisten fenster)

if(TARGET tanlisten)
    install(FILES ${TANLISTEN_PAKET_DIR}/${TANLISTEN_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT fenster)
    install(FILES ${TANLISTEN_PAKET_DIR}/${TANLISTEN_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT fenster)
    install(FILES ${TANLISTEN_PAKET_DIR}/tanlisten.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT fenster)
endif()
if(TARGET tanlisten-cli)
    install(FILES ${TANLISTEN_PAKET_DIR}/bash-completion/tanlisten-cli
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions COMPONENT cli)
endif()

# The date of the newest changelog entry dates the manual pages, so that a
# build of the same source gives the same pages on any day.
file(STRINGS ${TANLISTEN_PAKET_DIR}/debian/changelog TANLISTEN_ZEILEN REGEX "^ -- ")
list(GET TANLISTEN_ZEILEN 0 TANLISTEN_ZEILE)
if(NOT TANLISTEN_ZEILE MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ")
    message(FATAL_ERROR "packaging/debian/changelog: no date in '${TANLISTEN_ZEILE}'")
endif()
set(TANLISTEN_TAG ${CMAKE_MATCH_1})
set(TANLISTEN_JAHR ${CMAKE_MATCH_3})
set(TANLISTEN_MONATE Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND TANLISTEN_MONATE ${CMAKE_MATCH_2} TANLISTEN_MONAT)
math(EXPR TANLISTEN_MONAT "${TANLISTEN_MONAT} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" TANLISTEN_MONAT ${TANLISTEN_MONAT})
string(REGEX REPLACE "^([0-9])$" "0\\1" TANLISTEN_TAG ${TANLISTEN_TAG})
set(TANLISTEN_DATUM ${TANLISTEN_JAHR}-${TANLISTEN_MONAT}-${TANLISTEN_TAG})

# One manual page for both programs, rendered for each under its name, and
# like the changelog compressed without name or time (gzip -n).
set(TANLISTEN_GEPACKT)
foreach(TANLISTEN_SEITE tanlisten tanlisten-cli)
    if(NOT TARGET ${TANLISTEN_SEITE})
        continue()
    endif()
    string(TOUPPER ${TANLISTEN_SEITE} TANLISTEN_SEITE_GROSS)
    configure_file(${TANLISTEN_PAKET_DIR}/man/tanlisten.1.in
                   ${CMAKE_BINARY_DIR}/handbuch/${TANLISTEN_SEITE}.1 @ONLY)
    list(APPEND TANLISTEN_GEPACKT handbuch/${TANLISTEN_SEITE}.1)
    install(FILES ${CMAKE_BINARY_DIR}/handbuch/${TANLISTEN_SEITE}.1.gz
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
            COMPONENT ${TANLISTEN_KOMPONENTE_${TANLISTEN_SEITE}})
endforeach()
configure_file(${TANLISTEN_PAKET_DIR}/debian/changelog ${CMAKE_BINARY_DIR}/handbuch/changelog
               COPYONLY)
list(APPEND TANLISTEN_GEPACKT handbuch/changelog)
set(TANLISTEN_GZ)
foreach(TANLISTEN_DATEI ${TANLISTEN_GEPACKT})
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${TANLISTEN_DATEI}.gz
                       COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/${TANLISTEN_DATEI}
                       DEPENDS ${CMAKE_BINARY_DIR}/${TANLISTEN_DATEI}
                       VERBATIM)
    list(APPEND TANLISTEN_GZ ${CMAKE_BINARY_DIR}/${TANLISTEN_DATEI}.gz)
endforeach()
add_custom_target(handbuch ALL DEPENDS ${TANLISTEN_GZ})

# Each package has its copyright and changelog in /usr/share/doc/<package>.
foreach(TANLISTEN_PROGRAMM tanlisten-cli tanlisten)
    if(TARGET ${TANLISTEN_PROGRAMM})
        install(FILES ${TANLISTEN_PAKET_DIR}/debian/copyright
                      ${CMAKE_BINARY_DIR}/handbuch/changelog.gz
                DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${TANLISTEN_PROGRAMM}
                COMPONENT ${TANLISTEN_KOMPONENTE_${TANLISTEN_PROGRAMM}})
    endif()
endforeach()

set(CPACK_PACKAGE_NAME tanlisten)
set(CPACK_PACKAGE_VENDOR "tanlisten")
set(CPACK_PACKAGE_CONTACT "tanlisten maintainers <maintainers@example.invalid>")
set(TANLISTEN_BESCHREIBUNG
    "tanlisten draws sets of random numeric one-time codes (TANs), all with the same\n"
    "number of digits and none twice in a run, and writes them as plain text files,\n"
    "one per set and one with every code. The window program tanlisten and the\n"
    "command-line program tanlisten-cli perform the same run.")
# No common synopsis: each package's description starts with its own.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "")
set(CPACK_PACKAGE_INSTALL_DIRECTORY tanlisten)
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR "DEB;TGZ")
# No source package: the repository is the source.
set(CPACK_SOURCE_GENERATOR "")
# The .tar.gz stays one archive of everything.
set(CPACK_ARCHIVE_COMPONENT_INSTALL OFF)

# Debian: one package per component, named the Debian way, dependencies
# found by dpkg-shlibdeps.
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")

set(CPACK_DEBIAN_CLI_PACKAGE_NAME tanlisten-cli)
# A package's description: its synopsis, then the common text.
set(CPACK_DEBIAN_CLI_DESCRIPTION
    "TAN lists from the command line: random one-time codes as text files\n"
    ${TANLISTEN_BESCHREIBUNG}
    "\n\nThis package holds tanlisten-cli, for scripts and servers. It needs no\n"
    "graphical environment.")
string(JOIN "" CPACK_DEBIAN_CLI_DESCRIPTION ${CPACK_DEBIAN_CLI_DESCRIPTION})
# Up to 1.0.0 the one package tanlisten held tanlisten-cli, its manual page
# and completion; since 1.1.0 they are this package's. It takes them over
# from an installed tanlisten of before (Replaces) and does not stand beside
# one (Breaks), so that installing it over 1.0.0 is an upgrade, not a file
# conflict (Debian policy 7.6.1). The version is the one of the split, not
# the current one: a tanlisten of 1.1.0 or later holds none of these files.
set(TANLISTEN_AUFTEILUNG "tanlisten (<< 1.1.0~)")
set(CPACK_DEBIAN_CLI_PACKAGE_BREAKS "${TANLISTEN_AUFTEILUNG}")
set(CPACK_DEBIAN_CLI_PACKAGE_REPLACES "${TANLISTEN_AUFTEILUNG}")

# The window depends on tanlisten-cli of the same version: whoever installs
# tanlisten gets both programs, as from the one package before, and the
# command line costs the window nothing it does not load already (libcrypto).
set(CPACK_DEBIAN_FENSTER_PACKAGE_NAME tanlisten)
set(CPACK_COMPONENT_FENSTER_DEPENDS cli)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)
set(CPACK_DEBIAN_FENSTER_DESCRIPTION
    "TAN lists in a window: random one-time codes as text files\n"
    ${TANLISTEN_BESCHREIBUNG}
    "\n\nThis package holds the window program tanlisten with its desktop entry.")
string(JOIN "" CPACK_DEBIAN_FENSTER_DESCRIPTION ${CPACK_DEBIAN_FENSTER_DESCRIPTION})
# The window asks for "MS Sans Serif"; Liberation Sans stands in for it with
# the same widths. The window lays its texts out to fit with any other font
# as well, but looks as planned only with this one.
set(CPACK_DEBIAN_FENSTER_PACKAGE_DEPENDS fonts-liberation)

include(CPack)
