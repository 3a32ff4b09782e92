// SPDX-License-Identifier: MIT
#include "console/fast_paths.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "console/token_rules.h"

#if defined(CONSOLE_VECTOR_PATHS) && defined(__x86_64__)
#include <immintrin.h>
#define HAS_X86_VECTOR_PATHS 1
#endif

namespace console {

namespace {

// The loads of an integer token reach 17 bytes from its start: its sign, and sixteen bytes of
// digits after it. All of them must be data, and so must the byte that ends a shorter token:
// where the data ends, a token may go on in the next read.
constexpr std::size_t widest_integer_load = 17;

// Eight bytes at a time (SWAR), in portable C++: a whole word of input is tested and converted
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

FastPathEnd convert_integers_portable(const char* data, std::size_t length, std::size_t at,
                                      int* sequence, std::size_t count) {
    std::size_t stored = 0;
    while (stored < count) {
        while (is_white_space(data[at])) ++at;
        if (length - at < widest_integer_load) break;
        // Both words are loaded at once and the sign picks one, rather than the sign's byte
        // being waited for before the digits can be loaded.
        const std::uint64_t from_token = load_word(data + at);
        const std::uint64_t after_sign = load_word(data + at + 1);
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

// Each byte of a block with white space in it is stored, and kept only when it is not white
// space; the caller leaves room for the whole block.
std::size_t compact(const char* block, std::size_t size, char* sequence) {
    std::size_t kept = 0;
    for (std::size_t byte = 0; byte < size; ++byte) {
        sequence[kept] = block[byte];
        kept += !is_white_space(block[byte]);
    }
    return kept;
}

FastPathEnd copy_characters_portable(const char* data, std::size_t length, std::size_t at,
                                     char* sequence, std::size_t count) {
    std::size_t stored = 0;
    while (count - stored >= 8 && length - at >= 8) {
        if (white_space_bytes(load_word(data + at)) == 0) {
            std::memcpy(sequence + stored, data + at, 8);
            stored += 8;
        } else {
            stored += compact(data + at, 8, sequence + stored);
        }
        at += 8;
    }
    return {at, stored};
}

bool runs_everywhere() { return true; }

#if HAS_X86_VECTOR_PATHS

// Sixteen bytes at a time with SSE4.1, which Intel's processors have from Penryn (2008) on and
// AMD's from Bulldozer and Jaguar (2011 and 2013) on; older ones, AMD's K10 and Bobcat among
// them, take the portable path. A window of 64 bytes is classified with a few compares into bit
// masks, one bit a byte, from which the start and the end of every token in it follow without a
// branch per byte; and each token's digits are converted from one 16-byte load, where a shuffle
// puts them last, behind zeros, and multiply-adds join neighbouring groups of digits, two, four and
// eight at a time. The tokens of a window do not wait for each other.

#define SSE41 __attribute__((target("sse4.1")))
#define AVX2 __attribute__((target("avx2,bmi,bmi2")))
// The vector code is written once, inlined into a path for each instruction set, and compiled
// there for it. The path named avx2 runs the very same 16-byte steps, in the VEX encoding that
// AVX2 processors have (three operands, so fewer register copies) and with BMI2's bit
// instructions for the masks; it has no 32-byte step.
#define VECTOR_STEP SSE41 inline __attribute__((always_inline))

// For each count of digits from 1 to 16, the shuffle that moves that many digits to the end
// of the 16 bytes and puts zeros before them (an index with its high bit set gives a zero).
struct DigitAlignment {
    alignas(16) std::int8_t lanes[17][16];
    constexpr DigitAlignment() : lanes{} {
        for (int digits = 0; digits <= 16; ++digits) {
            for (int lane = 0; lane < 16; ++lane) {
                const int from = lane - (16 - digits);
                lanes[digits][lane] = static_cast<std::int8_t>(from < 0 ? -128 : from);
            }
        }
    }
};
constexpr DigitAlignment digit_alignment;

// One bit for each byte of a 64-byte window, byte i at bit i.
struct WindowClasses {
    std::uint64_t white, digit, sign, minus;
};

VECTOR_STEP std::uint64_t lanes_mask(__m128i lanes, int block) {
    return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(lanes))} << (16 * block);
}

// Lanes of x between low and low + span, unsigned.
VECTOR_STEP __m128i in_range(__m128i x, char low, char span) {
    const __m128i offset = _mm_sub_epi8(x, _mm_set1_epi8(low));
    return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(span)), offset);
}

VECTOR_STEP __m128i white_lanes(__m128i bytes) {
    return _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                        in_range(bytes, '\t', '\r' - '\t'));
}

VECTOR_STEP WindowClasses classify_window(const char* window) {
    WindowClasses classes{};
#pragma GCC unroll 4
    for (int block = 0; block < 4; ++block) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(window) + block);
        const __m128i minus = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('-'));
        const __m128i plus = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('+'));
        classes.white |= lanes_mask(white_lanes(bytes), block);
        classes.digit |= lanes_mask(in_range(bytes, '0', 9), block);
        classes.sign |= lanes_mask(_mm_or_si128(minus, plus), block);
        classes.minus |= lanes_mask(minus, block);
    }
    return classes;
}

// The number that digits (1 to 16) digits from first spell.
VECTOR_STEP std::uint64_t digits_magnitude(const char* first, unsigned digits) {
    const __m128i values =
        _mm_sub_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(first)), _mm_set1_epi8('0'));
    const __m128i aligned = _mm_shuffle_epi8(
        values, _mm_load_si128(reinterpret_cast<const __m128i*>(digit_alignment.lanes[digits])));
    const __m128i pairs = _mm_maddubs_epi16(
        aligned, _mm_setr_epi8(10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1));
    const __m128i fours = _mm_madd_epi16(pairs, _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
    const __m128i eights = _mm_madd_epi16(_mm_packus_epi32(fours, fours),
                                          _mm_setr_epi16(10000, 1, 10000, 1, 10000, 1, 10000, 1));
    return std::uint64_t{static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights))} * 100000000 +
           static_cast<std::uint32_t>(_mm_extract_epi32(eights, 1));
}

VECTOR_STEP FastPathEnd convert_integers_by_window(const char* data, std::size_t length,
                                                   std::size_t at, int* sequence,
                                                   std::size_t count) {
    constexpr std::size_t window = 64;
    std::size_t stored = 0;
    while (stored < count) {
        while (is_white_space(data[at])) ++at;
        // The window, and the digit loads of a token that starts at its last byte.
        if (length - at < window + 16) break;
        const WindowClasses classes = classify_window(data + at);
        // A token starts where white space or the window's start is behind it, and ends at the
        // white space after it; one that runs past the window is left for the next window.
        std::uint64_t starts = ~classes.white & ((classes.white << 1) | 1);
        std::uint64_t ends = classes.white & (~classes.white << 1);
        if (ends == 0) break;  // a token of 64 bytes or more: the plain path
        // The first byte that is neither white space, nor a digit, nor a sign that starts a
        // token: the token around it, and every later one, are the plain path's.
        const std::uint64_t leading_signs = classes.sign & starts;
        const auto first_odd = static_cast<unsigned>(
            std::countr_zero(~(classes.white | classes.digit | leading_signs)));
        unsigned end = 0;
        for (; ends != 0 && stored < count; starts &= starts - 1, ends &= ends - 1) {
            const auto start = static_cast<unsigned>(std::countr_zero(starts));
            const unsigned first_digit = start + ((leading_signs >> start) & 1);
            end = static_cast<unsigned>(std::countr_zero(ends));
            const unsigned digits = end - first_digit;
            // A byte of no class, no digit, or more than sixteen: the plain path.
            if (end > first_odd || digits - 1 >= 16) return {at + start, stored};
            sequence[stored++] = saturated(((classes.minus >> start) & 1) != 0,
                                           digits_magnitude(data + at + first_digit, digits));
        }
        at += end;
    }
    return {at, stored};
}

// Characters 64 at a time: a block without white space is stored whole, with four 16-byte
// stores, and one with some is compacted byte by byte, over all 64 bytes.
VECTOR_STEP FastPathEnd copy_characters_by_block(const char* data, std::size_t length,
                                                 std::size_t at, char* sequence,
                                                 std::size_t count) {
    std::size_t stored = 0;
    while (count - stored >= 64 && length - at >= 64) {
        __m128i bytes[4];
        __m128i white = _mm_setzero_si128();
        for (int block = 0; block < 4; ++block) {
            bytes[block] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at) + block);
            white = _mm_or_si128(white, white_lanes(bytes[block]));
        }
        if (_mm_testz_si128(white, white)) {
            for (int block = 0; block < 4; ++block) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(sequence + stored) + block,
                                 bytes[block]);
            }
            stored += 64;
        } else {
            stored += compact(data + at, 64, sequence + stored);
        }
        at += 64;
    }
    return {at, stored};
}

SSE41 FastPathEnd convert_integers_sse41(const char* data, std::size_t length, std::size_t at,
                                         int* sequence, std::size_t count) {
    return convert_integers_by_window(data, length, at, sequence, count);
}

SSE41 FastPathEnd copy_characters_sse41(const char* data, std::size_t length, std::size_t at,
                                        char* sequence, std::size_t count) {
    return copy_characters_by_block(data, length, at, sequence, count);
}

AVX2 FastPathEnd convert_integers_avx2(const char* data, std::size_t length, std::size_t at,
                                       int* sequence, std::size_t count) {
    return convert_integers_by_window(data, length, at, sequence, count);
}

AVX2 FastPathEnd copy_characters_avx2(const char* data, std::size_t length, std::size_t at,
                                      char* sequence, std::size_t count) {
    return copy_characters_by_block(data, length, at, sequence, count);
}

bool runs_sse41() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("sse4.1");
}

bool runs_avx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2");
}

#endif

}  // namespace

const FastPaths all_fast_paths[] = {
    {"portable", convert_integers_portable, copy_characters_portable, runs_everywhere},
#if HAS_X86_VECTOR_PATHS
    {"sse41", convert_integers_sse41, copy_characters_sse41, runs_sse41},
    {"avx2", convert_integers_avx2, copy_characters_avx2, runs_avx2},
#endif
};
const std::size_t fast_path_count = std::size(all_fast_paths);

const FastPaths& fastest_fast_paths() noexcept {
    for (std::size_t index = fast_path_count; index-- > 1;) {
        if (all_fast_paths[index].runs_here()) return all_fast_paths[index];
    }
    return all_fast_paths[0];
}

}  // namespace console
