// SPDX-License-Identifier: MIT
#include "charrotate/rotation.h"

#include <gtest/gtest.h>

#include <string>

#include "case_name.h"
#include "cases/rotation.h"

namespace {

using Rotation = void (*)(char&, char&, char&, char&, int);

// The rotation changes its four characters through references, so it works on a copy of cells,
// which must hold at least four characters.
std::string rotated(Rotation rotation, const char* cells, int num_rotations) {
    std::string ring(cells);
    rotation(ring[0], ring[1], ring[2], ring[3], num_rotations);
    return ring;
}

class Rotations : public ::testing::TestWithParam<RotationCase> {};

TEST_P(Rotations, TurnTheRingStepByStep) {
    const RotationCase& test = GetParam();
    // Each direction starts from a fresh copy of the cells, so the left turn's result never feeds
    // the right turn.
    EXPECT_EQ(rotated(rotate_left, test.cells, test.num_rotations), test.after_left);
    EXPECT_EQ(rotated(rotate_right, test.cells, test.num_rotations), test.after_right);
}

INSTANTIATE_TEST_SUITE_P(Charrotate, Rotations, ::testing::ValuesIn(rotation_cases), CaseName());

}  // namespace
