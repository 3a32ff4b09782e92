// SPDX-License-Identifier: MIT
#pragma once

// Searches that the unit tests of the search and the dialogue tests of seqsearch both run: the
// first on find_first, the second as a user types the sizes and the elements. a holds a_size
// elements, or none where a_size is not positive, and b likewise.

#include <climits>
#include <ostream>
#include <vector>

struct SearchCase {
    const char* name;
    int a_size;
    std::vector<int> a;
    int b_size;
    std::vector<int> b;
    int expected;
};

inline void PrintTo(const SearchCase& test, std::ostream* out) { *out << test.name; }

inline const std::vector<SearchCase> search_cases = {
    {"Middle", 5, {4, 7, 1, 9, 3}, 2, {1, 9}, 2},
    {"LowestOfSeveral", 6, {1, 5, 6, 2, 5, 6}, 2, {5, 6}, 1},
    {"Overlapping", 5, {7, 7, 7, 7, 7}, 3, {7, 7, 7}, 0},
    {"PartialThenReal", 3, {1, 1, 2}, 2, {1, 2}, 1},
    {"LongerPartial", 5, {1, 2, 1, 2, 3}, 3, {1, 2, 3}, 2},
    {"AtTheEnd", 4, {9, 8, 7, 6}, 2, {7, 6}, 2},
    {"Equal", 3, {1, 2, 3}, 3, {1, 2, 3}, 0},
    {"OneEachDifferent", 1, {5}, 1, {6}, -1},
    {"None", 3, {1, 2, 3}, 2, {3, 1}, -1},
    {"BLonger", 2, {1, 2}, 3, {1, 2, 3}, -1},
    {"Negative", 4, {3, -4, 5, 8}, 2, {-4, 5}, 1},
    {"ExtremeValues", 3, {INT_MIN, INT_MAX, INT_MIN}, 2, {INT_MAX, INT_MIN}, 1},
    {"BEmpty", 3, {1, 2, 3}, 0, {}, 0},
    {"BothEmpty", 0, {}, 0, {}, 0},
    {"AEmpty", 0, {}, 1, {8}, -1},
    {"ANegative", -2, {}, 1, {8}, -1},
    {"BNegative", 3, {1, 2, 3}, -1, {}, 0},
    // a_size - b_size is the last start: below zero none, from zero on the empty match at 0.
    {"BothNegativeLastStartBelowZero", -5, {}, -2, {}, -1},
    {"BothNegativeLastStartAboveZero", -2, {}, -5, {}, 0},
    // Periodic and non-periodic b behind long partial matches.
    {"PeriodicB", 9, {1, 2, 1, 2, 1, 1, 2, 1, 2}, 4, {1, 2, 1, 2}, 0},
    {"PeriodicLate", 8, {1, 2, 1, 3, 1, 2, 1, 2}, 4, {1, 2, 1, 2}, 4},
    {"WorstCaseShape", 12, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2}, 4, {1, 1, 1, 2}, 8},
};
