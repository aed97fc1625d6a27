# What an install puts in place: the game, its data, the desktop entry, the
# icon at every size, the AppStream metadata and the manual page. The Debian
# package is made from the same rules (cpack -G DEB in the build folder).
set(BRAKKEL_APP_ID "io.github.brakkel.Brakkel")
set(BRAKKEL_HOMEPAGE "https://brakkel.github.io" CACHE STRING "Home page named in the AppStream metadata")
set(BRAKKEL_RELEASE_DATE "2026-12-16")
set(dist ${CMAKE_CURRENT_SOURCE_DIR}/dist)

configure_file(${dist}/brakkel.metainfo.xml.in ${CMAKE_CURRENT_BINARY_DIR}/${BRAKKEL_APP_ID}.metainfo.xml @ONLY)
configure_file(${dist}/brakkel.6.in ${CMAKE_CURRENT_BINARY_DIR}/brakkel.6 @ONLY)

install(TARGETS brakkel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/data/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brakkel/data)
install(FILES ${dist}/brakkel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${BRAKKEL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/brakkel.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# The icon sizes are the files the asset tools drew.
file(GLOB icons CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/icons/brakkel-*.png)
foreach(icon ${icons})
  string(REGEX REPLACE ".*brakkel-([0-9]+)\\.png$" "\\1" size ${icon})
  install(FILES ${icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME brakkel.png)
endforeach()

set(CPACK_PACKAGE_NAME brakkel)
set(CPACK_PACKAGE_VENDOR "Brakkel developers")
set(CPACK_PACKAGE_CONTACT "Brakkel developers <brakkel@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arcade game: steer a bouncing ball up endless towers")
set(CPACK_PACKAGE_DESCRIPTION "A ball bounces by itself up an endless series of generated towers and the
player steers it left and right with the keyboard, the mouse or a game pad.
Every bounce that reaches a new height extends the chain and scores its
length; gems score five times the chain. Each level of each of the three game
modes is always the same tower. Drawn with OpenGL, with sound through OpenAL.")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Without a Mesa (or other OpenGL) driver libGL opens no window.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
