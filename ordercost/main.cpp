// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdint>

#include "console/console.h"

int main() {
    console::start("ordercost");
    console::write("Number of items: ");
    const int num_items = console::read_integer();
    int* const unit_price = console::obtain_integers(num_items);
    int* const available = console::obtain_integers(num_items);
    int* const required = console::obtain_integers(num_items);
    console::write("Unit Price: ");
    console::read_integers(unit_price, num_items);
    console::write("Available: ");
    console::read_integers(available, num_items);
    console::write("Required: ");
    console::read_integers(required, num_items);

    // Shortfalls, costs and the total wrap around in 32 bits: worked out unsigned, where
    // wrapping is defined, and read back as signed values. The line is written a stretch of
    // items at a time, from the stretch's shortfalls.
    std::uint32_t total_cost = 0;
    console::write("\n");
    console::write("Remaining: ");
    constexpr int stretch = 1024;
    int shortfalls[stretch];
    for (int done = 0; done < num_items;) {
        const int items = std::min(stretch, num_items - done);
        for (int item = 0; item < items; ++item) {
            const int index = done + item;
            // The difference is worked out for every item and kept only where the item is
            // short, by a mask of all ones or none rather than a branch, which random columns
            // would mispredict half the time.
            const std::uint32_t short_by = static_cast<std::uint32_t>(required[index]) -
                                           static_cast<std::uint32_t>(available[index]);
            const std::uint32_t short_mask = 0u - (available[index] < required[index] ? 1u : 0u);
            const std::uint32_t shortfall = short_by & short_mask;
            total_cost += shortfall * static_cast<std::uint32_t>(unit_price[index]);
            shortfalls[item] = static_cast<int>(shortfall);
        }
        console::write_integers(shortfalls, items, ' ');
        done += items;
    }
    console::write("\n");
    console::write("Total Cost of order: ");
    console::write_integer(static_cast<int>(total_cost));
    console::write("\n");

    console::release(unit_price);
    console::release(available);
    console::release(required);
    return console::finish();
}
