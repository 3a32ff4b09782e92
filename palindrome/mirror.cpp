// SPDX-License-Identifier: MIT
#include "palindrome/mirror.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

std::uint64_t load_word(const char* bytes) {
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

}  // namespace

bool reads_the_same_from_both_ends(const char* sequence, int size) {
    // back is one past the back of the pair.
    std::size_t front = 0, back = size > 0 ? static_cast<std::size_t>(size) : 0;
    // Thirty-two pairs a step, as four words from each end.
    const auto differ = [&](std::size_t word) {
        return load_word(sequence + front + 8 * word) ^
               __builtin_bswap64(load_word(sequence + back - 8 * (word + 1)));
    };
    while (back - front >= 64 && (differ(0) | differ(1) | differ(2) | differ(3)) == 0) {
        front += 32;
        back -= 32;
    }
    for (; front + 1 < back; ++front, --back) {
        if (sequence[front] != sequence[back - 1]) return false;
    }
    return true;
}
