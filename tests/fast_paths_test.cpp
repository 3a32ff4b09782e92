// SPDX-License-Identifier: MIT
// Which fast paths the build has and which one a reader takes. That every path gives what the
// plain reader gives is held in input_test.cpp and by the reader fuzz target.

#include "fast_paths/fast_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

// The processor's own word, asked apart from the library's way of asking.
#if defined(__x86_64__)
struct X86Features {
    bool ssse3_and_sse41 = false, avx2_with_bmi = false, avx512_with_vbmi2 = false;
};

X86Features x86_features() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    X86Features features;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) return features;
    features.ssse3_and_sse41 = (ecx & bit_SSSE3) != 0 && (ecx & bit_SSE4_1) != 0;
    const unsigned ecx_of_leaf_1 = ecx;
    const bool avx = (ecx & bit_AVX) != 0 && (ecx & bit_OSXSAVE) != 0;
    unsigned saved_state = 0, high = 0;
    if (avx) __asm__("xgetbv" : "=a"(saved_state), "=d"(high) : "c"(0));
    // The operating system saves the XMM and YMM registers, and for AVX-512 the mask and ZMM
    // registers too.
    const bool saved = (saved_state & 0x06) == 0x06;
    const bool zmm_saved = (saved_state & 0xE6) == 0xE6;
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) return features;
    features.avx2_with_bmi = features.ssse3_and_sse41 && (ecx_of_leaf_1 & bit_POPCNT) != 0 && avx &&
                             saved && (ebx & bit_AVX2) != 0 && (ebx & bit_BMI) != 0 &&
                             (ebx & bit_BMI2) != 0;
    features.avx512_with_vbmi2 = features.avx2_with_bmi && zmm_saved && (ebx & bit_AVX512F) != 0 &&
                                 (ebx & bit_AVX512BW) != 0 && (ebx & bit_AVX512VL) != 0 &&
                                 (ecx & bit_AVX512VBMI) != 0 && (ecx & bit_AVX512VBMI2) != 0;
    return features;
}
#endif

// The sets of the build, slowest first, as its one list of them gives them
// (fast_paths/CMakeLists.txt): those of the compiler's target, up to the one that the
// build names its fastest.
std::vector<std::string> sets_of_the_build() {
    std::vector<std::string> sets;
    std::istringstream names(CONSOLE_BUILD_PATHS);
    for (std::string name; names >> name;) sets.push_back(name);
    EXPECT_EQ(sets.back(), CONSOLE_FASTEST_PATH);
    return sets;
}

// Whether the build has the set; only amd64 and arm64 builds have a set to ask about.
[[maybe_unused]] bool built(const char* name) {
    const std::vector<std::string> sets = sets_of_the_build();
    return std::find(sets.begin(), sets.end(), name) != sets.end();
}

TEST(FastPaths, TheBuildHasThePathsOfItsTargetUpToItsFastest) {
    std::vector<std::string> table;
    for (std::size_t index = 0; index < console::fast_path_count; ++index) {
        table.emplace_back(console::all_fast_paths[index]->name);
    }
    EXPECT_EQ(table, sets_of_the_build());
}

TEST(FastPaths, TheFastestThatTheProcessorRunsIsChosen) {
    std::string expected = "portable";
#if defined(__x86_64__)
    const X86Features features = x86_features();
    if (built("avx512") && features.avx512_with_vbmi2) {
        expected = "avx512";
    } else if (built("avx2") && features.avx2_with_bmi) {
        expected = "avx2";
    } else if (built("sse41") && features.ssse3_and_sse41) {
        expected = "sse41";
    }
#elif defined(__aarch64__) && !defined(__AARCH64EB__)
    if (built("neon")) expected = "neon";  // every arm64 processor has NEON
#endif
    EXPECT_EQ(console::fastest_fast_paths().name, expected);
}

}  // namespace
