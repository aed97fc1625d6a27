# The bot's long games of every mode, through the next tower, are recorded
# and verified by the simulator program itself. Each plays in a folder of its
# own that sees the repository's data.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/replay-null-audio.conf "[general]\ndrivers = null\n")
foreach(mode 1 2 3)
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/replay-mode-${mode})
  file(MAKE_DIRECTORY ${folder})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/data ${folder}/data SYMBOLIC)
  add_test(NAME replay_sim_records_and_verifies_a_climb_mode_${mode}
    COMMAND ${CMAKE_COMMAND} -DSIM=$<TARGET_FILE:brakkel-sim> -DMODE=${mode} -DUPDATES=100000 -DCLOCK=${mode}4321
            -P ${CMAKE_CURRENT_LIST_DIR}/record_and_verify.cmake
    WORKING_DIRECTORY ${folder})
  set_tests_properties(replay_sim_records_and_verifies_a_climb_mode_${mode} PROPERTIES
    LABELS replay TIMEOUT 400
    ENVIRONMENT ALSOFT_CONF=${CMAKE_CURRENT_BINARY_DIR}/replay-null-audio.conf)
endforeach()
