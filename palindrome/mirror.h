// SPDX-License-Identifier: MIT
#pragma once

// Whether the first size characters of sequence read the same from both ends: the pairs
// (0, size - 1), (1, size - 2) and so on, from the outside in, are compared by byte value up
// to the first that differs. A size of zero or below has no pair.
//
// Thirty-two pairs are compared at a time, as four words from the front against the
// byte-reversed words that end at the back, as long as the two groups of 32 bytes do not
// overlap (64 bytes or more from the front position to one past the back one); a step that
// differs, and the middle, are then compared pair by pair. The verdict is that of the pairs
// one by one.
bool reads_the_same_from_both_ends(const char* sequence, int size);
