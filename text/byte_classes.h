// SPDX-License-Identifier: MIT
#pragma once

// The byte classes of text/token_rules.h in the forms that the fast paths test them in, derived
// at compile time from the rules over the 256 byte values: a changed rule changes every family's
// constants with it. A form that cannot hold a class fails the build with a message saying so
// (a static_assert where the form is used), and never classifies a byte wrongly.

#include <cstddef>
#include <cstdint>

#include "text/token_rules.h"

namespace console {

using ByteClass = bool (*)(char);

// The runs of consecutive byte values in a class, each from `first` to `last`, in order, for
// compares (AVX-512's, NEON's, the portable words'); `fits` is false where the array is short.
struct ByteRange {
    std::uint8_t first, last;
};
struct ByteRanges {
    ByteRange ranges[8];
    std::size_t count;
    bool fits;
};

template <ByteClass in_class>
constexpr ByteRanges find_byte_ranges() {
    ByteRanges found{{}, 0, true};
    for (int value = 0; value < 256; ++value) {
        if (!in_class(static_cast<char>(value))) continue;
        if (found.count != 0 && found.ranges[found.count - 1].last + 1 == value) {
            found.ranges[found.count - 1].last = static_cast<std::uint8_t>(value);
        } else if (found.count == sizeof found.ranges / sizeof found.ranges[0]) {
            found.fits = false;
        } else {
            const auto byte = static_cast<std::uint8_t>(value);
            found.ranges[found.count++] = {byte, byte};
        }
    }
    return found;
}
template <ByteClass in_class>
inline constexpr ByteRanges byte_ranges = find_byte_ranges<in_class>();

// The byte of a class that holds one, such as the minus sign.
template <ByteClass in_class>
constexpr char only_byte() {
    constexpr ByteRange range = byte_ranges<in_class>.ranges[0];
    static_assert(byte_ranges<in_class>.count == 1 && range.first == range.last,
                  "the class is one byte, which one compare finds");
    return static_cast<char>(range.first);
}

// The lanes of bytes in a class, the union of a compare for each run of its bytes: `equal(byte)`
// for one byte, `within(first, span)` for those from `first` to `first + span`. Always inlined,
// so that it is compiled with the instructions of the family that calls it.
template <ByteClass in_class, typename Lanes, typename Equal, typename Within>
[[gnu::always_inline]] inline Lanes class_by_ranges(const Equal& equal, const Within& within) {
    constexpr const ByteRanges& classes = byte_ranges<in_class>;
    static_assert(classes.fits, "a class has more runs of bytes than the compares take");
    Lanes lanes{};
    for (std::size_t index = 0; index < classes.count; ++index) {
        const ByteRange range = classes.ranges[index];
        lanes |= range.first == range.last
                     ? equal(range.first)
                     : within(range.first, static_cast<std::uint8_t>(range.last - range.first));
    }
    return lanes;
}

// Tables for a byte shuffle by the low four bits (x86's pshufb): a byte is in the class where one
// table's entry for its low four bits equals it, so a class takes as many tables as it has bytes
// that share those bits; an empty entry is a byte that no byte with its bits is (0, or 0x80 for
// the bits 0). The shuffle gives 0 from 0x80 on, so `fits` is false where the class holds one.
struct ShuffleTables {
    alignas(16) std::uint8_t tables[8][16];
    std::size_t count;
    bool fits;
};

template <ByteClass in_class>
constexpr ShuffleTables find_shuffle_tables() {
    ShuffleTables found{{}, 0, true};
    for (auto& table : found.tables) table[0] = 0x80;
    std::size_t taken[16] = {};
    for (int value = 0; value < 256; ++value) {
        if (!in_class(static_cast<char>(value))) continue;
        const std::size_t low = static_cast<std::size_t>(value) & 15;
        if (value >= 0x80) {
            found.fits = false;
            continue;
        }
        const std::size_t table = taken[low]++;
        found.tables[table][low] = static_cast<std::uint8_t>(value);
        if (table + 1 > found.count) found.count = table + 1;
    }
    return found;
}
template <ByteClass in_class>
inline constexpr ShuffleTables shuffle_tables = find_shuffle_tables<in_class>();

}  // namespace console
