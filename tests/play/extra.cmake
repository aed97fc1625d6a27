# The steering bot plays about 28 minutes of each fixed mode headless and
# must get past the first tower. Each mode plays in a folder of its own that
# sees the repository's data: the game reads and writes its state file in the
# working folder, which must be neither the developer's nor the other mode's.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/play-null-audio.conf "[general]\ndrivers = null\n")
foreach(mode 1 2)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/sim-mode-${mode})
  file(MAKE_DIRECTORY ${folder})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/data ${folder}/data SYMBOLIC)
  add_test(NAME play_sim_climbs_past_the_first_tower_mode_${mode}
    COMMAND ${CMAKE_COMMAND} -DSIM=$<TARGET_FILE:brakkel-sim> -DMODE=${mode}
            -P ${CMAKE_CURRENT_LIST_DIR}/sim_climbs.cmake
    WORKING_DIRECTORY ${folder})
  set_tests_properties(play_sim_climbs_past_the_first_tower_mode_${mode} PROPERTIES
    LABELS play TIMEOUT 300
    ENVIRONMENT ALSOFT_CONF=${CMAKE_CURRENT_BINARY_DIR}/play-null-audio.conf)
endforeach()
