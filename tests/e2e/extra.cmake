# End-to-end tests: the game program itself in a window on a private X
# screen, played with real X input by scenarios.py, one test per scenario.
# They share the machine's two cores with each other badly, so they take
# turns (RESOURCE_LOCK).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(e2e_scenarios startup keyboard_game mouse_game options damaged_settings random_state damaged_data
    damaged_tune empty_data closing focus credits_contrast unsaveable_state)
foreach(scenario ${e2e_scenarios})
  add_test(NAME e2e_${scenario}
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/e2e/scenarios.py
      --game $<TARGET_FILE:brakkel> --close-request $<TARGET_FILE:x11_close_request>
      --source ${PROJECT_SOURCE_DIR} ${scenario})
  set_tests_properties(e2e_${scenario} PROPERTIES LABELS e2e RESOURCE_LOCK xdisplay TIMEOUT 300)
endforeach()

# Replays recorded in the window, checked by the simulator and watched again.
set(e2e_replay_scenarios replay_played_game replay_leave_early replay_refused)
foreach(scenario ${e2e_replay_scenarios})
  add_test(NAME e2e_${scenario}
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/e2e/replay_scenarios.py
      --game $<TARGET_FILE:brakkel> --sim $<TARGET_FILE:brakkel-sim> --close-request $<TARGET_FILE:x11_close_request>
      --source ${PROJECT_SOURCE_DIR} ${scenario})
  set_tests_properties(e2e_${scenario} PROPERTIES LABELS e2e RESOURCE_LOCK xdisplay TIMEOUT 600)
endforeach()
