#include <cstdint>

#include "console/console.h"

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

    // The first start at which every element of B equals the one of A under it. The last
    // start is worked out in 64 bits, where it cannot overflow; when B is empty the first
    // start tried matches at once.
    int match_index = -1;
    const std::int64_t last_start = std::int64_t{a_size} - b_size;
    for (std::int64_t start = 0; start <= last_start && match_index == -1; ++start) {
        int offset = 0;
        while (offset < b_size && b[offset] == a[start + offset]) ++offset;
        if (offset >= b_size) match_index = static_cast<int>(start);
    }

    console::write("\n");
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
