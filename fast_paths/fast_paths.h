// SPDX-License-Identifier: MIT
#pragma once

// The fast paths of the sequence readers, and the contract that every one of them keeps with
// the reader (console/input.cpp), which calls them only through this header.
//
// A path is handed the reader's buffer: data[0, length) holds the bytes read and not yet all
// used, at is where the next token may start (white space may come first), and sequence has
// room for count elements. It stores the tokens that stand wholly inside the data, from at on,
// and returns where it stopped and how many elements it stored. The reader then reads one
// token with its plain reader, which is where the rules of the input are written, and calls
// the path again for the rest.
//
// - The byte after the data, data[length], is 0: neither white space nor a digit, so a scan
//   stops there without a bounds check of its own. A path reads nothing past it, and nothing
//   before data.
// - A path looks ahead of a token before it knows where the token ends: the portable path up
//   to 17 bytes (a sign and 16 digits), the vector paths up to 80 (a window of 64 bytes and
//   the 16-byte digit load of a token that starts at its last byte). Where fewer bytes are
//   left than that, it stops: a token that touches the end of the data may go on in the next
//   read, so only the plain reader, which reads on, may take it.
// - It stops, too, at a token that the plain reader must take: an integer with no digit after
//   its sign or a byte that no integer holds (which end the input), and one with more digits
//   than the path converts at once (sixteen for the SSE4.1 and NEON paths; fifteen for the
//   portable path; fifteen characters, a sign's included, for the AVX2 and AVX-512 paths,
//   which load 16 bytes from the white space before a token). It stops at the
//   start of that token, with no element stored for it. The AVX2 and AVX-512 paths leave a
//   token at at itself (not after white space) to the plain reader as well.
// - It stops once count elements are stored; at then stands just past the last token.
// - What it stores is exactly what the plain reader gives for the same tokens, and it stores
//   nothing past the elements it counts.
//
// The tests and the reader fuzz target hold every path against the plain reader, token by
// token, on this processor or over emulated intrinsics (testing/tested_fast_paths.h).
//
// A set of paths also writes a line of integers for the output buffer (console/output.h):
// each value in decimal, as append_decimal (text/decimal.h) writes it, with the character
// after it. It writes at most 12 bytes a value, and may store up to format_slack bytes past
// what it writes. The tests and the output fuzz target hold every such path against the
// plain one.

#include <cstddef>

namespace console {

inline constexpr std::size_t format_slack = 64;

struct FastPathEnd {
    std::size_t at;
    std::size_t stored;
};

struct FastPaths {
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
extern const FastPaths* const all_fast_paths[];
extern const std::size_t fast_path_count;

// The last set in the table that this processor runs. A program asks once, at the start of its
// run, and hands the answer to its reader and its output buffer.
const FastPaths& fastest_fast_paths() noexcept;

}  // namespace console
