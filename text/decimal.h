// SPDX-License-Identifier: MIT
#pragma once

// Integers written in decimal eight digits at a time, in portable C++: a few multiplications
// and shifts turn up to eight digits into their bytes at once, in place of a division and a
// branch for each digit.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace console {

// Bytes that `append_decimal` may store past the end of what it writes.
inline constexpr std::size_t decimal_slack = 8;

// The digits of `value` (below 10^8), all eight with leading zeros, a byte each in written
// order: the first at the lowest address once stored by `store_digits`.
inline std::uint64_t eight_digits(std::uint32_t value) {
    // Two groups of four digits, the leading group in the low half; then in each, the hundreds
    // and the rest (x / 100 is (x * 5243) >> 19 below 43699); then in each of those four, the
    // tens and the ones (x / 10 is (x * 103) >> 10 below 179).
    const std::uint64_t fours = value / 10000 | std::uint64_t{value % 10000} << 32;
    const std::uint64_t hundreds = (fours * 5243) >> 19 & 0x0000007F0000007F;
    const std::uint64_t twos = hundreds | (fours - 100 * hundreds) << 16;
    const std::uint64_t tens = (twos * 103) >> 10 & 0x000F000F000F000F;
    return tens | (twos - 10 * tens) << 8;
}

// Stores eight digit values as their characters, the first at `out`.
inline void store_digits(std::uint64_t digits, char* out) {
    digits += 0x3030303030303030;  // '0' in every byte
    if constexpr (std::endian::native == std::endian::big) digits = __builtin_bswap64(digits);
    std::memcpy(out, &digits, sizeof digits);
}

// Writes `value` (below 10^8) without leading zeros and returns the end; stores 8 bytes.
inline char* append_up_to_eight(std::uint32_t value, char* out) {
    const std::uint64_t digits = eight_digits(value);
    // The leading zeros, without a branch: a bit in the last digit's byte keeps one digit of 0.
    const int leading = std::countr_zero(digits | std::uint64_t{1} << 56) / 8;
    store_digits(digits >> (8 * leading), out);
    return out + (8 - leading);
}

// Writes `value` in decimal, a minus sign where it is negative, and returns the end; it may
// store up to 7 bytes past the end, within the `decimal_slack` that the caller leaves.
inline char* append_decimal(int value, char* out) {
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint32_t magnitude = value < 0 ? 0u - bits : bits;
    *out = '-';
    out += value < 0;
    if (magnitude < 100000000) return append_up_to_eight(magnitude, out);
    out = append_up_to_eight(magnitude / 100000000, out);  // 1 to 42
    store_digits(eight_digits(magnitude % 100000000), out);
    return out + 8;
}

}  // namespace console
