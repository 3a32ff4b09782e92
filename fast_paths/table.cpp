// SPDX-License-Identifier: MIT
// The table of the fast paths that this build has, and the choice among them.

#include <iterator>

#include "fast_paths/fast_paths.h"

namespace console {

// Each set of paths has a file of its own, which defines its row, <set>_fast_paths; the table
// lists the rows, the fastest last. The build compiles it once for each set it has, with the
// rows up to that set, from its one list of the sets (CONSOLE_TABLE_ROWS: ROW(portable)
// ROW(sse41) and so on, from fast_paths/CMakeLists.txt).
#define ROW(set) extern const FastPaths set##_fast_paths;
CONSOLE_TABLE_ROWS
#undef ROW

const FastPaths* const all_fast_paths[] = {
#define ROW(set) &set##_fast_paths,
    CONSOLE_TABLE_ROWS
#undef ROW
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
