// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "cases/mirror.h"
#include "console/input.h"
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

INSTANTIATE_TEST_SUITE_P(
    Palindrome, PipedDialogue,
    ::testing::ValuesIn(dialogues_of(
        "palindrome",
        {// No byte of the notice is a terminal's control.
         DialogueCase{"ControlBytesInTheNotice", "\001\033[31mred\177", palindrome,
                      "palindrome: \"\\x01\\x1b[31mred\\x7f\" is not a number; it "
                      "and every later answer count as 0\n"},
         // The quote at its largest: forty control bytes, each as an escape.
         DialogueCase{"LongestQuote", std::string(45, '\001'), palindrome,
                      "palindrome: \"" + escaped_01(40) +
                          "...\" is not a number; it and every later answer count as 0\n"},
         DialogueCase{"BlanksBetweenCharacters", "3\nx y\tx\n", palindrome},
         DialogueCase{"OneCharacterPerLine", "3\nx\ny\nx\n", palindrome},
         // The positions that input leaves out hold the byte 0.
         DialogueCase{"InputEndsInsideTheSequence", "3 a", not_palindrome,
                      "palindrome: the input ended; every later answer counts as 0\n"},
         DialogueCase{"CutShortMirrorOfZeros", "3 \0"s, palindrome,
                      "palindrome: the input ended; every later answer counts as 0\n"},
         DialogueCase{"LongSequence", long_sequence("  "), palindrome},
         DialogueCase{"LongSequenceShiftedByOne", long_sequence("x"), not_palindrome}})),
    CaseName());

// The quote's cut, after 40 bytes, leaves out a UTF-8 character whose bytes do not all fit, and
// keeps a whole one: a character of each length, with each of its bytes the last that fits, the
// lead bytes from which each length begins among them; a continuation byte with no lead, and a
// byte that begins no character, stand alone and stay.
struct QuoteCut {
    std::string name;
    std::string character;  // the bytes that straddle the cut, or a lone byte
    std::size_t fitting;    // how many of them fit before it
    bool kept;              // whether the quote keeps them
};
void PrintTo(const QuoteCut& cut, std::ostream* out) { *out << cut.name; }

std::vector<QuoteCut> quote_cuts() {
    std::vector<QuoteCut> cuts = {{"LoneContinuationByte", "\x80", 1, true},
                                  {"ByteThatBeginsNoCharacter", "\xf8", 1, true}};
    for (const std::string& character : {"\u00e9"s, "\u0800"s, "\U0001F600"s}) {
        for (std::size_t fitting = 1; fitting <= character.size(); ++fitting) {
            cuts.push_back({"Of" + std::to_string(character.size()) + "Bytes" +
                                std::to_string(fitting) + "Fit",
                            character, fitting, fitting == character.size()});
        }
    }
    return cuts;
}

class NoticeQuote : public ::testing::TestWithParam<QuoteCut> {};

TEST_P(NoticeQuote, IsCutBetweenCharacters) {
    const QuoteCut& cut = GetParam();
    const std::string before(console::TokenReader::unconverted_limit - cut.fitting, 'a');
    expect_piped_dialogue(program,
                          {"", before + cut.character + "b", palindrome,
                           "palindrome: \"" + before + (cut.kept ? cut.character : "") +
                               "...\" is not a number; it and every later answer count as 0\n"});
}

INSTANTIATE_TEST_SUITE_P(Palindrome, NoticeQuote, ::testing::ValuesIn(quote_cuts()), CaseName());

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
