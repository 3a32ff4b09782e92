// SPDX-License-Identifier: MIT
#pragma once

#include "tests/samples/program_sample.h"

namespace seqsearch {
// Indexes count from 0, so 1 9 in 4 7 1 9 3 is found at 2. The short input gives two of B's three
// elements.
inline constexpr ProgramSample sample{
    .name = "seqsearch",
    .first_prompt = "Enter Size of A: ",
    .input = "5\n4 7 1 9 3\n2\n1 9\n",
    .output = "Enter Size of A: Enter A: Enter Size of B: Enter B: \nMatch Found at index 2.\n",
    .input_short_of_the_last_answer = "3 1 2 3\n3 1 2\n",
    .output_up_to_the_last_prompt = "Enter Size of A: Enter A: Enter Size of B: Enter B: ",
};
}  // namespace seqsearch
