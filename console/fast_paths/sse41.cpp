// SPDX-License-Identifier: MIT
// The steps of the SSE4.1 paths for amd64, sixteen bytes at a time with SSSE3 and SSE4.1, which
// Intel's processors have from Penryn (2008) on and AMD's from Bulldozer and Jaguar (2011 and
// 2013) on; older ones, AMD's K10 and Bobcat among them, take the portable path, and so does a
// virtual machine whose processor lacks either. They go through the window walk.

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "console/fast_paths/fast_paths.h"

#define SSE41 __attribute__((target("ssse3,sse4.1")))
#define PATH_STEP SSE41 inline __attribute__((always_inline))
#define PATH_SET sse41

#include "console/fast_paths/walk.h"

namespace console {

// The steps and walks of this set, apart from every other set's.
namespace PATH_SET {

namespace {

struct Sse41Steps {
    static constexpr std::size_t block_bytes = 64;

    static PATH_STEP __m128i load(const char* bytes) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    }

    static PATH_STEP std::uint64_t lanes_mask(__m128i lanes, int block) {
        return std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(lanes))} << (16 * block);
    }

    // Lanes of x between low and low + span, unsigned.
    static PATH_STEP __m128i in_range(__m128i x, char low, char span) {
        const __m128i offset = _mm_sub_epi8(x, _mm_set1_epi8(low));
        return _mm_cmpeq_epi8(_mm_min_epu8(offset, _mm_set1_epi8(span)), offset);
    }

    static PATH_STEP __m128i white_lanes(__m128i bytes) {
        return _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' ')),
                            in_range(bytes, '\t', '\r' - '\t'));
    }

    static PATH_STEP WindowMasks classify_window(const char* window) {
        WindowMasks masks{};
#pragma GCC unroll 4
        for (int block = 0; block < 4; ++block) {
            const __m128i bytes = load(window + 16 * block);
            const __m128i minus = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('-'));
            const __m128i plus = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('+'));
            masks.white |= lanes_mask(white_lanes(bytes), block);
            masks.digit |= lanes_mask(in_range(bytes, '0', 9), block);
            masks.sign |= lanes_mask(_mm_or_si128(minus, plus), block);
            masks.minus |= lanes_mask(minus, block);
        }
        return masks;
    }

    // The shuffle puts the digits last, behind zeros, and multiply-adds join neighbouring
    // groups of digits, two, four and eight at a time.
    static PATH_STEP std::uint64_t digits_magnitude(const char* first, std::size_t digits) {
        const __m128i values = _mm_sub_epi8(load(first), _mm_set1_epi8('0'));
        const __m128i aligned = _mm_shuffle_epi8(
            values, _mm_load_si128(reinterpret_cast<const __m128i*>(digit_alignment[digits])));
        const __m128i pairs = _mm_maddubs_epi16(
            aligned, _mm_setr_epi8(10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1, 10, 1));
        const __m128i fours = _mm_madd_epi16(pairs, _mm_setr_epi16(100, 1, 100, 1, 100, 1, 100, 1));
        const __m128i eights = _mm_madd_epi16(
            _mm_packus_epi32(fours, fours), _mm_setr_epi16(10000, 1, 10000, 1, 10000, 1, 10000, 1));
        return std::uint64_t{static_cast<std::uint32_t>(_mm_cvtsi128_si32(eights))} * 100000000 +
               static_cast<std::uint32_t>(_mm_extract_epi32(eights, 1));
    }

    static PATH_STEP bool store_if_no_white_space(const char* from, char* to) {
        __m128i bytes[4];
        __m128i white = _mm_setzero_si128();
        for (int block = 0; block < 4; ++block) {
            bytes[block] = load(from + 16 * block);
            white = _mm_or_si128(white, white_lanes(bytes[block]));
        }
        if (!_mm_testz_si128(white, white)) return false;
        for (int block = 0; block < 4; ++block) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to) + block, bytes[block]);
        }
        return true;
    }
};

SSE41 FastPathEnd convert_integers_sse41(const char* data, std::size_t length, std::size_t at,
                                         int* sequence, std::size_t count) {
    return convert_integers_by_window<Sse41Steps>(data, length, at, sequence, count);
}

SSE41 FastPathEnd copy_characters_sse41(const char* data, std::size_t length, std::size_t at,
                                        char* sequence, std::size_t count) {
    return copy_characters_by_block<Sse41Steps>(data, length, at, sequence, count);
}

// Every instruction set that the paths use. The processor's features are those that libgcc
// reads in a constructor of its own, which runs before the program's (the readers are made
// later still, at the start of a run).
bool runs_sse41() { return __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("sse4.1"); }

}  // namespace

}  // namespace PATH_SET

extern const FastPaths sse41_fast_paths{"sse41", PATH_SET::convert_integers_sse41,
                                        PATH_SET::copy_characters_sse41, format_integers_portable,
                                        PATH_SET::runs_sse41};

}  // namespace console
