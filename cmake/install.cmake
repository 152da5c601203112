# Installation in the Debian games layout, and the Debian package of it (cpack -G DEB): the
# program, the data files a game directory needs, a sample configuration, the manual page, the
# sysop's guide and the nightly maintenance as a systemd timer (and a cron line).
set(VL_GAMES_BINDIR "games" CACHE STRING "Where the program goes, below the prefix")
set(VL_DATADIR "share/games/voidlncr" CACHE STRING "Where the data files go, below the prefix")
set(VL_SYSTEMD_UNITDIR "lib/systemd/system" CACHE STRING "Where the systemd units go")
set(VL_MAINTAINER "Void Lancer developers <developers@voidlancer.example>"
    CACHE STRING "The package's Maintainer: whoever builds and answers for it")

file(STRINGS ${PROJECT_SOURCE_DIR}/app/product.h version_line REGEX "product_version = ")
string(REGEX MATCH "[0-9]+\\.[0-9]+" VL_VERSION "${version_line}")

install(TARGETS voidlncr RUNTIME DESTINATION ${VL_GAMES_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/ DESTINATION ${VL_DATADIR} PATTERN .gitattributes EXCLUDE)

# The full documentation a caller may download (FULL_DOC_FILE, HELP/VLDocs.ZIP), packed from the
# shipped texts; ./play copies it into its game directory. An install builds it if need be.
set(docs_archive ${CMAKE_CURRENT_BINARY_DIR}/VLDocs.ZIP)
set(docs_sources data/HELP/VoidLncr.DOC data/HELP/VLINTRO.DOC data/HELP/QuickRef.hlp)
add_custom_command(OUTPUT ${docs_archive}
                   COMMAND ${CMAKE_COMMAND} -E rm -f ${docs_archive}
                   COMMAND zip -q -X -j ${docs_archive} ${docs_sources}
                   DEPENDS ${docs_sources}
                   WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
add_custom_target(docs_archive ALL DEPENDS ${docs_archive})
install(CODE "execute_process(COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target docs_archive
                              COMMAND_ERROR_IS_FATAL ANY)")
install(FILES ${docs_archive} DESTINATION ${VL_DATADIR}/HELP)

# Debian ships the manual page and the changelog compressed, with no time stamp in the archive.
# They are packed when installing, so an install after building the program alone has them.
function(vl_install_gzipped source packed destination)
  install(CODE "execute_process(COMMAND gzip -9 -n -c \"${source}\" OUTPUT_FILE \"${packed}\"
                                COMMAND_ERROR_IS_FATAL ANY)")
  install(FILES ${packed} DESTINATION ${destination})
endfunction()

vl_install_gzipped(${PROJECT_SOURCE_DIR}/docs/voidlncr.6 ${CMAKE_CURRENT_BINARY_DIR}/voidlncr.6.gz
                   share/man/man6)

install(FILES ${PROJECT_SOURCE_DIR}/dist/voidlncr-maintenance@.service
              ${PROJECT_SOURCE_DIR}/dist/voidlncr-maintenance@.timer
        DESTINATION ${VL_SYSTEMD_UNITDIR})
# Debian's changelog names the maintainer set above.
configure_file(${PROJECT_SOURCE_DIR}/dist/changelog.in ${CMAKE_CURRENT_BINARY_DIR}/debian-changelog
               @ONLY)
vl_install_gzipped(${CMAKE_CURRENT_BINARY_DIR}/debian-changelog
                   ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz share/doc/voidlncr)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/sysop-guide.md
              ${PROJECT_SOURCE_DIR}/dist/copyright
        DESTINATION share/doc/voidlncr)
install(FILES ${PROJECT_SOURCE_DIR}/dist/voidlncr.cron ${PROJECT_SOURCE_DIR}/data/VOIDLNCR.CFG
        DESTINATION share/doc/voidlncr/examples)

set(CPACK_PACKAGE_NAME voidlncr)
set(CPACK_PACKAGE_VERSION ${VL_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "multi-player real-time space-strategy BBS door game")
# One string, not a list: CMake would join list items with ";". CPack puts the summary above
# it; lines stay under 80 columns.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Void Lancer runs as a door of a bulletin board system. Every node runs its
own process on one shared game directory, so all callers build starships,
fight, found and conquer colonies, form teams and trade in one galaxy.
.
The package holds the program, the game's text files, the manual page, the
sysop's guide and a systemd timer for the nightly maintenance.")
set(CPACK_PACKAGE_CONTACT "${VL_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "lrzsz, zip")
set(CPACK_STRIP_FILES ON)
include(CPack)
