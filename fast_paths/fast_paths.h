// SPDX-License-Identifier: MIT
#pragma once

// The fast paths of the sequence readers, and the contract that every path keeps with the
// reader (console/input.cpp), which calls them only through this header.
//
// The words, as the code uses them:
// - fast path: one of a row's three functions (`convert_integers`, `copy_characters`,
//   `format_integers`), which take many tokens or values a call, where the plain reader takes one;
// - family: the fast paths of one file's steps (portable.cpp, avx2.cpp and so on), compiled for
//   one list of instruction sets;
// - row: a family's entry in the table (`FastPathRow`, table.cpp), named as the family;
// - steps: the struct of a family's operations, which the walks take;
// - walk: a loop over the data written once over steps (walk.h);
// - instruction set: a feature of the processor, such as AVX2 or BMI2 (instruction_sets.h).
//
// The reader hands a path `data[0, length)`, the bytes read and not yet used, whose next token
// starts at `at` or after white space there, and `sequence`, with room for `count` elements. The
// path converts and stores the tokens wholly inside the data and returns where it stopped and
// how many it stored; the reader takes one token by its plain reader and calls it again.
//
// - `data[length]` is 0, which is neither white space nor a digit, so a scan stops there with
//   no bounds check of its own. A path reads nothing past it and nothing before `data`.
// - A path reads ahead of a token before it knows where it ends: the portable path up to
//   `portable_read_ahead` bytes (a sign and 16 digits), the vector paths `vector_read_ahead` (a
//   window, and a 16-byte load of digits from its last byte). Where fewer are left it stops: a
//   token that touches the end may go on in the next read, which only the plain reader makes.
// - It also stops at a token that the plain reader must take: a sign with no digit after it,
//   or a byte that no integer holds (both end the input), and a number longer than the path
//   converts: more than `vector_token_limit` characters, the sign's included, for the vector
//   paths, and more than `portable_digit_limit` digits after any sign for the portable path.
//   AVX2 and AVX-512 leave a token that starts at `at` itself to the plain reader too. The path
//   stops at the start of such a token and stores nothing for it.
// - It stops once it has stored `count` elements, with `at` just past the last token; it stores
//   exactly what the plain reader gives for the same tokens, and nothing past those it counts.
//
// A row also writes a line of integers for the output buffer (console/output.h): each value as
// `append_decimal` (text/decimal.h) writes it and then `after`, at most 12 bytes a value, and may
// store up to `format_slack` bytes past its end.
//
// The tests and the fuzz targets hold every row against the plain reader and writer, on this
// processor or over emulated intrinsics (testing/tested_fast_paths.h).

#include <cstddef>

namespace console {

inline constexpr std::size_t portable_read_ahead = 17, portable_digit_limit = 15;
inline constexpr std::size_t vector_window = 64, vector_digit_load = 16;
inline constexpr std::size_t vector_read_ahead = vector_window + vector_digit_load;
inline constexpr std::size_t vector_token_limit = 15;
inline constexpr std::size_t format_slack = 64;

struct FastPathEnd {
    std::size_t at;
    std::size_t stored;
};

// A family's row of the table: its name, its fast paths, and whether this processor runs them.
struct FastPathRow {
    const char* name;
    FastPathEnd (*convert_integers)(const char* data, std::size_t length, std::size_t at,
                                    int* sequence, std::size_t count);
    FastPathEnd (*copy_characters)(const char* data, std::size_t length, std::size_t at,
                                   char* sequence, std::size_t count);
    // Returns how many bytes it wrote from `out` on.
    std::size_t (*format_integers)(const int* values, std::size_t count, char after, char* out);
    // Whether this processor, and for its vector registers the operating system, has every
    // instruction set that the family uses.
    bool (*runs_here)();
};

// The portable line of integers, which the vector families without one of their own take too.
std::size_t format_integers_portable(const int* values, std::size_t count, char after, char* out);

// The row of every family in this build, the portable one first and up to the one that the
// build names its fastest (FASTEST_PATH), in the order of table.cpp.
inline constexpr std::size_t fast_path_row_limit = 8;
extern const FastPathRow* const fast_path_rows[];
extern const std::size_t fast_path_row_count;

// Puts the rows that this processor runs in `rows`, in the table's order, and returns how
// many: the portable row always among them. The chooser, the tests and the benchmark take them.
std::size_t fast_path_rows_here(const FastPathRow* (&rows)[fast_path_row_limit]) noexcept;

// The last row of the table that this processor runs. A program asks once, at the start of
// its run, and hands the answer to its reader and its output buffer.
const FastPathRow& fastest_fast_path_row() noexcept;

}  // namespace console
