// SPDX-License-Identifier: MIT
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>

#include "fast_paths/fast_paths.h"

// The set of fast paths that the fuzz input chooses among those that this processor runs.
inline const console::FastPaths& chosen_paths(FuzzedDataProvider& fuzz) {
    const console::RunnableFastPaths runnable = console::runnable_fast_paths();
    return *runnable.sets[fuzz.ConsumeIntegralInRange<std::size_t>(0, runnable.count - 1)];
}
