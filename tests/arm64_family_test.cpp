// SPDX-License-Identifier: MIT
// The arm64 family probe (arm64_family_probe.cpp) runs where the auxiliary vector, read here
// apart from instruction_sets.h, has SVE and SVE2, and its step then runs.

#include <gtest/gtest.h>
#include <sys/auxv.h>

#include <cstddef>

#include "fast_paths/fast_paths.h"

namespace console::sve2_probe {
extern const FastPathRow row;
std::size_t vector_bytes();
}  // namespace console::sve2_probe

namespace {

TEST(Arm64Family, RunsWhereTheAuxiliaryVectorHasItsInstructionSets) {
    const bool listed =
        (getauxval(AT_HWCAP) & HWCAP_SVE) != 0 && (getauxval(AT_HWCAP2) & HWCAP2_SVE2) != 0;
    EXPECT_EQ(console::sve2_probe::row.runs_here(), listed);
    if (!listed) GTEST_SKIP() << "this processor lacks SVE2: the probe's step is not run";
    const std::size_t bytes = console::sve2_probe::vector_bytes();
    EXPECT_TRUE(bytes >= 16 && bytes <= 256 && bytes % 16 == 0) << bytes;
}

}  // namespace
