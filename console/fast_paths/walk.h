// SPDX-License-Identifier: MIT
#pragma once

// The walks of the fast paths, written once over a set of steps. Each set of paths defines
// PATH_STEP (the attributes under which its steps and these walks are compiled for it, and
// inlined into its paths), includes this header, and instantiates the walks with a struct of
// its steps. The character walk takes
//
//   static constexpr std::size_t block_bytes;
//       how many bytes a step takes: 8 for the portable steps, 64 for the vector ones;
//   static bool store_if_no_white_space(const char* from, char* to);
//       stores the block from from at to, unless one of its bytes is white space;
//
// and the integer walk, which only vector steps have, takes
//
//   static WindowMasks classify_window(const char* window);
//       the white space, the digits, the signs and the minus signs among 64 bytes, one bit a
//       byte, byte i at bit i;
//   static std::uint64_t digits_magnitude(const char* first, std::size_t digits);
//       the number that digits (1 to 16) decimal digits from first spell; it loads 16 bytes.
//
// A window of 64 bytes is classified into bit masks, from which the start and the end of
// every token in it follow without a branch per byte, and each token's digits are converted
// from one load; the tokens of a window do not wait for each other.

#ifndef PATH_STEP
#error "PATH_STEP must be defined by the file of the steps"
#endif

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "console/fast_paths/fast_paths.h"
#include "console/token_rules.h"

namespace console {

// For each count of digits from 1 to 16, at lanes[digits - 1], the byte shuffle (x86's pshufb,
// NEON's tbl) that moves that many digits to the end of 16 bytes and puts zeros before them:
// both give a zero for the index 0x80.
struct DigitAlignment {
    alignas(16) std::uint8_t lanes[16][16];
    constexpr DigitAlignment() : lanes{} {
        for (int digits = 1; digits <= 16; ++digits) {
            for (int lane = 0; lane < 16; ++lane) {
                const int from = lane - (16 - digits);
                lanes[digits - 1][lane] = static_cast<std::uint8_t>(from < 0 ? 0x80 : from);
            }
        }
    }
    const std::uint8_t* operator[](std::size_t digits) const { return lanes[digits - 1]; }
};
inline constexpr DigitAlignment digit_alignment;

struct WindowMasks {
    std::uint64_t white, digit, sign, minus;
};

// The digits that are the seventeenth or later of a run of digits: a run of sixteen is one of
// eight shifted onto itself, and so on down.
inline std::uint64_t seventeenth_digits(std::uint64_t digit) {
    std::uint64_t run = digit & (digit << 1);  // the second digit of a run and later
    run &= run << 2;
    run &= run << 4;
    run &= run << 8;
    return run & (digit << 16);
}

// The tokens of a window, found from its masks.
struct WindowTokens {
    // The white space just after each token that ends in the window; one that runs past the
    // window is left for the next window.
    std::uint64_t ends;
    // The first digit of each token (the byte after a sign), those after a sign, and those of
    // the negative numbers.
    std::uint64_t first_digits, after_signs, negative;
    // The first byte whose token, and every later one, are the plain path's (64: none).
    std::size_t first_stop;
};

PATH_STEP WindowTokens find_tokens(const WindowMasks& masks) {
    // A token starts where white space or the window's start is behind it, and ends at the
    // white space after it.
    const std::uint64_t starts = ~masks.white & ((masks.white << 1) | 1);
    const std::uint64_t signs = masks.sign & starts;
    // The plain path's: a byte that is neither white space, nor a digit, nor a sign that starts
    // a token; a sign without a digit after it; and a seventeenth digit.
    const std::uint64_t stops = ~(masks.white | masks.digit | signs) |
                                (signs & ~(masks.digit >> 1)) | seventeenth_digits(masks.digit);
    return {.ends = masks.white & (~masks.white << 1),
            .first_digits = (starts & ~signs) | (signs << 1),
            .after_signs = signs << 1,
            .negative = (masks.minus & starts) << 1,
            .first_stop = static_cast<std::size_t>(std::countr_zero(stops))};
}

// Where a token stands: at its sign, if it has one.
PATH_STEP std::size_t token_start(const WindowTokens& tokens, std::size_t first_digit) {
    return first_digit - ((tokens.after_signs >> first_digit) & 1);
}

inline constexpr std::size_t window = 64, digit_load = 16;

// The tokens of the window that starts at the next byte that is not white space, which at is
// moved to. None (no end) where the data left holds no window and the digit load of the last
// token that ends in it, whose digits start at byte 62 at the latest: 80 bytes hold both, with
// two to spare; and none where a token of 64 bytes or more fills the window, for the plain
// path.
template <typename Steps>
PATH_STEP WindowTokens next_window(const char* data, std::size_t length, std::size_t& at) {
    while (is_white_space(data[at])) ++at;
    if (length - at < window + digit_load) return {};
    return find_tokens(Steps::classify_window(data + at));
}

// The integer walk of steps that convert one token at a time: the tokens of a window do not
// wait for each other.
template <typename Steps>
PATH_STEP FastPathEnd convert_integers_by_window(const char* data, std::size_t length,
                                                 std::size_t at, int* sequence, std::size_t count) {
    std::size_t stored = 0;
    while (stored < count) {
        const WindowTokens tokens = next_window<Steps>(data, length, at);
        if (tokens.ends == 0) break;
        std::uint64_t ends = tokens.ends, first_digits = tokens.first_digits;
        std::size_t end = 0;
        for (; ends != 0 && stored < count; first_digits &= first_digits - 1, ends &= ends - 1) {
            const auto first_digit = static_cast<std::size_t>(std::countr_zero(first_digits));
            end = static_cast<std::size_t>(std::countr_zero(ends));
            if (end > tokens.first_stop) return {at + token_start(tokens, first_digit), stored};
            sequence[stored++] =
                saturated(((tokens.negative >> first_digit) & 1) != 0,
                          Steps::digits_magnitude(data + at + first_digit, end - first_digit));
        }
        at += end;
    }
    return {at, stored};
}

// The integer walk of steps that convert a batch of a window's tokens at once: the same
// tokens as above, the same stops, in fewer steps. The steps give
//
//   static void convert_tokens(const char* window, const WindowTokens& tokens,
//                              std::size_t taken, int* sequence);
//       stores the values of the window's first taken tokens, all of which end before its
//       first stop, at sequence;
//   static std::size_t nth_bit(std::uint64_t mask, std::size_t n);
//       where the n-th (from 0) set bit of mask stands.
template <typename Steps>
PATH_STEP FastPathEnd convert_integers_by_batch(const char* data, std::size_t length,
                                                std::size_t at, int* sequence, std::size_t count) {
    std::size_t stored = 0;
    while (stored < count) {
        const WindowTokens tokens = next_window<Steps>(data, length, at);
        if (tokens.ends == 0) break;
        const std::uint64_t before_stop =
            tokens.first_stop == window
                ? tokens.ends
                : tokens.ends & ((std::uint64_t{1} << tokens.first_stop) - 1);
        const std::size_t taken =
            std::min(static_cast<std::size_t>(std::popcount(before_stop)), count - stored);
        Steps::convert_tokens(data + at, tokens, taken, sequence + stored);
        stored += taken;
        if (taken == static_cast<std::size_t>(std::popcount(tokens.ends))) {
            at += static_cast<std::size_t>(std::bit_width(tokens.ends)) - 1;  // the last end
        } else if (stored == count) {
            return {at + Steps::nth_bit(tokens.ends, taken - 1), stored};
        } else {
            const std::size_t first_digit = Steps::nth_bit(tokens.first_digits, taken);
            return {at + token_start(tokens, first_digit), stored};
        }
    }
    return {at, stored};
}

// Characters a block at a time: a block without white space is stored whole, and one with
// some is compacted byte by byte.
template <typename Steps>
PATH_STEP FastPathEnd copy_characters_by_block(const char* data, std::size_t length, std::size_t at,
                                               char* sequence, std::size_t count) {
    constexpr std::size_t block = Steps::block_bytes;
    std::size_t stored = 0;
    while (count - stored >= block && length - at >= block) {
        if (Steps::store_if_no_white_space(data + at, sequence + stored)) {
            stored += block;
        } else {
            stored += compact(data + at, block, sequence + stored);
        }
        at += block;
    }
    return {at, stored};
}

}  // namespace console
