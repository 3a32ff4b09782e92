// SPDX-License-Identifier: MIT
#pragma once

// The steps that the amd64 sets share, written once over the width of their vectors: __m128i,
// __m256i or __m512i. The file of a set defines WIDE(operation), its name for an intrinsic of
// that width (_mm_, _mm256_ or _mm512_ before the operation), includes this header after
// set_begin.h, and takes its steps from WideSteps<>. The operators | and |= of GCC's and clang's
// vector types are the width's or. WideSteps is a template only so that a set compiles just
// the steps that it uses: the classification by tables is the SSE4.1 and AVX2 sets' (AVX-512
// compares into masks).

#if !defined(WIDE)
#error "WIDE must be defined by the file of the steps"
#endif

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fast_paths/walk.h"
#include "text/byte_classes.h"

namespace console::PATH_NAMESPACE {

template <typename Byte = char>
struct WideSteps {
    using Wide = decltype(WIDE(set1_epi8)(Byte{}));
    static constexpr std::size_t block_bytes = window, parts = window / sizeof(Wide);

    // A vector (Wide, unless another is named) of value in every lane of value's type. GCC
    // builds a broadcast constant from an integer register, in three instructions, and builds
    // it again inside a loop wherever the registers run short; with the table's address hidden
    // from it, it reads the table instead, by the instruction that takes the constant. Clang
    // keeps such constants in registers or reads them from memory itself, and sees the table.
    template <auto value, typename Vector = Wide>
    static Vector splat() {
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
    static Lanes load(const void* bytes) {
        Lanes lanes;
        std::memcpy(&lanes, bytes, sizeof lanes);
        return lanes;
    }

    // The lanes of bytes in a class, by a shuffle of each of its tables (text/byte_classes.h),
    // taken from each 128-bit lane, and a compare.
    template <ByteClass in_class>
    static Wide class_lanes(Wide bytes) {
        constexpr const ShuffleTables& classes = shuffle_tables<in_class>;
        static_assert(classes.fits, "a class holds a byte from 0x80 on, which no table holds");
        Wide lanes{};
        for (std::size_t index = 0; index < classes.count; ++index) {
            Wide table;
            for (std::size_t lane = 0; lane < sizeof table; lane += 16) {
                std::memcpy(reinterpret_cast<char*>(&table) + lane, classes.tables[index], 16);
            }
            lanes |= WIDE(cmpeq_epi8)(WIDE(shuffle_epi8)(table, bytes), bytes);
        }
        return lanes;
    }

    static std::uint64_t lanes_mask(Wide lanes, std::size_t part) {
        return std::uint64_t{static_cast<std::uint32_t>(WIDE(movemask_epi8)(lanes))}
               << (sizeof(Wide) * part);
    }

    // White space, digits and signs, each by a shuffle of a table and a compare for each table
    // of its class, and the minus signs for the window walk.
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
        for (std::size_t part = 0; part < parts; ++part) {
            std::memcpy(to + sizeof(Wide) * part, &bytes[part], sizeof(Wide));
        }
        return true;
    }

    // The number that the four digit values of each 32-bit lane spell, the first the most
    // significant.
    static Wide fours_of_digits(Wide digits) {
        return WIDE(madd_epi16)(WIDE(maddubs_epi16)(digits, WIDE(set1_epi16)(0x010A)),
                                WIDE(set1_epi32)(0x00010064));
    }

    // The fours of two registers, packed to 16 bits in the order of packus (each 128-bit lane
    // of first, then that of second), and each pair of them joined as 10^4 times the first
    // and the second, a 32-bit lane each.
    static Wide eights_of_fours(Wide first, Wide second) {
        return WIDE(madd_epi16)(WIDE(packus_epi32)(first, second), WIDE(set1_epi32)(0x00012710));
    }

    // For each 64-bit lane, the number of sixteen digits whose first eight spell its low half
    // and whose last eight its high half. The multiply takes the low half of each lane.
    static Wide joined_eights(Wide eights) {
        return WIDE(add_epi64)(WIDE(mul_epu32)(eights, splat<100000000>()),
                               WIDE(srli_epi64)(eights, 32));
    }

    // The four digit values of each 32-bit lane (below 10^4), one a byte in the order they are
    // written, as eight_digits (text/decimal.h) makes them. Each product is of a 16-bit
    // multiplier and a value in the low half of its 32-bit lane or the low byte of its 16-bit
    // lane, so pmaddwd and pmaddubsw make it in one step each, and x / 10 below 100 is the high
    // half of x * 6554.
    static Wide digits_of_fours(Wide fours) {
        const Wide hundreds = WIDE(srli_epi32)(WIDE(madd_epi16)(fours, WIDE(set1_epi32)(5243)), 19);
        const Wide rest = WIDE(sub_epi32)(fours, WIDE(madd_epi16)(hundreds, WIDE(set1_epi32)(100)));
        const Wide twos = hundreds | WIDE(slli_epi32)(rest, 16);
        const Wide tens = WIDE(mulhi_epu16)(twos, WIDE(set1_epi16)(6554));
        const Wide ones = WIDE(sub_epi16)(twos, WIDE(maddubs_epi16)(tens, WIDE(set1_epi16)(10)));
        return tens | WIDE(slli_epi16)(ones, 8);
    }

    // The quotient by divisor (10^8 or 10^4) of each 32-bit lane x: below 2^32, x / 10^8 is
    // (x * 1441151881) >> 57, and below 10^8, x / 10^4 is (x * 109951163) >> 40. The even
    // lanes and the odd are divided apart, in the low halves of 64-bit lanes.
    template <std::uint32_t divisor>
    static Wide quotients(Wide values) {
        static_assert(divisor == 100000000 || divisor == 10000);
        constexpr std::uint32_t multiplier = divisor == 100000000 ? 1441151881 : 109951163;
        constexpr int shift = divisor == 100000000 ? 57 : 40;
        const Wide even = WIDE(mul_epu32)(values, splat<multiplier>());
        const Wide odd = WIDE(mul_epu32)(WIDE(srli_epi64)(values, 32), splat<multiplier>());
        return WIDE(srli_epi64)(even, shift) | WIDE(slli_epi64)(WIDE(srli_epi64)(odd, shift), 32);
    }

    // The bits that only a magnitude of 2^26 or more has: where no value of a step has any, as
    // most have not, none reaches 10^8 (decimal_slots' reaching).
    static constexpr std::int32_t bits_from_2_26 = -(1 << 26);

    // The line writer's slots for values of these magnitudes (below 2^32, and below 10^8 unless
    // reaching), 16 bytes each, of four 32-bit lanes: '0' and then '0', or '-' where minus is
    // all ones, which are not digits of the value; the characters of its two digits from 10^8
    // up, of its next four and of its last four; and after, then zeros. Each 128-bit lane of
    // those four quarters (four values) is transposed into four slots, so slots[k] holds those
    // of values k, k + 4 and so on, a 128-bit lane each.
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
};

}  // namespace console::PATH_NAMESPACE
