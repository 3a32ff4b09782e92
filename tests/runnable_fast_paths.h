// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <vector>

#include "console/fast_paths/fast_paths.h"

// Each set of fast paths that this processor runs, for the tests that hold each against the
// plain path.
inline std::vector<const console::FastPaths*> runnable_fast_paths() {
    std::vector<const console::FastPaths*> runnable;
    for (std::size_t index = 0; index < console::fast_path_count; ++index) {
        if (console::all_fast_paths[index]->runs_here()) {
            runnable.push_back(console::all_fast_paths[index]);
        }
    }
    return runnable;
}
