// SPDX-License-Identifier: MIT
// The steps of the AVX-512 paths for amd64, 64 bytes at a time, with the byte instructions of
// AVX-512BW and VBMI and the byte compression of VBMI2: a block is classified in one step and its
// tokens listed by compression. Batches of eight take x86.h's tiers: up to three characters by a
// byte permutation (or AVX2's gather), up to seven in eight 64-bit lanes, longer ones each into a
// 16-byte slot. The line writer compresses the slots of sixteen values a step.

// GCC 12 takes its AVX-512 intrinsics' _mm512_undefined_epi32() for uninitialised (bug 105593).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define PATH_FAMILY avx512
#define PATH_INSTRUCTION_SETS AVX512_INSTRUCTION_SETS
#define PATH_INTRINSICS <immintrin.h>
#include "fast_paths/family_begin.h"

#define WIDE(operation) _mm512_##operation
#include "fast_paths/x86_batch.h"

namespace console::PATH_NAMESPACE {
namespace {

// For a batch in two vectors of four 16-byte slots, each slot's token, a byte each: 0, 2, 4, 6 in
// the first 64 lanes and 1, 3, 5, 7 in the next, so that the values come out in order.
constexpr std::int8_t token_of_slot(std::size_t lane) {
    return static_cast<std::int8_t>(2 * (lane % 64 / 16) + lane / 64);
}
inline constexpr LaneTable<std::int8_t, 2 * 64, token_of_slot> batch_layout;

struct Avx512Steps : WideSteps<Avx512Steps>, BatchSteps<Avx512Steps> {
    template <ByteClass in_class>
    static __mmask64 class_mask(__m512i bytes) {
        return class_by_ranges<in_class, __mmask64>(
            [bytes](std::uint8_t byte) {
                return _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(static_cast<char>(byte)));
            },
            [bytes](std::uint8_t first, std::uint8_t span) {
                const __m512i from_first =
                    _mm512_sub_epi8(bytes, _mm512_set1_epi8(static_cast<char>(first)));
                return _mm512_cmple_epu8_mask(from_first,
                                              _mm512_set1_epi8(static_cast<char>(span)));
            });
    }

    static WindowMasks classify_window(const char* window) {
        const __m512i bytes = load(window);
        return {class_mask<is_white_space>(bytes), class_mask<is_digit>(bytes),
                class_mask<is_sign>(bytes), 0};
    }

    static __m512i lane_numbers() {
        return _mm512_set_epi64(0x3F3E3D3C3B3A3938, 0x3736353433323130, 0x2F2E2D2C2B2A2928,
                                0x2726252423222120, 0x1F1E1D1C1B1A1918, 0x1716151413121110,
                                0x0F0E0D0C0B0A0908, 0x0706050403020100);
    }

    // The places of mask's set bits (at most 32), from base, at list, in 16, 32 or 64 bytes, the
    // fewest that hold them: on a Zen 5, 64 bytes for every block (a store across a cache line
    // more often) took seqsearch's conversion 1.29 x as long, and ordercost's 1.22 x.
    static std::size_t list_positions(std::uint64_t mask, std::uint16_t base, std::uint16_t* list) {
        const __m512i lanes = _mm512_maskz_compress_epi8(mask, lane_numbers());
        const __m128i first_lanes = _mm512_castsi512_si128(lanes);
        const auto offset = static_cast<short>(base);
        const auto listed = static_cast<std::size_t>(std::popcount(mask));
        if (listed <= 8) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(list),
                             _mm_add_epi16(_mm_cvtepu8_epi16(first_lanes), _mm_set1_epi16(offset)));
        } else if (listed <= 16) {
            _mm256_storeu_si256(
                reinterpret_cast<__m256i*>(list),
                _mm256_add_epi16(_mm256_cvtepu8_epi16(first_lanes), _mm256_set1_epi16(offset)));
        } else {
            _mm512_storeu_si512(
                list, _mm512_add_epi16(_mm512_cvtepu8_epi16(_mm512_castsi512_si256(lanes)),
                                       _mm512_set1_epi16(offset)));
        }
        return listed;
    }

    // Where a round's tokens are not all one byte apart: each block's starts, and then its ends.
    static std::size_t list_bounds(const RoundMasks& masks, TokenList& list) {
        std::size_t begun = 0, ended = 0;
        for (std::size_t block = 0; block < masks.blocks; ++block) {
            const auto base = static_cast<std::uint16_t>(block * window);
            begun += list_positions(masks.starts[block], base, list.starts + begun);
            ended += list_positions(masks.ends[block], base, list.ends + ended);
        }
        return ended;
    }

    // The 16 bytes of each of four tokens from the white space before it, one token a slot.
    static __m512i four_loads(const char* origin, const std::uint16_t* starts) {
        const __m512i low = _mm512_castsi128_si512(bytes_before<__m128i>(origin, starts, 0));
        const __m512i two = _mm512_inserti32x4(low, bytes_before<__m128i>(origin, starts, 2), 1);
        return _mm512_inserti32x4(
            _mm512_inserti32x4(two, bytes_before<__m128i>(origin, starts, 4), 2),
            bytes_before<__m128i>(origin, starts, 6), 3);
    }

    // A slot's characters as digits right-aligned behind zeros, a sign a zero (right_alignment).
    static __m512i aligned_digits(__m512i loaded, __m512i lengths, const std::int8_t* slot_tokens) {
        const __m512i counts = _mm512_permutexvar_epi8(_mm512_load_si512(slot_tokens), lengths);
        const __m512i from = _mm512_add_epi8(counts, load(right_alignment.lanes));
        return _mm512_shuffle_epi8(digit_values<16>(loaded), from);
    }

    // The values of a batch of tokens of up to fifteen characters, eight ints in order.
    static __m256i long_values(const char* origin, const std::uint16_t* starts,
                               __m128i length_words) {
        const __m512i lengths = _mm512_castsi128_si512(_mm_cvtepi16_epi8(length_words));
        // Eight digits to a 32-bit lane; as 64-bit lanes, one token each, in order.
        const __m512i even = four_loads(origin, starts), odd = four_loads(origin, starts + 1);
        const __m512i magnitude = joined_eights(eights_of_fours(
            fours_of_digits(aligned_digits(even, lengths, batch_layout.lanes)),
            fours_of_digits(aligned_digits(odd, lengths, batch_layout.lanes + 64))));
        // Held to 2^31, in 32-bit lanes, then to INT_MAX, or 2^31 after a minus, and negated there.
        const __m256i held = _mm512_cvtepi64_epi32(
            _mm512_min_epu64(magnitude, _mm512_set1_epi64(std::int64_t{1} << 31)));
        const __m256i minus = minus_lanes(_mm512_cvtepi64_epi32(_mm512_unpacklo_epi64(even, odd)));
        return held_and_negated(held, minus);
    }

    // The values of a batch of tokens of up to seven characters, from one register of eight: in
    // each 64-bit lane 10^4 times the first four digits and the last four, negated after a minus.
    static __m256i medium_values(const char* origin, const std::uint16_t* starts, __m128i lengths) {
        const __m512i bytes = eight_bytes_each(origin, starts);
        const __m512i fours = fours_of_eight_bytes(bytes, lengths);
        const __m512i magnitude =
            _mm512_add_epi64(_mm512_mul_epu32(fours, splat<10000>()), _mm512_srli_epi64(fours, 32));
        const __mmask8 minus =
            _mm512_cmpeq_epi64_mask(bytes & splat<std::int64_t{0xFF00}>(),
                                    splat<std::int64_t{only_byte<is_minus_sign>()} << 8>());
        return _mm512_cvtepi64_epi32(
            _mm512_mask_sub_epi64(magnitude, minus, _mm512_setzero_si512(), magnitude));
    }

    // The values of a batch of tokens of up to three characters: where their 4 bytes each fit in
    // 64, by one load that ends where the gather's reads end (or 64 bytes from the origin) and a
    // byte permutation; others, and a batch short of eight (its entries past the round's last
    // token start at 1, below the first), by the gather, which on a Zen 5 took single-digit
    // tokens' conversion 1.28 x as long, and ordercost's as long.
    static __m256i short_values(const char* origin, const std::uint16_t* starts, __m128i lengths) {
        const std::size_t first = starts[0], last = starts[batch - 1];
        const std::size_t from = last + 3 > window ? last + 3 - window : 0;
        if (last < first || first - 1 < from)
            return BatchSteps::short_values(origin, starts, lengths);
        const __m256i places_before =
            _mm256_sub_epi32(_mm256_cvtepu16_epi32(load<__m128i>(starts)),
                             _mm256_set1_epi32(static_cast<int>(from) + 1));
        // Each token's place in every byte of its lane, plus the byte's own place there.
        const __m256i places =
            _mm256_add_epi8(_mm256_mullo_epi32(places_before, (splat<0x01010101, __m256i>())),
                            (splat<0x03020100, __m256i>()));
        const __m512i bytes = _mm512_permutexvar_epi8(
            _mm512_inserti64x4(_mm512_setzero_si512(), places, 0), load(origin + from));
        return short_values_of(_mm512_castsi512_si256(bytes), lengths);
    }

    static constexpr std::size_t formatted_per_step = 16;

    // Sixteen values' slots, in the values' order four to a vector, compressed to the bytes kept:
    // a negative value's sign, the digits from the first that is no leading zero, and `after`.
    static char* format_step(const int* values, char after, char* out) {
        __m512i slots[4];
        step_slots<true>(values, after, slots);
        // Each vector's 128-bit lanes 0 and 1, and 2 and 3, side by side, and from those the
        // lanes of values 0 to 3, 4 to 7, 8 to 11 and 12 to 15.
        const __m512i low_lanes[2] = {_mm512_shuffle_i64x2(slots[0], slots[1], 0x44),
                                      _mm512_shuffle_i64x2(slots[2], slots[3], 0x44)};
        const __m512i high_lanes[2] = {_mm512_shuffle_i64x2(slots[0], slots[1], 0xEE),
                                       _mm512_shuffle_i64x2(slots[2], slots[3], 0xEE)};
        const __m512i in_order[4] = {_mm512_shuffle_i64x2(low_lanes[0], low_lanes[1], 0x88),
                                     _mm512_shuffle_i64x2(low_lanes[0], low_lanes[1], 0xDD),
                                     _mm512_shuffle_i64x2(high_lanes[0], high_lanes[1], 0x88),
                                     _mm512_shuffle_i64x2(high_lanes[0], high_lanes[1], 0xDD)};
        constexpr std::uint64_t digits_and_after = 0x1FFC1FFC1FFC1FFC, signs = 0x0002000200020002,
                                first_digits = 0x0004000400040004,
                                leading_digits = 0x07FC07FC07FC07FC;
        for (const __m512i& four : in_order) {
            const std::uint64_t zeros =
                _mm512_cmpeq_epi8_mask(four, _mm512_set1_epi8('0')) & leading_digits;
            // The run of zeros from each slot's first digit: adding its bit carries through
            // the run, which stays within the slot, and leaves the bits above it as they were.
            const std::uint64_t leading_zeros = zeros & ~(zeros + first_digits);
            const std::uint64_t minus = _mm512_cmpeq_epi8_mask(four, _mm512_set1_epi8('-'));
            const std::uint64_t kept = (digits_and_after & ~leading_zeros) | (minus & signs);
            _mm512_storeu_si512(out, _mm512_maskz_compress_epi8(kept, four));
            out += std::popcount(kept);
        }
        return out;
    }

    // A block loaded and stored as two halves: on a Zen 5, 64 bytes at once, across a cache line
    // where the copy is not aligned, took palindrome's copy 1.07 to 1.37 x AVX2's time.
    static bool store_if_no_white_space(const char* from, char* to) {
        const __m256i low = load<__m256i>(from), high = load<__m256i>(from + 32);
        const __m512i bytes = _mm512_inserti64x4(_mm512_castsi256_si512(low), high, 1);
        if (class_mask<is_white_space>(bytes) != 0) return false;
        std::memcpy(to, &low, sizeof low);
        std::memcpy(to + 32, &high, sizeof high);
        return true;
    }
};

}  // namespace

// The family's fast paths, which family_end.h makes its row of.
constexpr auto convert_integers = convert_integers_by_stages<Avx512Steps>;
constexpr auto copy_characters = copy_characters_by_block<Avx512Steps>;
constexpr auto format_integers = format_integers_by_step<Avx512Steps>;

}  // namespace console::PATH_NAMESPACE

#include "fast_paths/family_end.h"
