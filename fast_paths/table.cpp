// SPDX-License-Identifier: MIT
// The table of the fast paths that this build has, and the choice among them.

#include <iterator>

#include "fast_paths/fast_paths.h"

namespace console {

// Each set of paths has a file of its own, which defines its row, <set>_fast_paths; the table
// lists the rows, the fastest last. The build compiles it once for each set it has, with the
// rows up to that set, from its one list of the sets (CONSOLE_TABLE_ROWS: ROW(portable)
// ROW(sse41) and so on, from fast_paths/CMakeLists.txt).
#define ROW(set) extern const FastPathRow set##_fast_paths;
CONSOLE_TABLE_ROWS
#undef ROW

const FastPathRow* const all_fast_paths[] = {
#define ROW(set) &set##_fast_paths,
    CONSOLE_TABLE_ROWS
#undef ROW
};
const std::size_t fast_path_count = std::size(all_fast_paths);

const FastPathRow& fastest_fast_paths() noexcept {
    std::size_t fastest = fast_path_count - 1;
    while (fastest > 0 && !all_fast_paths[fastest]->runs_here()) --fastest;
    return *all_fast_paths[fastest];
}

}  // namespace console
