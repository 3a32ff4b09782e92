// SPDX-License-Identifier: MIT
#include <algorithm>

#include "console/console.h"

int main() {
    console::start("palindrome");
    console::write("Enter Size: ");
    const int size = console::read_integer();
    char* const sequence = console::obtain_characters(size);
    console::write("Enter Sequence: ");
    console::read_characters(sequence, size);

    // Pairs from the outside in, until front and back meet; a size of zero or below has none.
    bool palindrome = true;
    for (int front = 0, back = std::max(size, 0) - 1; front < back; ++front, --back) {
        if (sequence[front] != sequence[back]) {
            palindrome = false;
            break;
        }
    }

    console::write(palindrome ? "Palindrome\n" : "Not Palindrome\n");

    console::release(sequence);
    return console::finish();
}
