# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix and runs one installed program through a pipe.
# cmake -DBUILD_DIR=<build> -DPREFIX=<empty folder> -DBINDIR=<bin> -DMANDIR=<man> \
#       [-DLAUNCHER=<emulator>] -P install_test.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

foreach(program charrotate seqsearch ordercost palindrome)
  foreach(installed ${BINDIR}/${program} ${MANDIR}/man1/${program}.1)
    if(NOT EXISTS ${PREFIX}/${installed})
      message(FATAL_ERROR "${installed} is not installed")
    endif()
  endforeach()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "5 radar"
                COMMAND ${LAUNCHER} ${PREFIX}/${BINDIR}/palindrome
                OUTPUT_VARIABLE output RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT output STREQUAL "Enter Size: Enter Sequence: Palindrome\n")
  message(FATAL_ERROR "installed palindrome gave status ${status} and \"${output}\"")
endif()
