// SPDX-License-Identifier: MIT
#pragma once

// The fast paths of the sequence readers, and the contract that every path keeps with the
// reader (console/input.cpp), which calls them only through this header.
//
// The reader hands a path its buffer. data[0, length) holds the bytes read and not yet used;
// the next token starts at at or after white space there; sequence has room for count
// elements. The path converts the tokens that lie wholly inside the data, from at on, stores
// them, and returns where it stopped and how many it stored. The reader then takes one token
// with its plain reader, where the input rules are written, and calls the path again.
//
// - data[length] is 0, which is neither white space nor a digit, so a scan stops there with
//   no bounds check of its own. A path reads nothing past it and nothing before data.
// - A path reads ahead of a token before it knows where the token ends: the portable path up
//   to 17 bytes (a sign and 16 digits), the vector paths up to 80 (a window of 64 bytes, and a
//   16-byte load of digits from its last byte). Where fewer bytes are left, it stops, because a
//   token that touches the end of the data may go on in the next read, which only the plain
//   reader makes.
// - It also stops at a token that the plain reader must take: a sign with no digit after it,
//   or a byte that no integer holds (both end the input), and a number longer than the path
//   converts: more than fifteen characters, the sign's included, for the vector paths (the
//   AVX2 and AVX-512 paths load 16 bytes from the white space before a token), and more than
//   fifteen digits after any sign for the portable path. The AVX2 and AVX-512 paths also leave
//   a token that starts at at itself to the plain reader. The path stops at the start of such
//   a token and stores nothing for it.
// - It stops once it has stored count elements, with at just past the last token.
// - It stores exactly what the plain reader gives for the same tokens, and nothing past the
//   elements that it counts.
//
// A row also writes a line of integers for the output buffer (console/output.h): each value
// in decimal, as append_decimal (text/decimal.h) writes it, followed by the character after.
// It writes at most 12 bytes a value, and may store up to format_slack bytes past its end.
//
// The tests and the fuzz targets hold every row against the plain reader and writer, on this
// processor or over emulated intrinsics (testing/tested_fast_paths.h).

#include <cstddef>

namespace console {

inline constexpr std::size_t format_slack = 64;

struct FastPathEnd {
    std::size_t at;
    std::size_t stored;
};

// One set's row of the table: its name, its paths, and whether this processor runs them.
struct FastPathRow {
    const char* name;
    FastPathEnd (*convert_integers)(const char* data, std::size_t length, std::size_t at,
                                    int* sequence, std::size_t count);
    FastPathEnd (*copy_characters)(const char* data, std::size_t length, std::size_t at,
                                   char* sequence, std::size_t count);
    // Returns how many bytes it wrote from out on.
    std::size_t (*format_integers)(const int* values, std::size_t count, char after, char* out);
    // Whether this processor, and for its vector registers the operating system, has every
    // instruction set that the paths use.
    bool (*runs_here)();
};

// The portable line of integers, which the vector paths without one of their own take too.
std::size_t format_integers_portable(const int* values, std::size_t count, char after, char* out);

// Every set of paths in this build, the portable one first and up to the one that the build
// names its fastest (FASTEST_PATH), in the order of table.cpp. The portable row runs here,
// whatever its runs_here says; the benchmark measures each row that runs.
extern const FastPathRow* const all_fast_paths[];
extern const std::size_t fast_path_count;

// The last set in the table that this processor runs. A program asks once, at the start of its
// run, and hands the answer to its reader and its output buffer.
const FastPathRow& fastest_fast_paths() noexcept;

}  // namespace console
