// SPDX-License-Identifier: MIT
#include "ordercost/shortfall.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "case_name.h"
#include "cases/shortfall.h"

namespace {

// Checks work_out_shortfalls, which fills an array with one shortfall per item and returns the
// total cost as an unsigned 32-bit number. Table cases compare both results with listed values, a
// second test passes counts of zero and below, and a third compares random columns with a plain
// 64-bit calculation. Output arrays start out filled with 12345, so a slot that was skipped or
// wrongly written shows up in the comparison.
class Shortfalls : public ::testing::TestWithParam<ShortfallCase> {};

TEST_P(Shortfalls, AreWhatIsRequiredBeyondWhatIsAvailable) {
    const ShortfallCase& test = GetParam();
    const int count = static_cast<int>(test.unit_price.size());
    std::vector<int> shortfalls(test.unit_price.size(), 12345);
    const std::uint32_t cost = work_out_shortfalls(test.unit_price.data(), test.available.data(),
                                                   test.required.data(), count, shortfalls.data());
    EXPECT_EQ(shortfalls, test.shortfalls);
    // The cast compares costs as signed numbers: 4294967295 matches a listed -1.
    EXPECT_EQ(static_cast<int>(cost), test.total_cost);
}

INSTANTIATE_TEST_SUITE_P(Ordercost, Shortfalls, ::testing::ValuesIn(shortfall_cases), CaseName());

TEST(Shortfalls, NoItemsCostNothingAndStoreNothing) {
    const int column[1] = {5};
    int shortfalls[1] = {12345};
    // The last count is INT_MIN, written as a subtraction because 2147483648 does not fit an int.
    for (const int count : {0, -1, -2147483647 - 1}) {
        EXPECT_EQ(work_out_shortfalls(column, column, column, count, shortfalls), 0u);
        EXPECT_EQ(shortfalls[0], 12345);
    }
}

TEST(Shortfalls, EveryCountOfRandomItemsAgainstSixtyFourBits) {
    // Every count of items up to 70, so that a vector loop's tail of each length is met, with
    // the ends of the range among the values; each shortfall worked out in 64 bits and cut to
    // 32, and each cost likewise. Nothing past the count is stored.
    const std::vector<std::int64_t> extremes{INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX};
    // The fixed seed repeats the same values on every run, so a failure can be reproduced.
    std::mt19937 random(31);
    const auto draw = [&] {
        const auto value = static_cast<std::uint32_t>(random());
        // A multiple of 5 picks an extreme: 35 gives index 7 % 6 = 1, INT32_MIN + 1. Other values
        // land in -100000 to 100000, widened first so that the subtraction can go below zero.
        return static_cast<int>(value % 5 == 0
                                    ? extremes[value / 5 % extremes.size()]
                                    : static_cast<std::int64_t>(value % 200001) - 100000);
    };
    for (int count = 1; count <= 70; ++count) {
        SCOPED_TRACE(count);
        std::vector<int> unit_price, available, required;
        for (int item = 0; item < count; ++item) {
            unit_price.push_back(draw());
            available.push_back(draw());
            required.push_back(draw());
        }
        // The extra last slot must still hold 12345 after the call.
        std::vector<int> shortfalls(static_cast<std::size_t>(count) + 1, 12345), expected;
        std::uint32_t expected_cost = 0;
        for (std::size_t item = 0; item < unit_price.size(); ++item) {
            // INT32_MAX required with INT32_MIN available gives 4294967295, which is stored as -1.
            const std::int64_t short_by = std::int64_t{required[item]} - available[item];
            const auto shortfall = static_cast<std::uint32_t>(short_by > 0 ? short_by : 0);
            expected.push_back(static_cast<std::int32_t>(shortfall));
            // Unsigned arithmetic wraps modulo 2^32, where signed overflow would be undefined.
            expected_cost += shortfall * static_cast<std::uint32_t>(unit_price[item]);
        }
        expected.push_back(12345);
        EXPECT_EQ(work_out_shortfalls(unit_price.data(), available.data(), required.data(), count,
                                      shortfalls.data()),
                  expected_cost);
        EXPECT_EQ(shortfalls, expected);
    }
}

}  // namespace
