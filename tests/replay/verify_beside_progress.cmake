# Records a short game, then checks it with `brakkel-sim verify` (SIM) and
# `brakkel --verify` (GAME) in a portable folder that holds saved progress:
# each prints exactly its one result line, and the progress is left as it was.
file(REMOVE short.brkr .vantelstate)
execute_process(COMMAND ${SIM} play --mode 2 --updates 240 --record short.brkr
  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "play ended with ${status}: ${errors}")
endif()
# Progress whose every block is valid: all zeros, whose checksums are zero.
string(REPEAT "0|" 98 progress)
file(WRITE .vantelstate "${progress}")
foreach(check "${SIM};verify;short.brkr" "${GAME};--verify;short.brkr")
  execute_process(COMMAND ${check} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL 0 OR NOT output MATCHES "^score=[0-9]+ level=[0-9]+ updates=[0-9]+ match=1\n$" OR errors)
    message(FATAL_ERROR "${check} ended with ${status}, printed:\n${output}\nand on standard error:\n${errors}")
  endif()
endforeach()
file(READ .vantelstate after)
if(NOT after STREQUAL progress)
  message(FATAL_ERROR "checking replays changed the saved progress: ${after}")
endif()
