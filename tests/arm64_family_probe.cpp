// SPDX-License-Identifier: MIT
// An arm64 family that lists an instruction set, as one chosen at run time would: SVE2, with
// the list beside it. It holds no fast path, only a step of its region; arm64_family_test.cpp
// asks the processor apart from it.

#define SVE2_INSTRUCTION_SETS(SET) SET("sve") SET("sve2")
#define PATH_FAMILY sve2_probe
#define PATH_INSTRUCTION_SETS SVE2_INSTRUCTION_SETS
#define PATH_INTRINSICS <arm_sve.h>
#include "fast_paths/family_begin.h"

namespace console::PATH_NAMESPACE {

// The bytes of an SVE vector, 16 to 256, by an instruction that only the region may hold.
std::size_t vector_bytes() { return svcntb(); }

// No fast path: the row holds the name and runs_here alone.
constexpr FastPathEnd (*convert_integers)(const char*, std::size_t, std::size_t, int*,
                                          std::size_t) = nullptr;
constexpr FastPathEnd (*copy_characters)(const char*, std::size_t, std::size_t, char*,
                                         std::size_t) = nullptr;
constexpr std::size_t (*format_integers)(const int*, std::size_t, char, char*) = nullptr;

}  // namespace console::PATH_NAMESPACE

#include "fast_paths/family_end.h"
