// SPDX-License-Identifier: MIT
// The steps of the AVX2 paths for amd64, 32 bytes at a time, for the two-stage walk: a block of
// 64 bytes is classified in two loads, and its tokens listed (x86.h) with tzcnt and blsr where
// sparse, through a table (dense_from) where dense. Eight listed tokens are converted together
// by x86.h's tiers, each from the white space before it, its sign a digit of zero. No step uses
// PEXT or PDEP, which AMD's processors before Zen 3 run in microcode. The line writer formats
// eight values a step, a 32-bit lane each.

#define PATH_FAMILY avx2
#define PATH_INSTRUCTION_SETS AVX2_INSTRUCTION_SETS
#define PATH_INTRINSICS <immintrin.h>
#include "fast_paths/family_begin.h"

#define WIDE(operation) _mm256_##operation
#include "fast_paths/x86_batch.h"

namespace console::PATH_NAMESPACE {
namespace {

// For each byte, the places (0 to 7) of its set bits, in order, and zeros after them: eight
// lanes a byte.
constexpr std::uint8_t set_bit_place(std::size_t lane) {
    const std::size_t byte = lane / 8;
    std::size_t found = 0;
    for (std::uint8_t bit = 0; bit < 8; ++bit)
        if ((byte >> bit & 1) != 0 && found++ == lane % 8) return bit;
    return 0;
}
inline constexpr LaneTable<std::uint8_t, 256 * 8, set_bit_place> bit_places;

// For each token `low` that shares a register with `low + 2` in `long_values` (0, 1, 4, 5), the
// byte shuffle that fills the first 128-bit lane with byte `low` and the second with `low + 2`:
// 32 lanes a token.
constexpr std::int8_t paired_token(std::size_t lane) {
    const auto low = static_cast<std::int8_t>(lane / 32);
    return lane % 32 < 16 ? low : static_cast<std::int8_t>(low + 2);
}
inline constexpr LaneTable<std::int8_t, 6 * 32, paired_token> token_pairs;

// A mask of more set bits is listed a byte at a time (`list_dense`), whose bytes do not wait for
// each other as tzcnt and blsr do: full-range integers' starts and ends, about twelve a block,
// took some 3% fewer instructions with 8 than with 12 or 16.
constexpr int dense_from = 8;

struct Avx2Steps : TableSteps<Avx2Steps>, BatchSteps<Avx2Steps> {
    // No minus signs: the conversion reads each token's sign from its bytes.
    static WindowMasks classify_window(const char* window) {
        return classify_by_tables<false>(window);
    }

    // A dense mask a byte at a time, each byte's places from the table stored just after the last
    // byte's: unrolled, with constant shifts, some 6% faster for ordercost on a Zen 3.
    static void list_dense(std::uint64_t mask, std::uint16_t base, std::uint16_t* list) {
        __m128i offset = _mm_set1_epi16(static_cast<short>(base));
#pragma GCC unroll 8
        for (int byte = 0; byte < 8; ++byte) {
            const auto bits = static_cast<unsigned>(mask >> (8 * byte)) & 0xFFu;
            const __m128i places = _mm_cvtepu8_epi16(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bit_places.lanes + 8 * bits)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(list), _mm_add_epi16(places, offset));
            offset = _mm_add_epi16(offset, splat<std::int16_t{8}, __m128i>());
            list += std::popcount(bits);
        }
    }

    // A sparse mask a set bit at a time, eight entries a step.
    static void list_sparse(std::uint64_t mask, int listed, std::uint16_t base,
                            std::uint16_t* list) {
        for (int step = 0; step < listed; step += 8) {
#pragma GCC unroll 8
            for (int index = step; index < step + 8; ++index) {
                list[index] = static_cast<std::uint16_t>(base + _tzcnt_u64(mask));
                mask = _blsr_u64(mask);
            }
        }
    }

    static std::size_t list_positions(std::uint64_t mask, std::uint16_t base, std::uint16_t* list) {
        const int listed = std::popcount(mask);
        listed > dense_from ? list_dense(mask, base, list) : list_sparse(mask, listed, base, list);
        return static_cast<std::size_t>(listed);
    }

    // A round's starts and ends where its tokens are not all one byte apart: each block's masks
    // listed as one (no start is an end), then parted into the two lists eight tokens at a time.
    static std::size_t list_bounds(const RoundMasks& masks, TokenList& list) {
        // At most a bound a byte, and a window of entries stored past a block's first.
        alignas(32) std::uint16_t bounds[listed_blocks * window];
        std::size_t listed = 0;
        for (std::size_t block = 0; block < masks.blocks; ++block)
            listed += list_positions(masks.starts[block] | masks.ends[block],
                                     static_cast<std::uint16_t>(block * window), bounds + listed);
        // Per 128-bit lane, the starts' words and then the ends'.
        const __m256i parting =
            _mm256_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, 2, 3, 6, 7, 10, 11, 14, 15, 0, 1, 4, 5, 8, 9,
                             12, 13, 2, 3, 6, 7, 10, 11, 14, 15);
        for (std::size_t bound = 0; bound < listed; bound += 16) {
            const __m256i parted =
                _mm256_permute4x64_epi64(_mm256_shuffle_epi8(load(bounds + bound), parting), 0xD8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(list.starts + bound / 2),
                             _mm256_castsi256_si128(parted));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(list.ends + bound / 2),
                             _mm256_extracti128_si256(parted, 1));
        }
        return listed / 2;
    }

    // The even 32-bit lanes (0x88) or odd ones (0xDD) of each 128-bit lane of `first`, then
    // `second`.
    template <int lanes>
    static __m256i lanes_of_two(__m256i first, __m256i second) {
        return _mm256_castps_si256(
            _mm256_shuffle_ps(_mm256_castsi256_ps(first), _mm256_castsi256_ps(second), lanes));
    }

    // For the tokens low and high of a batch, one a 128-bit lane: their bytes from the white
    // space before them, and from those and the batch's lengths (a byte each, in both 128-bit
    // lanes) four digits to a 32-bit lane, the characters right-aligned (right_alignment).
    struct TwoTokens {
        __m256i bytes, fours;
    };
    static TwoTokens two_tokens(const char* origin, const std::uint16_t* starts, __m256i counts,
                                int low) {
        const int high = low + 2;
        const __m256i bytes = _mm256_inserti128_si256(
            _mm256_castsi128_si256(bytes_before<__m128i>(origin, starts, low)),
            bytes_before<__m128i>(origin, starts, high), 1);
        const __m256i token_counts =
            _mm256_shuffle_epi8(counts, load(token_pairs.lanes + 32 * low));
        const __m256i aligned = _mm256_shuffle_epi8(
            digit_values<16>(bytes), _mm256_add_epi8(token_counts, load(right_alignment.lanes)));
        return {bytes, fours_of_digits(aligned)};
    }

    // The values of a batch of tokens of up to seven characters, from two registers of four.
    static __m256i medium_values(const char* origin, const std::uint16_t* starts, __m128i lengths) {
        const __m256i low_bytes = eight_bytes_each(origin, starts);
        const __m256i high_bytes = eight_bytes_each(origin, starts + 4);
        // The packing, and the shuffle of the first four bytes, interleave 128-bit lanes: the
        // tokens come in the order 0, 1, 4, 5, 2, 3, 6, 7, which the last step restores.
        const __m256i magnitude =
            eights_of_fours(fours_of_eight_bytes(low_bytes, lengths),
                            fours_of_eight_bytes(high_bytes, _mm_unpackhi_epi64(lengths, lengths)));
        const __m256i negative = minus_lanes(lanes_of_two<0x88>(low_bytes, high_bytes));
        return _mm256_permute4x64_epi64(negated_where(magnitude, negative), 0xD8);
    }

    // The values of a batch of tokens of up to fifteen characters. The packing of tokens k and
    // k + 1's fours interleaves their high and low eight digits per 128-bit lane, as unpacking
    // does their first eight bytes; the shuffles take tokens 0, 1, 4, 5 and 2, 3, 6, 7, and the
    // permutation restores the order. The high eight are held to 22 before the multiply by 10^8,
    // which keeps a magnitude below 2^32 and above 2^31 where it would pass it.
    static __m256i long_values(const char* origin, const std::uint16_t* starts, __m128i lengths) {
        const __m256i counts = _mm256_broadcastsi128_si256(_mm_packus_epi16(lengths, lengths));
        __m256i eights[2], heads[2];
#pragma GCC unroll 2
        for (int half = 0; half < 2; ++half) {
            const TwoTokens even = two_tokens(origin, starts, counts, 4 * half);
            const TwoTokens odd = two_tokens(origin, starts, counts, 4 * half + 1);
            eights[half] = eights_of_fours(even.fours, odd.fours);
            heads[half] = _mm256_unpacklo_epi64(even.bytes, odd.bytes);
        }
        const __m256i high =
            _mm256_min_epu32(lanes_of_two<0x88>(eights[0], eights[1]), splat<22>());
        const __m256i magnitude = _mm256_add_epi32(_mm256_mullo_epi32(high, splat<100000000>()),
                                                   lanes_of_two<0xDD>(eights[0], eights[1]));
        const __m256i minus = minus_lanes(lanes_of_two<0x88>(heads[0], heads[1]));
        return _mm256_permute4x64_epi64(held_and_negated(magnitude, minus), 0xD8);
    }

    // Writes the slots in the order of their values, without leading zeros (the last digit
    // stays), and with the minus sign where a value is negative, if any is.
    template <bool with_signs>
    static char* write_slots(const __m256i (&slots)[4], int negative, char* out) {
        // Per pair of slots, the digits that are not zeros, from the third byte, and the last.
        unsigned shown[4];
#pragma GCC unroll 4
        for (int pair = 0; pair < 4; ++pair) {
            const auto zeros = static_cast<unsigned>(
                _mm256_movemask_epi8(_mm256_cmpeq_epi8(slots[pair], splat<'0'>())));
            shown[pair] = ~zeros >> 2 | 0x02000200u;
        }
        const std::uint8_t* const from_digits = byte_shifts.dropping(2);
#pragma GCC unroll 8
        for (int value = 0; value < static_cast<int>(batch); ++value) {
            const int pair = value % 4, half = value / 4;
            const __m128i slot = half == 0 ? _mm256_castsi256_si128(slots[pair])
                                           : _mm256_extracti128_si256(slots[pair], 1);
            const auto leading =
                static_cast<std::size_t>(std::countr_zero(shown[pair] >> 16 * half));
            if constexpr (with_signs) {
                *out = '-';
                out += negative >> value & 1;
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                             _mm_shuffle_epi8(slot, load<__m128i>(from_digits + leading)));
            out = out + 11 - leading;
        }
        return out;
    }

    static constexpr std::size_t formatted_per_step = batch;

    static char* format_step(const int* values, char after, char* out) {
        __m256i slots[4];
        const __m256i loaded = step_slots<false>(values, after, slots);
        const int negative = _mm256_movemask_ps(_mm256_castsi256_ps(loaded));
        return negative == 0 ? write_slots<false>(slots, 0, out)
                             : write_slots<true>(slots, negative, out);
    }
};

}  // namespace

// The family's fast paths, which family_end.h makes its row of.
constexpr auto convert_integers = convert_integers_by_stages<Avx2Steps>;
constexpr auto copy_characters = copy_characters_by_block<Avx2Steps>;
constexpr auto format_integers = format_integers_by_step<Avx2Steps>;

}  // namespace console::PATH_NAMESPACE

#include "fast_paths/family_end.h"
