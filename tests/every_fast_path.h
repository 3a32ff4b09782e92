// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "testing/tested_fast_paths.h"

inline void PrintTo(const TestedFastPathRow& row, std::ostream* out) { *out << row.name; }

// A test run on every row of fast paths that the tests hold (testing/tested_fast_paths.h),
// named after it: a row that this processor does not run, or that the build could not make, is
// skipped, saying why.
class EveryFastPath : public ::testing::TestWithParam<TestedFastPathRow> {
  protected:
    void SetUp() override {
        if (GetParam().not_run != nullptr) GTEST_SKIP() << GetParam().not_run;
    }
    const console::FastPathRow* paths() const { return GetParam().paths; }
};
