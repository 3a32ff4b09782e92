# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# The programs as built, read from their own headers and symbols.
#
# A Linux program (ELF, READELF and NM given): Debian's hardening (a position-independent
# executable with full RELRO, the stack protector or the checked functions of
# _FORTIFY_SOURCE), no exceptions (no C++ personality routine), and libc as its only library.
# On x86 the objects it is linked from (OBJECTS: object files and archives) carry the
# indirect-branch and shadow-stack marks of -fcf-protection; a program does only where every
# object of the C library's does too, which Debian's do not.
# cmake -DPROGRAMS=<paths> -DREADELF=<readelf> -DNM=<nm> [-DPROCESSOR=<target processor>
#       -DOBJECTS=<paths>] -P build_test.cmake
#
# A Windows program (OBJDUMP given): it imports only Windows' own DLLs, so that it runs on any
# Windows without a runtime beside it.
# cmake -DPROGRAMS=<paths> -DOBJDUMP=<objdump> -P build_test.cmake

function(check_windows_program program)
  set(windows_dlls kernel32.dll advapi32.dll msvcrt.dll ucrtbase.dll)
  execute_process(COMMAND ${OBJDUMP} -p ${program} OUTPUT_VARIABLE headers
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${headers}")
  if(NOT imports)
    message(SEND_ERROR "${program} imports nothing: not a Windows program as built")
  endif()
  foreach(import IN LISTS imports)
    string(REPLACE "DLL Name: " "" dll "${import}")
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST windows_dlls AND NOT dll MATCHES "^api-ms-win-crt-")
      message(SEND_ERROR "${program} imports ${dll}, which is not Windows' own")
    endif()
  endforeach()
endfunction()

function(check_linux_program program)
  execute_process(COMMAND ${READELF} --file-header --program-headers --dynamic ${program}
                  OUTPUT_VARIABLE elf COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${NM} ${program} OUTPUT_VARIABLE symbols ERROR_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${NM} --dynamic ${program} OUTPUT_VARIABLE dynamic_symbols
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "\\(NEEDED\\)[^[]*\\[[^]]*\\]" needed "${elf}")
  string(REGEX REPLACE "[^;]*\\[([^]]*)\\]" "\\1" needed "${needed}")
  # Where the stack protector's guard is a variable of the dynamic loader (32-bit ARM, say),
  # the loader is needed too.
  if(dynamic_symbols MATCHES " U __stack_chk_guard")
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
  if(NOT dynamic_symbols MATCHES "__stack_chk_fail|__[a-z0-9_]+_chk")
    message(SEND_ERROR "${program} calls neither the stack protector nor a checked function")
  endif()
  # A stripped program (a package's) has no symbol table but the dynamic one, which names the
  # personality routine too when it comes from the C++ runtime.
  if("${symbols}${dynamic_symbols}" MATCHES "__gxx_personality")
    message(SEND_ERROR "${program} is compiled with exceptions")
  endif()
endfunction()

# Each object that readelf shows (an archive shows each of its members) carries both marks.
function(check_branch_protection objects)
  execute_process(COMMAND ${READELF} --notes ${objects} OUTPUT_VARIABLE notes
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "\nFile: " ";" files "\n${notes}")
  foreach(file IN LISTS files)
    string(REGEX MATCH "^[^\n]+" name "${file}")
    if(name AND NOT file MATCHES "x86 feature: IBT, SHSTK")
      message(SEND_ERROR "${name} is compiled without -fcf-protection")
    endif()
  endforeach()
endfunction()

foreach(program IN LISTS PROGRAMS)
  if(OBJDUMP)
    check_windows_program(${program})
  else()
    check_linux_program(${program})
  endif()
endforeach()
if(OBJECTS AND PROCESSOR MATCHES "^(x86_64|AMD64|i.86)$")
  check_branch_protection("${OBJECTS}")
endif()
