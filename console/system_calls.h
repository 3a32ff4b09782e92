// SPDX-License-Identifier: MIT
#pragma once

#include <poll.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>

namespace console {

// The calls through which the buffers reach their descriptors. The programs use the system's
// own; tests and fuzz targets pass scripted ones, to make a descriptor deliver or take bytes
// in pieces, be interrupted, not be ready, fail, or give back what was read.
struct SystemCalls {
    ssize_t (*read)(int fd, void* buffer, std::size_t count) = ::read;
    ssize_t (*write)(int fd, const void* buffer, std::size_t count) = ::write;
    int (*poll)(pollfd* watched, nfds_t count, int timeout) = ::poll;
    off_t (*lseek)(int fd, off_t offset, int whence) = ::lseek;
};

// Waits until fd is ready for events (POLLIN or POLLOUT): a descriptor left non-blocking
// answers EAGAIN instead of waiting itself. False, with errno set, when poll fails.
bool wait_until_ready(const SystemCalls& calls, int fd, short events) noexcept;

}  // namespace console
