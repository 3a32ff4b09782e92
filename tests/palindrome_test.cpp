// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "dialogue.h"

namespace {

using namespace std::string_literals;

const std::string program = program_path("palindrome");
const std::string palindrome = "Enter Size: Enter Sequence: Palindrome\n";
const std::string not_palindrome = "Enter Size: Enter Sequence: Not Palindrome\n";

// The count, then half a mirrored sequence of 200000 characters with white space among them,
// and the other half, mirrored; middle stands between the two, and with a character there the
// mirror image is one off.
std::string long_sequence(const std::string& middle) {
    std::string half;
    for (int index = 0; index < 100000; ++index) half += static_cast<char>('a' + index % 23);
    std::string input = "200000\n" + half.substr(0, 70000) + " \n\t" + half.substr(70000) + middle;
    for (auto letter = half.rbegin(); letter != half.rend(); ++letter) input += *letter;
    return input + "\n";
}

class Dialogue : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(Dialogue, PipedInput) { expect_piped_dialogue(program, GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Palindrome, Dialogue,
    ::testing::Values(DialogueCase{"OddLength", "5\nradar\n", palindrome},
                      DialogueCase{"EvenLength", "4\nabba\n", palindrome},
                      DialogueCase{"MiddlePairDiffers", "4\nabxa\n", not_palindrome},
                      DialogueCase{"InnerPairDiffers", "5\nrador\n", not_palindrome},
                      DialogueCase{"OuterPairDiffers", "5\nabxbd\n", not_palindrome},
                      DialogueCase{"CaseDiffers", "2\naA\n", not_palindrome},
                      DialogueCase{"CaseDiffersOddLength", "3\nAba\n", not_palindrome},
                      DialogueCase{"SizeZero", "0\n", palindrome},
                      // No byte of the notice is a terminal's control.
                      DialogueCase{"ControlBytesInTheNotice", "\001\033[31mred\177", palindrome,
                                   "palindrome: \"\\x01\\x1b[31mred\\x7f\" is not a number; it "
                                   "and every later answer count as 0\n"},
                      DialogueCase{"SizeOne", "1\nq\n", palindrome},
                      DialogueCase{"SizeNegative", "-3\nabc\n", palindrome},
                      DialogueCase{"BlanksBetweenCharacters", "3\nx y\tx\n", palindrome},
                      DialogueCase{"OneCharacterPerLine", "3\nx\ny\nx\n", palindrome},
                      DialogueCase{"MoreCharactersThanSize", "2\nabba\n", not_palindrome},
                      DialogueCase{"RestOfLineIgnored", "3 abax", palindrome},
                      DialogueCase{"Digits", "3 121", palindrome},
                      DialogueCase{"Punctuation", "2 !?", not_palindrome},
                      DialogueCase{"TwoByteLetterIsTwoPositions", "5 \xc3\xa9x\xc3\xa9",
                                   not_palindrome},
                      DialogueCase{"TwoByteLetterMirrored", "4 \xc3\xa9\xa9\xc3", palindrome},
                      // The positions that input leaves out hold the byte 0.
                      DialogueCase{"InputEndsInsideTheSequence", "3 a", not_palindrome,
                                   "palindrome: the input ended; every later answer counts as 0\n"},
                      DialogueCase{"CutShortMirrorOfZeros", "3 \0"s, palindrome,
                                   "palindrome: the input ended; every later answer counts as 0\n"},
                      DialogueCase{"NoInputAtAll", "", palindrome,
                                   "palindrome: the input ended; every later answer counts as 0\n"},
                      DialogueCase{"LongSequence", long_sequence("  "), palindrome},
                      DialogueCase{"LongSequenceShiftedByOne", long_sequence("x"), not_palindrome}),
    CaseName());

TEST(Palindrome, OnTerminal) {
    SKIP_FOR_WINDOWS_PROGRAM(program, "a Windows console is no pseudo-terminal");
    EXPECT_TRUE(converse_on_terminal(program, {{"Enter Size: ", "5\n"},
                                               {"5\r\nEnter Sequence: ", "ra d\n"},
                                               {"ra d\r\n", "ar\n"},
                                               {"ar\r\nPalindrome\r\n", ""}}));
}

TEST(Palindrome, UnwritableOutput) { expect_unwritable_output_reported(program, "1 a"); }

TEST(Palindrome, NoMemoryForTheSequence) {
    expect_memory_refused(program, "1000000000 ab", "Enter Size: ", "1000000000 characters");
}

}  // namespace
