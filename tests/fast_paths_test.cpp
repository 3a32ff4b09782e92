// SPDX-License-Identifier: MIT
// Which fast paths the build has and which one a reader takes. That every path gives what the
// plain reader gives is held in input_test.cpp and by the reader fuzz target.

#include "console/fast_paths/fast_paths.h"

#include <gtest/gtest.h>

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
    features.avx2_with_bmi = features.ssse3_and_sse41 && avx && saved && (ebx & bit_AVX2) != 0 &&
                             (ebx & bit_BMI) != 0 && (ebx & bit_BMI2) != 0;
    features.avx512_with_vbmi2 = features.avx2_with_bmi && (ecx_of_leaf_1 & bit_POPCNT) != 0 &&
                                 zmm_saved && (ebx & bit_AVX512F) != 0 &&
                                 (ebx & bit_AVX512BW) != 0 && (ebx & bit_AVX512VL) != 0 &&
                                 (ecx & bit_AVX512VBMI) != 0 && (ecx & bit_AVX512VBMI2) != 0;
    return features;
}
#endif

// What the compiler targets, and so what the build must have.
constexpr bool vector_paths_built =
#if defined(CONSOLE_NO_VECTOR_PATHS)
    false;
#else
    true;
#endif

TEST(FastPaths, TheBuildHasThePathsOfItsTarget) {
    std::vector<std::string> expected{"portable"};
#if defined(__x86_64__)
    if (vector_paths_built) expected = {"portable", "sse41", "avx2", "avx512"};
#elif defined(__aarch64__) && !defined(__AARCH64EB__)
    if (vector_paths_built) expected = {"portable", "neon"};
#endif
    std::vector<std::string> built;
    for (std::size_t index = 0; index < console::fast_path_count; ++index) {
        built.emplace_back(console::all_fast_paths[index]->name);
    }
    EXPECT_EQ(built, expected);
}

TEST(FastPaths, TheFastestThatTheProcessorRunsIsChosen) {
    std::string expected = "portable";
#if defined(__x86_64__)
    const X86Features features = x86_features();
    if (vector_paths_built && features.avx512_with_vbmi2) {
        expected = "avx512";
    } else if (vector_paths_built && features.avx2_with_bmi) {
        expected = "avx2";
    } else if (vector_paths_built && features.ssse3_and_sse41) {
        expected = "sse41";
    }
#elif defined(__aarch64__) && !defined(__AARCH64EB__)
    if (vector_paths_built) expected = "neon";  // every arm64 processor has NEON
#endif
    EXPECT_EQ(console::fastest_fast_paths().name, expected);
}

}  // namespace
