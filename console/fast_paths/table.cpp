// SPDX-License-Identifier: MIT
// The table of the fast paths that this build has, and the choice among them.

#include <iterator>

#include "console/fast_paths/fast_paths.h"

namespace console {

// Each set of paths has a file of its own, and a row here, the fastest last. A vector file
// compiles to nothing unless the compiler targets its instruction set, and so do its rows.
extern const FastPaths portable_fast_paths;                // portable.cpp
extern const FastPaths sse41_fast_paths, avx2_fast_paths;  // x86.cpp
extern const FastPaths avx512_fast_paths;                  // avx512.cpp
extern const FastPaths neon_fast_paths;                    // neon.cpp

const FastPaths* const all_fast_paths[] = {
    &portable_fast_paths,
#if CONSOLE_X86_PATHS
    &sse41_fast_paths,    &avx2_fast_paths, &avx512_fast_paths,
#endif
#if CONSOLE_NEON_PATHS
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
