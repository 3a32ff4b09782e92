// SPDX-License-Identifier: MIT
#pragma once

// What the tests that run every program hold each of them to: a sample of each program's
// dialogue, one a program of the build's list (the test AllPrograms.EachHasASample holds them
// to it).

#include <cstdlib>
#include <ostream>
#include <string_view>

struct ProgramSample {
    const char* name;
    std::string_view first_prompt;
    // One whole dialogue: its input and standard output.
    std::string_view input;
    std::string_view output;
    // Input that stops in the middle of the last answer, and the output up to its prompt.
    std::string_view input_short_of_the_last_answer;
    std::string_view output_up_to_the_last_prompt;
    // The output of a run with no input at all, where every answer counts as 0.
    std::string_view output_without_input;
};

inline void PrintTo(const ProgramSample& sample, std::ostream* out) { *out << sample.name; }

inline constexpr ProgramSample all_programs[] = {
    {.name = "charrotate",
     .first_prompt = "C1: ",
     .input = "abcdL1\n",
     .output = "C1: C2: C3: C4: Direction: num: \n"
               "After rotating left 1 times-\nC1: b\nC2: c\nC3: d\nC4: a\n",
     .input_short_of_the_last_answer = "a b c d L\n",
     .output_up_to_the_last_prompt = "C1: C2: C3: C4: Direction: num: ",
     .output_without_input =
         "C1: C2: C3: C4: Direction: Invalid direction, it should just be L or R.\n"},
    {.name = "seqsearch",
     .first_prompt = "Enter Size of A: ",
     .input = "5\n4 7 1 9 3\n2\n1 9\n",
     .output = "Enter Size of A: Enter A: Enter Size of B: Enter B: \nMatch Found at index 2.\n",
     .input_short_of_the_last_answer = "3 1 2 3\n3 1 2\n",
     .output_up_to_the_last_prompt = "Enter Size of A: Enter A: Enter Size of B: Enter B: ",
     .output_without_input =
         "Enter Size of A: Enter A: Enter Size of B: Enter B: \nMatch Found at index 0.\n"},
    {.name = "ordercost",
     .first_prompt = "Number of items: ",
     .input = "2 5 2 3 10 7 4\n",
     .output = "Number of items: Unit Price: Available: Required: \nRemaining: 4 0 \n"
               "Total Cost of order: 20\n",
     .input_short_of_the_last_answer = "2 5 2 3 10 7\n",
     .output_up_to_the_last_prompt = "Number of items: Unit Price: Available: Required: ",
     .output_without_input = "Number of items: Unit Price: Available: Required: \nRemaining: \n"
                             "Total Cost of order: 0\n"},
    {.name = "palindrome",
     .first_prompt = "Enter Size: ",
     .input = "4 abxa\n",
     .output = "Enter Size: Enter Sequence: Not Palindrome\n",
     .input_short_of_the_last_answer = "5 rad\n",
     .output_up_to_the_last_prompt = "Enter Size: Enter Sequence: ",
     .output_without_input = "Enter Size: Enter Sequence: Palindrome\n"},
};

// The sample of the program of that name, which the list holds.
inline const ProgramSample& sample_of(std::string_view name) {
    for (const ProgramSample& sample : all_programs) {
        if (name == sample.name) return sample;
    }
    std::abort();
}
