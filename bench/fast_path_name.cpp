// SPDX-License-Identifier: MIT
// Prints the name of the fast paths that the programs of this build take on this processor:
// it asks what they ask at start-up. Under an emulator it tells which path the emulated
// processor gets.

#include <cstdio>

#include "fast_paths/fast_paths.h"

int main() { return std::printf("%s\n", console::fastest_fast_path_row().name) < 0; }
