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

// The integer walk of steps that list tokens first and convert them after, eight at a time.
// The listing takes 64-byte blocks at fixed places, each classified on its own, with what a
// token needs to know of the block before it carried in three bits; so no block waits for the
// tokens of the one before, and the conversions fill every batch. A round lists up to
// listed_blocks blocks from at, then converts what it listed; a token that runs past the
// round is listed again by the next one, which starts just past the round's last token. The
// steps give
//
//   static std::size_t list_positions(std::uint64_t mask, std::uint16_t base,
//                                     std::uint16_t* list);
//       stores base + i for each set bit i of mask, in order, at list, and returns how many;
//       it may store up to 64 entries;
//   static void list_negatives(std::uint64_t mask, std::uint64_t negative, std::uint8_t* list);
//       for each set bit i of mask, in order, a byte at list: all ones if bit i of negative is
//       set, else zero; it may store 64;
//   static std::size_t convert_listed(const char* origin, const TokenList& tokens,
//                                     std::size_t first, std::size_t taken, int* sequence);
//       converts the listed tokens first to first + taken (at most eight) in order, stopping
//       at the first with no digit or more than sixteen; returns how many it converted. It
//       reads eight entries of the lists from first.

inline constexpr std::size_t listed_blocks = 32;

// A round's tokens, each by where its digits begin and its white space after begins,
// counted from where the round began, and whether it is negative. Each block holds at most
// 32 tokens, and one more may begin at its first byte after a sign that ends the block before.
struct TokenList {
    static constexpr std::size_t capacity = listed_blocks * 32 + 64;
    std::uint16_t firsts[capacity], ends[capacity];
    std::uint8_t negatives[capacity];
};

// Where a listed token stands: at its sign, if it has one. The byte before a token's first
// digit is its sign, or white space, or stands before the round, whose first byte starts a
// token if any.
PATH_STEP std::size_t listed_token_start(const char* origin, std::size_t first) {
    return first - (first > 0 && (origin[first - 1] == '-' || origin[first - 1] == '+'));
}

template <typename Steps>
PATH_STEP FastPathEnd convert_integers_by_stages(const char* data, std::size_t length,
                                                 std::size_t at, int* sequence, std::size_t count) {
    TokenList tokens;
    std::size_t stored = 0;
    while (stored < count) {
        const char* const origin = data + at;
        std::size_t firsts = 0, ends = 0;
        std::size_t stop = 0;  // where a token that the plain path must take starts, if any
        bool stopped = false;
        // The last byte of the block before: white space (as before the round's first byte),
        // a sign that starts a token, a minus sign that does.
        std::uint64_t white_before = 1, sign_before = 0, minus_before = 0;
        for (std::size_t block = 0; block < listed_blocks * window; block += window) {
            if (length - at - block < window + digit_load || ends >= count - stored) break;
            const WindowMasks masks = Steps::classify_window(origin + block);
            const std::uint64_t white_after = (masks.white << 1) | white_before;
            const std::uint64_t starts = ~masks.white & white_after;
            const std::uint64_t signs = masks.sign & starts, minus_signs = masks.minus & starts;
            const std::uint64_t after_signs = (signs << 1) | sign_before;
            const std::uint64_t negative = (minus_signs << 1) | minus_before;
            std::uint64_t first_digits = (starts & ~signs) | after_signs;
            std::uint64_t token_ends = masks.white & ~white_after;
            // A byte that is neither white space, nor a digit, nor a sign that starts a token:
            // the tokens from the one that holds it on are the plain path's.
            const std::uint64_t odd = ~(masks.white | masks.digit | signs);
            if (odd != 0) {
                const auto at_odd = static_cast<std::size_t>(std::countr_zero(odd));
                const std::uint64_t starts_to_odd = starts & (~std::uint64_t{0} >> (63 - at_odd));
                if (starts_to_odd != 0) {
                    const auto start = static_cast<std::size_t>(std::bit_width(starts_to_odd)) - 1;
                    stop = at + block + start;
                    const std::uint64_t before = (std::uint64_t{1} << start) - 1;
                    first_digits &= before;
                    token_ends &= before;
                } else {  // the token began before the block: at its last byte, a sign, or
                          // it is the last one listed
                    stop = at + (sign_before != 0
                                     ? block - 1
                                     : listed_token_start(origin, tokens.firsts[firsts - 1]));
                    first_digits = token_ends = 0;
                }
                stopped = true;
            }
            const auto base = static_cast<std::uint16_t>(block);
            Steps::list_negatives(first_digits, negative, tokens.negatives + firsts);
            firsts += Steps::list_positions(first_digits, base, tokens.firsts + firsts);
            ends += Steps::list_positions(token_ends, base, tokens.ends + ends);
            if (stopped) break;
            white_before = masks.white >> (window - 1);
            sign_before = signs >> (window - 1);
            minus_before = minus_signs >> (window - 1);
        }
        // The batches past the last token read eight entries: they hold the round's origin.
        std::fill_n(tokens.firsts + ends, 8, std::uint16_t{0});
        std::fill_n(tokens.ends + ends, 8, std::uint16_t{0});
        std::fill_n(tokens.negatives + ends, 8, std::uint8_t{0});
        const std::size_t taken = std::min(ends, count - stored);
        for (std::size_t first = 0; first < taken; first += 8) {
            const std::size_t batch = std::min<std::size_t>(8, taken - first);
            const std::size_t converted =
                Steps::convert_listed(origin, tokens, first, batch, sequence + stored);
            stored += converted;
            if (converted < batch) {
                return {at + listed_token_start(origin, tokens.firsts[first + converted]), stored};
            }
        }
        // Short of the count, every listed token was taken.
        if (stored < count && stopped) return {stop, stored};
        if (taken == 0) break;
        at += tokens.ends[taken - 1];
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
