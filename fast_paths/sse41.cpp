// SPDX-License-Identifier: MIT
// The steps of the SSE4.1 paths for amd64, sixteen bytes at a time with SSSE3 and SSE4.1, for the
// window walk; older processors (AMD's K10 and Bobcat) and virtual machines that lack either take
// the portable paths.

#define PATH_FAMILY sse41
#define PATH_INSTRUCTION_SETS SSE41_INSTRUCTION_SETS
#define PATH_INTRINSICS <immintrin.h>
#include "fast_paths/family_begin.h"

#define WIDE(operation) _mm_##operation
#include "fast_paths/x86.h"

namespace console::PATH_NAMESPACE {
namespace {

struct Sse41Steps : TableSteps<Sse41Steps> {
    // The window walk takes the sign of each token from the masks.
    static WindowMasks classify_window(const char* window) {
        return classify_by_tables<true>(window);
    }

    // The shuffle puts the digits last, behind zeros, and multiply-adds join neighbouring
    // groups of digits, two, four and eight at a time.
    static std::uint64_t digits_magnitude(const char* first, std::size_t digits) {
        const __m128i values = _mm_sub_epi8(load(first), _mm_set1_epi8('0'));
        const __m128i aligned = _mm_shuffle_epi8(values, load(byte_shifts.to_end(digits)));
        const __m128i fours = fours_of_digits(aligned);
        return static_cast<std::uint64_t>(
            _mm_cvtsi128_si64(joined_eights(eights_of_fours(fours, fours))));
    }
};

}  // namespace

// The family's fast paths, which family_end.h makes its row of.
constexpr auto convert_integers = convert_integers_by_window<Sse41Steps>;
constexpr auto copy_characters = copy_characters_by_block<Sse41Steps>;
constexpr auto format_integers = format_integers_portable;

}  // namespace console::PATH_NAMESPACE

#include "fast_paths/family_end.h"
