// SPDX-License-Identifier: MIT
#include "palindrome/mirror.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "case_name.h"
#include "cases/mirror.h"

namespace {

// The test as the dialogue describes it, pair by pair from the outside in.
bool plain_mirror_test(const std::string& sequence, int size) {
    for (int front = 0, back = size - 1; front < back; ++front, --back) {
        if (sequence[static_cast<std::size_t>(front)] != sequence[static_cast<std::size_t>(back)])
            return false;
    }
    return true;
}

class Mirror : public ::testing::TestWithParam<MirrorCase> {};

TEST_P(Mirror, ComparesTheFirstSizeCharactersPairByPair) {
    const MirrorCase& test = GetParam();
    EXPECT_EQ(reads_the_same_from_both_ends(test.sequence, test.size), test.palindrome);
}

INSTANTIATE_TEST_SUITE_P(Palindrome, Mirror, ::testing::ValuesIn(mirror_cases), CaseName());

// A sequence of no characters may be no block at all.
TEST(Mirror, NoSequence) {
    EXPECT_TRUE(reads_the_same_from_both_ends(nullptr, 0));
    EXPECT_TRUE(reads_the_same_from_both_ends(nullptr, -3));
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
