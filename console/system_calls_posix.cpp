// SPDX-License-Identifier: MIT
// The system calls of a POSIX.1-2008 system. The one call beyond it, the advice to back a
// large block with huge pages, is Linux's, and is made only where the system defines it.

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

#include "console/system_calls.h"

namespace console {

namespace {

std::ptrdiff_t read_descriptor(int fd, void* buffer, std::size_t count) {
    return ::read(fd, buffer, count);
}

std::ptrdiff_t write_descriptor(int fd, const void* buffer, std::size_t count) {
    return ::write(fd, buffer, count);
}

int poll_descriptor(int fd, Readiness readiness, int timeout) {
    const short events = readiness == Readiness::readable ? POLLIN : POLLOUT;
    pollfd watched{fd, events, 0};
    return ::poll(&watched, 1, timeout);
}

std::int64_t seek_descriptor(int fd, std::int64_t offset, int whence) {
    return ::lseek(fd, static_cast<off_t>(offset), whence);
}

bool is_terminal_descriptor(int fd) { return ::isatty(fd) == 1; }

// A large block is filled page by page as the input arrives, and each first touch of a page
// costs a fault; where the block spans huge pages (2 MiB on amd64 and arm64 with 4 KiB pages),
// asking for them cuts the faults by as many small pages as a huge one holds.
void* allocate_zero_filled(std::size_t bytes) {
    void* const block = std::calloc(bytes, 1);
#if defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t huge_page = 2 << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + huge_page - 1) & ~(huge_page - 1);
    const std::uintptr_t last = (start + bytes) & ~(huge_page - 1);
    if (block != nullptr && last > first) {
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
#endif
    return block;
}

void release_block(void* block) { std::free(block); }

// POSIX descriptors carry bytes as they stand.
void leave_standard_streams() {}

}  // namespace

constinit const SystemCalls platform_calls{
    read_descriptor,        write_descriptor,     poll_descriptor, seek_descriptor,
    is_terminal_descriptor, allocate_zero_filled, release_block,   leave_standard_streams};

}  // namespace console
