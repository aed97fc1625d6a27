# The Windows tests: the programs of the Windows build in build-windows/
# (tools/windows/build.sh, which test.sh runs first) run under Wine, each
# scenario a test. They take turns (RESOURCE_LOCK): they share one Wine
# prefix and its server.
set(BRAKKEL_WINDOWS_BUILD ${PROJECT_SOURCE_DIR}/build-windows CACHE PATH
  "The Windows build whose programs the windows tests run (tools/windows/build.sh)")
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(scenario unit_tests console replays_across play_and_save installer)
  add_test(NAME windows_${scenario}
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/windows_scenarios.py
      --windows-build ${BRAKKEL_WINDOWS_BUILD} --build ${PROJECT_BINARY_DIR} --source ${PROJECT_SOURCE_DIR} ${scenario})
  set_tests_properties(windows_${scenario} PROPERTIES LABELS windows RESOURCE_LOCK wine TIMEOUT 900)
endforeach()
