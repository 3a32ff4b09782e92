// SPDX-License-Identifier: MIT
#include "charrotate/rotation.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Rotation = void (*)(char&, char&, char&, char&, int);

struct RotationCase {
    const char* cells;
    int num_rotations;
    const char* after_left;
    const char* after_right;
};

std::string rotated(Rotation rotation, const char* cells, int num_rotations) {
    std::string ring(cells);
    rotation(ring[0], ring[1], ring[2], ring[3], num_rotations);
    return ring;
}

void PrintTo(const RotationCase& test, std::ostream* out) {
    *out << test.cells << " by " << test.num_rotations;
}

class Rotations : public ::testing::TestWithParam<RotationCase> {};

TEST_P(Rotations, TurnTheRingStepByStep) {
    const RotationCase& test = GetParam();
    EXPECT_EQ(rotated(rotate_left, test.cells, test.num_rotations), test.after_left);
    EXPECT_EQ(rotated(rotate_right, test.cells, test.num_rotations), test.after_right);
}

INSTANTIATE_TEST_SUITE_P(Charrotate, Rotations,
                         ::testing::Values(RotationCase{"abcd", 0, "abcd", "abcd"},
                                           RotationCase{"abcd", -1, "abcd", "abcd"},
                                           RotationCase{"abcd", -2147483647 - 1, "abcd", "abcd"},
                                           RotationCase{"abcd", 1, "bcda", "dabc"},
                                           RotationCase{"abcd", 2, "cdab", "cdab"},
                                           RotationCase{"abcd", 3, "dabc", "bcda"},
                                           RotationCase{"abcd", 4, "abcd", "abcd"},
                                           RotationCase{"abcd", 5, "bcda", "dabc"},
                                           RotationCase{"abcd", 1000001, "bcda", "dabc"},
                                           RotationCase{"aabb", 1, "abba", "baab"},
                                           RotationCase{"zzzz", 7, "zzzz", "zzzz"}));

}  // namespace
