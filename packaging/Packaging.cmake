# Installation and packages. `cmake --install` puts tanlisten-cli (its rule is
# in cli/), the window program tanlisten (its rule is in app/), the desktop
# entry, icon and AppStream metainfo, the manual pages, the bash completion
# and the copyright and changelog in the usual places; `cpack` builds a .deb
# and a .tar.gz of the same tree.
include(GNUInstallDirs)

set(TANLISTEN_PAKET_DIR ${CMAKE_CURRENT_LIST_DIR})
# TANLISTEN_ID, the AppStream id, is set in the top CMakeLists.txt.

# Windows: scripts/windows-package.sh makes the zip and the setup from what
# `cmake --install` puts into bin/, the programs side by side in one folder.
if(WIN32)
    return()
endif()

if(TARGET tanlisten)
    install(FILES ${TANLISTEN_PAKET_DIR}/${TANLISTEN_ID}.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${TANLISTEN_PAKET_DIR}/${TANLISTEN_ID}.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    install(FILES ${TANLISTEN_PAKET_DIR}/tanlisten.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()
if(TARGET tanlisten-cli)
    install(FILES ${TANLISTEN_PAKET_DIR}/bash-completion/tanlisten-cli
            DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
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
            DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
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

install(FILES ${TANLISTEN_PAKET_DIR}/debian/copyright ${CMAKE_BINARY_DIR}/handbuch/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_PACKAGE_NAME tanlisten)
set(CPACK_PACKAGE_VENDOR "tanlisten")
set(CPACK_PACKAGE_CONTACT "tanlisten maintainers <maintainers@example.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "TAN lists: random one-time codes as text files")
set(CPACK_PACKAGE_DESCRIPTION
    "tanlisten draws sets of random numeric one-time codes (TANs), all with the same\n"
    "number of digits and none twice in a run, and writes them as plain text files,\n"
    "one per set and one with every code. The window program tanlisten and the\n"
    "command-line program tanlisten-cli perform the same run.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_INSTALL_DIRECTORY tanlisten)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_CHECKSUM SHA256)

set(CPACK_GENERATOR "DEB;TGZ")
# No source package: the repository is the source.
set(CPACK_SOURCE_GENERATOR "")

# Debian: named the Debian way, dependencies found by dpkg-shlibdeps.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
# The window asks for "MS Sans Serif"; Liberation Sans stands in for it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation)

include(CPack)
