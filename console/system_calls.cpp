// SPDX-License-Identifier: MIT
#include "console/system_calls.h"

#include <cerrno>
#include <cstdint>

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

bool wait_until_ready(const SystemCalls& calls, int fd, Readiness readiness) noexcept {
    int ready;
    // A poll cut short by a signal is started again; with no time limit, that loses nothing.
    do {
        ready = calls.poll(fd, readiness, -1);
    } while (ready < 0 && errno == EINTR);
    return ready >= 0;
}

namespace {

bool mapped_on_its_own(const SystemCalls& calls, std::size_t bytes) {
    return calls.map != nullptr && bytes >= huge_page;
}

// Whole huge pages for `bytes`, or 0 where their size does not fit with a page to align them.
std::size_t whole_huge_pages(std::size_t bytes) {
    if (bytes > SIZE_MAX - 2 * huge_page) return 0;
    return (bytes + huge_page - 1) & ~(huge_page - 1);
}

// Maps a huge page more than the block needs, and unmaps what lies before the first huge page
// boundary and after the block.
void* map_huge_pages(const SystemCalls& calls, std::size_t bytes) {
    const std::size_t whole = whole_huge_pages(bytes);
    if (whole == 0) return nullptr;
    const std::size_t span = whole + huge_page;
    auto* const start = static_cast<char*>(calls.map(span));
    if (start == nullptr) return nullptr;
    const auto misalignment = reinterpret_cast<std::uintptr_t>(start) & (huge_page - 1);
    const std::size_t head = misalignment == 0 ? 0 : huge_page - misalignment;
    char* const block = start + head;
    if (head != 0) calls.unmap(start, head);
    calls.unmap(block + whole, span - head - whole);
    calls.advise_huge_pages(block, whole);
#if defined(CONSOLE_ADDRESS_SANITIZER)
    // What the rounding adds stays out of bounds, as past a block from the heap.
    ASAN_POISON_MEMORY_REGION(block + bytes, whole - bytes);
#endif
    return block;
}

}  // namespace

void* obtain_block(const SystemCalls& calls, std::size_t bytes) noexcept {
    return mapped_on_its_own(calls, bytes) ? map_huge_pages(calls, bytes) : calls.allocate(bytes);
}

void release_block(const SystemCalls& calls, void* block, std::size_t bytes) noexcept {
    if (block == nullptr) return;
    if (!mapped_on_its_own(calls, bytes)) {
        calls.release(block, bytes);
        return;
    }
#if defined(CONSOLE_ADDRESS_SANITIZER)
    ASAN_UNPOISON_MEMORY_REGION(block, whole_huge_pages(bytes));
#endif
    calls.unmap(block, whole_huge_pages(bytes));
}

}  // namespace console
