// SPDX-License-Identifier: MIT
#include "console/system_calls.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <utility>
#include <vector>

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

}  // namespace
