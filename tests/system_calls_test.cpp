// SPDX-License-Identifier: MIT
#include "console/system_calls.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

long voluntary_context_switches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

// A program waiting on a silent non-blocking pipe sleeps until the pipe is ready: it neither
// comes back early nor wakes again and again to look.
TEST(Console, WaitUntilReadySleepsUntilTheDescriptorIsReady) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_EQ(write(ends[1], "7", 1), 1);
    });
    const long switches_before = voluntary_context_switches();
    EXPECT_TRUE(
        console::wait_until_ready(console::platform_calls, ends[0], console::Readiness::readable));
    const long switches = voluntary_context_switches() - switches_before;
    pollfd watched{ends[0], POLLIN, 0};
    EXPECT_EQ(poll(&watched, 1, 0), 1) << "came back before the pipe was ready";
    // A wait that looked every millisecond would wake some 500 times; the emulator that runs
    // a cross build's tests wakes it up to some 60 times of its own.
    EXPECT_LE(switches, 150) << "woke again and again while it waited";
    writer.join();
    close(ends[0]);
    close(ends[1]);
}

}  // namespace
