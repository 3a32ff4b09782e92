// SPDX-License-Identifier: MIT
#pragma once

// The batches of eight tokens that the AVX2 and AVX-512 families share, in 128- and 256-bit
// vectors whatever their width: a family derives its steps from BatchSteps<its steps> too, and
// gives it long_values, medium_values and short_values (this header's, or its own).

#include "fast_paths/x86.h"

namespace console::PATH_NAMESPACE {

template <typename Steps>
struct BatchSteps {
    // The number of characters of each of a batch's listed tokens, a 16-bit lane each.
    static __m128i token_lengths(const TokenList& list, std::size_t first) {
        return _mm_sub_epi16(load<__m128i>(list.ends + first), load<__m128i>(list.starts + first));
    }

    // How many of the first `taken` tokens of a batch come before the first of more than
    // `vector_token_limit` characters, the plain path's, which no 16-byte slot from the white
    // space before it holds: the mask has two bits a token.
    static_assert(vector_token_limit + 1 == sizeof(__m128i));
    static std::size_t convertible(__m128i lengths, std::size_t taken) {
        constexpr auto limit = static_cast<std::int16_t>(vector_token_limit);
        const auto too_long = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpgt_epi16(lengths, (splat<limit, __m128i>()))));
        return static_cast<std::size_t>(std::countr_zero(too_long | 1u << (2 * taken))) / 2;
    }

    // Each 32-bit lane of values negated where minus is all ones.
    static __m256i negated_where(__m256i values, __m256i minus) {
        return _mm256_sub_epi32(_mm256_xor_si256(values, minus), minus);
    }

    // All ones in each 32-bit lane of a token's first four bytes from the white space before it
    // whose second, the token's first character, is a minus sign.
    static __m256i minus_lanes(__m256i heads) {
        return _mm256_cmpeq_epi32(heads & (splat<0xFF00, __m256i>()),
                                  (splat<only_byte<is_minus_sign>() << 8, __m256i>()));
    }

    // Each 32-bit magnitude held to INT_MAX, or to 2^31 and negated where `minus` is all ones.
    static __m256i held_and_negated(__m256i magnitude, __m256i minus) {
        const __m256i largest = _mm256_sub_epi32((splat<INT_MAX, __m256i>()), minus);
        return negated_where(_mm256_min_epu32(magnitude, largest), minus);
    }

    // Stores a batch's first `converted` values: a full batch whole, faster than a masked store.
    static void store_batch(__m256i values, std::size_t converted, int* sequence) {
        if (converted == batch)
            return _mm256_storeu_si256(reinterpret_cast<__m256i*>(sequence), values);
        const __m256i stored = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int>(converted)),
                                                  _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        _mm256_maskstore_epi32(sequence, stored, values);
    }

    // Converts a batch (the walk's convert_listed) by the family's values for its longest token:
    // long_values up to fifteen characters, stopping before a longer one; medium_values up to
    // seven (a bit set above the lowest three), short_values up to three (above the lowest two).
    static std::size_t convert_listed(const char* origin, const TokenList& list, std::size_t first,
                                      std::size_t taken, int* sequence) {
        const std::uint16_t* const starts = list.starts + first;
        const __m128i lengths = token_lengths(list, first);
        if (!_mm_testz_si128(lengths, (splat<std::int16_t{~7}, __m128i>()))) {
            const std::size_t converted = convertible(lengths, taken);
            store_batch(Steps::long_values(origin, starts, lengths), converted, sequence);
            return converted;
        }
        const bool medium = !_mm_testz_si128(lengths, (splat<std::int16_t{~3}, __m128i>()));
        store_batch(medium ? Steps::medium_values(origin, starts, lengths)
                           : Steps::short_values(origin, starts, lengths),
                    taken, sequence);
        return taken;
    }

    // The values of a batch of tokens of up to three characters from each token's 4 bytes from
    // the white space before it, a 32-bit lane each (a sign is the second), in 32-byte vectors
    // whatever the width: a shift by 3 - length bytes right-aligns the characters behind zero.
    static __m256i short_values_of(__m256i bytes, __m128i lengths) {
        static constexpr DigitSubtrahends<4, sizeof(__m256i)> subtrahends;
        const __m256i digits = _mm256_subs_epu8(bytes, load<__m256i>(subtrahends.bytes));
        const __m256i shift = _mm256_sub_epi32(
            (splat<24, __m256i>()), _mm256_slli_epi32(_mm256_cvtepu16_epi32(lengths), 3));
        const __m256i magnitude =
            _mm256_madd_epi16(_mm256_maddubs_epi16(_mm256_sllv_epi32(digits, shift),
                                                   _mm256_set1_epi16(tens_and_ones)),
                              _mm256_set1_epi32(hundreds_and_ones));
        return negated_where(magnitude, minus_lanes(bytes));
    }

    // The values of a batch of tokens of up to three characters, their bytes gathered.
    static __m256i short_values(const char* origin, const std::uint16_t* starts, __m128i lengths) {
        // Places from the origin: a pointer to the byte before it may stand before the data.
        const __m256i places_before =
            _mm256_sub_epi32(_mm256_cvtepu16_epi32(load<__m128i>(starts)), (splat<1, __m256i>()));
        return short_values_of(
            _mm256_i32gather_epi32(reinterpret_cast<const int*>(origin), places_before, 1),
            lengths);
    }
};

}  // namespace console::PATH_NAMESPACE
