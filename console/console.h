// SPDX-License-Identifier: MIT
#pragma once

// What every program of the suite shares: one dialogue on standard input and standard output,
// the heap sequences sized by a count read first, and the end of the run.
//
// Everything written is collected in an output buffer, which is handed to standard output
// before the program waits for input (so each prompt is on the terminal first) and at the end
// of the run. A run that cannot obtain a block or cannot write standard output says so on
// standard error, releases its blocks, leaves a seekable standard input just past the last
// byte the dialogue used (as `finish` does) and ends with exit status 1, at the failed request
// or write itself; so does a run whose standard input fails, right after the read, before any
// result is written. SIGPIPE and SIGXFSZ keep the disposition the program was started with:
// at their default they end the run before a write can fail.

#include <cstddef>
#include <string_view>

#include "console/system_calls.h"
#include "fast_paths/fast_paths.h"

namespace console {

// Names the program in its messages and sets up the standard streams; called first of all.
// The calls are the system's own but in tests. The fast paths are the fastest of the table
// that the program links (fast_paths/table.cpp), chosen here, at the call.
void start(const char* program_name, const SystemCalls& calls = platform_calls,
           const FastPathRow& fast_paths = fastest_fast_path_row()) noexcept;

void write(std::string_view text) noexcept;
void write_character(char value) noexcept;
void write_integer(int value) noexcept;
// Each of `count` values (none for a count of zero or below) with `after` behind it.
void write_integers(const int* values, int count, char after) noexcept;

// The token readers of the input rules (see `TokenReader`).
int read_integer() noexcept;
char read_character() noexcept;

// Block sizes of the heap sequences. The count is taken as an unsigned size, so a negative
// count asks for more than any heap holds; a product that does not fit asks for the largest
// size, so that the request fails instead of returning a short block.
std::size_t integer_sequence_bytes(int count) noexcept;
std::size_t character_sequence_bytes(int count) noexcept;

// A zero-filled block of exactly `count` elements. For a count of zero or below it may be
// null, and is never touched. A count above zero that cannot be had ends the run, as does one
// past `most_held_blocks` blocks held at once (the programs hold three at the most).
inline constexpr int most_held_blocks = 16;
int* obtain_integers(int count) noexcept;
char* obtain_characters(int count) noexcept;

// Fill the first `count` elements of a sequence, one token each, and stop as soon as input has
// ended: the rest of the zero-filled block already holds what the reads would give.
void read_integers(int* sequence, int count) noexcept;
void read_characters(char* sequence, int count) noexcept;

// Releasing a sequence that got no block does nothing.
void release(void* block) noexcept;

// Leaves a seekable standard input just past the last byte the dialogue used, hands the rest
// of the output to standard output, and gives the exit status of the run.
int finish() noexcept;

}  // namespace console
