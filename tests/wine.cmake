# SPDX-License-Identifier: MIT
# The Wine session that every test of a Windows build runs in. Included by the build, it adds
# the fixture wine, which the tests that run a Windows program require, and wine_environment,
# which they take. Run as a script, it starts the wineserver that the tests share, making the
# prefix (WINEPREFIX) on the first start, or stops it.
# cmake -DACTION=start -DWINE=<wine64> -DWINESERVER=<wineserver> -P wine.cmake
# cmake -DACTION=stop -DWINESERVER=<wineserver> -P wine.cmake
if(CMAKE_SCRIPT_MODE_FILE AND ACTION STREQUAL "start")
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
  return()
elseif(CMAKE_SCRIPT_MODE_FILE)
  execute_process(COMMAND ${WINESERVER} -k OUTPUT_QUIET ERROR_QUIET)
  return()
endif()

if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(FATAL_ERROR "the Windows tests run under Wine: install wine64")
endif()
get_filename_component(wine_folder ${CMAKE_CROSSCOMPILING_EMULATOR} DIRECTORY)
find_program(WINESERVER NAMES wineserver64 wineserver PATHS ${wine_folder} REQUIRED)
# Without its preloader Wine re-executes its loader, whose C library heap lies at a random page
# and now and then covers an address that Wine must map first: then the start fails, status 1
# and no output, before the program's first instruction. Debian only suggests the preloader.
find_program(WINE_PRELOADER wine64-preloader PATHS ${wine_folder} NO_DEFAULT_PATH)
if(NOT WINE_PRELOADER)
  message(FATAL_ERROR "Wine starts the tests reliably only with its preloader beside "
                      "${CMAKE_CROSSCOMPILING_EMULATOR}: install wine64-preloader")
endif()

# A prefix of the build's own. One wineserver serves the whole run: without it each start of
# Wine would start a server of its own and wait for it to end.
set(wine_prefix ${PROJECT_BINARY_DIR}/wine-prefix)
set(wine_environment WINEPREFIX=${wine_prefix} WINEDEBUG=-all,err+all)
add_test(NAME wine.start
         COMMAND ${CMAKE_COMMAND} -DACTION=start -DWINE=${CMAKE_CROSSCOMPILING_EMULATOR}
                 -DWINESERVER=${WINESERVER} -P ${CMAKE_CURRENT_LIST_FILE})
add_test(NAME wine.stop COMMAND ${CMAKE_COMMAND} -DACTION=stop -DWINESERVER=${WINESERVER}
                                -P ${CMAKE_CURRENT_LIST_FILE})
set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${wine_environment}")
set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${wine_environment}")
