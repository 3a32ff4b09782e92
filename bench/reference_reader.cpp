// SPDX-License-Identifier: MIT
// The benchmark's yardstick for the reading programs: a plain reader as one writes it in C,
// which reads standard input in blocks, takes its tokens a byte at a time by the same rules
// (white space, an optional sign and digits, or one character), and keeps no more than their
// count and sum, which it prints. What a program takes beyond it is the cost of its dialogue,
// its blocks and its result.
//
// Usage: reference_reader integers|characters

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "text/token_rules.h"

int main(int argc, char** argv) {
    if (argc != 2 ||
        (std::strcmp(argv[1], "integers") != 0 && std::strcmp(argv[1], "characters") != 0)) {
        std::fprintf(stderr, "usage: reference_reader integers|characters\n");
        return 2;
    }
    const bool integers = std::strcmp(argv[1], "integers") == 0;
    static unsigned char block[1 << 16];
    std::uint64_t count = 0, sum = 0;
    // The number being read, across blocks: in a token, negative, its magnitude.
    bool in_token = false, negative = false;
    std::uint64_t magnitude = 0;
    for (ssize_t got; (got = read(STDIN_FILENO, block, sizeof block)) > 0;) {
        for (ssize_t index = 0; index < got; ++index) {
            const unsigned char byte = block[index];
            if (!integers) {
                if (!console::is_white_space(static_cast<char>(byte))) ++count, sum += byte;
            } else if (byte >= '0' && byte <= '9') {
                in_token = true;
                magnitude = magnitude * 10 + (byte - '0');
            } else if ((byte == '-' || byte == '+') && !in_token) {
                in_token = true;
                negative = byte == '-';
            } else if (in_token) {
                ++count;
                sum += negative ? 0 - magnitude : magnitude;
                in_token = negative = false;
                magnitude = 0;
            }
        }
    }
    if (in_token) ++count, sum += negative ? 0 - magnitude : magnitude;
    std::printf("%llu tokens, sum %llu\n", static_cast<unsigned long long>(count),
                static_cast<unsigned long long>(sum));
    return 0;
}
