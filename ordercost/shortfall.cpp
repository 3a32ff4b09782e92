// SPDX-License-Identifier: MIT
#include "ordercost/shortfall.h"

std::uint32_t work_out_shortfalls(const int* unit_price, const int* available, const int* required,
                                  int count, int* shortfalls) {
    std::uint32_t cost = 0;
    for (int item = 0; item < count; ++item) {
        // The difference is worked out for every item and kept only where the item is short,
        // by a mask of all ones or none rather than a branch, which random columns would
        // mispredict half the time; the loop takes vectors.
        const std::uint32_t short_by = static_cast<std::uint32_t>(required[item]) -
                                       static_cast<std::uint32_t>(available[item]);
        const std::uint32_t short_mask = 0u - (available[item] < required[item] ? 1u : 0u);
        const std::uint32_t shortfall = short_by & short_mask;
        cost += shortfall * static_cast<std::uint32_t>(unit_price[item]);
        shortfalls[item] = static_cast<int>(shortfall);
    }
    return cost;
}
