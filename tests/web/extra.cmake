# The browser tests: the web build in build-web/ (tools/web/build.sh, which
# test.sh runs first) served on 127.0.0.1 and played in Debian's Chromium,
# one test per file, run by node's own test runner. They take turns with
# each other (RESOURCE_LOCK): each runs a browser.
file(GLOB web_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*.test.mjs)
find_program(NODE node REQUIRED)
foreach(file ${web_tests})
  get_filename_component(name ${file} NAME_WE)
  add_test(NAME web_${name} COMMAND ${NODE} --test --test-reporter=tap ${file}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/web)
  set_tests_properties(web_${name} PROPERTIES LABELS web RESOURCE_LOCK browser TIMEOUT 600
    ENVIRONMENT "BRAKKEL_WEB_BUILD=${PROJECT_SOURCE_DIR}/build-web;BRAKKEL_SIM=$<TARGET_FILE:brakkel-sim>")
endforeach()
