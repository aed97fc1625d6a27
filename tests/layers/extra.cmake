# The product folders include one another only downwards, outside the
# crossings allowed_includes.txt names.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME layers_keep_their_order
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/check_layers.py ${PROJECT_SOURCE_DIR})
set_tests_properties(layers_keep_their_order PROPERTIES LABELS layers TIMEOUT 60)
