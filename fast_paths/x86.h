// SPDX-License-Identifier: MIT
#pragma once

// The steps that the amd64 families share, written once over their vectors' width: a family's
// file defines WIDE(operation), its intrinsic of that width (_mm_, _mm256_ or _mm512_ before it),
// includes this header and derives its steps from WideSteps<its steps> or TableSteps<its steps>,
// which take what differs from it. |, & and |= of GCC's and clang's vectors are the width's.

#if !defined(WIDE)
#error "WIDE must be defined by the file of the steps"
#endif

#include "fast_paths/walk.h"

namespace console::PATH_NAMESPACE {

// For a 16-byte slot from the white space before a token, each lane's place from the slot's last
// byte (-15 to 0): with the length added, lane i takes byte i - 15 + length, right-aligned.
constexpr std::int8_t place_from_slot_end(std::size_t lane) {
    return static_cast<std::int8_t>(static_cast<int>(lane % 16) - 15);
}
inline constexpr LaneTable<std::int8_t, 64, place_from_slot_end> right_alignment;

using Wide = decltype(WIDE(set1_epi8)(char{}));
// `Wide` named through the steps, so that the steps that name it compile only where used.
template <typename Steps>
struct FamilyVector {
    using type = Wide;
};

// A vector (`Wide` unless named) of `value` in every lane of its type, from a table: GCC builds
// a broadcast constant in three instructions, again in a loop where registers run short, but
// reads a table whose address is hidden from it. Clang keeps the constants itself.
template <auto value, typename Vector = Wide>
Vector splat() {
    struct Lanes {
        decltype(value) lanes[sizeof(Vector) / sizeof(value)];
        constexpr Lanes() : lanes{} {
            for (auto& lane : lanes) lane = value;
        }
    };
    alignas(sizeof(Vector)) static constexpr Lanes table;
    const Lanes* hidden = &table;
#ifndef __clang__
    asm("" : "+r"(hidden));
#endif
    Vector lanes;
    std::memcpy(&lanes, hidden, sizeof lanes);
    return lanes;
}

template <typename Lanes = Wide>
Lanes load(const void* bytes) {
    Lanes lanes;
    std::memcpy(&lanes, bytes, sizeof lanes);
    return lanes;
}

template <std::size_t width, std::size_t vector_bytes = sizeof(Wide)>
struct DigitSubtrahends {
    alignas(vector_bytes) std::uint8_t bytes[vector_bytes];
    constexpr DigitSubtrahends() : bytes{} {
        for (std::size_t byte = 0; byte < vector_bytes; ++byte)
            bytes[byte] = byte % width == 0 ? 0xFF : '0';
    }
};

// The multipliers of fours_of_digits.
inline constexpr short tens_and_ones = 0x010A;        // of two bytes, for pmaddubsw
inline constexpr int hundreds_and_ones = 0x00010064;  // of two 16-bit lanes, for pmaddwd

template <typename Steps>
struct WideSteps {
    using Wide = typename FamilyVector<Steps>::type;
    static constexpr std::size_t block_bytes = window, parts = window / sizeof(Wide);

    // The bytes of a listed token from the white space before its start, then its characters.
    template <typename Lanes>
    static Lanes bytes_before(const char* origin, const std::uint16_t* starts, int token) {
        return load<Lanes>(origin + starts[token] - 1);
    }

    // The bytes' values as digits: less '0', a sign (below '0') held to zero, and the first byte
    // of each lane of `width` bytes, the white space before a token, held to zero by taking 0xFF.
    static_assert(byte_ranges<is_sign>.ranges[byte_ranges<is_sign>.count - 1].last < '0',
                  "the conversion reads a sign as a digit of zero: every sign is below '0'");
    template <std::size_t width>
    static Wide digit_values(Wide bytes) {
        static constexpr DigitSubtrahends<width> subtrahends;
        return WIDE(subs_epu8)(bytes, load(subtrahends.bytes));
    }

    // Whether the round's tokens are one byte of white space apart, each starting just past
    // the end of the one before: the round's first byte, white space, counts as an end.
    static bool single_spaced(const RoundMasks& masks) {
        std::uint64_t unlike = 0, after_end = 2;
#pragma GCC unroll 4
        for (std::size_t block = 0; block < masks.blocks; ++block) {
            unlike |= masks.starts[block] ^ (masks.ends[block] << 1 | after_end);
            after_end = masks.ends[block] >> (window - 1);
        }
        return unlike == 0;
    }

    // Lists a round's starts and ends (the walk's list_tokens): where its tokens are one byte
    // apart, as most are, the starts alone, each end the next start less one, and the last token
    // left to the next round; otherwise by the family's list_bounds. Signs are read with digits.
    static std::size_t list_tokens(const RoundMasks& masks, TokenList& list) {
        if (!single_spaced(masks)) return Steps::list_bounds(masks, list);
        std::size_t listed = 0;
        for (std::size_t block = 0; block < masks.blocks; ++block) {
            listed += Steps::list_positions(masks.starts[block],
                                            static_cast<std::uint16_t>(block * window),
                                            list.starts + listed);
        }
        constexpr std::size_t per_store = sizeof(Wide) / sizeof(std::uint16_t);
        static_assert(listed_blocks * TokenList::most_per_block - 1 + per_store <=
                      TokenList::capacity);
        for (std::size_t token = 0; token + 1 < listed; token += per_store) {
            const Wide ends =
                WIDE(sub_epi16)(load(list.starts + token + 1), splat<std::int16_t{1}>());
            std::memcpy(list.ends + token, &ends, sizeof ends);
        }
        return listed == 0 ? 0 : listed - 1;
    }

    // The 8 bytes of each of the first listed tokens from the white space before it, a 64-bit
    // lane each, in order.
    static Wide eight_bytes_each(const char* origin, const std::uint16_t* starts) {
        const auto bytes = [origin, starts](int token) {
            return bytes_before<long long>(origin, starts, token);
        };
        if constexpr (sizeof(Wide) == 64) {
            return _mm512_setr_epi64(bytes(0), bytes(1), bytes(2), bytes(3), bytes(4), bytes(5),
                                     bytes(6), bytes(7));
        } else {
            return _mm256_setr_epi64x(bytes(0), bytes(1), bytes(2), bytes(3));
        }
    }

    // The digits of tokens of up to seven characters, four to a 32-bit lane, from their 8 bytes
    // (a 64-bit lane each) and lengths: a shift by 7 - length bytes right-aligns the characters.
    static Wide fours_of_eight_bytes(Wide bytes, __m128i lengths) {
        const Wide shift = WIDE(sub_epi64)(splat<std::int64_t{56}>(),
                                           WIDE(slli_epi64)(WIDE(cvtepu16_epi64)(lengths), 3));
        return fours_of_digits(WIDE(sllv_epi64)(digit_values<8>(bytes), shift));
    }

    // The number that the four digits of each 32-bit lane spell, the first the most significant.
    static Wide fours_of_digits(Wide digits) {
        return WIDE(madd_epi16)(WIDE(maddubs_epi16)(digits, WIDE(set1_epi16)(tens_and_ones)),
                                WIDE(set1_epi32)(hundreds_and_ones));
    }

    // The fours of two registers packed to 16 bits in packus's order (each 128-bit lane of
    // `first`, then of `second`), each pair joined as 10^4 times the first and the second.
    static Wide eights_of_fours(Wide first, Wide second) {
        return WIDE(madd_epi16)(WIDE(packus_epi32)(first, second), WIDE(set1_epi32)(0x00012710));
    }

    // For each 64-bit lane, the sixteen digits whose first eight its low half spells and whose
    // last eight its high half.
    static Wide joined_eights(Wide eights) {
        return WIDE(add_epi64)(WIDE(mul_epu32)(eights, splat<100000000>()),
                               WIDE(srli_epi64)(eights, 32));
    }

    // The four digits of each 32-bit lane (below 10^4), a byte each in written order, as
    // `eight_digits` (text/decimal.h) makes them: pmaddwd and pmaddubsw make each product in one
    // step, and x / 10 below 100 is the high half of x * 6554.
    static Wide digits_of_fours(Wide fours) {
        const Wide hundreds = WIDE(srli_epi32)(WIDE(madd_epi16)(fours, WIDE(set1_epi32)(5243)), 19);
        const Wide rest = WIDE(sub_epi32)(fours, WIDE(madd_epi16)(hundreds, WIDE(set1_epi32)(100)));
        const Wide twos = hundreds | WIDE(slli_epi32)(rest, 16);
        const Wide tens = WIDE(mulhi_epu16)(twos, WIDE(set1_epi16)(6554));
        const Wide ones = WIDE(sub_epi16)(twos, WIDE(maddubs_epi16)(tens, WIDE(set1_epi16)(10)));
        return tens | WIDE(slli_epi16)(ones, 8);
    }

    // Each 32-bit lane x divided by `divisor`: x / 10^8 is (x * 1441151881) >> 57 below 2^32,
    // x / 10^4 is (x * 109951163) >> 40 below 10^8; even and odd lanes apart, in 64-bit lanes.
    template <std::uint32_t divisor>
    static Wide quotients(Wide values) {
        static_assert(divisor == 100000000 || divisor == 10000);
        constexpr std::uint32_t multiplier = divisor == 100000000 ? 1441151881 : 109951163;
        constexpr int shift = divisor == 100000000 ? 57 : 40;
        const Wide even = WIDE(mul_epu32)(values, splat<multiplier>());
        const Wide odd = WIDE(mul_epu32)(WIDE(srli_epi64)(values, 32), splat<multiplier>());
        return WIDE(srli_epi64)(even, shift) | WIDE(slli_epi64)(WIDE(srli_epi64)(odd, shift), 32);
    }

    // The bits of a magnitude of 2^26 or more: where no value of a step has any, none reaches
    // 10^8 (`decimal_slots`' `reaching`).
    static constexpr std::int32_t bits_from_2_26 = -(1 << 26);

    // The line writer's 16-byte slots for these magnitudes (below 10^8 unless `reaching`), four
    // 32-bit lanes: '0' and '0' (or '-' where `minus`), the two digits from 10^8 up, the next
    // four, the last four, and `after`, then zeros; transposed so that `slots[k]` holds values
    // k, k + 4 and so on, a 128-bit lane each.
    static void decimal_slots(Wide magnitude, Wide minus, bool reaching, char after,
                              Wide (&slots)[4]) {
        const Wide characters = splat<0x30303030>();
        Wide low = magnitude, high_digits = characters;
        if (reaching) {
            const Wide high = quotients<100000000>(magnitude);
            low = WIDE(sub_epi32)(magnitude, WIDE(mullo_epi32)(high, splat<100000000>()));
            high_digits = digits_of_fours(high) | characters;
        }
        const Wide leading_four = quotients<10000>(low);
        const Wide last_four = WIDE(sub_epi32)(low, WIDE(madd_epi16)(leading_four, splat<10000>()));
        const Wide quarters[4] = {high_digits ^ (minus & splat<('0' ^ '-') << 8>()),
                                  digits_of_fours(leading_four) | characters,
                                  digits_of_fours(last_four) | characters,
                                  WIDE(set1_epi32)(static_cast<unsigned char>(after))};
        const Wide low_pairs[2] = {WIDE(unpacklo_epi32)(quarters[0], quarters[1]),
                                   WIDE(unpacklo_epi32)(quarters[2], quarters[3])};
        const Wide high_pairs[2] = {WIDE(unpackhi_epi32)(quarters[0], quarters[1]),
                                    WIDE(unpackhi_epi32)(quarters[2], quarters[3])};
        slots[0] = WIDE(unpacklo_epi64)(low_pairs[0], low_pairs[1]);
        slots[1] = WIDE(unpackhi_epi64)(low_pairs[0], low_pairs[1]);
        slots[2] = WIDE(unpacklo_epi64)(high_pairs[0], high_pairs[1]);
        slots[3] = WIDE(unpackhi_epi64)(high_pairs[0], high_pairs[1]);
    }

    // Whether any 32-bit lane of first has a bit that second has.
    static bool any_common_bits(Wide first, Wide second) {
        if constexpr (sizeof(Wide) == 64)
            return _mm512_test_epi32_mask(first, second) != 0;
        else
            return !_mm256_testz_si256(first, second);
    }

    // The opening of a line writer's step: its values, loaded and returned, and their slots, with
    // the minus signs where `with_signs`.
    template <bool with_signs>
    static Wide step_slots(const int* values, char after, Wide (&slots)[4]) {
        const Wide loaded = load(values);
        const Wide magnitude = WIDE(abs_epi32)(loaded);
        const bool reaching = any_common_bits(magnitude, splat<bits_from_2_26>());
        decimal_slots(magnitude, with_signs ? WIDE(srai_epi32)(loaded, 31) : Wide{}, reaching,
                      after, slots);
        return loaded;
    }
};

// The classification by tables, which the SSE4.1 and AVX2 steps take; the AVX-512 steps compare
// into masks.
template <typename Steps>
struct TableSteps : WideSteps<Steps> {
    using typename WideSteps<Steps>::Wide;
    using WideSteps<Steps>::parts;

    // The lanes of bytes in a class, by a shuffle of each of its tables (text/byte_classes.h),
    // taken from each 128-bit lane, and a compare.
    template <ByteClass in_class>
    static Wide class_lanes(Wide bytes) {
        constexpr const ShuffleTables& classes = shuffle_tables<in_class>;
        static_assert(classes.fits, "a class holds a byte from 0x80 on, which no table holds");
        Wide lanes{};
        for (std::size_t index = 0; index < classes.count; ++index) {
            Wide table;
            for (std::size_t lane = 0; lane < sizeof table; lane += 16)
                std::memcpy(reinterpret_cast<char*>(&table) + lane, classes.tables[index], 16);
            lanes |= WIDE(cmpeq_epi8)(WIDE(shuffle_epi8)(table, bytes), bytes);
        }
        return lanes;
    }

    static std::uint64_t lanes_mask(Wide lanes, std::size_t part) {
        return std::uint64_t{static_cast<std::uint32_t>(WIDE(movemask_epi8)(lanes))}
               << (sizeof(Wide) * part);
    }

    // White space, digits and signs, by a shuffle and a compare for each table of each class,
    // and the minus signs for the window walk.
    template <bool with_minus>
    static WindowMasks classify_by_tables(const char* from) {
        WindowMasks masks{};
#pragma GCC unroll 4
        for (std::size_t part = 0; part < parts; ++part) {
            const Wide bytes = load(from + sizeof(Wide) * part);
            masks.white |= lanes_mask(class_lanes<is_white_space>(bytes), part);
            masks.digit |= lanes_mask(class_lanes<is_digit>(bytes), part);
            masks.sign |= lanes_mask(class_lanes<is_sign>(bytes), part);
            if constexpr (with_minus) {
                const Wide minus =
                    WIDE(cmpeq_epi8)(bytes, WIDE(set1_epi8)(only_byte<is_minus_sign>()));
                masks.minus |= lanes_mask(minus, part);
            }
        }
        return masks;
    }

    static bool store_if_no_white_space(const char* from, char* to) {
        Wide bytes[parts], white{};
#pragma GCC unroll 4
        for (std::size_t part = 0; part < parts; ++part) {
            bytes[part] = load(from + sizeof(Wide) * part);
            white |= class_lanes<is_white_space>(bytes[part]);
        }
        if (WIDE(movemask_epi8)(white) != 0) return false;
#pragma GCC unroll 4
        for (std::size_t part = 0; part < parts; ++part)
            std::memcpy(to + sizeof(Wide) * part, &bytes[part], sizeof(Wide));
        return true;
    }
};

}  // namespace console::PATH_NAMESPACE
