# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix, where every program and its page must then be; the
# test installed_programs runs them.
# cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder> -DPROGRAMS=<names> -DBINDIR=<bin>
#       -DMANDIR=<man> -P install_test.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

foreach(program IN LISTS PROGRAMS)
  foreach(installed ${BINDIR}/${program} ${MANDIR}/man1/${program}.1)
    if(NOT EXISTS ${PREFIX}/${installed})
      message(FATAL_ERROR "${installed} is not installed")
    endif()
  endforeach()
endforeach()
