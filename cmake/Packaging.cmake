# Installation like other desktop programs: both programs and the menu starter
# in bin, a freedesktop menu entry and the icon; `cpack -G DEB` makes a package.
include(GNUInstallDirs)

install(TARGETS wertwacht wertwacht-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${PROJECT_SOURCE_DIR}/packaging/wertwacht-start DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/wertwacht.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/wertwacht.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The manual pages and the bash completion are printed by the programs
# themselves from the tables that also feed --help; the changelog is packed
# as Debian keeps it.
set(ww_paket ${CMAKE_BINARY_DIR}/paket)
file(MAKE_DIRECTORY ${ww_paket})
set(ww_text_datei ${PROJECT_SOURCE_DIR}/cmake/TextDatei.cmake)
function(ww_text_datei ziel programm arg gzip)
  add_custom_command(OUTPUT ${ww_paket}/${ziel}
    COMMAND ${CMAKE_COMMAND} -DPROGRAMM=${programm} -DARG=${arg} -DZIEL=${ww_paket}/${ziel} -DGZIP=${gzip}
            -P ${ww_text_datei}
    DEPENDS ${ARGN} ${ww_text_datei}
    VERBATIM)
endfunction()
ww_text_datei(wertwacht.1.gz $<TARGET_FILE:wertwacht> --man ON wertwacht)
ww_text_datei(wertwacht-cli.1.gz $<TARGET_FILE:wertwacht-cli> --man ON wertwacht-cli)
ww_text_datei(wertwacht-cli.bash $<TARGET_FILE:wertwacht-cli> --bash-completion OFF wertwacht-cli)
ww_text_datei(changelog.gz cat ${PROJECT_SOURCE_DIR}/packaging/changelog ON
              ${PROJECT_SOURCE_DIR}/packaging/changelog)
add_custom_target(paket_dateien ALL DEPENDS ${ww_paket}/wertwacht.1.gz ${ww_paket}/wertwacht-cli.1.gz
                  ${ww_paket}/wertwacht-cli.bash ${ww_paket}/changelog.gz)
# The menu starter is described on the program's page.
file(CREATE_LINK wertwacht.1.gz ${ww_paket}/wertwacht-start.1.gz SYMBOLIC)

install(FILES ${ww_paket}/wertwacht.1.gz ${ww_paket}/wertwacht-cli.1.gz ${ww_paket}/wertwacht-start.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${ww_paket}/wertwacht-cli.bash RENAME wertwacht-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/de.wertwacht.Wertwacht.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${ww_paket}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/wertwacht)

set(CPACK_PACKAGE_NAME wertwacht)
set(CPACK_PACKAGE_VENDOR "Wertwacht")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Depotverwaltung für Privatanleger (Wertpapiere, Orders, Konten, Sparpläne)")
set(CPACK_PACKAGE_CONTACT "Wertwacht <info@wertwacht.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Wertwacht führt die Bücher eines Wertpapierdepots: offene Positionen, Orders,\n"
    "die Buchungen der Verrechnungskonten, Sparpläne und eine Watchlist. Es holt\n"
    "Kurse von öffentlichen Webseiten, bewertet das Depot und zeigt realisierte\n"
    "Gewinne und Verluste, den Wertverlauf und die Rendite. Jede Änderung wird\n"
    "sofort in einer SQLite-Datenbank gespeichert und kann rückgängig gemacht\n"
    "werden.\n"
    "\n"
    "Das Programm ist durchgehend deutsch. wertwacht-cli erledigt dieselbe Arbeit\n"
    "ohne Fenster, in Skripten und cron-Aufträgen.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# A package ships stripped programs, whatever the build type.
set(CPACK_STRIP_FILES ON)
# The shared libraries the binaries link are found by dpkg-shlibdeps; the
# platform and icon plugins and the TLS roots are loaded at run time, so they
# are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6, ca-certificates")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
include(CPack)
