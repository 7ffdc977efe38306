# Installation and packages. `cmake --install` puts tanlisten-cli (its rule is
# in cli/), the window program tanlisten (its rule is in app/), the window
# program's desktop entry and icon in the usual places; `cpack` builds a .deb
# and a .tar.gz of the same tree.
include(GNUInstallDirs)

set(TANLISTEN_PAKET_DIR ${CMAKE_CURRENT_LIST_DIR})

if(TARGET tanlisten AND UNIX AND NOT APPLE)
    install(FILES ${TANLISTEN_PAKET_DIR}/tanlisten.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${TANLISTEN_PAKET_DIR}/tanlisten.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# Windows: scripts/windows-package.sh makes the zip and the setup from what
# `cmake --install` puts into bin/, the programs side by side in one folder.
if(WIN32)
    return()
endif()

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

include(CPack)
