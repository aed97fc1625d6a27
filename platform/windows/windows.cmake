# The Windows program: a GUI program (no console window of its own) with its
# icon, drawn from the game's own icon images, and its version in a resource.
enable_language(RC)
set(icon ${CMAKE_BINARY_DIR}/brakkel.ico)
file(GLOB icon_images CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/icons/brakkel-*.png)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT ${icon}
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/tools/windows/make_ico.py ${icon} ${icon_images}
  DEPENDS ${icon_images} ${CMAKE_CURRENT_SOURCE_DIR}/tools/windows/make_ico.py)
set(BRAKKEL_ICON ${icon})
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/platform/windows/brakkel.rc.in ${CMAKE_BINARY_DIR}/brakkel.rc @ONLY)
set_source_files_properties(${CMAKE_BINARY_DIR}/brakkel.rc PROPERTIES OBJECT_DEPENDS ${icon})
target_sources(brakkel PRIVATE ${CMAKE_BINARY_DIR}/brakkel.rc)
target_link_options(brakkel PRIVATE -mwindows)
