// SPDX-License-Identifier: MIT
#include "console/console.h"
#include "palindrome/mirror.h"

// Reads a size and that many characters, then prints whether they mirror each other; the verdict
// for a size of zero or below is true.
int main() {
    console::start("palindrome");
    console::write("Enter Size: ");
    const int size = console::read_integer();
    char* const sequence = console::obtain_characters(size);
    console::write("Enter Sequence: ");
    console::read_characters(sequence, size);

    const bool palindrome = reads_the_same_from_both_ends(sequence, size);

    console::write(palindrome ? "Palindrome\n" : "Not Palindrome\n");

    console::release(sequence);
    return console::finish();
}
