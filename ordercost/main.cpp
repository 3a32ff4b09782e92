// SPDX-License-Identifier: MIT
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
    // wrapping is defined, and read back as signed values.
    std::uint32_t total_cost = 0;
    console::write("\n");
    console::write("Remaining: ");
    for (int item = 0; item < num_items; ++item) {
        std::uint32_t shortfall = 0;
        if (available[item] < required[item]) {
            shortfall = static_cast<std::uint32_t>(required[item]) -
                        static_cast<std::uint32_t>(available[item]);
            total_cost += shortfall * static_cast<std::uint32_t>(unit_price[item]);
        }
        console::write_integer(static_cast<int>(shortfall), ' ');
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
