# SPDX-License-Identifier: MIT
# The tests of a Windows build beside the unit tests (see add_unit_test): the dialogues of the
# .exe files under Wine, and what the programs import.
#
# The dialogue harness forks and runs programs on pseudo-terminals, so it comes from a native
# test build of the same sources (DIALOGUE_HARNESS_BUILD, the test preset's), which runs each
# .exe under Wine.
set(DIALOGUE_HARNESS_BUILD ${PROJECT_SOURCE_DIR}/build/test CACHE PATH
    "A native test build whose dialogue tests run the Windows programs")
set(harness_tests)
foreach(program IN LISTS programs)
  list(APPEND harness_tests tests/${program}_test)
endforeach()
add_test(NAME dialogue_harness
         COMMAND ${CMAKE_COMMAND} -DFOLDER=${DIALOGUE_HARNESS_BUILD} "-DNAMES=${harness_tests}"
                 "-DWHAT=the dialogue tests of a native test build: cmake --workflow --preset test"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/files_test.cmake)
set_tests_properties(dialogue_harness PROPERTIES FIXTURES_SETUP harness LABELS dialogue)
add_test(NAME dialogues COMMAND ${CMAKE_CTEST_COMMAND} --test-dir ${DIALOGUE_HARNESS_BUILD}
                                -L dialogue --output-on-failure -j 8)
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
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/build_test.cmake)
set_tests_properties(windows_build PROPERTIES LABELS build)
