// SPDX-License-Identifier: MIT
#pragma once

// The instruction sets of each amd64 set of paths, each list written once: the set's code is
// compiled for them (set_begin.h), its row runs where the processor has all of them, and the
// test of the choice asks the processor for each. SET(name) names one as GCC's and clang's
// target attribute and __builtin_cpu_supports both do.

// SSSE3 and SSE4.1: Intel from Penryn (2008), AMD from Bulldozer and Jaguar (2011 and 2013).
#define SSE41_INSTRUCTION_SETS(SET) SET("ssse3") SET("sse4.1")
// AVX2 with BMI1 and BMI2: Intel from Haswell (2013), AMD from Excavator (2015) and every Zen.
#define AVX2_INSTRUCTION_SETS(SET) SET("popcnt") SET("avx") SET("avx2") SET("bmi") SET("bmi2")
// Those, and AVX-512F, BW, VL, VBMI and VBMI2: Intel from Ice Lake (2019), AMD from Zen 4 (2022).
#define AVX512_INSTRUCTION_SETS(SET) \
    AVX2_INSTRUCTION_SETS(SET)       \
    SET("avx512f") SET("avx512bw") SET("avx512vl") SET("avx512vbmi") SET("avx512vbmi2")
