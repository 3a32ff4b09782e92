// SPDX-License-Identifier: MIT
#include "console/console.h"
#include "seqsearch/search.h"

// Reads two integer sequences, each right after its own size, and prints the index in A at which
// the whole of B first occurs, or that it occurs nowhere.
int main() {
    console::start("seqsearch");
    console::write("Enter Size of A: ");
    const int a_size = console::read_integer();
    int* const a = console::obtain_integers(a_size);
    console::write("Enter A: ");
    console::read_integers(a, a_size);
    console::write("Enter Size of B: ");
    const int b_size = console::read_integer();
    int* const b = console::obtain_integers(b_size);
    console::write("Enter B: ");
    console::read_integers(b, b_size);

    const int match_index = find_first(a, a_size, b, b_size);

    console::write("\n");
    // Index 0 is a match too, so the test is against -1: an empty B is found at 0, even in an
    // empty A.
    if (match_index == -1) {
        console::write("No match found.\n");
    } else {
        console::write("Match Found at index ");
        console::write_integer(match_index);
        console::write(".\n");
    }

    console::release(a);
    console::release(b);
    return console::finish();
}
