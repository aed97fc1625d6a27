# Records the steering bot's climb of MODE (clock CLOCK) with
# `brakkel-sim play --record`, checked as the play area's climbs are, then
# checks that `brakkel-sim verify` replays it to the same score and level.
file(REMOVE game.brkr)
set(PLAY_OPTIONS --clock ${CLOCK} --record game.brkr)
include(${CMAKE_CURRENT_LIST_DIR}/../play/sim_climbs.cmake)
set(level ${CMAKE_MATCH_1})
set(score ${CMAKE_MATCH_2})
math(EXPR updates "${CMAKE_MATCH_5} + 1")  # and the update that set the game up
execute_process(COMMAND ${SIM} verify game.brkr
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message(STATUS "verify: ${output}")
if(NOT status EQUAL 0 OR NOT output STREQUAL "score=${score} level=${level} updates=${updates} match=1\n")
  message(FATAL_ERROR "verify ended with ${status}: ${output}\n${errors}")
endif()
