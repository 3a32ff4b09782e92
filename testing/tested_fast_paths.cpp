// SPDX-License-Identifier: MIT
#include "testing/tested_fast_paths.h"

#include <algorithm>

#if defined(TESTED_AVX512_EMULATED)
namespace console::avx512_emulated {
// Only declared here: the definition must be linked in wherever TESTED_AVX512_EMULATED is defined.
extern const FastPathRow row;
}
#endif

std::vector<TestedFastPathRow> tested_fast_paths() {
    const console::FastPathRow* here[console::fast_path_row_limit];
    const std::size_t here_count = console::fast_path_rows_here(here);
    std::vector<TestedFastPathRow> rows;
    for (std::size_t index = 0; index < console::fast_path_row_count; ++index) {
        const console::FastPathRow* paths = console::fast_path_rows[index];
        // Rows are matched by address, not by name, so here must hold the same pointers as the
        // table.
        const bool runs = std::find(here, here + here_count, paths) != here + here_count;
        rows.push_back({paths->name, paths,
                        runs ? nullptr : "this processor lacks an instruction set of the row"});
    }
#if defined(TESTED_AVX512_EMULATED)
    rows.push_back({"avx512_emulated", &console::avx512_emulated::row, nullptr});
#elif defined(TESTED_AVX512_NOT_EMULATED)
    // paths is null in this row, so a caller must look at not_run before following it.
    rows.push_back({"avx512_emulated", nullptr, TESTED_AVX512_NOT_EMULATED});
#endif
    return rows;
}

std::vector<const console::FastPathRow*> runnable_tested_fast_paths() {
    std::vector<const console::FastPathRow*> runnable;
    for (const TestedFastPathRow& row : tested_fast_paths()) {
        // This also keeps null paths out, since a row without paths carries a reason.
        if (row.not_run == nullptr) runnable.push_back(row.paths);
    }
    return runnable;
}
