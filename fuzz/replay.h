// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

#include "fast_paths/fast_paths.h"

// The entry of a fuzz target, which libFuzzer calls, and so does the replay driver.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// Where libFuzzer cannot run (under qemu-user, say), the replay driver runs the reader fuzz
// target's inputs once on each row of fast paths that the processor runs: with this row, every
// input runs on it rather than on the one its bytes choose.
extern const console::FastPathRow* replayed_fast_paths;
