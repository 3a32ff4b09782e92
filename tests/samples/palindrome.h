// SPDX-License-Identifier: MIT
#pragma once

#include "tests/samples/program_sample.h"

namespace palindrome {
// The outer pair of abxa matches but b and x differ. The short input gives three of its five
// characters.
inline constexpr ProgramSample sample{
    .name = "palindrome",
    .first_prompt = "Enter Size: ",
    .input = "4 abxa\n",
    .output = "Enter Size: Enter Sequence: Not Palindrome\n",
    .input_short_of_the_last_answer = "5 rad\n",
    .output_up_to_the_last_prompt = "Enter Size: Enter Sequence: ",
};
}  // namespace palindrome
