// SPDX-License-Identifier: MIT
#include "console/system_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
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

constexpr std::size_t huge_page = std::size_t{2} << 20;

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
// a huge page or more starts on a huge page boundary, and its release returns every huge page
// it was rounded up to.
TEST(Heap, BlocksAreZeroFilledAndLargeOnesStandOnWholeHugePages) {
    for (const std::size_t bytes :
         {std::size_t{1}, std::size_t{4096}, huge_page - 1, huge_page, 3 * huge_page / 2 + 1}) {
        SCOPED_TRACE(bytes);
        auto* const block = static_cast<char*>(console::platform_calls.allocate(bytes));
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(std::all_of(block, block + bytes, [](char byte) { return byte == 0; }));
        block[0] = block[bytes - 1] = 'x';
#if defined(__linux__)
        if (bytes >= huge_page) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % huge_page, 0u);
#if !defined(TESTS_RUN_UNDER_EMULATOR)
            // Under qemu-user, msync answers for the emulator's own reservation, which stays.
            const std::size_t whole = (bytes + huge_page - 1) / huge_page * huge_page;
            EXPECT_TRUE(page_mapped(block + whole - 1));
            console::platform_calls.release(block, bytes);
            EXPECT_FALSE(page_mapped(block));
            EXPECT_FALSE(page_mapped(block + whole - 1));
            continue;
#endif
        }
#endif
        console::platform_calls.release(block, bytes);
    }
}

// A size that no heap holds gets no block, and the release of none does nothing.
TEST(Heap, SizeBeyondAnyHeapGetsNoBlock) {
    EXPECT_EQ(console::platform_calls.allocate(SIZE_MAX), nullptr);
    EXPECT_EQ(console::platform_calls.allocate(SIZE_MAX - huge_page), nullptr);
    console::platform_calls.release(nullptr, SIZE_MAX);
}

}  // namespace
