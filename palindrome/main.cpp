// SPDX-License-Identifier: MIT
#include "console/console.h"

int main() {
    console::start("palindrome");
    console::write("Enter Size: ");
    int size = console::read_integer();
    char* const sequence = console::obtain_characters(size);
    console::write("Enter Sequence: ");
    console::read_characters(sequence, size);

    // Pairs from the outside in; size is the remaining length, so the back of the pair is
    // always sequence[size - 1].
    bool palindrome = true;
    for (int index = 0; index < size; ++index, --size) {
        if (sequence[index] != sequence[size - 1]) {
            palindrome = false;
            break;
        }
    }

    console::write(palindrome ? "Palindrome\n" : "Not Palindrome\n");

    console::release(sequence);
    return console::finish();
}
