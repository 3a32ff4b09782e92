# SPDX-License-Identifier: MIT
# Every program that the dialogue tests run is there, as itself or as a Windows .exe: in the
# folder that DIALOGUE_PROGRAMS names, or else in the build's own. The dialogue tests require this one, so that a missing
# program is named here once rather than shown as exit status 127 by every test.
# cmake -DBUILT_PROGRAMS=<folder> -DPROGRAMS=<names> -P dialogue_programs_test.cmake
set(folder ${BUILT_PROGRAMS})
set(source "the build")
if(DEFINED ENV{DIALOGUE_PROGRAMS})
  set(folder $ENV{DIALOGUE_PROGRAMS})
  set(source "DIALOGUE_PROGRAMS")
endif()
set(missing)
foreach(program IN LISTS PROGRAMS)
  if((NOT EXISTS ${folder}/${program} OR IS_DIRECTORY ${folder}/${program})
     AND NOT EXISTS ${folder}/${program}.exe)
    list(APPEND missing ${program})
  endif()
endforeach()
if(missing)
  list(JOIN missing ", " missing)
  message(FATAL_ERROR "no ${missing} in ${folder}, the folder of the programs that ${source} "
                      "names; the dialogue tests are not run")
endif()
