// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "dialogue.h"

namespace {

const std::string program = program_path("ordercost");
const std::string prompts = "Number of items: Unit Price: Available: Required: \n";

std::string results(const std::string& remaining, const std::string& total) {
    return prompts + "Remaining: " + remaining + "\nTotal Cost of order: " + total + "\n";
}

class Dialogue : public ::testing::TestWithParam<DialogueCase> {};

TEST_P(Dialogue, PipedInput) { expect_piped_dialogue(program, GetParam()); }

INSTANTIATE_TEST_SUITE_P(
    Ordercost, Dialogue,
    ::testing::Values(
        DialogueCase{"ShortAndCoveredItem", "2\n5 2\n3 10\n7 4\n", results("4 0 ", "20")},
        DialogueCase{"ExactMatch", "1\n9\n6\n6\n", results("0 ", "0")},
        DialogueCase{"NoItems", "0\n", results("", "0")},
        DialogueCase{"NegativeCount", "-3\n1 2 3\n", results("", "0")},
        DialogueCase{"NegativePrice", "1\n-5\n1\n3\n", results("2 ", "-10")},
        DialogueCase{"NegativeAvailable", "1\n4\n-3\n2\n", results("5 ", "20")},
        DialogueCase{"NegativeRequired", "1\n7\n0\n-4\n", results("0 ", "0")},
        DialogueCase{"AllOnOneLine", "2 5 2 3 10 7 4\n", results("4 0 ", "20")},
        DialogueCase{"ProductWraps", "1 65536 0 65536", results("65536 ", "0")},
        DialogueCase{"ShortfallWraps", "1 1 -1 2147483647", results("-2147483648 ", "-2147483648")},
        DialogueCase{"SumWraps", "2 1 1 0 0 2147483647 1", results("2147483647 1 ", "-2147483648")},
        // What input leaves out reads as 0: required 7 and 0 against available 3 and 0.
        DialogueCase{"InputEndsInsideRequired", "2 5 2 3 0 7", results("4 0 ", "20"),
                     "ordercost: the input ended; every later answer counts as 0\n"},
        DialogueCase{"InputEndsInsidePrices", "2 5", results("0 0 ", "0"),
                     "ordercost: the input ended; every later answer counts as 0\n"},
        DialogueCase{"NoInputAtAll", "", results("", "0"),
                     "ordercost: the input ended; every later answer counts as 0\n"}),
    CaseName());

TEST(Ordercost, ManyItemsAsTheirOwnArithmeticSays) {
    // More items than one stretch of the line, and not a multiple of any vector's width, with
    // the values at the ends of the range among them; each shortfall and the total worked out
    // here in 64 bits and cut to 32.
    const int items = 2503;
    const std::vector<std::int64_t> extremes{INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX};
    std::mt19937 random(31);
    std::vector<std::int64_t> columns[3];
    for (auto& column : columns) {
        for (int item = 0; item < items; ++item) {
            const auto draw = static_cast<std::uint32_t>(random());
            column.push_back(draw % 5 == 0 ? extremes[draw / 5 % extremes.size()]
                                           : static_cast<std::int64_t>(draw % 200001) - 100000);
        }
    }
    std::string input = std::to_string(items) + "\n", remaining;
    for (const auto& column : columns) {
        for (const std::int64_t value : column) input += std::to_string(value) + " ";
        input += "\n";
    }
    std::uint32_t total = 0;
    for (int item = 0; item < items; ++item) {
        const std::int64_t available = columns[1][static_cast<std::size_t>(item)];
        const std::int64_t required = columns[2][static_cast<std::size_t>(item)];
        const auto shortfall =
            static_cast<std::uint32_t>(available < required ? required - available : 0);
        total += shortfall * static_cast<std::uint32_t>(columns[0][static_cast<std::size_t>(item)]);
        remaining += std::to_string(static_cast<std::int32_t>(shortfall)) + " ";
    }
    expect_piped_dialogue(
        program,
        {"ManyItems", input, results(remaining, std::to_string(static_cast<std::int32_t>(total)))});
}

TEST(Ordercost, OnTerminal) {
    SKIP_FOR_WINDOWS_PROGRAM(program, "a Windows console is no pseudo-terminal");
    EXPECT_TRUE(converse_on_terminal(program, {{"Number of items: ", "2\n"},
                                               {"2\r\nUnit Price: ", "5 2 3\n"},
                                               {"5 2 3\r\nAvailable: ", "10\n"},
                                               {"10\r\nRequired: ", "7\n"},
                                               {"7\r\n", "4\n"},
                                               {"4\r\n\r\nRemaining: 4 0 \r\n"
                                                "Total Cost of order: 20\r\n",
                                                ""}}));
}

TEST(Ordercost, UnwritableOutput) { expect_unwritable_output_reported(program, "1 1 1 1"); }

TEST(Ordercost, NoMemoryForTheFirstColumn) {
    expect_memory_refused(program, "100000000 1 2 3", "Number of items: ", "100000000 integers");
}

TEST(Ordercost, NoMemoryForTheSecondColumn) {
    // The first column of 120 MB fits, the second does not; the first is released.
    expect_memory_refused(program, "30000000 4 5 6", "Number of items: ", "30000000 integers");
}

}  // namespace
