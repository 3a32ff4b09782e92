# SPDX-License-Identifier: MIT
# A cross build with Debian's cross compilers, whose programs and tests run under qemu-user.
# The preset names the target by its GNU triplet and its qemu-user emulator:
#   -DCROSS_TRIPLET=s390x-linux-gnu -DCROSS_EMULATOR=qemu-s390x
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CROSS_TRIPLET CROSS_EMULATOR)
set(CMAKE_SYSTEM_NAME Linux)
string(REGEX MATCH "^[^-]+" CMAKE_SYSTEM_PROCESSOR "${CROSS_TRIPLET}")
set(CMAKE_CXX_COMPILER ${CROSS_TRIPLET}-g++)
set(CMAKE_C_COMPILER ${CROSS_TRIPLET}-gcc)  # GoogleTest's build enables C as well

# Debian's cross packages keep the target's headers and libraries, its dynamic loader among
# them, under /usr/<triplet>: the emulator looks for the loader there, and CMake for libraries.
# The guest's loader is also handed the cross package's library folder: otherwise it takes the
# host's /etc/ld.so.cache, which names the target's multiarch C library where that is
# installed too (libc6:armhf, say), of another build than the loader, and every program that
# starts a thread or a process then crashes.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CROSS_EMULATOR} -L /usr/${CROSS_TRIPLET}
    -E LD_LIBRARY_PATH=/usr/${CROSS_TRIPLET}/lib)
set(CMAKE_FIND_ROOT_PATH /usr/${CROSS_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
