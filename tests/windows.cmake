# SPDX-License-Identifier: MIT
# The tests of a Windows build beside the unit tests (see add_unit_test): the dialogues of the
# .exe files under Wine, run from a native build of the dialogue harness, and what the
# programs import.
# The dialogue harness forks and runs programs on pseudo-terminals, so it is built natively,
# by the build machine's compiler, and runs each .exe under Wine.
set(harness ${CMAKE_CURRENT_BINARY_DIR}/native-harness)
add_test(NAME dialogue_harness
         COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DBUILD=${harness}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/native_harness.cmake)
set_tests_properties(dialogue_harness PROPERTIES FIXTURES_SETUP harness LABELS dialogue)
add_test(NAME dialogues COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${harness} -L dialogue
                                --output-on-failure -j 8)
set_tests_properties(
  dialogues PROPERTIES LABELS dialogue FIXTURES_REQUIRED "wine;harness"
  ENVIRONMENT "${wine_environment};DIALOGUE_PROGRAMS=$<TARGET_FILE_DIR:charrotate>;DIALOGUE_LAUNCHER=${CMAKE_CROSSCOMPILING_EMULATOR}")

# The programs import Windows' own DLLs alone.
set(built_programs)
foreach(program IN LISTS programs)
  list(APPEND built_programs $<TARGET_FILE:${program}>)
endforeach()
add_test(NAME windows_build
         COMMAND ${CMAKE_COMMAND} "-DPROGRAMS=${built_programs}" -DOBJDUMP=${CMAKE_OBJDUMP}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/windows_build_test.cmake)
set_tests_properties(windows_build PROPERTIES LABELS build)
