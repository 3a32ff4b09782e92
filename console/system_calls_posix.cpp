// SPDX-License-Identifier: MIT
// The system calls of a POSIX.1-2008 system. The calls beyond it, anonymous mappings and the
// advice to back them with huge pages (Linux's), are in the table only where the system
// defines them.

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "console/system_calls.h"

namespace console {

namespace {

std::ptrdiff_t read_descriptor(int fd, void* buffer, std::size_t count) {
    // An interrupted call is not repeated here: -1 with EINTR or EAGAIN in errno reaches the
    // caller as it is.
    return ::read(fd, buffer, count);
}

std::ptrdiff_t write_descriptor(int fd, const void* buffer, std::size_t count) {
    return ::write(fd, buffer, count);
}

int poll_descriptor(int fd, Readiness readiness, int timeout) {
    const short events = readiness == Readiness::readable ? POLLIN : POLLOUT;
    // poll reports an error or a hang-up even where `events` does not ask for it, so 1 can also
    // mean that the next read or write will fail or find the end.
    pollfd watched{fd, events, 0};
    return ::poll(&watched, 1, timeout);
}

std::int64_t seek_descriptor(int fd, std::int64_t offset, int whence) {
    return ::lseek(fd, static_cast<off_t>(offset), whence);
}

// isatty answers 0 for a bad descriptor too, which so counts as no terminal.
bool is_terminal_descriptor(int fd) { return ::isatty(fd) == 1; }

void* allocate_zero_filled(std::size_t bytes) { return std::calloc(bytes, 1); }

void release_allocated(void* block, std::size_t) { std::free(block); }

#if defined(MAP_ANONYMOUS) && defined(MADV_HUGEPAGE)
void* map_anonymous(std::size_t bytes) {
    void* const mapped =
        mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // MAP_FAILED is not a null pointer, and map_huge_pages tests for null before it does
    // arithmetic on the address.
    return mapped == MAP_FAILED ? nullptr : mapped;
}

// Also takes part of a mapping: for a 3 MiB block, map_huge_pages maps 6 MiB and, if that starts
// 0.5 MiB past a boundary, gives back 1.5 MiB before the block and 0.5 MiB after it.
void unmap_pages(void* address, std::size_t bytes) { munmap(address, bytes); }

// The result is dropped because a refusal leaves the mapping usable, on small pages.
void advise_huge_pages(void* address, std::size_t bytes) { madvise(address, bytes, MADV_HUGEPAGE); }
#else
// A null `map` sends every block to allocate and release, so the other two are never called.
constexpr auto map_anonymous = nullptr;
constexpr auto unmap_pages = nullptr;
constexpr auto advise_huge_pages = nullptr;
#endif

// POSIX descriptors carry bytes as they stand.
void leave_standard_streams() {}

}  // namespace

// Initialised at compile time, so constructors of static objects in other files can already use
// it.
constinit const SystemCalls platform_calls{.read = read_descriptor,
                                           .write = write_descriptor,
                                           .poll = poll_descriptor,
                                           .lseek = seek_descriptor,
                                           .is_terminal = is_terminal_descriptor,
                                           .allocate = allocate_zero_filled,
                                           .release = release_allocated,
                                           .map = map_anonymous,
                                           .unmap = unmap_pages,
                                           .advise_huge_pages = advise_huge_pages,
                                           .prepare_standard_streams = leave_standard_streams};

}  // namespace console
