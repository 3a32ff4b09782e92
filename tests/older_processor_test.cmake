# SPDX-License-Identifier: MIT
# seqsearch on an emulated amd64 processor that has SSE4.1 but not SSSE3, as a virtual
# machine's masked CPUID may: it takes the portable path and gives the dialogue that it gives
# natively, rather than dying of an instruction that the processor lacks. The input is long
# enough for a fast path.
# cmake -DQEMU=<qemu-x86_64> -DPROGRAM=<seqsearch> -DINPUT=<scratch file> -P older_processor_test.cmake
string(REPEAT " " 79 blanks)
file(WRITE ${INPUT} "1 5${blanks}1 5\n")
execute_process(COMMAND ${QEMU} -cpu Nehalem,-ssse3 ${PROGRAM} INPUT_FILE ${INPUT}
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
# The same dialogue as the program gives on this processor.
execute_process(COMMAND ${PROGRAM} INPUT_FILE ${INPUT} OUTPUT_VARIABLE expected)
if(NOT status EQUAL 0 OR NOT output STREQUAL expected OR NOT errors STREQUAL "")
  message(FATAL_ERROR "status ${status}, output \"${output}\" (\"${expected}\" natively), "
                      "errors \"${errors}\"")
endif()
