// SPDX-License-Identifier: MIT
#pragma once

// The AVX-512 intrinsics over SIMDe, plain C++ that every processor runs, for the tests' row of
// the AVX-512 steps compiled a second time (testing/CMakeLists.txt). SIMDe gives the intrinsics
// their native names; this header adds, lane by lane as Intel's pseudo-code states them, those
// that Debian 12's SIMDe (0.7.4) lacks, and mends one alias that it declares with four
// parameters, one that it implements with an overflow, and one that tests one half of a vector
// where the instruction tests both. tests/simde_avx512_test.cpp holds each
// one to cases worked from that pseudo-code.

#define SIMDE_ENABLE_NATIVE_ALIASES
#define SIMDE_NO_NATIVE
#include <simde/x86/avx512.h>

#include <cstdint>
#include <cstring>

using __mmask8 = simde__mmask8;
using __mmask64 = simde__mmask64;

#undef _mm512_madd_epi16
#define _mm512_madd_epi16(a, b) simde_mm512_madd_epi16(a, b)

// SIMDe's VPABSD negates each 32-bit lane as an int, which overflows for INT_MIN (undefined
// behaviour, which UBSan reports); the instruction gives that lane back as it is.
#undef _mm512_abs_epi32
#define _mm512_abs_epi32(a) emulated_abs_epi32(a)

// The lanes of a vector of bytes bytes, as an array of Lane, and back.
template <typename Lane, std::size_t bytes>
struct EmulatedLanes {
    Lane lane[bytes / sizeof(Lane)]{};
    EmulatedLanes() = default;
    explicit EmulatedLanes(const void* vector) { std::memcpy(lane, vector, bytes); }
    void store(void* vector) const { std::memcpy(vector, lane, bytes); }
};

// SIMDe's PTEST answers "all zero" where either 64-bit half of a & b is zero; the instruction
// answers so only where both are.
#undef _mm_testz_si128
#define _mm_testz_si128(a, b) emulated_testz_si128(a, b)
inline int emulated_testz_si128(__m128i a, __m128i b) {
    const EmulatedLanes<std::uint64_t, 16> first(&a), second(&b);
    return ((first.lane[0] & second.lane[0]) | (first.lane[1] & second.lane[1])) == 0;
}

// VPCOMPRESSB with zeroing: the bytes of a whose bit of k is set, in order, then zeros.
inline __m512i _mm512_maskz_compress_epi8(__mmask64 k, __m512i a) {
    const EmulatedLanes<std::uint8_t, 64> from(&a);
    EmulatedLanes<std::uint8_t, 64> to;
    int kept = 0;
    for (int j = 0; j < 64; ++j) {
        if ((k >> j & 1) != 0) to.lane[kept++] = from.lane[j];
    }
    __m512i result;
    to.store(&result);
    return result;
}

// VPMOVZX: each lane of the from_bytes at a, From, zero-extended to To, as many as fill 64 bytes.
template <typename From, typename To, std::size_t from_bytes>
inline __m512i emulated_zero_extended(const void* a) {
    const EmulatedLanes<From, from_bytes> from(a);
    EmulatedLanes<To, 64> to;
    for (std::size_t j = 0; j < 64 / sizeof(To); ++j) to.lane[j] = from.lane[j];
    __m512i result;
    to.store(&result);
    return result;
}

// VPMOVZXBW: each byte of a, zero-extended to 16 bits.
inline __m512i _mm512_cvtepu8_epi16(__m256i a) {
    return emulated_zero_extended<std::uint8_t, std::uint16_t, sizeof a>(&a);
}

// VPMOVZXWQ: each of the eight 16-bit lanes of a, zero-extended to 64 bits.
inline __m512i _mm512_cvtepu16_epi64(__m128i a) {
    return emulated_zero_extended<std::uint16_t, std::uint64_t, sizeof a>(&a);
}

// VPSRAD by an immediate: each 32-bit lane shifted right, the sign shifted in; by 32 or more,
// the sign alone.
#define _mm512_srai_epi32(a, imm8) emulated_srai_epi32(a, imm8)
inline __m512i emulated_srai_epi32(__m512i a, unsigned imm8) {
    EmulatedLanes<std::int32_t, 64> lanes(&a);
    for (std::int32_t& lane : lanes.lane) lane = imm8 > 31 ? (lane < 0 ? -1 : 0) : lane >> imm8;
    __m512i result;
    lanes.store(&result);
    return result;
}

inline __m512i emulated_abs_epi32(__m512i a) {
    EmulatedLanes<std::uint32_t, 64> lanes(&a);
    for (std::uint32_t& lane : lanes.lane) lane = lane >> 31 != 0 ? 0u - lane : lane;
    __m512i result;
    lanes.store(&result);
    return result;
}

// VPMULHUW: the high 16 bits of each unsigned 16-bit product.
inline __m512i _mm512_mulhi_epu16(__m512i a, __m512i b) {
    const EmulatedLanes<std::uint16_t, 64> first(&a), second(&b);
    EmulatedLanes<std::uint16_t, 64> high;
    for (int j = 0; j < 32; ++j) {
        high.lane[j] =
            static_cast<std::uint16_t>((std::uint32_t{first.lane[j]} * second.lane[j]) >> 16);
    }
    __m512i result;
    high.store(&result);
    return result;
}

// VSHUFI64X2: 128-bit lanes 0 and 1 of the result chosen from a, lanes 2 and 3 from b, each by
// two bits of imm8.
#define _mm512_shuffle_i64x2(a, b, imm8) emulated_shuffle_i64x2(a, b, imm8)
inline __m512i emulated_shuffle_i64x2(__m512i a, __m512i b, unsigned imm8) {
    const EmulatedLanes<std::uint64_t, 64> first(&a), second(&b);
    EmulatedLanes<std::uint64_t, 64> chosen;
    for (unsigned quarter = 0; quarter < 4; ++quarter) {
        const auto& from = quarter < 2 ? first : second;
        const unsigned select = imm8 >> (2 * quarter) & 3;
        chosen.lane[2 * quarter] = from.lane[2 * select];
        chosen.lane[2 * quarter + 1] = from.lane[2 * select + 1];
    }
    __m512i result;
    chosen.store(&result);
    return result;
}

// VPMOVWB: each 16-bit lane truncated to its low byte, in the low 8 bytes; zeros above them.
inline __m128i _mm_cvtepi16_epi8(__m128i a) {
    const EmulatedLanes<std::uint16_t, 16> from(&a);
    EmulatedLanes<std::uint8_t, 16> to;
    for (int j = 0; j < 8; ++j) to.lane[j] = static_cast<std::uint8_t>(from.lane[j]);
    __m128i result;
    to.store(&result);
    return result;
}
