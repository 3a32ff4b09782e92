// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "cases/search.h"
#include "dialogue.h"

namespace {

const std::string program = program_path("seqsearch");
const std::string prompts = "Enter Size of A: Enter A: Enter Size of B: Enter B: \n";

std::string found_at(int index) {
    return prompts + "Match Found at index " + std::to_string(index) + ".\n";
}
const std::string not_found = prompts + "No match found.\n";

std::string not_a_number(const std::string& quoted) {
    return "seqsearch: \"" + quoted + "\" is not a number; it and every later answer count as 0\n";
}

// A size and its elements, on a line each.
std::string typed(int size, const std::vector<int>& elements) {
    std::string line;
    for (const int element : elements) line += std::to_string(element) + " ";
    return std::to_string(size) + "\n" + line + "\n";
}

class Search : public ::testing::TestWithParam<SearchCase> {};

TEST_P(Search, TypedSizesAndElements) {
    const SearchCase& test = GetParam();
    expect_piped_dialogue(program,
                          {test.name, typed(test.a_size, test.a) + typed(test.b_size, test.b),
                           test.expected < 0 ? not_found : found_at(test.expected)});
}

INSTANTIATE_TEST_SUITE_P(Seqsearch, Search, ::testing::ValuesIn(search_cases), CaseName());

INSTANTIATE_TEST_SUITE_P(
    Seqsearch, PipedDialogue,
    ::testing::ValuesIn(dialogues_of(
        "seqsearch",
        {DialogueCase{"AllOnOneLine", "4 1 2 3 4 2 2 3\n", found_at(1)},
         DialogueCase{"TokensAfterBLeftUnread", "3 1 2 3 1 3 x 9 9 9", found_at(2)},
         // What input leaves out reads as 0: A is 5 0 0 and B empty, then A 4 0 0 and B 0 0.
         DialogueCase{"InputEndsInsideA", "3 5", found_at(0),
                      "seqsearch: the input ended; every later answer counts as 0\n"},
         DialogueCase{"InputEndsInsideB", "3 4 0 0 2 0", found_at(1),
                      "seqsearch: the input ended; every later answer counts as 0\n"},
         // The notice quotes a token that goes on past the first read whole, and cuts a long
         // one at 40 bytes.
         DialogueCase{"NotANumberAcrossTheFirstRead", "1" + std::string(65533, ' ') + "abc 1 5",
                      found_at(0), not_a_number("abc")},
         DialogueCase{"LongNotANumber", "1 " + std::string(50, 'z') + " 1 5", found_at(0),
                      not_a_number(std::string(40, 'z') + "...")}})),
    CaseName());

// Where the block fits, it is never touched and reading stops at the end of input: quick and
// small. Where it does not, the run says so.
TEST(Seqsearch, HugeCountsWithNothingBehindThem) {
    const std::string ended = "seqsearch: the input ended; every later answer counts as 0\n";
    expect_dialogue_if_the_block_fits(program, {"", "1000000000\n", found_at(0), ended}, 1000000000,
                                      "Enter Size of A: ", "1000000000 integers");
    // a_size - b_size is below or above the int range, and must not wrap around.
    expect_dialogue_if_the_block_fits(
        program, {"", "-2147483648 2147483647", not_found, ended}, INT_MAX,
        "Enter Size of A: Enter A: Enter Size of B: ", "2147483647 integers");
    expect_dialogue_if_the_block_fits(program, {"", "2147483647 -2147483648", found_at(0), ended},
                                      INT_MAX, "Enter Size of A: ", "2147483647 integers");
}

TEST(Seqsearch, OnTerminal) {
    SKIP_FOR_WINDOWS_PROGRAM(program, "a Windows console is no pseudo-terminal");
    EXPECT_TRUE(
        converse_on_terminal(program, {{"Enter Size of A: ", "3\n"},
                                       {"3\r\nEnter A: ", "5\n"},
                                       {"5\r\n", "6 7\n"},
                                       {"6 7\r\nEnter Size of B: ", "1 7\n"},
                                       {"1 7\r\nEnter B: \r\nMatch Found at index 2.\r\n", ""}}));
}

// At a terminal a notice or a failure's message starts a line of its own wherever the line is
// open: after a prompt, and after bytes typed with no line end (Ctrl-D hands them over without
// one), whichever of standard output and standard input is the terminal; never after a line
// typed whole. With standard output in a file or a pipe the screen shows only what was typed
// and standard error.
struct TerminalCase {
    const char* name;
    TerminalOptions options;
    std::vector<Exchange> exchanges;
};
void PrintTo(const TerminalCase& terminal_case, std::ostream* out) { *out << terminal_case.name; }

using Shown = TerminalOptions::Output;
const std::string ended = "seqsearch: the input ended; every later answer counts as 0\r\n";
const std::string ab_not_a_number =
    "seqsearch: \"ab\" is not a number; it and every later answer count as 0\r\n";
const std::string rest_on_screen = "Enter Size of B: Enter B: \r\nMatch Found at index 0.\r\n";
const std::string unreadable =
    "seqsearch: cannot read standard input: " + std::string(std::strerror(EISDIR)) + "\r\n";
const TerminalOptions directory_input{.input = TerminalOptions::Input::directory, .status = 1};

class MessageLine : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(MessageLine, StartsWhereTheScreenLineIsOpen) {
    SKIP_FOR_WINDOWS_PROGRAM(program, "a Windows console is no pseudo-terminal");
    EXPECT_TRUE(converse_on_terminal(program, GetParam().exchanges, GetParam().options));
}

INSTANTIATE_TEST_SUITE_P(
    Seqsearch, MessageLine,
    ::testing::Values(TerminalCase{"EndAtThePrompt",
                                   {},
                                   {{"Enter Size of A: ", "5\n"},
                                    {"5\r\nEnter A: ", "\x04"},
                                    {"\r\n" + ended + rest_on_screen, ""}}},
                      TerminalCase{"EndAfterLinesTypedAtThePrompt",
                                   {},
                                   {{"Enter Size of A: ", "5\n"},
                                    {"5\r\nEnter A: ", "1 2\n"},
                                    {"1 2\r\n", "\x04"},
                                    {ended + rest_on_screen, ""}}},
                      TerminalCase{"NumberTypedWithoutLineEnd",
                                   {},
                                   {{"Enter Size of A: ", "12\x04\x04"},
                                    {"12Enter A: \r\n" + ended + rest_on_screen, ""}}},
                      TerminalCase{"WordTypedWithoutLineEndOutputInAFile",
                                   {.output = Shown::file},
                                   {{"", "ab\x04\x04"}, {"ab\r\n" + ab_not_a_number, ""}}},
                      TerminalCase{"NumberTypedWithoutLineEndOutputInAPipe",
                                   {.output = Shown::pipe},
                                   {{"", "12\x04\x04"}, {"12\r\n" + ended, ""}}},
                      TerminalCase{"EndAfterALineOutputInAFile",
                                   {.output = Shown::file},
                                   {{"", "5\n"}, {"5\r\n", "\x04"}, {ended, ""}}},
                      TerminalCase{"UnreadableInputAfterThePrompt",
                                   directory_input,
                                   {{"Enter Size of A: \r\n" + unreadable, ""}}},
                      TerminalCase{"UnreadableInputOutputInAPipe",
                                   {.output = Shown::pipe,
                                    .input = TerminalOptions::Input::directory,
                                    .status = 1},
                                   {{unreadable, ""}}}),
    CaseName());

TEST(Seqsearch, NoMemoryForA) {
    expect_memory_refused(program, "100000000\n1 2\n", "Enter Size of A: ", "100000000 integers");
}

TEST(Seqsearch, NoMemoryForB) {
    expect_memory_refused(program, "2 1 2 100000000 5 6",
                          "Enter Size of A: Enter A: Enter Size of B: ", "100000000 integers");
}

}  // namespace
