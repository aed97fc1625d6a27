# The steering bot plays about 28 minutes of each fixed mode headless and
# must get past the first tower.
foreach(mode 1 2)
  brakkel_sim_script_test(play_sim_climbs_past_the_first_tower_mode_${mode} play 300
    ${CMAKE_CURRENT_LIST_DIR}/sim_climbs.cmake -DMODE=${mode})
endforeach()
