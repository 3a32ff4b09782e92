// SPDX-License-Identifier: MIT
#pragma once

// The byte classes and the saturation of the input rules, shared by the token reader and its
// fast paths, and the removal of white space from a block of characters. The classes are the
// one statement of the rules: each family of fast paths derives its constants from them at
// compile time (text/byte_classes.h).

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>

namespace console {

// The C locale's six blanks: blank, \t, \n, \v, \f and \r.
constexpr bool is_white_space(char byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

constexpr bool is_digit(char byte) { return byte >= '0' && byte <= '9'; }

// The two signs that may start an integer, and the one of them that makes it negative.
constexpr bool is_minus_sign(char byte) { return byte == '-'; }
constexpr bool is_sign(char byte) { return byte == '+' || is_minus_sign(byte); }

// Stores each byte of a block, keeping those that are not white space, and returns how many it
// kept; the caller leaves room for the whole block.
inline std::size_t compact(const char* block, std::size_t size, char* sequence) {
    std::size_t kept = 0;
    for (std::size_t byte = 0; byte < size; ++byte) {
        sequence[kept] = block[byte];
        kept += !is_white_space(block[byte]);
    }
    return kept;
}

// The magnitude of a number stops growing once it is past 2^31, the largest any int can need.
inline constexpr std::uint64_t magnitude_limit = std::uint64_t{1} << 31;

// The int nearest to the number: the magnitude held to INT_MAX, or to 2^31 and negated for a
// negative one, by a conditional move or negation (cmov, cneg) rather than a branch.
inline int saturated(bool negative, std::uint64_t magnitude) {
    const std::uint64_t largest = std::uint64_t{INT_MAX} + negative;
    const auto clamped = static_cast<std::int64_t>(std::min(magnitude, largest));
    return static_cast<int>(negative ? -clamped : clamped);
}

}  // namespace console
