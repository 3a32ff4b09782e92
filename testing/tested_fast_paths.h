// SPDX-License-Identifier: MIT
#pragma once

// The rows of fast paths that the tests and the fuzz targets hold against the plain reader and
// writer: every row of the build's table, and the rows that the tests compile again over
// emulated intrinsics (testing/CMakeLists.txt), which no program chooses. A row that this
// processor does not run, or that the build could not make, stays in the list with the reason,
// so that a test says that it skipped it.

#include <vector>

#include "fast_paths/fast_paths.h"

struct TestedFastPathRow {
    const char* name;
    const console::FastPathRow* paths;  // null where the build could not make the row
    const char* not_run;                // why the row does not run here; null where it runs
};

std::vector<TestedFastPathRow> tested_fast_paths();

// The rows that run here, in the same order: the portable one first.
std::vector<const console::FastPathRow*> runnable_tested_fast_paths();
