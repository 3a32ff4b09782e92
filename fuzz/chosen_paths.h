// SPDX-License-Identifier: MIT
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>

#include "console/fast_paths/fast_paths.h"

// The set of fast paths that the fuzz input chooses among those that this processor runs.
inline const console::FastPaths& chosen_paths(FuzzedDataProvider& fuzz) {
    for (std::size_t index =
             fuzz.ConsumeIntegralInRange<std::size_t>(0, console::fast_path_count - 1);
         index > 0; --index) {
        if (console::all_fast_paths[index]->runs_here()) return *console::all_fast_paths[index];
    }
    return *console::all_fast_paths[0];
}
