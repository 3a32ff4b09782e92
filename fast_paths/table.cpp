// SPDX-License-Identifier: MIT
// The table of the families of fast paths that this build has, and the choice among them.

#include <iterator>

#include "fast_paths/fast_paths.h"

// Each family's file defines its row, <family>::row; the table lists the rows, fastest last,
// compiled once for each family of the build with the rows up to it (CONSOLE_TABLE_ROWS:
// ROW(portable) ROW(sse41) and so on, from fast_paths/CMakeLists.txt).
#define ROW(family)               \
    namespace console::family {   \
    extern const FastPathRow row; \
    }
CONSOLE_TABLE_ROWS
#undef ROW

namespace console {

const FastPathRow* const fast_path_rows[] = {
#define ROW(family) &family::row,
    CONSOLE_TABLE_ROWS
#undef ROW
};
const std::size_t fast_path_row_count = std::size(fast_path_rows);
static_assert(std::size(fast_path_rows) <= fast_path_row_limit);

std::size_t fast_path_rows_here(const FastPathRow* (&rows)[fast_path_row_limit]) noexcept {
    std::size_t here = 0;
    for (const FastPathRow* row : fast_path_rows) {
        if (row->runs_here()) rows[here++] = row;
    }
    return here;
}

const FastPathRow& fastest_fast_path_row() noexcept {
    const FastPathRow* rows[fast_path_row_limit];
    return *rows[fast_path_rows_here(rows) - 1];
}

}  // namespace console
