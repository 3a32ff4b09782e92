// SPDX-License-Identifier: MIT
#include "testing/tested_fast_paths.h"

#if defined(TESTED_AVX512_EMULATED)
namespace console {
extern const FastPathRow avx512_emulated_fast_paths;
}
#endif

std::vector<TestedFastPathRow> tested_fast_paths() {
    std::vector<TestedFastPathRow> rows;
    for (std::size_t index = 0; index < console::fast_path_count; ++index) {
        const console::FastPathRow* paths = console::all_fast_paths[index];
        rows.push_back(
            {paths->name, paths,
             paths->runs_here() ? nullptr : "this processor lacks an instruction set of the row"});
    }
#if defined(TESTED_AVX512_EMULATED)
    rows.push_back({"avx512_emulated", &console::avx512_emulated_fast_paths, nullptr});
#elif defined(TESTED_AVX512_NOT_EMULATED)
    rows.push_back({"avx512_emulated", nullptr, TESTED_AVX512_NOT_EMULATED});
#endif
    return rows;
}

std::vector<const console::FastPathRow*> runnable_tested_fast_paths() {
    std::vector<const console::FastPathRow*> runnable;
    for (const TestedFastPathRow& row : tested_fast_paths()) {
        if (row.not_run == nullptr) runnable.push_back(row.paths);
    }
    return runnable;
}
