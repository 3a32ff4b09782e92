// SPDX-License-Identifier: MIT
#include "console/console.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr std::size_t largest = std::numeric_limits<std::size_t>::max();

TEST(Console, IntegerSequenceBytes) {
    EXPECT_EQ(console::integer_sequence_bytes(0), 0u);
    EXPECT_EQ(console::integer_sequence_bytes(1), 4u);
    EXPECT_EQ(console::integer_sequence_bytes(100000000), 400000000u);
    // Four times the largest count fits a 64-bit size, but not a 32-bit one.
    EXPECT_EQ(console::integer_sequence_bytes(INT_MAX),
              sizeof(std::size_t) >= 8 ? std::size_t{INT_MAX} * 4 : largest);
    // A negative count taken as an unsigned size overflows the product: the largest size.
    EXPECT_EQ(console::integer_sequence_bytes(-1), largest);
    EXPECT_EQ(console::integer_sequence_bytes(INT_MIN), largest);
}

TEST(Console, CharacterSequenceBytes) {
    EXPECT_EQ(console::character_sequence_bytes(0), 0u);
    EXPECT_EQ(console::character_sequence_bytes(5), 5u);
    EXPECT_EQ(console::character_sequence_bytes(-1), largest);
}

TEST(Console, BlocksAreZeroFilledAndNegativeCountsGetNone) {
    int* const integers = console::obtain_integers(1000);
    char* const characters = console::obtain_characters(1000);
    ASSERT_NE(integers, nullptr);
    ASSERT_NE(characters, nullptr);
    for (int index = 0; index < 1000; ++index) {
        EXPECT_EQ(integers[index], 0);
        EXPECT_EQ(characters[index], '\0');
    }
    EXPECT_EQ(console::obtain_integers(-1), nullptr);
    EXPECT_EQ(console::obtain_characters(-3), nullptr);
    console::release(integers);
    console::release(characters);
    console::release(nullptr);
}

// A heap that grants a number of blocks and refuses the next, and counts the blocks held.
int blocks_granted = 0;
int blocks_held = 0;

void* allocate_while_granted(std::size_t bytes) {
    if (blocks_granted == 0) return nullptr;
    --blocks_granted;
    ++blocks_held;
    return std::calloc(bytes, 1);
}

void release_counted(void* block) {
    if (block != nullptr) --blocks_held;
    std::free(block);
}

void report_blocks_held() {
    if (blocks_held != 0) std::fprintf(stderr, "%d blocks held at the exit\n", blocks_held);
}

// A hundred blocks are granted and the next is refused: the run ends there with the message
// and status 1, and every block it held is released before the exit, however many there are.
TEST(ConsoleDeathTest, RefusedBlockEndsTheRunAndReleasesTheOthers) {
    console::SystemCalls heap = console::platform_calls;
    heap.allocate = allocate_while_granted;
    heap.release = release_counted;
    EXPECT_EXIT(
        {
            blocks_granted = 100;
            std::atexit(report_blocks_held);
            console::start("charrotate", heap);
            for (int cell = 0; cell <= 100; ++cell) console::obtain_characters(1);
        },
        ::testing::ExitedWithCode(1), "^charrotate: cannot obtain memory for 1 character\n$");
}

}  // namespace
