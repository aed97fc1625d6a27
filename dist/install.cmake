# What an install puts in place: the game, its data, the desktop entry, the
# icon at every size, the AppStream metadata and the manual page. The Debian
# packages (debian/) are made from the same rules.
set(BRAKKEL_APP_ID "io.github.brakkel.Brakkel")
set(BRAKKEL_RELEASE_DATE "2026-12-16")
set(dist ${CMAKE_CURRENT_SOURCE_DIR}/dist)

# The maintainer and the home page are written once, in debian/control; the
# metadata names the same ones.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/debian/control)
file(STRINGS ${CMAKE_CURRENT_SOURCE_DIR}/debian/control identity REGEX "^(Maintainer|Homepage): ")
string(REGEX REPLACE ".*Homepage: ([^;]*).*" "\\1" BRAKKEL_HOMEPAGE "${identity}")
string(REGEX REPLACE ".*Maintainer: ([^<;]*[^<; ]) *<.*" "\\1" BRAKKEL_DEVELOPER "${identity}")

configure_file(${dist}/brakkel.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/${BRAKKEL_APP_ID}.metainfo.xml @ONLY)
configure_file(${dist}/brakkel.6.in ${CMAKE_CURRENT_BINARY_DIR}/brakkel.6 @ONLY)

install(TARGETS brakkel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/data/ DESTINATION ${BRAKKEL_INSTALL_DATADIR}/data)
install(FILES ${dist}/brakkel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${BRAKKEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/brakkel.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The icon sizes are the files the asset tools drew.
file(GLOB icons CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/icons/brakkel-*.png)
foreach(icon ${icons})
  string(REGEX REPLACE ".*brakkel-([0-9]+)\\.png$" "\\1" size ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME brakkel.png)
endforeach()
