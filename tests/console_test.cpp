// SPDX-License-Identifier: MIT
#include "console/console.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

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

// A heap that grants a number of blocks, refuses the next, and checks at the exit that each
// block it granted was released exactly once.
struct GrantedBlock {
    void* block;
    int releases;
};
int blocks_granted = 0;
GrantedBlock granted[128];
int granted_count = 0;

void* allocate_recorded(std::size_t bytes) {
    if (blocks_granted == 0) return nullptr;
    --blocks_granted;
    void* const block = std::calloc(bytes, 1);
    granted[granted_count++] = {block, 0};
    return block;
}

void release_recorded(void* block, std::size_t) {
    for (int index = 0; index < granted_count; ++index) {
        if (granted[index].block == block) ++granted[index].releases;
    }
    std::free(block);
}

void report_blocks_not_released_once() {
    for (int index = 0; index < granted_count; ++index) {
        if (granted[index].releases != 1) {
            std::fprintf(stderr, "block %d released %d times\n", index, granted[index].releases);
        }
    }
}

// Starts a run of program on the recording heap, which grants granted blocks, with the check
// of their releases at the exit.
void start_on_recording_heap(const char* program, int granted_blocks) {
    console::SystemCalls calls = console::platform_calls;
    calls.allocate = allocate_recorded;
    calls.release = release_recorded;
    blocks_granted = granted_blocks;
    std::atexit(report_blocks_not_released_once);
    console::start(program, calls);
}

// The heap refuses a block, or the program already holds most_held_blocks: the run ends there
// with the message and status 1, and every block that the heap granted, the one not held
// among them, is released once before the exit.
TEST(ConsoleDeathTest, RefusedBlockEndsTheRunAndReleasesTheOthers) {
    for (const int granted_blocks : {5, 1000}) {
        SCOPED_TRACE(granted_blocks);
        EXPECT_EXIT(
            {
                start_on_recording_heap("charrotate", granted_blocks);
                for (int cell = 0; cell < console::most_held_blocks; ++cell)
                    ASSERT_NE(console::obtain_characters(1), nullptr);
                console::obtain_characters(1);
            },
            ::testing::ExitedWithCode(1), "^charrotate: cannot obtain memory for 1 character\n$");
    }
}

// Some blocks are released out of the order obtained, and then a refused block ends the run:
// each block is released once, by the program or at the failure.
TEST(ConsoleDeathTest, BlocksReleasedInAnyOrderAreReleasedOnce) {
    EXPECT_EXIT(
        {
            start_on_recording_heap("ordercost", 7);
            int* blocks[7];
            for (int*& block : blocks) block = console::obtain_integers(1);
            for (const int released : {3, 0, 6, 4}) console::release(blocks[released]);
            console::release(nullptr);  // no block: the blocks held stay held
            console::obtain_integers(2);
        },
        ::testing::ExitedWithCode(1), "^ordercost: cannot obtain memory for 2 integers\n$");
}

// Standard output is never ready; standard error takes the message.
std::ptrdiff_t output_never_ready(int fd, const void* buffer, std::size_t count) {
    if (fd != console::standard_output) return console::platform_calls.write(fd, buffer, count);
    errno = EAGAIN;
    return -1;
}

int poll_fails(int, console::Readiness, int) {
    errno = ENOMEM;
    return -1;
}

// Standard output left non-blocking is waited for; when that wait fails, so does the run.
TEST(ConsoleDeathTest, FailedWaitForOutputEndsTheRun) {
    if constexpr (!console::descriptors_may_be_non_blocking) {
        GTEST_SKIP() << "no descriptor here is ever non-blocking";
    }
    console::SystemCalls calls = console::platform_calls;
    calls.write = output_never_ready;
    calls.poll = poll_fails;
    const std::string expected =
        "^seqsearch: cannot write standard output: " + std::string(std::strerror(ENOMEM)) + "\n$";
    EXPECT_EXIT(
        {
            console::start("seqsearch", calls);
            console::write("Enter Size of A: ");
            std::exit(console::finish());
        },
        ::testing::ExitedWithCode(1), expected);
}

}  // namespace
