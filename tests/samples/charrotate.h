// SPDX-License-Identifier: MIT
#pragma once

#include "tests/samples/program_sample.h"

namespace charrotate {
// One turn to the left makes abcd into bcda, the first character going last. The short input stops
// before the number of turns.
inline constexpr ProgramSample sample{
    .name = "charrotate",
    .first_prompt = "C1: ",
    .input = "abcdL1\n",
    .output =
        "C1: C2: C3: C4: Direction: num: \n"
        "After rotating left 1 times-\nC1: b\nC2: c\nC3: d\nC4: a\n",
    .input_short_of_the_last_answer = "a b c d L\n",
    .output_up_to_the_last_prompt = "C1: C2: C3: C4: Direction: num: ",
};
}  // namespace charrotate
