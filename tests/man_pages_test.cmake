# SPDX-License-Identifier: MIT
# Each manual page passes mandoc's lint and groff without a warning, and man shows it.
# cmake -DPAGE=<page.1> -P man_pages_test.cmake
execute_process(COMMAND mandoc -T lint ${PAGE} OUTPUT_VARIABLE lint ERROR_VARIABLE lint
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT lint STREQUAL "")
  message(FATAL_ERROR "mandoc -T lint on ${PAGE}: status ${status}\n${lint}")
endif()

execute_process(COMMAND groff -man -ww -z ${PAGE} ERROR_VARIABLE warnings
                RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff on ${PAGE}: status ${status}\n${warnings}")
endif()

execute_process(COMMAND man -l -P cat ${PAGE} OUTPUT_VARIABLE shown ERROR_VARIABLE warnings
                RESULT_VARIABLE status)
get_filename_component(program ${PAGE} NAME_WE)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "" OR NOT shown MATCHES "EXIT STATUS"
   OR NOT shown MATCHES "NAME\n +${program} +- " OR shown MATCHES "@[A-Z_]+@")
  message(FATAL_ERROR "man -l ${PAGE}: status ${status}\n${warnings}\n${shown}")
endif()
