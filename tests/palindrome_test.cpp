// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>

#include "cases/mirror.h"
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

// The escape of the byte 0x01, as a notice quotes it, count times.
std::string escaped_01(int count) {
    std::string escapes;
    for (int index = 0; index < count; ++index) escapes += "\\x01";
    return escapes;
}

class Mirror : public ::testing::TestWithParam<MirrorCase> {};

TEST_P(Mirror, TypedSizeAndSequence) {
    const MirrorCase& test = GetParam();
    expect_piped_dialogue(program,
                          {test.name, std::to_string(test.size) + "\n" + test.sequence + "\n",
                           test.palindrome ? palindrome : not_palindrome});
}

INSTANTIATE_TEST_SUITE_P(Palindrome, Mirror, ::testing::ValuesIn(mirror_cases), CaseName());

class Dialogue : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(Dialogue, PipedInput) { expect_piped_dialogue(program, GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Palindrome, Dialogue,
    ::testing::Values(
        // No byte of the notice is a terminal's control.
        DialogueCase{"ControlBytesInTheNotice", "\001\033[31mred\177", palindrome,
                     "palindrome: \"\\x01\\x1b[31mred\\x7f\" is not a number; it "
                     "and every later answer count as 0\n"},
        // The quote at its largest: forty control bytes, each as an escape.
        DialogueCase{"LongestQuote", std::string(45, '\001'), palindrome,
                     "palindrome: \"" + escaped_01(40) +
                         "...\" is not a number; it and every later answer count as 0\n"},
        // The quote's cut leaves out a character whose bytes do not all fit, but no whole one.
        DialogueCase{"CutBeforeASplitCharacter", std::string(39, 'a') + "\u00e9b", palindrome,
                     "palindrome: \"" + std::string(39, 'a') +
                         "...\" is not a number; it and every later answer count as 0\n"},
        DialogueCase{"CutAfterAWholeCharacter", std::string(38, 'a') + "\u00e9b", palindrome,
                     "palindrome: \"" + std::string(38, 'a') +
                         "\u00e9...\" is not a number; it and every later answer count as 0\n"},
        DialogueCase{"BlanksBetweenCharacters", "3\nx y\tx\n", palindrome},
        DialogueCase{"OneCharacterPerLine", "3\nx\ny\nx\n", palindrome},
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

// Ctrl-D echoes no line end, and a read that it ends with no bytes gives none: the notice
// still starts a line of its own, after a prompt or after characters typed on its line.
TEST(Palindrome, NoticeAfterEndOfInputOnTerminal) {
    SKIP_FOR_WINDOWS_PROGRAM(program, "a Windows console is no pseudo-terminal");
    const std::string notice =
        "\r\npalindrome: the input ended; every later answer counts as 0\r\n";
    EXPECT_TRUE(converse_on_terminal(
        program, {{"Enter Size: ", "\x04"}, {notice + "Enter Sequence: Palindrome\r\n", ""}}));
    EXPECT_TRUE(converse_on_terminal(program, {{"Enter Size: ", "5\n"},
                                               {"5\r\nEnter Sequence: ", "ab\x04\x04"},
                                               {"ab" + notice + "Not Palindrome\r\n", ""}}));
}

TEST(Palindrome, NoMemoryForTheSequence) {
    expect_memory_refused(program, "1000000000 ab", "Enter Size: ", "1000000000 characters");
}

}  // namespace
