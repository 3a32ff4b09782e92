// SPDX-License-Identifier: MIT
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <vector>

#include "testing/tested_fast_paths.h"

// The row of fast paths that the fuzz input chooses among the tested rows that this processor
// runs (testing/tested_fast_paths.h), the emulated ones among them.
inline const console::FastPathRow& chosen_paths(FuzzedDataProvider& fuzz) {
    static const std::vector<const console::FastPathRow*> runnable = runnable_tested_fast_paths();
    return *runnable[fuzz.ConsumeIntegralInRange<std::size_t>(0, runnable.size() - 1)];
}
