// SPDX-License-Identifier: MIT
#include "charrotate/rotation.h"
#include "console/console.h"

int main() {
    console::start("charrotate");
    // Four separate one-character blocks give the rotation the distinct cells it needs; a block
    // that cannot be obtained ends the run inside the call, so no null check follows.
    char* const c1 = console::obtain_characters(1);
    char* const c2 = console::obtain_characters(1);
    char* const c3 = console::obtain_characters(1);
    char* const c4 = console::obtain_characters(1);

    console::write("C1: ");
    *c1 = console::read_character();
    console::write("C2: ");
    *c2 = console::read_character();
    console::write("C3: ");
    *c3 = console::read_character();
    console::write("C4: ");
    *c4 = console::read_character();
    console::write("Direction: ");
    const char direction = console::read_character();

    // Once the input has ended the direction counts as 0, which matches neither letter, so the run
    // skips the count and takes the invalid branch.
    const bool left = direction == 'L' || direction == 'l';
    if (left || direction == 'R' || direction == 'r') {
        console::write("num: ");
        const int num_rotations = console::read_integer();
        console::write("\n");
        // From abcd, one step left gives bcda and one step right dabc; a count of zero or below
        // leaves the cells as read, yet is still printed.
        if (left) {
            rotate_left(*c1, *c2, *c3, *c4, num_rotations);
            console::write("After rotating left ");
        } else {
            rotate_right(*c1, *c2, *c3, *c4, num_rotations);
            console::write("After rotating right ");
        }
        console::write_integer(num_rotations);
        console::write(" times-\n");
        const char* const cells[] = {c1, c2, c3, c4};
        const char* const labels[] = {"C1: ", "C2: ", "C3: ", "C4: "};
        for (int cell = 0; cell < 4; ++cell) {
            console::write(labels[cell]);
            console::write_character(*cells[cell]);
            console::write("\n");
        }
    } else {
        console::write("Invalid direction, it should just be L or R.\n");
    }

    console::release(c1);
    console::release(c2);
    console::release(c3);
    console::release(c4);
    // Sends out what is still buffered; the exit status is success even after an invalid
    // direction.
    return console::finish();
}
