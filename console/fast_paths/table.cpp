// SPDX-License-Identifier: MIT
// The table of the fast paths that this build has, and the choice among them.

#include <iterator>

#include "console/fast_paths/fast_paths.h"

namespace console {

// Each set of paths has a file of its own, and a row here, the fastest last. The build compiles
// this table once for each set it has, with the rows up to that set (CONSOLE_WITH_*_PATHS).
extern const FastPaths portable_fast_paths;  // portable.cpp
extern const FastPaths sse41_fast_paths;     // sse41.cpp
extern const FastPaths avx2_fast_paths;      // avx2.cpp
extern const FastPaths avx512_fast_paths;    // avx512.cpp
extern const FastPaths neon_fast_paths;      // neon.cpp

const FastPaths* const all_fast_paths[] = {
    &portable_fast_paths,
#if CONSOLE_WITH_SSE41_PATHS
    &sse41_fast_paths,
#endif
#if CONSOLE_WITH_AVX2_PATHS
    &avx2_fast_paths,
#endif
#if CONSOLE_WITH_AVX512_PATHS
    &avx512_fast_paths,
#endif
#if CONSOLE_WITH_NEON_PATHS
    &neon_fast_paths,
#endif
};
const std::size_t fast_path_count = std::size(all_fast_paths);
static_assert(std::size(all_fast_paths) <= most_fast_paths);

RunnableFastPaths runnable_fast_paths() noexcept {
    RunnableFastPaths runnable{};
    for (const FastPaths* paths : all_fast_paths) {
        if (paths == all_fast_paths[0] || paths->runs_here())
            runnable.sets[runnable.count++] = paths;
    }
    return runnable;
}

const FastPaths& fastest_fast_paths() noexcept {
    const RunnableFastPaths runnable = runnable_fast_paths();
    return *runnable.sets[runnable.count - 1];
}

}  // namespace console
