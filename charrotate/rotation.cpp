// SPDX-License-Identifier: MIT
#include "charrotate/rotation.h"

// The steps work on local copies of the cells: through the references every byte store could
// change any of the four cells, and the loop would have to reload them all after each one.

void rotate_left(char& c1, char& c2, char& c3, char& c4, int num_rotations) {
    char first = c1, second = c2, third = c3, fourth = c4;
    for (; num_rotations > 0; --num_rotations) {
        const char saved = first;
        first = second;
        second = third;
        third = fourth;
        fourth = saved;
    }
    c1 = first, c2 = second, c3 = third, c4 = fourth;
}

void rotate_right(char& c1, char& c2, char& c3, char& c4, int num_rotations) {
    char first = c1, second = c2, third = c3, fourth = c4;
    for (; num_rotations > 0; --num_rotations) {
        const char saved = fourth;
        fourth = third;
        third = second;
        second = first;
        first = saved;
    }
    c1 = first, c2 = second, c3 = third, c4 = fourth;
}
