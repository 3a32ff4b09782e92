// SPDX-License-Identifier: MIT
#include "console/system_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

#include "case_name.h"

namespace {

// A poll that gives its answers in turn, each a result and the errno that goes with it, and
// records the timeout that it is asked to wait for.
std::vector<std::pair<int, int>> answers;
std::vector<int> timeouts;

int scripted_poll(int, console::Readiness, int timeout) {
    timeouts.push_back(timeout);
    const auto [result, error] = answers.front();
    answers.erase(answers.begin());
    errno = error;
    return result;
}

struct WaitCase {
    const char* name;
    std::vector<std::pair<int, int>> answers;
    bool ready;
    int error;  // errno after a wait that failed
};

void PrintTo(const WaitCase& test, std::ostream* out) { *out << test.name; }

class WaitUntilReady : public ::testing::TestWithParam<WaitCase> {};

// The wait sleeps in poll with no time limit, rather than looking again and again; a signal
// that interrupts it is waited out, and a poll that fails ends it.
TEST_P(WaitUntilReady, WaitsWithoutLimitThroughSignals) {
    answers = GetParam().answers;
    timeouts.clear();
    console::SystemCalls calls = console::platform_calls;
    calls.poll = scripted_poll;
    const bool ready = console::wait_until_ready(calls, 0, console::Readiness::readable);
    const int error = errno;
    EXPECT_EQ(ready, GetParam().ready);
    if (!ready) {
        EXPECT_EQ(error, GetParam().error);
    }
    EXPECT_EQ(timeouts, std::vector<int>(GetParam().answers.size(), -1));
    EXPECT_TRUE(answers.empty()) << "the wait ended before poll said ready or failed";
}

INSTANTIATE_TEST_SUITE_P(
    Console, WaitUntilReady,
    ::testing::Values(WaitCase{"ReadyAtOnce", {{1, 0}}, true, 0},
                      WaitCase{"InterruptedTwice", {{-1, EINTR}, {-1, EINTR}, {1, 0}}, true, 0},
                      WaitCase{"PollFails", {{-1, EINTR}, {-1, ENOMEM}}, false, ENOMEM}),
    CaseName());

using console::huge_page;

// Whole huge pages for bytes, as the test counts them.
std::size_t whole_pages_for(std::size_t bytes) {
    return (bytes + huge_page - 1) / huge_page * huge_page;
}

// Whether the page at address is still mapped: msync answers ENOMEM for one that is not.
#if defined(__linux__) && !defined(TESTS_RUN_UNDER_EMULATOR)
bool page_mapped(const char* address) {
    constexpr std::uintptr_t page = 4096;
    auto* const start =
        reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(address) & ~(page - 1));
    return msync(start, page, MS_ASYNC) == 0;
}
#endif

// Every block is zero-filled and writable from its first byte to its last. On Linux a block of
// a huge page or more starts on a huge page boundary; nothing past its whole huge pages stays
// mapped, and its release returns every one of them.
TEST(Heap, BlocksAreZeroFilledAndLargeOnesStandOnWholeHugePages) {
    for (const std::size_t bytes : {std::size_t{1}, std::size_t{4096}, huge_page - 1, huge_page,
                                    3 * huge_page / 2 + 1, 2 * huge_page}) {
        SCOPED_TRACE(bytes);
        auto* const block =
            static_cast<char*>(console::obtain_block(console::platform_calls, bytes));
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(std::all_of(block, block + bytes, [](char byte) { return byte == 0; }));
        block[0] = block[bytes - 1] = 'x';
#if defined(__linux__)
        if (bytes >= huge_page) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % huge_page, 0u);
#if !defined(TESTS_RUN_UNDER_EMULATOR)
            // Under qemu-user, msync answers for the emulator's own reservation, which stays.
            const std::size_t whole = whole_pages_for(bytes);
            EXPECT_TRUE(page_mapped(block + whole - 1));
            EXPECT_FALSE(page_mapped(block + whole));
            console::release_block(console::platform_calls, block, bytes);
            EXPECT_FALSE(page_mapped(block));
            EXPECT_FALSE(page_mapped(block + whole - 1));
            continue;
#endif
        }
#endif
        console::release_block(console::platform_calls, block, bytes);
    }
}

// A mapping placed where the test chooses, in a region of its own from a huge page boundary,
// start bytes on, and every unmapping and advice recorded rather than made.
struct PlacedMapping {
    std::vector<char> region = std::vector<char>(8 * huge_page);
    std::size_t start = 0;
    std::size_t mapped = 0;
    std::vector<std::pair<std::size_t, std::size_t>> unmapped, advised;  // offsets and sizes
    char* aligned() {
        const auto address = reinterpret_cast<std::uintptr_t>(region.data());
        return region.data() + (huge_page - address % huge_page) % huge_page;
    }
};
PlacedMapping* placed = nullptr;

void* map_placed(std::size_t bytes) {
    placed->mapped = bytes;
    return placed->aligned() + placed->start;
}
std::pair<std::size_t, std::size_t> placed_part(void* address, std::size_t bytes) {
    return {static_cast<std::size_t>(static_cast<char*>(address) - placed->aligned()), bytes};
}
void unmap_placed(void* address, std::size_t bytes) {
    placed->unmapped.push_back(placed_part(address, bytes));
}
void advise_placed(void* address, std::size_t bytes) {
    placed->advised.push_back(placed_part(address, bytes));
}

// Whatever address the mapping comes at, the block starts at the first huge page boundary in
// it and covers whole huge pages: what lies before the boundary and past those pages is
// unmapped at once, the pages alone are advised, and the release unmaps exactly them.
TEST(Heap, LargeBlockTakesWholeHugePagesFromAnyMapping) {
    console::SystemCalls calls = console::platform_calls;
    calls.map = map_placed;
    calls.unmap = unmap_placed;
    calls.advise_huge_pages = advise_placed;
    for (const std::size_t start : {std::size_t{0}, std::size_t{4096}, huge_page - 4096}) {
        for (const std::size_t bytes :
             {huge_page, huge_page + 1, 2 * huge_page, 3 * huge_page - 1}) {
            SCOPED_TRACE(std::to_string(bytes) + " bytes mapped " + std::to_string(start) +
                         " bytes past a boundary");
            PlacedMapping mapping;
            mapping.start = start;
            placed = &mapping;
            const std::size_t whole = whole_pages_for(bytes);
            void* const block = console::obtain_block(calls, bytes);
            const std::size_t first = start == 0 ? 0 : huge_page;  // the block's boundary
            EXPECT_EQ(block, mapping.aligned() + first);
            ASSERT_EQ(mapping.mapped, whole + huge_page);
            std::vector<std::pair<std::size_t, std::size_t>> expected;
            if (start != 0) expected.emplace_back(start, first - start);
            expected.emplace_back(first + whole, start + mapping.mapped - first - whole);
            EXPECT_EQ(mapping.unmapped, expected);
            EXPECT_EQ(mapping.advised, (decltype(expected){{first, whole}}));
            mapping.unmapped.clear();
            console::release_block(calls, block, bytes);
            EXPECT_EQ(mapping.unmapped, (decltype(expected){{first, whole}}));
        }
    }
}

// A size that no heap holds gets no block, and the release of none does nothing.
TEST(Heap, SizeBeyondAnyHeapGetsNoBlock) {
    EXPECT_EQ(console::obtain_block(console::platform_calls, SIZE_MAX), nullptr);
    EXPECT_EQ(console::obtain_block(console::platform_calls, SIZE_MAX - huge_page), nullptr);
    console::release_block(console::platform_calls, nullptr, SIZE_MAX);
}

}  // namespace
