// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "cases/shortfall.h"
#include "dialogue.h"
#include "ordercost/shortfall.h"

namespace {

const std::string program = program_path("ordercost");
// Piped input is not echoed, so the prompts follow one another on a single line. The newline at
// the end is the program's own, written before the results.
const std::string prompts = "Number of items: Unit Price: Available: Required: \n";

// Both arguments go in as they stand, so remaining must bring the space that follows its last
// number: "4 0 " and "20" give the lines "Remaining: 4 0 " and "Total Cost of order: 20".
std::string results(const std::string& remaining, const std::string& total) {
    return prompts + "Remaining: " + remaining + "\nTotal Cost of order: " + total + "\n";
}

// The columns as a user types them, one line each after the count.
std::string typed(const std::vector<int>& unit_price, const std::vector<int>& available,
                  const std::vector<int>& required) {
    // The count comes from unit_price alone. The other two columns must be as long, or their
    // values would be read into the wrong column.
    std::string input = std::to_string(unit_price.size()) + "\n";
    // The order is that of the prompts. Pointers in the list spare a copy of each vector.
    for (const std::vector<int>* column : {&unit_price, &available, &required}) {
        for (const int value : *column) input += std::to_string(value) + " ";
        input += "\n";
    }
    return input;
}

// Each number is followed by a space, the last one too: {4, 0} gives "4 0 ", and no items give an
// empty string.
std::string remaining_line(const std::vector<int>& shortfalls) {
    std::string line;
    for (const int shortfall : shortfalls) line += std::to_string(shortfall) + " ";
    return line;
}

class Shortfalls : public ::testing::TestWithParam<ShortfallCase> {};

TEST_P(Shortfalls, TypedColumns) {
    const ShortfallCase& test = GetParam();
    expect_piped_dialogue(
        program, {test.name, typed(test.unit_price, test.available, test.required),
                  results(remaining_line(test.shortfalls), std::to_string(test.total_cost))});
}

INSTANTIATE_TEST_SUITE_P(Ordercost, Shortfalls, ::testing::ValuesIn(shortfall_cases), CaseName());

// In AllOnOneLine the count 2 splits the rest into prices 5 2, available 3 10 and required 7 4.
// The first item is 4 short at 5 each, the second is not short, so the total is 20. A negative
// count gives the same output as 0, whatever follows it.
INSTANTIATE_TEST_SUITE_P(
    Ordercost, PipedDialogue,
    ::testing::ValuesIn(dialogues_of(
        "ordercost",
        {DialogueCase{"NoItems", "0\n", results("", "0")},
         DialogueCase{"NegativeCount", "-3\n1 2 3\n", results("", "0")},
         DialogueCase{"AllOnOneLine", "2 5 2 3 10 7 4\n", results("4 0 ", "20")},
         // What input leaves out reads as 0: required 7 and 0 against available 3 and 0.
         DialogueCase{"InputEndsInsideRequired", "2 5 2 3 0 7", results("4 0 ", "20"),
                      "ordercost: the input ended; every later answer counts as 0\n"},
         DialogueCase{"InputEndsInsidePrices", "2 5", results("0 0 ", "0"),
                      "ordercost: the input ended; every later answer counts as 0\n"}})),
    CaseName());

TEST(Ordercost, ManyItemsAcrossStretchesOfTheLine) {
    // More items than the line is written in at once, and not a multiple of any vector's
    // width: the line and the total are those of the shortfalls of all the items, which the
    // unit tests hold.
    const int items = 2503;
    // The fixed seed gives the same columns on every run. Each draw fills all 32 bits of an int,
    // so negative values occur in every column.
    std::mt19937 random(31);
    std::vector<int> columns[3];
    for (auto& column : columns) {
        for (int item = 0; item < items; ++item) {
            column.push_back(static_cast<int>(static_cast<std::uint32_t>(random())));
        }
    }
    std::vector<int> shortfalls(items);
    const std::uint32_t total = work_out_shortfalls(columns[0].data(), columns[1].data(),
                                                    columns[2].data(), items, shortfalls.data());
    // The total is unsigned and wraps modulo 2^32; the cast makes the expected text signed, so a
    // total of 2^31 or more is expected as a negative number.
    expect_piped_dialogue(
        program, {"ManyItems", typed(columns[0], columns[1], columns[2]),
                  results(remaining_line(shortfalls), std::to_string(static_cast<int>(total)))});
}

TEST(Ordercost, OnTerminal) {
    SKIP_FOR_WINDOWS_PROGRAM(program, "a Windows console is no pseudo-terminal");
    // Each pair holds the text to wait for and then the answer to type. The terminal echoes an
    // answer with its newline as \r\n, so the next text begins with that echo. Required is
    // answered over two lines, and after the 7 only the echo comes back, because a second value is
    // still due.
    EXPECT_TRUE(converse_on_terminal(program, {{"Number of items: ", "2\n"},
                                               {"2\r\nUnit Price: ", "5 2 3\n"},
                                               {"5 2 3\r\nAvailable: ", "10\n"},
                                               {"10\r\nRequired: ", "7\n"},
                                               {"7\r\n", "4\n"},
                                               {"4\r\n\r\nRemaining: 4 0 \r\n"
                                                "Total Cost of order: 20\r\n",
                                                ""}}));
}

TEST(Ordercost, NoMemoryForTheFirstColumn) {
    // At four bytes per int, a column of this size takes 400 MB.
    expect_memory_refused(program, "100000000 1 2 3", "Number of items: ", "100000000 integers");
}

TEST(Ordercost, NoMemoryForTheSecondColumn) {
    // The first column of 120 MB fits, the second does not; the first is released.
    expect_memory_refused(program, "30000000 4 5 6", "Number of items: ", "30000000 integers");
}

}  // namespace
