// SPDX-License-Identifier: MIT
#pragma once

#include <ostream>
#include <string_view>

// What the tests that run every program hold each of them to. Each program has its own, in
// tests/samples/<program>.h; all_programs.h, which the build generates from its list of
// programs, gathers them.
struct ProgramSample {
    const char* name;
    std::string_view first_prompt;
    // One whole dialogue: its input and standard output.
    std::string_view input;
    std::string_view output;
    // Input that stops in the middle of the last answer, and the output up to its prompt.
    std::string_view input_short_of_the_last_answer;
    std::string_view output_up_to_the_last_prompt;
};

inline void PrintTo(const ProgramSample& sample, std::ostream* out) { *out << sample.name; }
