// SPDX-License-Identifier: MIT
#pragma once

#include "tests/samples/program_sample.h"

namespace ordercost {
// Required less available gives 7 - 3 = 4, and 4 - 10 counts as 0; at prices 5 and 2 the cost is 4
// * 5 + 0 * 2 = 20.
inline constexpr ProgramSample sample{
    .name = "ordercost",
    .first_prompt = "Number of items: ",
    .input = "2 5 2 3 10 7 4\n",
    .output =
        "Number of items: Unit Price: Available: Required: \nRemaining: 4 0 \n"
        "Total Cost of order: 20\n",
    .input_short_of_the_last_answer = "2 5 2 3 10 7\n",
    .output_up_to_the_last_prompt = "Number of items: Unit Price: Available: Required: ",
};
}  // namespace ordercost
