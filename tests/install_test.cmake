# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix, where every program and its page must then be; the
# test installed_programs runs them.
# cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder> -DPROGRAMS=<names> -DBINDIR=<bin>
#       -DMANDIR=<man> -P install_test.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

set(installed ${MANDIR}/man7/console-programs.7)
foreach(program IN LISTS PROGRAMS)
  list(APPEND installed ${BINDIR}/${program} ${MANDIR}/man1/${program}.1)
endforeach()
foreach(file IN LISTS installed)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "${file} is not installed")
  endif()
endforeach()
