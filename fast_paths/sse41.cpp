// SPDX-License-Identifier: MIT
// The steps of the SSE4.1 paths for amd64, sixteen bytes at a time with SSSE3 and SSE4.1, which
// Intel's processors have from Penryn (2008) on and AMD's from Bulldozer and Jaguar (2011 and
// 2013) on; older ones, AMD's K10 and Bobcat among them, take the portable path, and so does a
// virtual machine whose processor lacks either. They go through the window walk.

#include <immintrin.h>

#include <cstddef>
#include <cstdint>

#include "fast_paths/fast_paths.h"

#define PATH_TARGET __attribute__((target("ssse3,sse4.1")))
#define PATH_STEP PATH_TARGET inline __attribute__((always_inline))
#define PATH_SET sse41
#define WIDE(operation) _mm_##operation

#include "fast_paths/walk.h"
#include "fast_paths/x86.h"

namespace console {

// The steps and walks of this set, apart from every other set's.
namespace PATH_SET {

namespace {

struct Sse41Steps : WideSteps<> {
    // The window walk takes the sign of each token from the masks.
    static PATH_STEP WindowMasks classify_window(const char* window) {
        return classify_by_tables<true>(window);
    }

    // The shuffle puts the digits last, behind zeros, and multiply-adds join neighbouring
    // groups of digits, two, four and eight at a time.
    static PATH_STEP std::uint64_t digits_magnitude(const char* first, std::size_t digits) {
        const __m128i values = _mm_sub_epi8(load(first), _mm_set1_epi8('0'));
        const __m128i aligned = _mm_shuffle_epi8(values, load(byte_shifts.to_end(digits)));
        const __m128i fours = fours_of_digits(aligned);
        return static_cast<std::uint64_t>(
            _mm_cvtsi128_si64(joined_eights(eights_of_fours(fours, fours))));
    }
};

// Every instruction set that the paths use. The processor's features are those that libgcc
// reads in a constructor of its own, which runs before the program's (the readers are made
// later still, at the start of a run).
bool runs_sse41() { return __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("sse4.1"); }

}  // namespace

}  // namespace PATH_SET

extern const FastPaths sse41_fast_paths{"sse41",
                                        PATH_SET::convert_integers_by_window<PATH_SET::Sse41Steps>,
                                        PATH_SET::copy_characters_by_block<PATH_SET::Sse41Steps>,
                                        format_integers_portable, PATH_SET::runs_sse41};

}  // namespace console
