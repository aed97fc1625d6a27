# The bot's long games of every mode, through the next tower, are recorded
# and verified by the simulator program itself.
foreach(mode 1 2 3)
  brakkel_sim_script_test(replay_sim_records_and_verifies_a_climb_mode_${mode} replay 400
    ${CMAKE_CURRENT_LIST_DIR}/record_and_verify.cmake -DMODE=${mode} -DCLOCK=${mode}4321)
endforeach()

# Checking a replay beside saved progress prints its one line alone, from
# both programs.
brakkel_sim_script_test(replay_verify_prints_one_line_beside_progress replay 120
  ${CMAKE_CURRENT_LIST_DIR}/verify_beside_progress.cmake -DGAME=$<TARGET_FILE:brakkel>)
