# SPDX-License-Identifier: MIT
# Every one of NAMES is in FOLDER, as itself or as a Windows .exe; else it names the missing
# ones and what they are (WHAT), and fails. The tests that run them require this one, so that a
# missing file is named here once rather than by every test that would run it.
# With FOLDER_VARIABLE, the environment variable of that name, where it is set, names the
# folder instead. With BUILD_DIR, that build is first installed into FOLDER, a fresh prefix.
# cmake -DFOLDER=<folder> -DNAMES=<paths in it> -DWHAT=<text> [-DFOLDER_VARIABLE=<name>]
#       [-DBUILD_DIR=<build>] -P files_test.cmake
set(folder ${FOLDER})
set(source "the build")
if(FOLDER_VARIABLE AND DEFINED ENV{${FOLDER_VARIABLE}})
  set(folder $ENV{${FOLDER_VARIABLE}})
  set(source ${FOLDER_VARIABLE})
endif()
if(BUILD_DIR)
  file(REMOVE_RECURSE ${folder})
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${folder}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endif()
set(missing)
foreach(name IN LISTS NAMES)
  if((NOT EXISTS ${folder}/${name} OR IS_DIRECTORY ${folder}/${name})
     AND NOT EXISTS ${folder}/${name}.exe)
    list(APPEND missing ${name})
  endif()
endforeach()
if(missing)
  list(JOIN missing ", " missing)
  message(FATAL_ERROR "no ${missing} in ${folder}, which ${source} names: ${WHAT}")
endif()
