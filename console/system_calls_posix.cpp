// SPDX-License-Identifier: MIT
// The system calls of a POSIX.1-2008 system. The calls beyond it, an anonymous mapping for a
// large block and the advice to back it with huge pages (Linux's), are made only where the
// system defines them.

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "console/system_calls.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CONSOLE_ADDRESS_SANITIZER 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define CONSOLE_ADDRESS_SANITIZER 1
#endif
#if defined(CONSOLE_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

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

// A large block is filled page by page as the input arrives, and each first touch of a small
// page costs a fault. Where the system has anonymous mappings and the advice to back them with
// huge pages (Linux's, 2 MiB on amd64 and arm64 with 4 KiB pages), a block of a huge page or
// more is mapped on its own, from a huge page boundary and rounded up to whole huge pages, so
// that none of it is left to small pages: a fresh anonymous mapping is zero-filled, as calloc's
// block is. Smaller blocks, and every block elsewhere, come from calloc.
#if defined(MAP_ANONYMOUS) && defined(MADV_HUGEPAGE)
constexpr std::size_t huge_page = std::size_t{2} << 20;

bool mapped_on_its_own(std::size_t bytes) { return bytes >= huge_page; }

// Whole huge pages for bytes, or 0 where their size does not fit with a page to align them.
std::size_t whole_huge_pages(std::size_t bytes) {
    if (bytes > SIZE_MAX - 2 * huge_page) return 0;
    return (bytes + huge_page - 1) & ~(huge_page - 1);
}

// Maps a huge page more than the block needs, and unmaps what lies before the first huge page
// boundary and after the block.
void* map_huge_pages(std::size_t bytes) {
    const std::size_t whole = whole_huge_pages(bytes);
    if (whole == 0) return nullptr;
    const std::size_t span = whole + huge_page;
    void* const mapped =
        mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    auto* const start = static_cast<char*>(mapped);
    const auto misalignment = reinterpret_cast<std::uintptr_t>(start) & (huge_page - 1);
    const std::size_t head = misalignment == 0 ? 0 : huge_page - misalignment;
    char* const block = start + head;
    if (head != 0) munmap(start, head);
    munmap(block + whole, span - head - whole);
    madvise(block, whole, MADV_HUGEPAGE);
#if defined(CONSOLE_ADDRESS_SANITIZER)
    // What the rounding adds stays out of bounds, as past a block from the heap.
    ASAN_POISON_MEMORY_REGION(block + bytes, whole - bytes);
#endif
    return block;
}

void* allocate_zero_filled(std::size_t bytes) {
    return mapped_on_its_own(bytes) ? map_huge_pages(bytes) : std::calloc(bytes, 1);
}

void release_block(void* block, std::size_t bytes) {
    if (block == nullptr) return;
    if (mapped_on_its_own(bytes)) {
#if defined(CONSOLE_ADDRESS_SANITIZER)
        ASAN_UNPOISON_MEMORY_REGION(block, whole_huge_pages(bytes));
#endif
        munmap(block, whole_huge_pages(bytes));
    } else {
        std::free(block);
    }
}
#else
void* allocate_zero_filled(std::size_t bytes) { return std::calloc(bytes, 1); }

void release_block(void* block, std::size_t) { std::free(block); }
#endif

// POSIX descriptors carry bytes as they stand.
void leave_standard_streams() {}

}  // namespace

constinit const SystemCalls platform_calls{
    read_descriptor,        write_descriptor,     poll_descriptor, seek_descriptor,
    is_terminal_descriptor, allocate_zero_filled, release_block,   leave_standard_streams};

}  // namespace console
