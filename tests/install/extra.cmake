# The installed game and its Debian packages, run as a player gets them
# (install_scenarios.py, one test per scenario). Those with a window take
# turns on the display like the end-to-end tests. debian_build makes the two
# packages once per run, for the scenarios that check them.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(install_window_scenarios installed_game focus_save_in_home damaged_install full_screen_start
  debian_packages_play)
set(install_plain_scenarios no_data command_line validators verify_like_sim debian_build debian_lintian)
foreach(scenario ${install_window_scenarios} ${install_plain_scenarios})
  add_test(NAME install_${scenario}
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/install/install_scenarios.py
      --build ${PROJECT_BINARY_DIR} --source ${PROJECT_SOURCE_DIR} --version ${PROJECT_VERSION} ${scenario})
  set_tests_properties(install_${scenario} PROPERTIES LABELS install TIMEOUT 300)
endforeach()
foreach(scenario ${install_window_scenarios})
  set_tests_properties(install_${scenario} PROPERTIES RESOURCE_LOCK xdisplay)
endforeach()
# The package build compiles the game afresh with Debian's flags.
set_tests_properties(install_debian_build PROPERTIES TIMEOUT 1500 FIXTURES_SETUP debian_packages)
set_tests_properties(install_debian_lintian install_debian_packages_play PROPERTIES FIXTURES_REQUIRED debian_packages)
