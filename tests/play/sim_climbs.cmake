# Runs `brakkel-sim play --mode MODE --updates 100000` (and PLAY_OPTIONS, a
# list of further options, when given) and checks that it ends normally with
# the bot on the second tower or beyond. Every run starts without a saved
# state.
file(REMOVE .vantelstate)
execute_process(COMMAND ${SIM} play --mode ${MODE} --updates 100000 ${PLAY_OPTIONS}
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "brakkel-sim ended with ${status}\n${output}\n${errors}")
endif()
string(REGEX MATCH "level=([0-9]+) score=([0-9]+) best=(-?[0-9]+) dead=([01]) updates=([0-9]+)\n?$" line "${output}")
if(NOT line)
  message(FATAL_ERROR "no result line at the end of:\n${output}")
endif()
message(STATUS "mode ${MODE}: ${line}")
if(CMAKE_MATCH_1 LESS 2)
  message(FATAL_ERROR "the bot did not get past the first tower: ${line}")
endif()
