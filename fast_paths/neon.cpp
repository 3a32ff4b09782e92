// SPDX-License-Identifier: MIT
// The steps of the vector paths for arm64, sixteen bytes at a time with NEON (Advanced SIMD),
// part of the base architecture: every arm64 processor runs them, unchecked.

#define PATH_FAMILY neon
#define PATH_INTRINSICS <arm_neon.h>
#include "fast_paths/family_begin.h"
#include "fast_paths/walk.h"

// The steps read lanes of one width as lanes of another in the order of little-endian arm64.
static_assert(std::endian::native == std::endian::little);

namespace console::PATH_NAMESPACE {
namespace {

struct NeonSteps {
    static constexpr std::size_t block_bytes = 64;

    template <ByteClass in_class>
    static uint8x16_t class_lanes(uint8x16_t bytes) {
        return class_by_ranges<in_class, uint8x16_t>(
            [bytes](std::uint8_t byte) { return vceqq_u8(bytes, vdupq_n_u8(byte)); },
            [bytes](std::uint8_t first, std::uint8_t span) {
                return vcleq_u8(vsubq_u8(bytes, vdupq_n_u8(first)), vdupq_n_u8(span));
            });
    }

    // NEON has no movemask: each lane of 0xFF keeps the bit of its place in its eight, and
    // pairwise additions gather four 16-byte blocks into 16 lanes of four bytes' bits.
    static uint8x16_t gather(const uint8x16_t (&blocks)[4]) {
        const uint8x16_t places = {1, 2, 4, 8, 16, 32, 64, 128, 1, 2, 4, 8, 16, 32, 64, 128};
        return vpaddq_u8(vpaddq_u8(vandq_u8(blocks[0], places), vandq_u8(blocks[1], places)),
                         vpaddq_u8(vandq_u8(blocks[2], places), vandq_u8(blocks[3], places)));
    }

    static WindowMasks classify_window(const char* window) {
        const uint8x16x4_t bytes = vld1q_u8_x4(reinterpret_cast<const std::uint8_t*>(window));
        uint8x16_t white[4], digit[4], sign[4], minus[4];
#pragma GCC unroll 4
        for (int block = 0; block < 4; ++block) {
            white[block] = class_lanes<is_white_space>(bytes.val[block]);
            digit[block] = class_lanes<is_digit>(bytes.val[block]);
            minus[block] = class_lanes<is_minus_sign>(bytes.val[block]);
            sign[block] = class_lanes<is_sign>(bytes.val[block]);
        }
        // One more pairwise addition gives eight bytes of each of two classes.
        const uint64x2_t white_digit =
            vreinterpretq_u64_u8(vpaddq_u8(gather(white), gather(digit)));
        const uint64x2_t sign_minus = vreinterpretq_u64_u8(vpaddq_u8(gather(sign), gather(minus)));
        return {vgetq_lane_u64(white_digit, 0), vgetq_lane_u64(white_digit, 1),
                vgetq_lane_u64(sign_minus, 0), vgetq_lane_u64(sign_minus, 1)};
    }

    // The lookup puts the digits last, behind zeros; neighbouring groups are then joined: in a lane
    // of twice the width, a multiply by 1 + 10^k * 2^half adds 10^k times the low half's group to
    // the high half's, which a shift then takes.
    static std::uint64_t digits_magnitude(const char* first, std::size_t digits) {
        const uint8x16_t values =
            vsubq_u8(vld1q_u8(reinterpret_cast<const std::uint8_t*>(first)), vdupq_n_u8('0'));
        const uint8x16_t aligned = vqtbl1q_u8(values, vld1q_u8(byte_shifts.to_end(digits)));
        const uint16x8_t pairs =
            vshrq_n_u16(vmulq_n_u16(vreinterpretq_u16_u8(aligned), 1 + 10 * 256), 8);
        const uint32x4_t fours =
            vshrq_n_u32(vmulq_n_u32(vreinterpretq_u32_u16(pairs), 1 + 100 * 65536), 16);
        // Eight digits do not fit that way: the two halves are taken apart and joined with a
        // widening multiply-add.
        const uint64x2_t halves = vreinterpretq_u64_u32(fours);
        const uint64x2_t eights = vmlal_n_u32(vshrq_n_u64(halves, 32), vmovn_u64(halves), 10000);
        return vgetq_lane_u64(eights, 0) * 100000000 + vgetq_lane_u64(eights, 1);
    }

    static bool store_if_no_white_space(const char* from, char* to) {
        const uint8x16x4_t bytes = vld1q_u8_x4(reinterpret_cast<const std::uint8_t*>(from));
        const uint8x16_t white = vorrq_u8(vorrq_u8(class_lanes<is_white_space>(bytes.val[0]),
                                                   class_lanes<is_white_space>(bytes.val[1])),
                                          vorrq_u8(class_lanes<is_white_space>(bytes.val[2]),
                                                   class_lanes<is_white_space>(bytes.val[3])));
        if (vmaxvq_u8(white) != 0) return false;
        vst1q_u8_x4(reinterpret_cast<std::uint8_t*>(to), bytes);
        return true;
    }
};

}  // namespace

// The family's fast paths, which family_end.h makes its row of.
constexpr auto convert_integers = convert_integers_by_window<NeonSteps>;
constexpr auto copy_characters = copy_characters_by_block<NeonSteps>;
constexpr auto format_integers = format_integers_portable;

}  // namespace console::PATH_NAMESPACE

#include "fast_paths/family_end.h"
