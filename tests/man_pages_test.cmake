# Each manual page formats without a warning and man shows it.
# cmake -DPAGE=<page.1> -P man_pages_test.cmake
execute_process(COMMAND groff -man -ww -z ${PAGE} ERROR_VARIABLE warnings
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff on ${PAGE}: status ${status}\n${warnings}")
endif()

execute_process(COMMAND man -l -P cat ${PAGE} OUTPUT_VARIABLE shown ERROR_VARIABLE warnings
                RESULT_VARIABLE status)
get_filename_component(program ${PAGE} NAME_WE)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "" OR NOT shown MATCHES "EXIT STATUS"
   OR NOT shown MATCHES "NAME\n +${program} +- ")
  message(FATAL_ERROR "man -l ${PAGE}: status ${status}\n${warnings}\n${shown}")
endif()
