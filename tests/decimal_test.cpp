// SPDX-License-Identifier: MIT
#include "text/decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cstdint>
#include <random>
#include <string>

namespace {

std::string written(int value) {
    char out[16 + console::decimal_slack];
    return std::string(out, console::append_decimal(value, out));
}

std::string expected(int value) {
    char out[16];
    return std::string(out, std::to_chars(out, out + sizeof out, value).ptr);
}

// Every length of number, at and around each power of ten, both ends of the int range, and a
// stretch of small values, where the leading zeros are most varied.
TEST(Decimal, WritesWhatToCharsWrites) {
    std::int64_t power = 1;
    for (int digits = 1; digits <= 10; ++digits, power *= 10) {
        for (const std::int64_t near : {power - 1, power, power + 1}) {
            if (near > INT_MAX) continue;
            EXPECT_EQ(written(static_cast<int>(near)), expected(static_cast<int>(near)));
            EXPECT_EQ(written(static_cast<int>(-near)), expected(static_cast<int>(-near)));
        }
    }
    for (const int value : {INT_MAX, INT_MIN, INT_MIN + 1, 99999999, 100000000, 2147483600}) {
        EXPECT_EQ(written(value), expected(value));
    }
    for (int value = -100000; value <= 100000; ++value) ASSERT_EQ(written(value), expected(value));
    std::mt19937 random(17);
    for (int draw = 0; draw < 1000000; ++draw) {
        const auto value = static_cast<int>(random());
        ASSERT_EQ(written(value), expected(value));
    }
}

}  // namespace
