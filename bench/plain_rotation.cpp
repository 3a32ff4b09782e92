// SPDX-License-Identifier: MIT
// The yardstick for charrotate: the same single steps over four local variables. The cells,
// direction and count are read from the same input and the result is written, so that
// nothing can be folded away at compile time.
#include <cstdio>

int main() {
    char c1, c2, c3, c4, direction;
    int steps = 0;
    if (std::scanf(" %c %c %c %c %c%d", &c1, &c2, &c3, &c4, &direction, &steps) != 6) return 1;
    // Fresh locals: those whose address went to scanf may stay in memory.
    char first = c1, second = c2, third = c3, fourth = c4;
    for (; steps > 0; --steps) {
        const char saved = first;
        first = second;
        second = third;
        third = fourth;
        fourth = saved;
    }
    std::printf("%c%c%c%c\n", first, second, third, fourth);
    return 0;
}
