// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "dialogue.h"

namespace {

const std::string program = program_path("charrotate");
const std::string prompts = "C1: C2: C3: C4: Direction: ";

std::string run_of(const char* direction, const char* count, const char* cells) {
    std::string output = prompts;
    output.append("num: \nAfter rotating ").append(direction).append(" ").append(count);
    output.append(" times-\n");
    for (const char* label : {"C1: ", "C2: ", "C3: ", "C4: "}) {
        output.append(label).push_back(*cells++);
        output.push_back('\n');
    }
    return output;
}

const std::string refused = prompts + "Invalid direction, it should just be L or R.\n";

class Dialogue : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(Dialogue, PipedInput) { expect_piped_dialogue(program, GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Charrotate, Dialogue,
    ::testing::Values(
        DialogueCase{"Left", "a\nb\nc\nd\nL\n1\n", run_of("left", "1", "bcda")},
        DialogueCase{"RightLowerCase", "a\nb\nc\nd\nr\n1\n", run_of("right", "1", "dabc")},
        DialogueCase{"RightUpperCase", "a b c d R 1\n", run_of("right", "1", "dabc")},
        DialogueCase{"WrongLetter", "a\nb\nc\nd\nx\n5\n", refused},
        DialogueCase{"DigitAsDirection", "abcd1", refused},
        DialogueCase{"SeveralCharactersOnOneLine", "abcd\nL\n2\n", run_of("left", "2", "cdab")},
        DialogueCase{"WholeDialogueOnOneLine", "abcdL3\n", run_of("left", "3", "dabc")},
        DialogueCase{"CountZero", "abcdR0", run_of("right", "0", "abcd")},
        DialogueCase{"CountNegative", "abcdR-2", run_of("right", "-2", "abcd")},
        DialogueCase{"CountAboveFour", "abcdl6", run_of("left", "6", "cdab")},
        DialogueCase{"CountWithSignAndZeros", "abcdl+003", run_of("left", "3", "dabc")},
        DialogueCase{"CountSaturates", "abcdr-99999999999", run_of("right", "-2147483648", "abcd")},
        DialogueCase{"EqualCharacters", "aabbL1", run_of("left", "1", "abba")},
        DialogueCase{"DirectionAsWordRight", "abcd\nRight\n", run_of("right", "0", "abcd")},
        DialogueCase{"DirectionAsWordLeft", "abcdLeft 3\n", run_of("left", "0", "abcd")},
        DialogueCase{"DirectionAsWordUp", "abcd up 2\n", refused},
        DialogueCase{"InputEndsBeforeTheCount", "abcdL", run_of("left", "0", "abcd")},
        DialogueCase{"InputEndsBeforeTheDirection", "abcd", refused},
        DialogueCase{"InputEndsAmongTheCells", "ab", refused},
        DialogueCase{"NoInputAtAll", "", refused}),
    CaseName());

TEST(Charrotate, OnTerminal) {
    EXPECT_TRUE(converse_on_terminal(program, {{"C1: ", "a\n"},
                                               {"a\r\nC2: ", "b\n"},
                                               {"b\r\nC3: ", "cd\n"},
                                               {"cd\r\nC4: Direction: ", "l\n"},
                                               {"l\r\nnum: ", "5\n"},
                                               {"5\r\n\r\nAfter rotating left 5 times-\r\n"
                                                "C1: b\r\nC2: c\r\nC3: d\r\nC4: a\r\n",
                                                ""}}));
}

TEST(Charrotate, UnwritableOutput) { expect_unwritable_output_reported(program, "abcdL1\n"); }

TEST(Charrotate, NoMemoryForTheCells) {
    if (!programs_run_natively()) GTEST_SKIP() << "needs a small address space";
    // The smallest data segment in which the program loads at all leaves no room for a heap.
    // Below it the dynamic loader crashes (exit status 127 or a signal), and the kernel logs
    // each crash, so the limit is found by bisection, in 4 KiB pages, with few runs below it.
    constexpr std::size_t page = 4 << 10;
    const auto run_in = [&](std::size_t pages) {
        return run_program(program, "abcdL1\n", {.data_limit = pages * page});
    };
    std::size_t crashes = 16, loaded = 4096;  // 64 KiB, and 16 MiB, in which it runs whole
    Outcome outcome = run_in(loaded);         // the run at the smallest limit that loads
    ASSERT_LT(outcome.status, 127);
    while (loaded - crashes > 1) {
        const std::size_t middle = crashes + (loaded - crashes) / 2;
        Outcome tried = run_in(middle);
        if (tried.status < 127) {
            loaded = middle;
            outcome = std::move(tried);
        } else {
            crashes = middle;
        }
    }
    EXPECT_EQ(outcome.errors, "charrotate: cannot obtain memory for 1 character\n");
    EXPECT_EQ(outcome.output, "");
    EXPECT_EQ(outcome.status, 1);
}

}  // namespace
