# SPDX-License-Identifier: MIT
# Windows x64 with Debian's MinGW-w64 cross compiler (g++-mingw-w64-x86-64-posix). The
# programs and the unit tests are .exe files, linked statically against libstdc++, libgcc
# and winpthread, so that they import only Windows' own DLLs; the tests run them under Wine
# (wine64), whose launcher Debian keeps in wine's library folder rather than on the PATH.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw x86_64-w64-mingw32)
set(CMAKE_CXX_COMPILER ${mingw}-g++-posix)
set(CMAKE_C_COMPILER ${mingw}-gcc-posix)  # GoogleTest's build enables C as well
set(CMAKE_RC_COMPILER ${mingw}-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

find_program(WINE64 wine64 PATHS /usr/lib/wine /usr/lib64/wine /opt/wine-stable/bin)
if(WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE64})
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${mingw})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
