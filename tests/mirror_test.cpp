// SPDX-License-Identifier: MIT
#include "palindrome/mirror.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// The test as the dialogue describes it, pair by pair from the outside in.
bool plain_mirror_test(const std::string& sequence, int size) {
    for (int front = 0, back = size - 1; front < back; ++front, --back) {
        if (sequence[static_cast<std::size_t>(front)] != sequence[static_cast<std::size_t>(back)])
            return false;
    }
    return true;
}

TEST(Mirror, EdgeCases) {
    EXPECT_TRUE(reads_the_same_from_both_ends("radar", 5));
    EXPECT_TRUE(reads_the_same_from_both_ends("abba", 4));
    EXPECT_FALSE(reads_the_same_from_both_ends("abxa", 4));
    EXPECT_FALSE(reads_the_same_from_both_ends("abxbd", 5));
    EXPECT_FALSE(reads_the_same_from_both_ends("aA", 2));
    EXPECT_TRUE(reads_the_same_from_both_ends("q", 1));
    EXPECT_TRUE(reads_the_same_from_both_ends(nullptr, 0));
    EXPECT_TRUE(reads_the_same_from_both_ends(nullptr, -3));
    // Only the first size characters count.
    EXPECT_TRUE(reads_the_same_from_both_ends("abax", 3));
}

TEST(Mirror, AgreesWithThePairByPairTest) {
    // Palindromes of every length up to 300, whole and with one byte changed anywhere, over
    // alphabets small enough that a changed byte often matches again.
    std::mt19937 random(5);
    for (int length = 0; length <= 300; ++length) {
        for (int round = 0; round < 20; ++round) {
            std::string sequence(static_cast<std::size_t>(length), '\0');
            const auto letters = static_cast<unsigned>(1 + round % 3);
            for (int index = 0; index < (length + 1) / 2; ++index) {
                const auto letter = static_cast<char>('a' + random() % letters);
                sequence[static_cast<std::size_t>(index)] = letter;
                sequence[static_cast<std::size_t>(length - 1 - index)] = letter;
            }
            if (round % 2 == 1 && length > 0) {
                sequence[random() % static_cast<std::size_t>(length)] ^= 1;
            }
            SCOPED_TRACE("\"" + sequence + "\"");
            EXPECT_EQ(reads_the_same_from_both_ends(sequence.data(), length),
                      plain_mirror_test(sequence, length));
        }
    }
}

}  // namespace
