// SPDX-License-Identifier: MIT
// Which fast paths the build has and which one a reader takes. That every path gives what the
// plain reader gives is held in input_test.cpp and by the reader fuzz target.

#include "fast_paths/fast_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "fast_paths/instruction_sets.h"

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

// The processor's own word on each instruction set of a set's list (instruction_sets.h), asked
// apart from the library's way of asking: CPUID's bit for it and, for AVX and AVX-512, whether
// the operating system saves their registers (XCR0).
#if defined(__x86_64__)
struct CpuidBit {
    const char* name;
    unsigned leaf, register_index, bit;  // register 0 to 2: EBX, ECX, EDX
};
constexpr unsigned ebx = 0, ecx = 1;
constexpr CpuidBit cpuid_bits[] = {{"ssse3", 1, ecx, bit_SSSE3},
                                   {"sse4.1", 1, ecx, bit_SSE4_1},
                                   {"popcnt", 1, ecx, bit_POPCNT},
                                   {"avx", 1, ecx, bit_AVX},
                                   {"avx2", 7, ebx, bit_AVX2},
                                   {"bmi", 7, ebx, bit_BMI},
                                   {"bmi2", 7, ebx, bit_BMI2},
                                   {"avx512f", 7, ebx, bit_AVX512F},
                                   {"avx512bw", 7, ebx, bit_AVX512BW},
                                   {"avx512vl", 7, ebx, bit_AVX512VL},
                                   {"avx512vbmi", 7, ecx, bit_AVX512VBMI},
                                   {"avx512vbmi2", 7, ecx, bit_AVX512VBMI2}};

bool processor_has(const std::string& name) {
    const auto known = std::find_if(std::begin(cpuid_bits), std::end(cpuid_bits),
                                    [&name](const CpuidBit& bit) { return name == bit.name; });
    if (known == std::end(cpuid_bits)) {
        ADD_FAILURE() << "no CPUID bit is known for " << name;
        return false;
    }
    unsigned eax = 0, registers[3] = {};
    if (__get_cpuid_count(known->leaf, 0, &eax, &registers[0], &registers[1], &registers[2]) == 0)
        return false;
    if ((registers[known->register_index] & known->bit) == 0) return false;
    if (name.rfind("avx", 0) != 0) return true;
    unsigned ebx_of_1 = 0, ecx_of_1 = 0, edx_of_1 = 0;
    __get_cpuid(1, &eax, &ebx_of_1, &ecx_of_1, &edx_of_1);
    if ((ecx_of_1 & bit_OSXSAVE) == 0) return false;
    unsigned saved_state = 0, high = 0;
    __asm__("xgetbv" : "=a"(saved_state), "=d"(high) : "c"(0));
    // The XMM and YMM registers, and for AVX-512 the mask and ZMM registers too.
    const unsigned needed = name.rfind("avx512", 0) == 0 ? 0xE6 : 0x06;
    return (saved_state & needed) == needed;
}

#define LISTED_NAME(name) name,
bool processor_has_all(std::initializer_list<const char*> names) {
    return std::all_of(names.begin(), names.end(),
                       [](const char* name) { return processor_has(name); });
}
#endif

// The families of the build, slowest first, as its one list of them gives them
// (fast_paths/CMakeLists.txt): those of the compiler's target, up to the one that the
// build names its fastest.
std::vector<std::string> families_of_the_build() {
    std::vector<std::string> families;
    std::istringstream names(CONSOLE_BUILD_FAMILIES);
    for (std::string name; names >> name;) families.push_back(name);
    EXPECT_EQ(families.back(), CONSOLE_FASTEST_FAMILY);
    return families;
}

// Whether the build has the family; only amd64 and arm64 builds have one to ask about.
[[maybe_unused]] bool built(const char* name) {
    const std::vector<std::string> families = families_of_the_build();
    return std::find(families.begin(), families.end(), name) != families.end();
}

TEST(FastPaths, TheBuildHasThePathsOfItsTargetUpToItsFastest) {
    std::vector<std::string> table;
    for (std::size_t index = 0; index < console::fast_path_row_count; ++index) {
        table.emplace_back(console::fast_path_rows[index]->name);
    }
    EXPECT_EQ(table, families_of_the_build());
}

#if defined(__x86_64__)
// The instruction sets of each amd64 row, as instruction_sets.h lists them.
struct RowInstructionSets {
    const char* row;
    std::initializer_list<const char*> sets;
};
const RowInstructionSets row_instruction_sets[] = {
    {"portable", {}},
    {"sse41", {SSE41_INSTRUCTION_SETS(LISTED_NAME)}},
    {"avx2", {AVX2_INSTRUCTION_SETS(LISTED_NAME)}},
    {"avx512", {AVX512_INSTRUCTION_SETS(LISTED_NAME)}}};

bool processor_runs(const std::string& row) {
    for (const RowInstructionSets& listed : row_instruction_sets) {
        if (row == listed.row) return processor_has_all(listed.sets);
    }
    ADD_FAILURE() << "no instruction sets are listed for the row " << row;
    return false;
}

// A row whose runs_here said no where the processor runs it would be skipped by every test,
// and one that said yes where it does not would crash the programs.
TEST(FastPaths, EachRowRunsHereWhereTheProcessorHasItsInstructionSets) {
    for (std::size_t index = 0; index < console::fast_path_row_count; ++index) {
        const console::FastPathRow& row = *console::fast_path_rows[index];
        EXPECT_EQ(row.runs_here(), processor_runs(row.name)) << row.name;
    }
}
#endif

TEST(FastPaths, TheFastestThatTheProcessorRunsIsChosen) {
    std::string expected = "portable";
#if defined(__x86_64__)
    for (const std::string& family : families_of_the_build()) {
        if (processor_runs(family)) expected = family;
    }
#elif defined(__aarch64__) && !defined(__AARCH64EB__)
    if (built("neon")) expected = "neon";  // every arm64 processor has NEON
#endif
    EXPECT_EQ(console::fastest_fast_path_row().name, expected);
}

}  // namespace
