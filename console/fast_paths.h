// SPDX-License-Identifier: MIT
#pragma once

// The fast paths of the sequence readers. Each takes the tokens that stand well inside a
// buffer of data, from at on, into a sequence of at most count elements, and stops at the
// first token it leaves to the plain reader: one near the end of the data, which may go on in
// the next read, an integer with no digit, or one with more digits than the path converts at
// once (fifteen for the portable path, sixteen for the vector ones). A fast path never reads
// past data + length, and data[length] must be a byte that is neither white space nor a
// digit. It returns where it stopped and how many elements it stored.
//
// Every path gives exactly what the plain reader gives, token by token; the tests and the
// reader fuzz target hold each path that the processor runs against it.

#include <cstddef>

// The vector paths that this build has: those of the instruction sets that the compiler
// targets, by its own macros, unless the build turns them off (VECTOR_PATHS=OFF).
#if !defined(CONSOLE_NO_VECTOR_PATHS) && defined(__GNUC__) && defined(__x86_64__)
#define CONSOLE_X86_PATHS 1
#endif
#if !defined(CONSOLE_NO_VECTOR_PATHS) && defined(__GNUC__) && defined(__aarch64__) && \
    defined(__ARM_NEON) && !defined(__AARCH64EB__)
#define CONSOLE_NEON_PATHS 1
#endif

namespace console {

struct FastPathEnd {
    std::size_t at;
    std::size_t stored;
};

struct FastPaths {
    const char* name;
    FastPathEnd (*convert_integers)(const char* data, std::size_t length, std::size_t at,
                                    int* sequence, std::size_t count);
    FastPathEnd (*copy_characters)(const char* data, std::size_t length, std::size_t at,
                                   char* sequence, std::size_t count);
    // Whether this processor can run them.
    bool (*runs_here)();
};

// Every set of paths in this build, the portable one first. On amd64 and arm64, unless the
// build turns them off (VECTOR_PATHS=OFF), vector paths follow it; on amd64 only some
// processors run them, while every arm64 processor has NEON.
extern const FastPaths* const all_fast_paths[];
extern const std::size_t fast_path_count;

// The fastest set that this processor runs. A reader asks once, when it is made: for the
// programs, at start-up.
const FastPaths& fastest_fast_paths() noexcept;

}  // namespace console
