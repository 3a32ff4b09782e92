// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "cases/rotation.h"
#include "dialogue.h"

namespace {

const std::string program = program_path("charrotate");
// Piped input is not echoed, so the prompts follow each other on one line.
const std::string prompts = "C1: C2: C3: C4: Direction: ";

// The whole output of an accepted run on piped input. count is the text that the program prints
// back, which can differ from what was typed: +003 comes back as 3. cells must hold at least four
// characters, as the loop takes one for each label.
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

// Lacks the num: prompt, since the direction is judged before the count is asked for. It must stay
// below prompts, which it copies when it is initialised.
const std::string refused = prompts + "Invalid direction, it should just be L or R.\n";

class Rotations : public ::testing::TestWithParam<RotationCase> {};

TEST_P(Rotations, TypedLeftAndRight) {
    const RotationCase& test = GetParam();
    const std::string count = std::to_string(test.num_rotations);
    // The dialogue is one typed line: OneStep sends abcdL1 and expects b, c, d, a. The right turn
    // starts again from the same cells, not from the result of the left one.
    expect_piped_dialogue(program, {test.name, std::string(test.cells) + "L" + count + "\n",
                                    run_of("left", count.c_str(), test.after_left)});
    expect_piped_dialogue(program, {test.name, std::string(test.cells) + "R" + count + "\n",
                                    run_of("right", count.c_str(), test.after_right)});
}

INSTANTIATE_TEST_SUITE_P(Charrotate, Rotations, ::testing::ValuesIn(rotation_cases), CaseName());

// The direction is a single character, so Right gives R and leaves ight for the count, which
// becomes 0; in Left 3 the 3 is not used either. The count is held to the range of int:
// -99999999999 is printed as -2147483648 and turns nothing. What follows a refused direction, such
// as the 5 of WrongLetter, brings no notice.
INSTANTIATE_TEST_SUITE_P(
    Charrotate, PipedDialogue,
    ::testing::ValuesIn(dialogues_of(
        "charrotate",
        {DialogueCase{"Left", "a\nb\nc\nd\nL\n1\n", run_of("left", "1", "bcda")},
         DialogueCase{"RightLowerCase", "a\nb\nc\nd\nr\n1\n", run_of("right", "1", "dabc")},
         DialogueCase{"RightUpperCase", "a b c d R 1\n", run_of("right", "1", "dabc")},
         DialogueCase{"WrongLetter", "a\nb\nc\nd\nx\n5\n", refused},
         DialogueCase{"DigitAsDirection", "abcd1", refused},
         DialogueCase{"SeveralCharactersOnOneLine", "abcd\nL\n2\n", run_of("left", "2", "cdab")},
         DialogueCase{"WholeDialogueOnOneLine", "abcdL3\n", run_of("left", "3", "dabc")},
         DialogueCase{"CountWithSignAndZeros", "abcdl+003", run_of("left", "3", "dabc")},
         DialogueCase{"CountSaturates", "abcdr-99999999999",
                      run_of("right", "-2147483648", "abcd")},
         DialogueCase{
             "DirectionAsWordRight", "abcd\nRight\n", run_of("right", "0", "abcd"),
             "charrotate: \"ight\" is not a number; it and every later answer count as 0\n"},
         DialogueCase{
             "DirectionAsWordLeft", "abcdLeft 3\n", run_of("left", "0", "abcd"),
             "charrotate: \"eft\" is not a number; it and every later answer count as 0\n"},
         DialogueCase{"DirectionAsWordUp", "abcd up 2\n", refused},
         DialogueCase{"InputEndsBeforeTheCount", "abcdL", run_of("left", "0", "abcd"),
                      "charrotate: the input ended; every later answer counts as 0\n"},
         DialogueCase{"InputEndsBeforeTheDirection", "abcd", refused,
                      "charrotate: the input ended; every later answer counts as 0\n"},
         DialogueCase{"InputEndsAmongTheCells", "ab", refused,
                      "charrotate: the input ended; every later answer counts as 0\n"}})),
    CaseName());

TEST(Charrotate, OnTerminal) {
    SKIP_FOR_WINDOWS_PROGRAM(program, "a Windows console is no pseudo-terminal");
    // Each pair is the expected output, then the text to type. The terminal echoes an answer with
    // \r\n for its \n, so the next expected text opens with that echo. The line cd fills C3 and C4
    // at once, hence Direction: right after C4:. Five steps on four cells equal one.
    EXPECT_TRUE(converse_on_terminal(program, {{"C1: ", "a\n"},
                                               {"a\r\nC2: ", "b\n"},
                                               {"b\r\nC3: ", "cd\n"},
                                               {"cd\r\nC4: Direction: ", "l\n"},
                                               {"l\r\nnum: ", "5\n"},
                                               {"5\r\n\r\nAfter rotating left 5 times-\r\n"
                                                "C1: b\r\nC2: c\r\nC3: d\r\nC4: a\r\n",
                                                ""}}));
}

// The notice comes after the prompts written before it, on a line of its own: after the
// prompts that a typed line answered at once, and directly below the echo of an answer.
TEST(Charrotate, NoticeOnTerminal) {
    SKIP_FOR_WINDOWS_PROGRAM(program, "a Windows console is no pseudo-terminal");
    const std::string notice =
        "charrotate: \"ight\" is not a number; it and every later answer count as 0\r\n";
    const std::string results =
        "\r\nAfter rotating right 0 times-\r\n"
        "C1: a\r\nC2: b\r\nC3: c\r\nC4: d\r\n";
    // The echo of abcdRight came before the later prompts, so the program itself has to end the
    // num: line ahead of the notice.
    EXPECT_TRUE(converse_on_terminal(
        program, {{"C1: ", "abcdRight\n"},
                  {"abcdRight\r\nC2: C3: C4: Direction: num: \r\n" + notice + results, ""}}));
    // Here the echo of ight has already ended the line, so one more break would leave a blank line
    // above the notice.
    EXPECT_TRUE(converse_on_terminal(program, {{"C1: ", "abcdR\n"},
                                               {"abcdR\r\nC2: C3: C4: Direction: num: ", "ight\n"},
                                               {"ight\r\n" + notice + results, ""}}));
}

}  // namespace
