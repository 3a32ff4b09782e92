// SPDX-License-Identifier: MIT
#pragma once

// The instruction sets of each family that not every processor of its architecture has, each
// list written once: its code is compiled for them (family_begin.h), its row runs where the
// processor has all, and the test of the choice asks for each. SET(name) names one as the target
// attribute does. Each architecture's part says how its target string is written (OPENING, then
// NEXT of each name) and how a program asks (`INSTRUCTION_SET_SUPPORTED`: && and the question).

#if defined(__x86_64__)
// As libgcc reads CPUID and XCR0 before the program starts; SSE2, which every amd64 processor
// has, opens the string, so that each name follows a comma.
#define INSTRUCTION_SET_SUPPORTED(name) &&__builtin_cpu_supports(name)
#define INSTRUCTION_SET_TARGET_OPENING "sse2"
#define INSTRUCTION_SET_TARGET_NEXT(name) "," name

// SSSE3 and SSE4.1: Intel from Penryn (2008), AMD from Bulldozer and Jaguar (2011 and 2013).
#define SSE41_INSTRUCTION_SETS(SET) SET("ssse3") SET("sse4.1")
// AVX2 with BMI1 and BMI2: Intel from Haswell (2013), AMD from Excavator (2015) and every Zen.
#define AVX2_INSTRUCTION_SETS(SET) SET("popcnt") SET("avx") SET("avx2") SET("bmi") SET("bmi2")
// Those, and AVX-512F, BW, VL, VBMI and VBMI2: Intel from Ice Lake (2019), AMD from Zen 4 (2022).
#define AVX512_INSTRUCTION_SETS(SET) \
    AVX2_INSTRUCTION_SETS(SET)       \
    SET("avx512f") SET("avx512bw") SET("avx512vl") SET("avx512vbmi") SET("avx512vbmi2")

#elif defined(__aarch64__) && defined(__linux__)
// Every arm64 processor has NEON; a family that lists more (SVE2, say) is compiled for "+sve2"
// and the like, and asked for in the auxiliary vector, whose bit for each name this lists.
#include <sys/auxv.h>

#include <cstring>

inline bool arm64_supports(const char* name) {
    struct Bit {
        const char* name;
        unsigned long vector, bit;  // AT_HWCAP or AT_HWCAP2, and the bit there
    };
    static constexpr Bit bits[] = {{"sve", AT_HWCAP, HWCAP_SVE}, {"sve2", AT_HWCAP2, HWCAP2_SVE2}};
    for (const Bit& known : bits) {
        if (std::strcmp(known.name, name) == 0) return (getauxval(known.vector) & known.bit) != 0;
    }
    return false;
}
#define INSTRUCTION_SET_SUPPORTED(name) &&arm64_supports(name)
#define INSTRUCTION_SET_TARGET_OPENING ""
#define INSTRUCTION_SET_TARGET_NEXT(name) "+" name
#endif
