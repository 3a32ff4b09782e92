// SPDX-License-Identifier: MIT
#pragma once

// Orders that the unit tests of the shortfalls and the dialogue tests of ordercost both run:
// the first on the three columns, the second as a user types them.

#include <ostream>
#include <vector>

struct ShortfallCase {
    const char* name;
    std::vector<int> unit_price, available, required;
    std::vector<int> shortfalls;
    int total_cost;
};

inline void PrintTo(const ShortfallCase& test, std::ostream* out) { *out << test.name; }

inline const std::vector<ShortfallCase> shortfall_cases = {
    {"ShortAndCoveredItem", {5, 2}, {3, 10}, {7, 4}, {4, 0}, 20},
    {"ExactMatch", {9}, {6}, {6}, {0}, 0},
    {"NegativePrice", {-5}, {1}, {3}, {2}, -10},
    {"NegativeAvailable", {4}, {-3}, {2}, {5}, 20},
    {"NegativeRequired", {7}, {0}, {-4}, {0}, 0},
    // Shortfalls, costs and the total wrap around in 32 bits.
    {"ProductWraps", {65536}, {0}, {65536}, {65536}, 0},
    {"ShortfallWraps", {1}, {-1}, {2147483647}, {-2147483647 - 1}, -2147483647 - 1},
    {"SumWraps", {1, 1}, {0, 0}, {2147483647, 1}, {2147483647, 1}, -2147483647 - 1},
    {"LowestAgainstHighest", {2}, {-2147483647 - 1}, {2147483647}, {-1}, -2},
};
