# The build configured from a checkout whose own path holds folder names the
# build treats specially (web/, entry/): every library still gets all its
# sources. Configure only, the game alone: it takes seconds.
add_test(NAME cmake_configure_from_any_path
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/any_path
    -DGENERATOR=${CMAKE_GENERATOR} -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/configure_any_path.cmake)
set_tests_properties(cmake_configure_from_any_path PROPERTIES LABELS cmake TIMEOUT 300)
