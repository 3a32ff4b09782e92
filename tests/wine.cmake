# SPDX-License-Identifier: MIT
# The Wine session that every test of a Windows build runs in: the tests that run a Windows
# program require the fixture wine and take wine_environment.
if(NOT CMAKE_CROSSCOMPILING_EMULATOR)
  message(FATAL_ERROR "the Windows tests run under Wine: install wine64")
endif()
get_filename_component(wine_folder ${CMAKE_CROSSCOMPILING_EMULATOR} DIRECTORY)
find_program(WINESERVER NAMES wineserver64 wineserver PATHS ${wine_folder} REQUIRED)

# A prefix of the build's own. One wineserver serves the whole run: without it each start of
# Wine would start a server of its own and wait for it to end.
set(wine_prefix ${PROJECT_BINARY_DIR}/wine-prefix)
set(wine_environment WINEPREFIX=${wine_prefix} WINEDEBUG=-all)
add_test(NAME wine.start
         COMMAND ${CMAKE_COMMAND} -DACTION=start -DWINE=${CMAKE_CROSSCOMPILING_EMULATOR}
                 -DWINESERVER=${WINESERVER} -P ${PROJECT_SOURCE_DIR}/tests/wine_session.cmake)
add_test(NAME wine.stop
         COMMAND ${CMAKE_COMMAND} -DACTION=stop -DWINESERVER=${WINESERVER}
                 -P ${PROJECT_SOURCE_DIR}/tests/wine_session.cmake)
set_tests_properties(wine.start PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${wine_environment}")
set_tests_properties(wine.stop PROPERTIES FIXTURES_CLEANUP wine ENVIRONMENT "${wine_environment}")

