# SPDX-License-Identifier: MIT
# The Release programs as built: Debian's hardening, libc as their only library, and every
# compile of the product code at -O2 with the hardening and without exceptions.
# cmake -DPROGRAMS=<paths> [-DCOMPILE_COMMANDS=<file> -DHARDENING_FLAGS=<flags the build uses>]
#       -DPROCESSOR=<target processor> -DREADELF=<readelf> -DNM=<nm> -P build_test.cmake
# Without COMPILE_COMMANDS, for programs from a package, only the programs themselves.
#
# The build adds each hardening flag that the compiler has for the target. On x86 every one of
# them exists, so there a flag that went missing is a fault, not a target without it.
set(required_flags " -O2" " -fno-exceptions" " -fno-rtti")
foreach(flag IN LISTS HARDENING_FLAGS)
  list(APPEND required_flags " ${flag}")
endforeach()
if(PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
  list(APPEND required_flags " -fstack-protector-strong" " -fstack-clash-protection"
       " -fcf-protection" " -D_FORTIFY_SOURCE=2")
endif()
list(REMOVE_DUPLICATES required_flags)

foreach(program IN LISTS PROGRAMS)
  execute_process(COMMAND ${READELF} --file-header --program-headers --dynamic ${program}
                  OUTPUT_VARIABLE elf COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${NM} --dynamic ${program} OUTPUT_VARIABLE symbols
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "\\(NEEDED\\)[^[]*\\[[^]]*\\]" needed "${elf}")
  string(REGEX REPLACE "[^;]*\\[([^]]*)\\]" "\\1" needed "${needed}")
  # Where the stack protector's guard is a variable of the dynamic loader (32-bit ARM, say),
  # the loader is needed too.
  if(symbols MATCHES " U __stack_chk_guard")
    list(FILTER needed EXCLUDE REGEX "^ld-linux")
  endif()
  if(NOT needed STREQUAL "libc.so.6")
    message(SEND_ERROR "${program} needs ${needed}, not libc.so.6 alone")
  endif()
  if(NOT elf MATCHES "Type: +DYN" OR NOT elf MATCHES "FLAGS_1\\)[^\n]* PIE")
    message(SEND_ERROR "${program} is not a position-independent executable")
  endif()
  if(NOT elf MATCHES "GNU_RELRO" OR NOT elf MATCHES "\\(FLAGS\\)[^\n]*BIND_NOW")
    message(SEND_ERROR "${program} lacks full RELRO (GNU_RELRO and BIND_NOW)")
  endif()
  if(NOT symbols MATCHES "__stack_chk_fail|__[a-z0-9_]+_chk")
    message(SEND_ERROR "${program} calls neither the stack protector nor a checked function")
  endif()
endforeach()

if(NOT COMPILE_COMMANDS)
  return()
endif()
file(READ ${COMPILE_COMMANDS} commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
set(checked 0)
foreach(index RANGE ${last})
  string(JSON file GET "${commands}" ${index} file)
  string(JSON command GET "${commands}" ${index} command)
  # The objects of the programs and their libraries: all but those of the tests, the
  # benchmark, the fuzz target's replay and the GoogleTest that a cross build compiles.
  if(command MATCHES " -o (tests|bench|fuzz)/")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  string(REGEX MATCHALL " -O[0-9s]" levels "${command}")
  list(POP_BACK levels level)
  foreach(flag IN LISTS required_flags)
    string(FIND "${command}" "${flag}" found)
    if(found EQUAL -1)
      message(SEND_ERROR "${file} is compiled without${flag}: ${command}")
    endif()
  endforeach()
  if(NOT level STREQUAL " -O2")
    message(SEND_ERROR "${file} is compiled at${level}, not -O2: ${command}")
  endif()
endforeach()
if(checked EQUAL 0)
  message(SEND_ERROR "no compile command of the product code in ${COMPILE_COMMANDS}")
endif()
