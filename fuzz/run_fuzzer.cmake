# SPDX-License-Identifier: MIT
# Runs one fuzz target for FUZZ_SECONDS seconds (from the environment; 60 by default), on the
# committed seeds and on the corpus that earlier runs in this build grew; fails on any crash,
# sanitizer report or disagreement, whose input is kept as crash-* among the artifacts, apart
# from the corpus, which the next run would otherwise start from.
# cmake -DFUZZER=<target> -DSEEDS=<dir> -DCORPUS=<dir> -DARTIFACTS=<dir> -P run_fuzzer.cmake
set(seconds 60)
if(DEFINED ENV{FUZZ_SECONDS})
  set(seconds $ENV{FUZZ_SECONDS})
endif()
file(MAKE_DIRECTORY ${CORPUS} ${ARTIFACTS})
execute_process(COMMAND ${FUZZER} -max_total_time=${seconds} -print_final_stats=1
                        -artifact_prefix=${ARTIFACTS}/ ${CORPUS} ${SEEDS}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${FUZZER} failed with status ${status}")
endif()
