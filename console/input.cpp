// SPDX-License-Identifier: MIT
#include "console/input.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

namespace console {

namespace {

bool is_white_space(char byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

bool is_digit(char byte) { return byte >= '0' && byte <= '9'; }

// The magnitude of a number stops growing once it is past 2^31, the largest any int can need.
constexpr std::uint64_t magnitude_limit = std::uint64_t{1} << 31;

// Without a branch on the sign, which random input would mispredict half the time.
int saturated(bool negative, std::uint64_t magnitude) {
    const auto clamped = static_cast<std::int64_t>(std::min(magnitude, magnitude_limit));
    const std::int64_t sign = 1 - 2 * std::int64_t{negative};
    return static_cast<int>(
        std::clamp(sign * clamped, std::int64_t{INT_MIN}, std::int64_t{INT_MAX}));
}

// Eight bytes at a time (SWAR): the fast paths below test and convert a whole word of input
// with a few arithmetic steps instead of a branch per byte. Byte i of the word is bytes[i],
// whatever the machine's byte order. Each test works on the low seven bits of every byte, to
// which adding at most 0x80 never carries into the next byte, and sets the high bit of each
// byte for which it holds.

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

std::uint64_t non_digit_bytes(std::uint64_t word) {
    const std::uint64_t low_seven = word & ~high_bits;
    return (~at_least(low_seven, '0') | at_least(low_seven, '9' + 1) | word) & high_bits;
}

std::uint64_t white_space_bytes(std::uint64_t word) {
    const std::uint64_t low_seven = word & ~high_bits;
    const std::uint64_t blank = ~at_least(low_seven ^ every_byte(' '), 1);
    const std::uint64_t control = at_least(low_seven, '\t') & ~at_least(low_seven, '\r' + 1);
    return (blank | control) & ~word & high_bits;
}

// The number that the first count (1 to 8) bytes of word, all digits, spell: the shift puts
// them last, behind zeros, and each step then joins neighbouring groups of digits.
std::uint64_t digits_value(std::uint64_t word, std::size_t count) {
    word = (word << (8 * (8 - count))) & every_byte(0x0F);
    word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FFu;
    word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFFu;
    return (word * 10000 + (word >> 32)) & 0xFFFFFFFFu;
}

constexpr std::uint64_t powers_of_ten[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

}  // namespace

TokenReader::TokenReader(int fd, void (*before_wait)(), void (*on_failure)(),
                         SystemCalls calls) noexcept
    : fd_(fd), before_wait_(before_wait), on_failure_(on_failure), calls_(calls) {
    buffer_[0] = '\0';  // after the data, of which there is none yet
}

bool TokenReader::refill() noexcept {
    if (before_wait_ != nullptr) before_wait_();
    position_ = 0;
    length_ = 0;
    buffer_[0] = '\0';
    for (;;) {
        const ssize_t count = calls_.read(fd_, buffer_, block_size);
        if (count > 0) {
            length_ = static_cast<std::size_t>(count);
            buffer_[length_] = '\0';
            return true;
        }
        if (count == 0) break;
        if (errno == EINTR) continue;
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && wait_until_ready(calls_, fd_, POLLIN))
            continue;
        error_ = errno;
        break;
    }
    ended_ = true;
    if (error_ != 0 && on_failure_ != nullptr) on_failure_();
    return false;
}

bool TokenReader::has_byte() noexcept { return position_ < length_ || refill(); }

bool TokenReader::skip_white_space() noexcept {
    do {
        while (is_white_space(buffer_[position_])) ++position_;
    } while (position_ == length_ && refill());
    return !ended_;
}

int TokenReader::end_of_input() noexcept {
    ended_ = true;
    return 0;
}

int TokenReader::read_integer() noexcept {
    if (ended_ || !skip_white_space()) return end_of_input();
    const bool negative = buffer_[position_] == '-';
    if (negative || buffer_[position_] == '+') {
        ++position_;
        if (!has_byte()) return end_of_input();
    }
    if (!is_digit(buffer_[position_])) return end_of_input();

    // Digits past the magnitude limit are consumed all the same.
    std::uint64_t magnitude = 0;
    do {
        const char* digit = buffer_ + position_;
        for (; is_digit(*digit); ++digit) {
            if (magnitude <= magnitude_limit)
                magnitude = magnitude * 10 + static_cast<unsigned>(*digit - '0');
        }
        position_ = static_cast<std::size_t>(digit - buffer_);
    } while (position_ == length_ && refill());
    return saturated(negative, magnitude);
}

char TokenReader::read_character() noexcept {
    if (ended_ || !skip_white_space()) return static_cast<char>(end_of_input());
    return buffer_[position_++];
}

// The fast paths convert the tokens that stand in the buffer well before its end, where every
// word they load lies within the data; what is left to read_integer and read_character, their
// plain twins, is a token near the end of the buffer (which may go on in the next read) and
// the rare one the fast path does not take.

std::size_t TokenReader::convert_integers(int* sequence, std::size_t count) noexcept {
    // The loads below reach 17 bytes from the token's start: its sign, and two words of digits
    // after it. All of them must be data, and so must the byte that ends a shorter token:
    // where the data ends, a token may go on in the next read.
    constexpr std::size_t widest_load = 17;
    std::size_t at = position_, stored = 0;
    while (stored < count) {
        while (is_white_space(buffer_[at])) ++at;
        if (length_ - at < widest_load) break;
        // Both words are loaded at once and the sign picks one, rather than the sign's byte
        // being waited for before the digits can be loaded.
        const std::uint64_t from_token = load_word(buffer_ + at);
        const std::uint64_t after_sign = load_word(buffer_ + at + 1);
        const auto leading = static_cast<char>(from_token & 0xFF);
        const bool negative = leading == '-';
        const bool signed_token = negative || leading == '+';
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
            const std::uint64_t second = load_word(buffer_ + digits_at + 8);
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
    position_ = at;
    return stored;
}

std::size_t TokenReader::copy_characters(char* sequence, std::size_t count) noexcept {
    std::size_t at = position_, stored = 0;
    while (count - stored >= 8 && length_ - at >= 8) {
        if (white_space_bytes(load_word(buffer_ + at)) == 0) {
            std::memcpy(sequence + stored, buffer_ + at, 8);
            stored += 8;
        } else {
            // Each byte is stored, and kept only when it is not white space.
            for (std::size_t byte = at; byte < at + 8; ++byte) {
                sequence[stored] = buffer_[byte];
                stored += !is_white_space(buffer_[byte]);
            }
        }
        at += 8;
    }
    position_ = at;
    return stored;
}

template <typename Element>
void TokenReader::read_sequence(Element* sequence, int count,
                                std::size_t (TokenReader::*fast_path)(Element*, std::size_t),
                                Element (TokenReader::*plain_path)()) noexcept {
    const std::size_t total = count > 0 ? static_cast<std::size_t>(count) : 0;
    std::size_t index = 0;
    while (index < total && !ended_) {
        index += (this->*fast_path)(sequence + index, total - index);
        if (index < total) sequence[index++] = (this->*plain_path)();
    }
}

void TokenReader::read_integers(int* sequence, int count) noexcept {
    read_sequence(sequence, count, &TokenReader::convert_integers, &TokenReader::read_integer);
}

void TokenReader::read_characters(char* sequence, int count) noexcept {
    read_sequence(sequence, count, &TokenReader::copy_characters, &TokenReader::read_character);
}

void TokenReader::give_back_unused() noexcept {
    if (unused() == 0) return;
    if (::lseek(fd_, -static_cast<off_t>(unused()), SEEK_CUR) >= 0) position_ = length_;
}

}  // namespace console
