# SPDX-License-Identifier: MIT
# In a cross build every test binary runs under the emulator (gtest_discover_tests and CTest
# take it from the target), and so must every program that a test starts.
list(JOIN CMAKE_CROSSCOMPILING_EMULATOR " " launcher)

add_library(dialogue STATIC dialogue.cpp)
target_link_libraries(dialogue PUBLIC GTest::gtest util)
# Where the harness finds the programs unless DIALOGUE_PROGRAMS names another folder.
target_compile_definitions(dialogue PRIVATE BUILT_PROGRAMS="$<TARGET_FILE_DIR:charrotate>")

target_include_directories(dialogue PUBLIC ${PROJECT_SOURCE_DIR})
# The build's list of programs, which the samples of samples.h must match.
list(JOIN programs " " program_names)
target_compile_definitions(dialogue PUBLIC BUILD_PROGRAMS="${program_names}")

# End-to-end dialogues: each runs built programs as a user would. Labelled "dialogue" so
# that they can be run on their own, under valgrind for instance, or on other programs.
add_custom_target(dialogue_tests)
function(add_dialogue_test name)
  add_executable(${name} ${name}.cpp)
  add_dependencies(dialogue_tests ${name})
  target_link_libraries(${name} PRIVATE dialogue GTest::gtest_main)
  add_dependencies(${name} ${ARGN})
  set(environment)
  if(launcher)
    set(environment ENVIRONMENT "DIALOGUE_LAUNCHER=${launcher}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
                       PROPERTIES LABELS dialogue FIXTURES_REQUIRED dialogue_programs
                                  ${environment})
endfunction()

# Every program that the dialogue tests run is there: in the folder that DIALOGUE_PROGRAMS
# names, or else in the build's own.
add_test(NAME dialogue_programs
         COMMAND ${CMAKE_COMMAND} -DFOLDER=$<TARGET_FILE_DIR:charrotate> "-DNAMES=${programs}"
                 -DFOLDER_VARIABLE=DIALOGUE_PROGRAMS
                 "-DWHAT=the programs that the dialogue tests run; they are not run"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/files_test.cmake)
set_tests_properties(dialogue_programs PROPERTIES LABELS dialogue
                                                  FIXTURES_SETUP dialogue_programs)

foreach(program IN LISTS programs)
  add_dialogue_test(${program}_test ${program})
endforeach()
# ordercost's long line is held to the shortfalls that its unit tests hold.
target_link_libraries(ordercost_test PRIVATE shortfall)
add_dialogue_test(standard_streams_test ${programs})
# The README's example dialogues.
add_dialogue_test(readme_test ${programs})
target_compile_definitions(readme_test PRIVATE README_PATH="${PROJECT_SOURCE_DIR}/README.md")

# An install into a scratch prefix, then every installed program on its sample dialogue.
set(prefix ${CMAKE_CURRENT_BINARY_DIR}/install-prefix)
set(installed ${CMAKE_INSTALL_MANDIR}/man7/console-programs.7)
foreach(program IN LISTS programs)
  list(APPEND installed ${CMAKE_INSTALL_BINDIR}/${program} ${CMAKE_INSTALL_MANDIR}/man1/${program}.1)
endforeach()
add_test(NAME install COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR} -DFOLDER=${prefix}
                              "-DNAMES=${installed}" "-DWHAT=the programs and pages installed"
                              -P ${CMAKE_CURRENT_SOURCE_DIR}/files_test.cmake)
add_test(NAME installed_programs COMMAND standard_streams_test
                                         --gtest_filter=AllPrograms/Streams.SampleDialogue/*)
set_tests_properties(install PROPERTIES LABELS install FIXTURES_SETUP installed)
set(environment "DIALOGUE_PROGRAMS=${prefix}/${CMAKE_INSTALL_BINDIR}")
if(launcher)
  list(APPEND environment "DIALOGUE_LAUNCHER=${launcher}")
endif()
set_tests_properties(installed_programs PROPERTIES LABELS install FIXTURES_REQUIRED installed
                                                   ENVIRONMENT "${environment}")
