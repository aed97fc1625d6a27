# The steering bot plays about 28 minutes of each fixed mode headless and
# must get past the first tower.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/play-null-audio.conf "[general]\ndrivers = null\n")
foreach(mode 1 2)
  add_test(NAME play_sim_climbs_past_the_first_tower_mode_${mode}
    COMMAND ${CMAKE_COMMAND} -DSIM=$<TARGET_FILE:brakkel-sim> -DMODE=${mode}
            -P ${CMAKE_CURRENT_LIST_DIR}/sim_climbs.cmake
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(play_sim_climbs_past_the_first_tower_mode_${mode} PROPERTIES
    LABELS play TIMEOUT 300
    ENVIRONMENT ALSOFT_CONF=${CMAKE_CURRENT_BINARY_DIR}/play-null-audio.conf)
endforeach()
