# The committed data folder is exactly what the generators make: a change
# to a generator or the note data must come with the regenerated files.
if(TARGET brakkel-assets)
  add_test(NAME data_regenerates_identically
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/regenerate_test.sh $<TARGET_FILE:brakkel-assets> ${PROJECT_SOURCE_DIR})
  set_tests_properties(data_regenerates_identically PROPERTIES LABELS data TIMEOUT 900)
endif()
