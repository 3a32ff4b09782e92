// SPDX-License-Identifier: MIT
// The portable paths, in C++ alone: every build has them, and every processor runs them.

#define PATH_FAMILY portable
#include "fast_paths/family_begin.h"
#include "fast_paths/walk.h"

namespace console::PATH_NAMESPACE {
namespace {

// A token's loads reach `portable_read_ahead` bytes from its start: its sign and two words of
// digits, the last holding the byte that ends it; all must be data, or it may go on.
static_assert(portable_read_ahead == 1 + 2 * 8 && portable_digit_limit == 2 * 8 - 1);

// Eight bytes at a time (SWAR): a word of input is tested and converted in a few arithmetic steps,
// byte i of the word `bytes[i]` in any byte order. A test adds at most 0x80 to the low seven bits
// of each byte, which never carries, and sets the high bit of each byte for which it holds.

constexpr std::uint64_t every_byte(std::uint8_t value) { return 0x0101010101010101u * value; }
constexpr std::uint64_t high_bits = every_byte(0x80);

std::uint64_t load_word(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    return word;
}

// The high bit of every byte at least low (for low from 1 to 0x80), on the low seven bits.
std::uint64_t at_least(std::uint64_t low_seven, std::uint8_t low) {
    return (low_seven + every_byte(static_cast<std::uint8_t>(0x80 - low))) & high_bits;
}

// The high bit of every byte in the class, a test for each run of its bytes.
template <ByteClass in_class>
std::uint64_t class_bytes(std::uint64_t word) {
    constexpr ByteRanges classes = byte_ranges<in_class>;
    static_assert(classes.ranges[0].first >= 1 && classes.ranges[classes.count - 1].last < 0x80,
                  "a class holds 0 or a byte from 0x80 on, which the tests of a word cannot tell");
    const std::uint64_t low_seven = word & ~high_bits;
    return class_by_ranges<in_class, std::uint64_t>(
               [low_seven](std::uint8_t byte) {
                   return ~at_least(low_seven ^ every_byte(byte), 1);
               },
               [low_seven](std::uint8_t first, std::uint8_t span) {
                   return at_least(low_seven, first) &
                          ~at_least(low_seven, static_cast<std::uint8_t>(first + span + 1));
               }) &
           ~word & high_bits;
}

std::uint64_t non_digit_bytes(std::uint64_t word) {
    return ~class_bytes<is_digit>(word) & high_bits;
}

// The number that the first `count` (1 to 8) bytes of `word`, all digits, spell, shifted last
// and joined in neighbouring groups.
std::uint64_t digits_value(std::uint64_t word, std::size_t count) {
    word = (word << (8 * (8 - count))) & every_byte(0x0F);
    word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FFu;
    word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFFu;
    return (word * 10000 + (word >> 32)) & 0xFFFFFFFFu;
}

constexpr std::uint64_t powers_of_ten[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

FastPathEnd convert_integers_portable(const char* data, std::size_t length, std::size_t at,
                                      int* sequence, std::size_t count) {
    std::size_t stored = 0;
    while (stored < count) {
        while (is_white_space(data[at])) ++at;
        if (length - at < portable_read_ahead) break;
        // Both words are loaded at once and the sign picks one, rather than waited for.
        const std::uint64_t from_token = load_word(data + at);
        const std::uint64_t after_sign = load_word(data + at + 1);
        const auto leading = static_cast<char>(from_token & 0xFF);
        const bool negative = is_minus_sign(leading);
        const bool signed_token = is_sign(leading);
        const std::size_t digits_at = at + signed_token;
        const std::uint64_t first = signed_token ? after_sign : from_token;
        const std::uint64_t first_stops = non_digit_bytes(first);
        if ((first_stops & 0x80) != 0) break;  // no digit: the plain path ends the input
        std::uint64_t magnitude;
        std::size_t digits;
        if (first_stops != 0) {
            digits = static_cast<std::size_t>(std::countr_zero(first_stops)) / 8;
            magnitude = digits_value(first, digits);
        } else {
            const std::uint64_t second = load_word(data + digits_at + 8);
            const std::uint64_t second_stops = non_digit_bytes(second);
            if (second_stops == 0) break;  // sixteen digits or more: the plain path
            const auto more = static_cast<std::size_t>(std::countr_zero(second_stops)) / 8;
            magnitude = digits_value(first, 8) * powers_of_ten[more];
            if (more != 0) magnitude += digits_value(second, more);
            digits = 8 + more;
        }
        sequence[stored++] = saturated(negative, magnitude);
        at = digits_at + digits;
    }
    return {at, stored};
}

// The steps of the character walk, eight bytes at a time.
struct PortableSteps {
    static constexpr std::size_t block_bytes = 8;

    static bool store_if_no_white_space(const char* from, char* to) {
        const std::uint64_t word = load_word(from);
        if (class_bytes<is_white_space>(word) != 0) return false;
        std::memcpy(to, from, block_bytes);
        return true;
    }
};

}  // namespace

// The family's fast paths, which family_end.h makes its row of.
constexpr auto convert_integers = convert_integers_portable;
constexpr auto copy_characters = copy_characters_by_block<PortableSteps>;
constexpr auto format_integers = format_integers_portable;

}  // namespace console::PATH_NAMESPACE

std::size_t console::format_integers_portable(const int* values, std::size_t count, char after,
                                              char* out) {
    char* end = out;
    for (std::size_t index = 0; index < count; ++index) {
        end = append_decimal(values[index], end);
        *end++ = after;
    }
    return static_cast<std::size_t>(end - out);
}

#include "fast_paths/family_end.h"
