# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# A program's manual page against the program: each example of its EXAMPLES section is run
# through the program, and what it prints must be what the page shows, byte for byte, as must
# the exit status where the page shows one. A shell example pipes printf's output in
# ("$ printf '...' | program"); a cmd.exe example pipes echo's, its text and a line end
# ("C:\> echo ...| program.exe"), and "echo %ERRORLEVEL%" shows the status of the one before.
# cmake -DPAGE=<page.1> -DPROGRAM=<program> [-DLAUNCHER=<command>] -DSCRATCH=<folder>
#       -P page_example_test.cmake

file(READ ${PAGE} page)
get_filename_component(page_name ${PAGE} NAME)
string(REGEX MATCH "\n\\.SH EXAMPLES\n(.*)" examples "${page}")
string(REGEX REPLACE "\n\\.SH .*$" "" examples "${CMAKE_MATCH_1}")
if(NOT examples MATCHES "(^|\n)\\.nf\n")
  message(FATAL_ERROR "${PAGE} shows no example")
endif()
# The page's roff as the reader sees it: \e is a backslash, \- a minus, \& nothing.
string(REPLACE "\\e" "\\" examples "${examples}")
string(REPLACE "\\-" "-" examples "${examples}")
string(REPLACE "\\&" "" examples "${examples}")
# One list element a line; a semicolon of the page stays one.
string(REPLACE ";" "\\;" examples "${examples}")
string(REPLACE "\n" ";" lines "${examples}")

set(faults 0)
set(in_example OFF)
set(run OFF)  # whether a run's output is being compared
# Compares what the last run printed with the lines that the page shows after it.
macro(check_run)
  if(run)
    if(NOT printed STREQUAL shown)
      message(SEND_ERROR "${PAGE}: for \"${command}\" the page shows\n${shown}\n"
                         "and ${PROGRAM} printed\n${printed}")
      math(EXPR faults "${faults} + 1")
    endif()
    set(run OFF)
  endif()
endmacro()
# Runs the program on input, for the command line shown.
macro(run_program input)
  file(WRITE ${SCRATCH}/${page_name}.example.input "${input}")
  execute_process(COMMAND ${LAUNCHER} ${PROGRAM} INPUT_FILE ${SCRATCH}/${page_name}.example.input
                  OUTPUT_VARIABLE printed RESULT_VARIABLE status)
  set(shown "")
  set(run ON)
endmacro()

foreach(line IN LISTS lines)
  if(line STREQUAL ".nf")
    set(in_example ON)
  elseif(line STREQUAL ".fi")
    check_run()
    set(in_example OFF)
  elseif(NOT in_example)
  elseif(line MATCHES "^\\$ \\\\fBprintf '([^']*)' \\| ([a-z]+)\\\\fP$")
    check_run()
    set(command "${line}")
    string(REPLACE "\\n" "\n" input "${CMAKE_MATCH_1}")
    if(input MATCHES "[\\%]")
      message(FATAL_ERROR "${PAGE}: \"${line}\" holds a printf escape that this test cannot read")
    endif()
    run_program("${input}")
  elseif(line MATCHES "^C:\\\\> \\\\fBecho %ERRORLEVEL%\\\\fP$")
    check_run()
    set(command "${line}")
    set(expected_status ON)
  elseif(line MATCHES "^C:\\\\> \\\\fBecho ([^|]*)\\| ([a-z]+)\\.exe\\\\fP$")
    check_run()
    set(command "${line}")
    run_program("${CMAKE_MATCH_1}\r\n")
  elseif(expected_status)
    if(NOT line STREQUAL status)
      message(SEND_ERROR "${PAGE}: the page shows the status ${line}; ${PROGRAM} ended with ${status}")
      math(EXPR faults "${faults} + 1")
    endif()
    set(expected_status OFF)
  elseif(run)
    string(APPEND shown "${line}\n")
  else()
    message(FATAL_ERROR "${PAGE}: \"${line}\" in an example follows no command that this test runs")
  endif()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} of the page's examples differ from the program")
endif()
