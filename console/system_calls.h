// SPDX-License-Identifier: MIT
#pragma once

// The calls through which the library reaches the operating system: the standard descriptors,
// the heap and the preparation of the standard streams. `platform_calls` are the system's own,
// from the one file of this folder that knows the platform (system_calls_posix.cpp or
// system_calls_windows.cpp); tests and fuzz targets pass scripted ones, to make a descriptor
// deliver or take bytes in pieces, be interrupted, not be ready, fail, or give back what was
// read, and to make the heap refuse a block.

#include <cstddef>
#include <cstdint>

namespace console {

inline constexpr int standard_input = 0, standard_output = 1, standard_error = 2;

// Whether a descriptor may have been left non-blocking, so that a read or write answers
// EAGAIN and has to be waited out. POSIX descriptors may; the C runtime's descriptors on
// Windows have no such mode, and there the branches that wait do not exist.
#if defined(_WIN32)
inline constexpr bool descriptors_may_be_non_blocking = false;
#else
inline constexpr bool descriptors_may_be_non_blocking = true;
#endif

enum class Readiness { readable, writable };

struct SystemCalls {
    // As POSIX read and write: the count of bytes moved, 0 at the end of input, or -1 with
    // errno set.
    std::ptrdiff_t (*read)(int fd, void* buffer, std::size_t count);
    std::ptrdiff_t (*write)(int fd, const void* buffer, std::size_t count);
    // As POSIX poll on one descriptor: 1 once it is ready, 0 when `timeout` milliseconds passed
    // first (-1: no limit), or -1 with errno set. Called only where descriptors may be
    // non-blocking; null elsewhere.
    int (*poll)(int fd, Readiness readiness, int timeout);
    // As POSIX lseek, with SEEK_SET or SEEK_CUR: the new offset, or -1 with errno set.
    std::int64_t (*lseek)(int fd, std::int64_t offset, int whence);
    // As POSIX isatty: whether fd is a terminal (a console on Windows).
    bool (*is_terminal)(int fd);
    // A zero-filled block of bytes from the heap, or null; and its release (null: nothing),
    // with the size it was asked for.
    void* (*allocate)(std::size_t bytes);
    void (*release)(void* block, std::size_t bytes);
    // A zero-filled anonymous mapping of bytes (POSIX's mmap), or null; the unmapping of whole
    // pages of one (munmap); and the advice to back whole huge pages of one with huge pages
    // (Linux's madvise). Null where the system lacks them: every block comes from allocate.
    void* (*map)(std::size_t bytes);
    void (*unmap)(void* address, std::size_t bytes);
    void (*advise_huge_pages)(void* address, std::size_t bytes);
    // Called once at the start of a run, before any other call, to set up the standard
    // streams as the dialogue needs them.
    void (*prepare_standard_streams)();
};

extern const SystemCalls platform_calls;

// A large block is filled page by page as the input arrives, and each first touch of a small
// page costs a fault. So where the calls map, a block of a huge page or more (2 MiB, as on
// amd64 and arm64 with 4 KiB pages) is a mapping of its own from a huge page boundary, rounded
// up to whole huge pages and advised to be backed by them, none of it left to small pages; a
// fresh mapping is zero-filled, as calloc's block is. Smaller blocks, and every block where the
// calls do not map, come from allocate. Null where the block cannot be had.
inline constexpr std::size_t huge_page = std::size_t{2} << 20;
void* obtain_block(const SystemCalls& calls, std::size_t bytes) noexcept;
// Releases a block of obtain_block's, with the size it was asked for.
void release_block(const SystemCalls& calls, void* block, std::size_t bytes) noexcept;

// Waits until fd is readable or writable: a descriptor left non-blocking answers EAGAIN
// instead of waiting itself. False, with errno set, when poll fails.
bool wait_until_ready(const SystemCalls& calls, int fd, Readiness readiness) noexcept;

}  // namespace console
