# Runs GENERATOR, writes what it prints to OUTPUT and fails unless that is the file EXPECTED.
execute_process(COMMAND ${GENERATOR} OUTPUT_FILE ${OUTPUT} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${GENERATOR} failed: ${result}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUTPUT} ${EXPECTED} RESULT_VARIABLE different)
if(different)
    message(FATAL_ERROR "${EXPECTED} is not what the generator prints on this machine (${OUTPUT}); "
                        "if the reference build changed on purpose, copy ${OUTPUT} over it")
endif()
