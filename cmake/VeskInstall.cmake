# Where an installed game lives under its prefix, and its Debian package.
#   bin/vesk, bin/vesk-harness          the game and its scripted runner
#                                       (games/ in the Debian package)
#   share/vesk/                         the generated data
#   share/applications, share/metainfo  the desktop entry and AppStream data
#   share/icons/hicolor/NxN/apps        the icon at each size
#   share/man/man6, share/doc/vesk      manual pages, copyright, changelog
# The harness is installed with the game: it is how a player takes the
# game's pictures for a report, and how the package is tested as installed.

set(VESK_APP_ID org.vesk.Vesk)
set(dist ${CMAKE_SOURCE_DIR}/dist)
set(made ${CMAKE_BINARY_DIR}/dist)
file(MAKE_DIRECTORY ${made})

configure_file(${dist}/vesk.metainfo.xml.in ${made}/${VESK_APP_ID}.metainfo.xml @ONLY)
configure_file(${dist}/changelog.in ${made}/changelog @ONLY)

# Manual pages and the changelog go compressed, without a time stamp, so the
# same sources make the same package.
set(compressed)
foreach(source ${dist}/vesk.6 ${dist}/vesk-harness.6 ${made}/changelog)
  get_filename_component(name ${source} NAME)
  add_custom_command(
    OUTPUT ${made}/${name}.gz
    COMMAND sh -c "gzip -9nc '${source}' > '${made}/${name}.gz'"
    DEPENDS ${source}
    VERBATIM)
  list(APPEND compressed ${made}/${name}.gz)
endforeach()
add_custom_target(vesk_dist ALL DEPENDS ${compressed})

install(TARGETS vesk vesk-harness RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The icons go to the theme; the window's own stays with the data.
install(DIRECTORY ${VESK_DATA_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/vesk
        PATTERN hicolor EXCLUDE)
install(DIRECTORY ${VESK_DATA_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${dist}/vesk.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${made}/${VESK_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${made}/vesk.6.gz ${made}/vesk-harness.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${dist}/copyright ${made}/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vesk)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vesk)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Vesk maintainers <maintainers@users.noreply.c-seed-b67c7122.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time 3D wizard duel on an island")
set(CPACK_PACKAGE_DESCRIPTION
    "Two wizards stand on an island in an animated sea and cast quicksand, tornado,
fireball and flood at each other. Play against the computer at a skill of
your choosing, or against another player over a local network or the
internet.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries from what the programs link (dpkg-shlibdeps); the soundfont
# the music is played with is read by path, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, timgm6mb-soundfont")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_VESK_BINDIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_VESK_INSTALLED_DATA ${VESK_INSTALLED_DATA})
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/VeskDebLayout.cmake)
include(CPack)
