# The Debian package: scripts/package.sh runs cpack in build/. (No double
# quotes in packaging/description.txt.in: CPack writes the text into a CMake
# file of its own unescaped.)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvara)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Kelvara developers")
set(CPACK_PACKAGE_CONTACT "Kelvara developers <kelvara@example.org>" CACHE STRING
    "Maintainer field of the Debian package (also the changelog's signature)")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "desktop program of the Kelvara wave and tide logger")
set(KELVARA_CLI_DESCRIPTION "")
if(TARGET kelvara-cli)
  set(KELVARA_CLI_DESCRIPTION " kelvara-cli does the\nsame from a shell, for scripts and machines without a desktop.")
endif()
configure_file(packaging/description.txt.in ${CMAKE_BINARY_DIR}/packaging/description.txt @ONLY)
# Read here rather than named as CPACK_PACKAGE_DESCRIPTION_FILE, which CPack
# would escape for XML (&apos; in the Debian control file).
file(READ ${CMAKE_BINARY_DIR}/packaging/description.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)  # Debian ships programs without their debugging symbols
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # kelvara_1.0.0_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The shared libraries the programs link give the dependencies (dpkg-shlibdeps).
# Nothing is added by hand: what Qt loads at run time on Debian 12 (the X11
# platform plugin libqxcb, the image-format and input-context plugins, the
# CUPS print plugin) ships in libqt6gui6 and libqt6printsupport6 themselves,
# which the programs link; qt6-qpa-plugins holds only the VNC plugin there.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
