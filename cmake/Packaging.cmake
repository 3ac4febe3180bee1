# Installation like other desktop programs: both programs and the menu starter
# in bin, a freedesktop menu entry and the icon; `cpack -G DEB` makes a package.
include(GNUInstallDirs)

install(TARGETS wertwacht wertwacht-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/wertwacht-start DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/wertwacht.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/wertwacht.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_PACKAGE_NAME wertwacht)
set(CPACK_PACKAGE_VENDOR "Wertwacht")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Depotverwaltung für Privatanleger (Wertpapiere, Orders, Konten, Sparpläne)")
set(CPACK_PACKAGE_CONTACT "Wertwacht <info@wertwacht.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION office)
# The shared libraries the binaries link are found by dpkg-shlibdeps; the
# platform and icon plugins and the TLS roots are loaded at run time, so they
# are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, ca-certificates")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
