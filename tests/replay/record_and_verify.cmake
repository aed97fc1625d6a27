# Records the steering bot's game of MODE (UPDATES updates, clock CLOCK) with
# `brakkel-sim play --record`, then checks that it reached a later tower and
# that `brakkel-sim verify` replays it to the same score and level.
file(REMOVE .vantelstate game.brkr)
execute_process(COMMAND ${SIM} play --mode ${MODE} --updates ${UPDATES} --clock ${CLOCK} --record game.brkr
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "play ended with ${status}\n${output}\n${errors}")
endif()
string(REGEX MATCH "level=([0-9]+) score=([0-9]+) .* updates=([0-9]+)" line "${output}")
if(NOT line)
  message(FATAL_ERROR "no result line in:\n${output}")
endif()
set(level ${CMAKE_MATCH_1})
set(score ${CMAKE_MATCH_2})
math(EXPR updates "${CMAKE_MATCH_3} + 1")  # and the update that set the game up
if(level LESS 2)
  message(FATAL_ERROR "the bot stayed on the first tower: ${line}")
endif()
execute_process(COMMAND ${SIM} verify game.brkr
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
message(STATUS "mode ${MODE}: ${line}; verify: ${output}")
if(NOT status EQUAL 0 OR NOT output STREQUAL "score=${score} level=${level} updates=${updates} match=1\n")
  message(FATAL_ERROR "verify ended with ${status}: ${output}\n${errors}")
endif()
