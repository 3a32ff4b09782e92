// SPDX-License-Identifier: MIT
#pragma once

// Turns of the ring that the unit tests of the rotations and the dialogue tests of charrotate
// both run: the first on the routines, the second as a user types them.

#include <ostream>

struct RotationCase {
    const char* name;
    const char* cells;
    int num_rotations;
    const char* after_left;
    const char* after_right;
};

inline void PrintTo(const RotationCase& test, std::ostream* out) {
    *out << test.name << ": " << test.cells << " by " << test.num_rotations;
}

inline constexpr RotationCase rotation_cases[] = {
    {"CountZero", "abcd", 0, "abcd", "abcd"},
    {"CountMinusOne", "abcd", -1, "abcd", "abcd"},
    {"CountMinusTwo", "abcd", -2, "abcd", "abcd"},
    {"CountLowest", "abcd", -2147483647 - 1, "abcd", "abcd"},
    {"OneStep", "abcd", 1, "bcda", "dabc"},
    {"TwoSteps", "abcd", 2, "cdab", "cdab"},
    {"ThreeSteps", "abcd", 3, "dabc", "bcda"},
    {"FullTurn", "abcd", 4, "abcd", "abcd"},
    {"FiveSteps", "abcd", 5, "bcda", "dabc"},
    {"SixSteps", "abcd", 6, "cdab", "cdab"},
    {"AMillionAndOne", "abcd", 1000001, "bcda", "dabc"},
    {"EqualCharacters", "aabb", 1, "abba", "baab"},
    {"AllEqual", "zzzz", 7, "zzzz", "zzzz"},
};
