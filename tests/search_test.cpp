// SPDX-License-Identifier: MIT
#include "seqsearch/search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "case_name.h"
#include "cases/search.h"

namespace {

using Sequence = std::vector<int>;

// The search as the dialogue describes it, start by start, for the tests to hold against.
int plain_search(const Sequence& a, int a_size, const Sequence& b, int b_size) {
    for (std::int64_t start = 0; start <= std::int64_t{a_size} - b_size; ++start) {
        int offset = 0;
        while (offset < b_size &&
               b[static_cast<std::size_t>(offset)] == a[static_cast<std::size_t>(start + offset)]) {
            ++offset;
        }
        if (offset >= b_size) return static_cast<int>(start);
    }
    return -1;
}

constexpr std::int64_t unlimited = std::numeric_limits<std::int64_t>::max();

// The naive search alone, Two-Way from the first start, and the change between them after a
// few comparisons: all give the same start.
void expect_every_path_finds(const Sequence& a, int a_size, const Sequence& b, int b_size,
                             int expected) {
    for (const std::int64_t budget :
         {unlimited, std::int64_t{-1}, std::int64_t{0}, std::int64_t{3}, std::int64_t{7}}) {
        SCOPED_TRACE("budget " + std::to_string(budget));
        EXPECT_EQ(search_first(a.data(), a_size, b.data(), b_size, budget).index, expected);
    }
    EXPECT_EQ(find_first(a.data(), a_size, b.data(), b_size), expected);
}

class Search : public ::testing::TestWithParam<SearchCase> {};

TEST_P(Search, EveryPathFindsTheLowestStart) {
    const SearchCase& test = GetParam();
    expect_every_path_finds(test.a, test.a_size, test.b, test.b_size, test.expected);
}

INSTANTIATE_TEST_SUITE_P(Seqsearch, Search, ::testing::ValuesIn(search_cases), CaseName());

// Sizes that no dialogue can give without a block of 2^31 - 1 elements: B is longer than A.
TEST(Seqsearch, SizesBeyondRange) { expect_every_path_finds({}, INT32_MIN, {}, INT32_MAX, -1); }

TEST(Seqsearch, RandomSequencesOverTwoValues) {
    // Over two values partial matches abound, so the shifts of Two-Way are all exercised.
    std::mt19937 random(12345);
    for (int round = 0; round < 20000; ++round) {
        const auto random_size = [&](int largest) {
            return std::uniform_int_distribution<int>(0, largest)(random);
        };
        const int a_size = random_size(40), b_size = random_size(round % 2 == 0 ? 6 : 12);
        Sequence a(static_cast<std::size_t>(a_size)), b(static_cast<std::size_t>(b_size));
        for (int& value : a) value = random_size(1);
        for (int& value : b) value = random_size(1);
        // Often plant b in a, to find it after partial matches.
        if (b_size <= a_size && round % 3 == 0) {
            std::copy(b.begin(), b.end(), a.begin() + random_size(a_size - b_size));
        }
        SCOPED_TRACE("round " + std::to_string(round));
        expect_every_path_finds(a, a_size, b, b_size, plain_search(a, a_size, b, b_size));
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(Seqsearch, LongPartialMatchEndsAtEveryPlace) {
    // B of 40 elements, at A's first start matched up to a different element at every place
    // within and across the comparisons' steps of sixteen; B itself follows.
    Sequence b(40);
    for (int index = 0; index < 40; ++index) b[static_cast<std::size_t>(index)] = 100 + index;
    for (std::size_t differs = 0; differs < b.size(); ++differs) {
        SCOPED_TRACE("differs at " + std::to_string(differs));
        Sequence a = b;
        a[differs] = -1;
        a.insert(a.end(), b.begin(), b.end());
        expect_every_path_finds(a, 80, b, 40, 40);
    }
}

// Long stretches of A that hold no element equal to B's first, which a scan passes over at
// once, with B after them at every place within and across the scan's steps of sixteen; the
// budgets of expect_every_path_finds run out in the middle of such a stretch.
TEST(Seqsearch, FirstElementOfBFarAhead) {
    for (const int place : {0, 1, 15, 16, 17, 31, 32, 33, 500, 997}) {
        SCOPED_TRACE("B at " + std::to_string(place));
        Sequence a(1000, 7);
        const Sequence b{4, 7, 4};
        std::copy(b.begin(), b.end(), a.begin() + place);
        a[999] = 4;  // a first element of B where B does not fit
        expect_every_path_finds(a, 1000, b, 3, place);
    }
    expect_every_path_finds(Sequence(1000, 7), 1000, Sequence{4, 7, 4}, 3, -1);
}

TEST(Seqsearch, WorstCaseOfTheNaiveSearch) {
    // A of ones and b of ones ending in a two: each start matches all but b's last element.
    // The naive comparisons would take 200 million; the search changes to Two-Way.
    Sequence a(200000, 1), b(999, 1);
    b.push_back(2);
    const int a_size = static_cast<int>(a.size()), b_size = static_cast<int>(b.size());
    const SearchResult none = search_first(a.data(), a_size, b.data(), b_size);
    EXPECT_EQ(none.index, -1);
    EXPECT_EQ(none.method, SearchMethod::two_way);
    a[150000] = 2;
    const SearchResult found = search_first(a.data(), a_size, b.data(), b_size);
    EXPECT_EQ(found.index, 150000 - 999);
    EXPECT_EQ(found.method, SearchMethod::two_way);
    EXPECT_EQ(two_way_search(a.data(), a_size, b.data(), b_size), 150000 - 999);
}

// Ordinary input, with few partial matches, stays with the naive comparisons to its end.
TEST(Seqsearch, OrdinaryInputNeedsNoChange) {
    std::mt19937 random(7);
    Sequence a(100000), b(50);
    for (int& value : a) value = static_cast<int>(random());
    std::copy(a.end() - 50, a.end(), b.begin());
    const SearchResult found = search_first(a.data(), 100000, b.data(), 50);
    EXPECT_EQ(found.index, 100000 - 50);
    EXPECT_EQ(found.method, SearchMethod::naive);
}

// Every sequence of length from 0 up to longest over values 0 to values - 1.
std::vector<Sequence> every_sequence(int values, std::size_t longest) {
    std::vector<Sequence> all{{}};
    for (std::size_t from = 0; all.back().size() < longest;) {
        const std::size_t to = all.size();
        for (; from < to; ++from) {
            for (int value = 0; value < values; ++value) {
                Sequence longer = all[from];
                longer.push_back(value);
                all.push_back(longer);
            }
        }
    }
    return all;
}

// Two-Way on its own against the plain search, on every a and b over a small alphabet, up to
// small lengths: its maximal suffixes, its critical factorisation and its period are each
// pinned down by some pair.
TEST(Seqsearch, TwoWayOnEverySmallPair) {
    struct Alphabet {
        int values;
        std::size_t longest_a, longest_b;
    };
    for (const Alphabet alphabet : {Alphabet{2, 10, 7}, Alphabet{3, 7, 5}}) {
        const std::vector<Sequence> as = every_sequence(alphabet.values, alphabet.longest_a);
        const std::vector<Sequence> bs = every_sequence(alphabet.values, alphabet.longest_b);
        for (const Sequence& b : bs) {
            const int b_size = static_cast<int>(b.size());
            if (b_size == 0) continue;
            for (const Sequence& a : as) {
                const int a_size = static_cast<int>(a.size());
                ASSERT_EQ(two_way_search(a.data(), a_size, b.data(), b_size),
                          plain_search(a, a_size, b, b_size))
                    << "a " << ::testing::PrintToString(a) << ", b " << ::testing::PrintToString(b);
            }
        }
    }
}

}  // namespace
