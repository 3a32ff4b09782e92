// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The shortfall of an item: the units that its requirement asks for beyond those available,
// and 0 where the available units cover it (a surplus is never a shortfall). Shortfalls, their
// costs and their sum wrap around in 32 bits, worked out unsigned, where wrapping is defined,
// and read back as signed values.
//
// Stores the shortfalls of count items (none for a count of zero or below) at shortfalls, from
// the three columns, and returns what buying them at their unit prices costs.
std::uint32_t work_out_shortfalls(const int* unit_price, const int* available, const int* required,
                                  int count, int* shortfalls);
