# The libraries of the web build, as the same target names the desktop build
# gets from pkg-config: GLFW, OpenGL and OpenAL are Emscripten's own, linked
# by flags; zlib, libpng, libogg and libvorbis were built with emcc into
# BRAKKEL_WEB_DEPS by tools/web/build.sh; stb is headers only, Debian's.
set(BRAKKEL_WEB_DEPS "${CMAKE_BINARY_DIR}/deps/prefix" CACHE PATH
  "Install prefix of the libraries built with emcc (tools/web/build.sh)")

function(brakkel_web_library name)
  cmake_parse_arguments(arg "" "" "LIBS;OPTIONS;INCLUDES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  set(files)
  foreach(lib IN LISTS arg_LIBS)
    list(APPEND files ${BRAKKEL_WEB_DEPS}/lib/lib${lib}.a)
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${files}"
    INTERFACE_LINK_OPTIONS "${arg_OPTIONS}")
endfunction()

brakkel_web_library(PkgConfig::GLFW OPTIONS "-sUSE_GLFW=3")
brakkel_web_library(PkgConfig::OPENAL OPTIONS "-lopenal")
brakkel_web_library(PkgConfig::STB INCLUDES /usr/include/stb)
brakkel_web_library(PkgConfig::ZLIB LIBS z INCLUDES ${BRAKKEL_WEB_DEPS}/include)
brakkel_web_library(PkgConfig::PNG LIBS png16 z INCLUDES ${BRAKKEL_WEB_DEPS}/include)
brakkel_web_library(PkgConfig::OGG LIBS ogg INCLUDES ${BRAKKEL_WEB_DEPS}/include)
brakkel_web_library(PkgConfig::VORBISFILE LIBS vorbisfile vorbis ogg INCLUDES ${BRAKKEL_WEB_DEPS}/include)
# OpenGL 1.x's fixed functions are emulated over WebGL. The game uses no
# WebGL extension, so none is switched on as the context is made (asking
# for each one the browser offers took it about 70 ms).
# The emulation streams each draw through buffers of at most
# BRAKKEL_WEB_GL_DRAW_BYTES, and makes an index table for that size with the
# context: at its default of 2 MB that took about 40 ms. The renderer's
# largest batch needs 20 KiB (the window system checks that it fits).
set(BRAKKEL_WEB_GL_DRAW_BYTES 65536)
brakkel_web_library(OpenGL::GL OPTIONS "-sLEGACY_GL_EMULATION=1" "-sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0"
  "-sGL_MAX_TEMP_BUFFER_SIZE=${BRAKKEL_WEB_GL_DRAW_BYTES}")
# The page has no threads: the audio device opens in place.
brakkel_web_library(Threads::Threads)

# The page and the game it runs: the browser's joystick source and window
# system replace the GLFW ones the desktop reads.
function(brakkel_web_game target)
  set(web ${CMAKE_CURRENT_SOURCE_DIR}/platform/web)
  file(GLOB entry CONFIGURE_DEPENDS ${web}/entry/*.cpp)
  add_executable(${target} ${entry})
  target_link_libraries(${target} PRIVATE vantel_host vantel_web brakkel_game)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME brakkel SUFFIX .js)
  # brakkel.data holds what the loading screen and the menu need at any
  # canvas size. The images stay out of it: the page fetches the files of
  # the canvas's resolution from data/ before the game reads them, the
  # others once the menu has shown. So do the streamed tune, which plays
  # from the first game on (the page has the game prepare it once fetched),
  # and the procedural music's tunes and instruments, which the game reads
  # only when that player is switched on. brakkel_later.js lists the images
  # by resolution factor, and the other files fetched later.
  set(data_dir ${CMAKE_CURRENT_SOURCE_DIR}/data)
  set(images_by_factor "")
  set(later_files "")
  set(left_out "SHELL:--exclude-file ${data_dir}/inst" "SHELL:--exclude-file ${data_dir}/tunes" "SHELL:--exclude-file *.ogg")
  file(GLOB_RECURSE hd_images RELATIVE ${data_dir} CONFIGURE_DEPENDS ${data_dir}/*-hd.png)
  foreach(factor_suffix 1: 2:-hd 4:-hd2)
    string(REPLACE ":" ";" factor_suffix "${factor_suffix}")
    list(GET factor_suffix 0 factor)
    list(LENGTH factor_suffix parts)
    set(suffix "")
    if(parts GREATER 1)
      list(GET factor_suffix 1 suffix)
    endif()
    # Every image with a -hd file is drawn at the three resolutions.
    list(TRANSFORM hd_images REPLACE "-hd\\.png$" "${suffix}.png" OUTPUT_VARIABLE images)
    list(SORT images)
    foreach(image IN LISTS images)
      list(APPEND left_out "SHELL:--exclude-file ${data_dir}/${image}")
    endforeach()
    list(TRANSFORM images PREPEND "data/")
    list(APPEND later_files ${images})
    list(JOIN images "', '" quoted)
    string(APPEND images_by_factor "  ${factor}: ['${quoted}'],\n")
  endforeach()
  file(GLOB_RECURSE other_files RELATIVE ${data_dir} CONFIGURE_DEPENDS ${data_dir}/*.ogg ${data_dir}/inst/* ${data_dir}/tunes/*)
  list(SORT other_files)
  list(TRANSFORM other_files PREPEND "data/")
  list(APPEND later_files ${other_files})
  list(JOIN other_files "', '" quoted)
  file(WRITE ${CMAKE_BINARY_DIR}/brakkel_later.js
    "// The game's files left out of brakkel.data (made by web.cmake): the images by\n"
    "// resolution factor, and the others, fetched once the menu has shown.\n"
    "Module.brakkelImageFiles = {\n${images_by_factor}};\n"
    "Module.brakkelLaterFiles = ['${quoted}'];\n")
  target_link_options(${target} PRIVATE
    -lidbfs.js -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','ccall']"
    "SHELL:--pre-js ${web}/entry/web_store.js"
    "SHELL:--pre-js ${CMAKE_BINARY_DIR}/brakkel_later.js"
    ${left_out}
    "SHELL:--preload-file ${data_dir}@/data")
  foreach(file IN LISTS later_files)
    configure_file(${CMAKE_CURRENT_SOURCE_DIR}/${file} ${CMAKE_BINARY_DIR}/${file} COPYONLY)
  endforeach()
  # A changed data file is packaged anew.
  file(GLOB_RECURSE data CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${data} ${web}/entry/web_store.js
    ${CMAKE_BINARY_DIR}/brakkel_later.js)
  # The page, its style, script and web app manifest beside the program.
  set(page index.html page.css page.js site.webmanifest)
  foreach(file IN LISTS page)
    configure_file(${web}/page/${file} ${CMAKE_BINARY_DIR}/${file} COPYONLY)
  endforeach()

  # The published site, in a folder of its own (site.cmake).
  set(site ${CMAKE_BINARY_DIR}/site)
  set(published ${page} brakkel.js brakkel.wasm brakkel.data ${later_files})
  string(REPLACE ";" "," published "${published}")
  find_program(BRAKKEL_BROTLI brotli)
  file(GLOB icons CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/icons/*.png)
  add_custom_command(OUTPUT ${site}/sw.js
    COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DSOURCE=${CMAKE_CURRENT_SOURCE_DIR} -DSITE=${site}
      -DFILES=${published} -DBROTLI=${BRAKKEL_BROTLI} -P ${web}/page/site.cmake
    DEPENDS ${target} ${web}/page/site.cmake ${web}/page/sw.js ${icons}
    COMMENT "Publishing the site in ${site}")
  add_custom_target(${target}_site ALL DEPENDS ${site}/sw.js)
endfunction()

# The play-update timer (bench/play_updates.cpp) built with em++ to run under
# node, not built by default: tools/web/figures.sh sets its figure beside the
# desktop's. It reads the real file system, as the desktop one does.
function(brakkel_web_play_updates target)
  add_executable(${target} EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/bench/play_updates.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE brakkel_game)
  set_target_properties(${target} PROPERTIES SUFFIX .js)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
endfunction()
