// SPDX-License-Identifier: MIT
// The steps of the AVX-512 paths for amd64, 64 bytes at a time, with the byte instructions of
// AVX-512BW and VBMI and the byte compression of VBMI2 (Intel from Ice Lake, 2019, AMD from
// Zen 4, 2022). A window is classified in one step, and up to eight of its tokens are
// converted together: the compression lists where each token's digits begin and end, one
// byte each; a permutation of the window puts each token's digits at the end of a 16-byte
// slot, behind zeros; multiply-adds join them as the SSE steps do, and eight values are
// stored at once.

#include "console/fast_paths/fast_paths.h"

// Compiled only for a target of this instruction set.
#if CONSOLE_X86_PATHS

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

// GCC 12's AVX-512 intrinsics start their results from _mm512_undefined_epi32(), which its
// own analysis then takes for a value that may be used uninitialised (GCC bug 105593).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define AVX512 \
    __attribute__((target("avx2,bmi,bmi2,avx512f,avx512bw,avx512vl,avx512vbmi,avx512vbmi2")))
#define PATH_STEP AVX512 inline __attribute__((always_inline))

#include "console/fast_paths/walk.h"

namespace console {

namespace {

// For a batch of eight tokens, in two vectors of four 16-byte slots: which token each slot
// takes (0, 2, 4, 6 in the first; 1, 3, 5, 7 in the second, so that the values come out in
// order), and each lane's place counted back from the slot's end (-16 to -1).
struct BatchLayout {
    alignas(64) std::int8_t token_of_slot[2][64];
    alignas(64) std::int8_t back_from_end[64];
    constexpr BatchLayout() : token_of_slot{}, back_from_end{} {
        for (int lane = 0; lane < 64; ++lane) {
            token_of_slot[0][lane] = static_cast<std::int8_t>(2 * (lane / 16));
            token_of_slot[1][lane] = static_cast<std::int8_t>(2 * (lane / 16) + 1);
            back_from_end[lane] = static_cast<std::int8_t>(lane % 16 - 16);
        }
    }
};
inline constexpr BatchLayout batch_layout;

struct Avx512Steps {
    static constexpr std::size_t block_bytes = 64;

    static PATH_STEP __m512i load(const char* bytes) { return _mm512_loadu_si512(bytes); }

    static PATH_STEP __mmask64 white_lanes(__m512i bytes) {
        const __m512i controls = _mm512_sub_epi8(bytes, _mm512_set1_epi8('\t'));
        return _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8(' ')) |
               _mm512_cmple_epu8_mask(controls, _mm512_set1_epi8('\r' - '\t'));
    }

    static PATH_STEP WindowMasks classify_window(const char* window) {
        const __m512i bytes = load(window);
        const __mmask64 minus = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('-'));
        const __mmask64 plus = _mm512_cmpeq_epi8_mask(bytes, _mm512_set1_epi8('+'));
        const __m512i digit_values = _mm512_sub_epi8(bytes, _mm512_set1_epi8('0'));
        return {white_lanes(bytes), _mm512_cmple_epu8_mask(digit_values, _mm512_set1_epi8(9)),
                minus | plus, minus};
    }

    static PATH_STEP std::size_t nth_bit(std::uint64_t mask, std::size_t n) {
        return static_cast<std::size_t>(_tzcnt_u64(_pdep_u64(std::uint64_t{1} << n, mask)));
    }

    // The digits of the slots' tokens, each right-aligned in its slot behind zeros: a lane
    // takes the byte that stands as far before the token's end as the lane before its slot's
    // end, where that byte is one of the token's digits.
    static PATH_STEP __m512i aligned_digits(__m512i digit_values, __m512i firsts, __m512i ends,
                                            __m512i tokens) {
        const __m512i first = _mm512_permutexvar_epi8(tokens, firsts);
        const __m512i from = _mm512_add_epi8(_mm512_permutexvar_epi8(tokens, ends),
                                             _mm512_load_si512(batch_layout.back_from_end));
        return _mm512_maskz_permutexvar_epi8(_mm512_cmpge_epi8_mask(from, first), from,
                                             digit_values);
    }

    // Four digits to a 32-bit lane, as in the SSE steps.
    static PATH_STEP __m512i fours(__m512i digits) {
        const __m512i pairs = _mm512_maddubs_epi16(digits, _mm512_set1_epi16(0x010A));
        return _mm512_madd_epi16(pairs, _mm512_set1_epi32(0x00010064));
    }

    static PATH_STEP void convert_tokens(const char* window, const WindowTokens& tokens,
                                         std::size_t taken, int* sequence) {
        const __m512i lanes = _mm512_set_epi64(
            0x3F3E3D3C3B3A3938, 0x3736353433323130, 0x2F2E2D2C2B2A2928, 0x2726252423222120,
            0x1F1E1D1C1B1A1918, 0x1716151413121110, 0x0F0E0D0C0B0A0908, 0x0706050403020100);
        const __m512i digit_values = _mm512_sub_epi8(load(window), _mm512_set1_epi8('0'));
        // Where each token's digits begin and end, token k at byte k.
        const __m512i firsts = _mm512_maskz_compress_epi8(tokens.first_digits, lanes);
        const __m512i ends = _mm512_maskz_compress_epi8(tokens.ends, lanes);
        std::uint64_t negative = _pext_u64(tokens.negative, tokens.first_digits);
        for (std::size_t done = 0; done < taken; done += 8, negative >>= 8) {
            const __m512i batch = _mm512_set1_epi8(static_cast<char>(done));
            const __m512i even =
                _mm512_add_epi8(batch, _mm512_load_si512(batch_layout.token_of_slot[0]));
            const __m512i odd =
                _mm512_add_epi8(batch, _mm512_load_si512(batch_layout.token_of_slot[1]));
            // Eight digits to a 32-bit lane: per 128 bits the even slot's high and low eight,
            // then the odd slot's; as 64-bit lanes, one token each, in order.
            const __m512i eights = _mm512_madd_epi16(
                _mm512_packus_epi32(fours(aligned_digits(digit_values, firsts, ends, even)),
                                    fours(aligned_digits(digit_values, firsts, ends, odd))),
                _mm512_set1_epi32(0x00012710));
            const __m512i magnitude =
                _mm512_add_epi64(_mm512_mul_epu32(eights, _mm512_set1_epi64(100000000)),
                                 _mm512_srli_epi64(eights, 32));
            // Held to INT_MAX, or to 2^31 for a negative number, and negated where negative.
            const auto minus = static_cast<__mmask8>(negative);
            const __m512i largest =
                _mm512_mask_add_epi64(_mm512_set1_epi64(INT32_MAX), minus,
                                      _mm512_set1_epi64(INT32_MAX), _mm512_set1_epi64(1));
            const __m512i held = _mm512_min_epu64(magnitude, largest);
            const __m512i values = _mm512_mask_sub_epi64(held, minus, _mm512_setzero_si512(), held);
            const std::size_t left = taken - done;
            const auto kept = static_cast<__mmask8>(left >= 8 ? 0xFF : (1u << left) - 1);
            _mm256_mask_storeu_epi32(sequence + done, kept, _mm512_cvtepi64_epi32(values));
        }
    }

    static PATH_STEP bool store_if_no_white_space(const char* from, char* to) {
        const __m512i bytes = load(from);
        if (white_lanes(bytes) != 0) return false;
        _mm512_storeu_si512(to, bytes);
        return true;
    }
};

AVX512 FastPathEnd convert_integers_avx512(const char* data, std::size_t length, std::size_t at,
                                           int* sequence, std::size_t count) {
    return convert_integers_by_batch<Avx512Steps>(data, length, at, sequence, count);
}

AVX512 FastPathEnd copy_characters_avx512(const char* data, std::size_t length, std::size_t at,
                                          char* sequence, std::size_t count) {
    return copy_characters_by_block<Avx512Steps>(data, length, at, sequence, count);
}

// Every instruction set that the paths use: AVX-512 counts only where the operating system
// saves the ZMM and mask registers (XCR0), which libgcc checks with the processor's features.
bool runs_avx512() {
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
           __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("avx512f") &&
           __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2");
}

}  // namespace

extern const FastPaths avx512_fast_paths{"avx512", convert_integers_avx512, copy_characters_avx512,
                                         runs_avx512};

}  // namespace console

#endif  // CONSOLE_X86_PATHS
