#!/bin/sh
# SPDX-License-Identifier: MIT
# The instructions of each family of fast paths stay within its own functions, as objdump shows
# them in the archives named: no AVX-512 instruction (a ZMM or mask register, or an XMM or YMM
# register past the sixteenth) outside the AVX-512 row, and no VEX- or EVEX-encoded instruction
# (a mnemonic from v on, or a YMM register) in the portable, SSE4.1 or emulated rows, nor in any
# function outside a row's namespace, such as a row's runs_here, which every processor runs.
# usage: instruction_regions_test.sh OBJDUMP ARCHIVE...
set -eu
objdump=$1
shift
for archive in "$@"; do
  "$objdump" -d -C --no-show-raw-insn "$archive"
done | awk '
  function allowed(family) {  # "avx512", "avx2" or "plain" for a function of the family
    if (family == "avx512") return "avx512"
    if (family == "avx2") return "avx2"
    return "plain"
  }
  /^[0-9a-f]+ <.*>:$/ {
    function_name = substr($0, index($0, "<") + 1)
    family = ""
    if (match(function_name, /console::[a-z0-9_]+::/))
      family = substr(function_name, RSTART + 9, RLENGTH - 11)
    if (function_name ~ /::runs_here\(\)>:$/) family = ""
    level = allowed(family)
    functions++
    next
  }
  /^ +[0-9a-f]+:\t/ {
    instruction = $0
    sub(/^ +[0-9a-f]+:\t/, "", instruction)
    wide = instruction ~ /%zmm|%k[0-7]|%[xy]mm(1[6-9]|2[0-9]|3[01])/
    vex = instruction ~ /^v/ || instruction ~ /%ymm/
    if ((wide && level != "avx512") || (vex && level == "plain")) {
      print "in " function_name ": " instruction
      faults++
    }
  }
  END {
    if (functions == 0) { print "no function disassembled"; exit 1 }
    if (faults > 0) exit 1
    print functions " functions: every instruction within its family"
  }'
