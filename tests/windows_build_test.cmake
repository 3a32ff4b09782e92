# SPDX-License-Identifier: MIT
cmake_minimum_required(VERSION 3.25)
# The Windows programs as built: each imports only Windows' own DLLs, so that it runs on any
# Windows without a runtime beside it.
# cmake -DPROGRAMS=<paths> -DOBJDUMP=<objdump> -P windows_build_test.cmake
set(windows_dlls kernel32.dll advapi32.dll msvcrt.dll ucrtbase.dll)
foreach(program IN LISTS PROGRAMS)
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
endforeach()
