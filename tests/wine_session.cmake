# SPDX-License-Identifier: MIT
# Starts the wineserver that the tests share, making the prefix (WINEPREFIX) on the first
# start, or stops it.
# cmake -DACTION=start -DWINE=<wine64> -DWINESERVER=<wineserver> -P wine_session.cmake
# cmake -DACTION=stop -DWINESERVER=<wineserver> -P wine_session.cmake
if(ACTION STREQUAL "start")
  file(MAKE_DIRECTORY $ENV{WINEPREFIX})  # where the server works
  # The server goes on in the background; its output goes nowhere, or it would hold the
  # caller's pipe open.
  execute_process(COMMAND ${WINESERVER} -p OUTPUT_FILE /dev/null ERROR_FILE /dev/null
                  COMMAND_ERROR_IS_FATAL ANY)
  # Wine's services go on beside the server and would hold a pipe open too: the log is a file.
  set(log $ENV{WINEPREFIX}/wineboot.log)
  execute_process(COMMAND ${WINE} wineboot --init OUTPUT_FILE ${log} ERROR_FILE ${log}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    file(READ ${log} said)
    message(FATAL_ERROR "wineboot failed with ${status}: ${said}")
  endif()
else()
  execute_process(COMMAND ${WINESERVER} -k OUTPUT_QUIET ERROR_QUIET)
endif()
