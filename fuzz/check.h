// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <cstdlib>

// Ends the fuzz run with a report when the code under test and its model disagree.
inline void check(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "disagreement with the model: %s\n", what);
        std::abort();
    }
}
