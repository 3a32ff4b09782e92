# SPDX-License-Identifier: MIT
# Builds the dialogue tests with the build machine's own compiler, for programs of another
# platform that DIALOGUE_PROGRAMS and DIALOGUE_LAUNCHER name when they run.
# cmake -DSOURCE=<source folder> -DBUILD=<build folder> -P native_harness.cmake
set(ENV{CXX})
set(ENV{CC})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -G Ninja
                        -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} --target dialogue_tests
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
