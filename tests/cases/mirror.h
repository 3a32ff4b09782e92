// SPDX-License-Identifier: MIT
#pragma once

// Sequences that the unit tests of the mirror test and the dialogue tests of palindrome both
// run: the first on the routine, the second as a user types the size and the sequence.

#include <ostream>

struct MirrorCase {
    const char* name;
    const char* sequence;
    int size;
    bool palindrome;
};

inline void PrintTo(const MirrorCase& test, std::ostream* out) {
    *out << test.name << ": " << test.size << " of \"" << test.sequence << "\"";
}

inline constexpr MirrorCase mirror_cases[] = {
    {"OddLength", "radar", 5, true},
    {"EvenLength", "abba", 4, true},
    {"MiddlePairDiffers", "abxa", 4, false},
    {"InnerPairDiffers", "rador", 5, false},
    {"OuterPairDiffers", "abxbd", 5, false},
    {"CaseDiffers", "aA", 2, false},
    {"CaseDiffersOddLength", "Aba", 3, false},
    {"SizeZero", "", 0, true},
    {"SizeOne", "q", 1, true},
    {"SizeNegative", "abc", -3, true},
    // Only the first size characters count.
    {"FewerThanTyped", "abax", 3, true},
    {"MoreTypedThanSize", "abba", 2, false},
    {"Digits", "121", 3, true},
    {"Punctuation", "!?", 2, false},
    // A character is a byte: a two-byte letter takes two positions.
    {"TwoByteLetterIsTwoPositions", "\xc3\xa9x\xc3\xa9", 5, false},
    {"TwoByteLetterMirrored", "\xc3\xa9\xa9\xc3", 4, true},
};
