# The product folders use one another only downwards (includes, links and
# calls), outside the crossings allowed_crossings.txt names. The targets'
# sources are read from CMake's file-API reply, asked for here; the links
# from cmake --graphviz; the calls from the object files of the build.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/.cmake/api/v1/query)
file(TOUCH ${PROJECT_BINARY_DIR}/.cmake/api/v1/query/codemodel-v2)
add_test(NAME layers_keep_their_order
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/check_layers.py ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
set_tests_properties(layers_keep_their_order PROPERTIES LABELS layers TIMEOUT 300
  ENVIRONMENT BRAKKEL_CMAKE=${CMAKE_COMMAND})

# The map of the code names only files and names the tree holds.
add_test(NAME map_names_what_is_there
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/check_map.py ${PROJECT_SOURCE_DIR})
set_tests_properties(map_names_what_is_there PROPERTIES LABELS layers TIMEOUT 60)

# The include check itself, on small trees of every include form.
add_test(NAME layers_check_reads_every_include_form
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/check_layers_test.py)
set_tests_properties(layers_check_reads_every_include_form PROPERTIES LABELS layers TIMEOUT 120)
