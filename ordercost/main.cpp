// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstdint>

#include "console/console.h"
#include "ordercost/shortfall.h"

// Reads an item count and three columns of that length, then prints each item's shortfall and the
// cost of buying them all. The columns arrive one after another, so all three are held in full
// before the first shortfall can be worked out.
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

    console::write("\n");
    console::write("Remaining: ");
    // The line is written a stretch of items at a time, from the stretch's shortfalls.
    constexpr int stretch = 1024;
    int shortfalls[stretch];
    std::uint32_t total_cost = 0;
    // For 2500 items the stretches are 1024, 1024 and 452; a count of zero or below runs none and
    // leaves the total at 0.
    for (int done = 0; done < num_items;) {
        const int items = std::min(stretch, num_items - done);
        total_cost += work_out_shortfalls(unit_price + done, available + done, required + done,
                                          items, shortfalls);
        console::write_integers(shortfalls, items, ' ');
        done += items;
    }
    console::write("\n");
    console::write("Total Cost of order: ");
    // The sum wraps modulo 2^32 and is read back as signed: 4294967295 prints as -1.
    console::write_integer(static_cast<int>(total_cost));
    console::write("\n");

    console::release(unit_price);
    console::release(available);
    console::release(required);
    return console::finish();
}
