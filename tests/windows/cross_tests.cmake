# The test programs of the Windows build: those areas of tests/ whose tests
# need neither an X server nor POSIX helpers, and Windows' own tests of the
# base (tests/windows/unit). Each is a program test_<area>.exe in this
# folder, which tests/windows/windows_scenarios.py runs under Wine from the
# source folder (the tests read data/ there).
set(windows_test_areas data windows/unit)
foreach(area ${windows_test_areas})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp)
  string(REPLACE "/" "_" name ${area})
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE vantel_host brakkel_game brakkel_music
    vantel_input vantel_graphics vantel_audio PkgConfig::STB GTest::gtest GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE
    BRAKKEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}" BRAKKEL_BINARY_DIR="${PROJECT_BINARY_DIR}")
endforeach()
