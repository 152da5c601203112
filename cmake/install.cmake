# Installation in the Debian games layout, and the Debian package of it (cpack -G DEB): the
# program, the data files a game directory needs, a sample configuration, the manual page, the
# sysop's guide and the nightly maintenance as a systemd timer (and a cron line).
set(VL_GAMES_BINDIR "games" CACHE STRING "Where the program goes, below the prefix")
set(VL_DATADIR "share/games/voidlncr" CACHE STRING "Where the data files go, below the prefix")
set(VL_SYSTEMD_UNITDIR "lib/systemd/system" CACHE STRING "Where the systemd units go")

file(STRINGS ${PROJECT_SOURCE_DIR}/app/product.h version_line REGEX "product_version = ")
string(REGEX MATCH "[0-9]+\\.[0-9]+" VL_VERSION "${version_line}")

install(TARGETS voidlncr RUNTIME DESTINATION ${VL_GAMES_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${VL_DATADIR} PATTERN .gitattributes EXCLUDE)

# Debian ships manual pages compressed, with no time stamp in the archive.
set(man_page ${CMAKE_CURRENT_BINARY_DIR}/voidlncr.6.gz)
add_custom_command(OUTPUT ${man_page}
                   COMMAND gzip -9 -n -c ${PROJECT_SOURCE_DIR}/docs/voidlncr.6 > ${man_page}
                   DEPENDS ${PROJECT_SOURCE_DIR}/docs/voidlncr.6)
add_custom_target(man_page ALL DEPENDS ${man_page})
install(FILES ${man_page} DESTINATION share/man/man6)

install(FILES ${PROJECT_SOURCE_DIR}/dist/voidlncr-maintenance@.service
              ${PROJECT_SOURCE_DIR}/dist/voidlncr-maintenance@.timer
        DESTINATION ${VL_SYSTEMD_UNITDIR})
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/sysop-guide.md
        DESTINATION share/doc/voidlncr)
install(FILES ${PROJECT_SOURCE_DIR}/dist/voidlncr.cron ${PROJECT_SOURCE_DIR}/data/VOIDLNCR.CFG
        DESTINATION share/doc/voidlncr/examples)

set(CPACK_PACKAGE_NAME voidlncr)
set(CPACK_PACKAGE_VERSION ${VL_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multi-player real-time space-strategy BBS door game")
set(CPACK_PACKAGE_DESCRIPTION
    "Void Lancer runs as a door of a bulletin board system: every node runs its own process on\n"
    "one shared game directory, so all callers fly, fight, colonise and trade in one galaxy.")
set(CPACK_PACKAGE_CONTACT "Void Lancer sysops <sysop@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "lrzsz, zip")
set(CPACK_STRIP_FILES ON)
include(CPack)
