// SPDX-License-Identifier: MIT
#include "console/output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

// Everything written to a pipe, read by a second thread so that large output cannot fill it.
class Captured {
  public:
    Captured() {
        if (pipe(ends_) != 0) std::abort();
        reader_ = std::thread([this] {
            char block[4096];
            for (ssize_t count; (count = read(ends_[0], block, sizeof block)) > 0;) {
                text_.append(block, static_cast<std::size_t>(count));
            }
        });
    }
    int fd() const { return ends_[1]; }
    std::string text() {
        close(ends_[1]);
        reader_.join();
        close(ends_[0]);
        return text_;
    }

  private:
    int ends_[2];
    std::thread reader_;
    std::string text_;
};

TEST(Console, WritesTextCharactersAndIntegersInOrder) {
    Captured captured;
    console::OutputBuffer output(captured.fd());
    output.write("Total: ");
    output.write_integer(INT_MIN);
    output.write_character(' ');
    output.write_integer(INT_MAX);
    output.write_character('\0');
    output.write_integer(0);
    output.write_integer(-7);
    EXPECT_TRUE(output.flush());
    EXPECT_EQ(captured.text(), std::string("Total: -2147483648 2147483647\0000-7", 33));
}

TEST(Console, OutputLargerThanTheBufferArrivesWhole) {
    Captured captured;
    console::OutputBuffer output(captured.fd());
    std::string expected;
    for (int value = -300000; value < 300000; value += 7) {
        output.write_integer(value, ' ');
        expected += std::to_string(value) + " ";
    }
    const std::string long_text(200000, 'x');
    output.write(long_text);
    expected += long_text;
    EXPECT_TRUE(output.flush());
    EXPECT_EQ(captured.text(), expected);
}

TEST(Console, FailedWriteIsRemembered) {
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    console::OutputBuffer output(full);
    output.write("Enter Size: ");
    EXPECT_EQ(output.error(), 0) << "nothing is written before a flush";
    EXPECT_FALSE(output.flush());
    EXPECT_EQ(output.error(), ENOSPC);
    output.write(std::string(100000, 'x'));
    EXPECT_FALSE(output.flush());
    EXPECT_EQ(output.error(), ENOSPC);
    close(full);
}

// A descriptor that takes the first write whole and fails every later one, counting them.
int writes = 0;
ssize_t first_write_only(int, const void*, std::size_t count) {
    if (++writes == 1) return static_cast<ssize_t>(count);
    errno = EPIPE;
    return -1;
}

void report_and_end() {
    std::fprintf(stderr, "ended at write %d", writes);
    std::_Exit(1);
}

TEST(ConsoleDeathTest, FailedWriteInTheMiddleOfALongLineEndsTheRunThere) {
    EXPECT_EXIT(
        {
            console::OutputBuffer output(-1, report_and_end, {.write = first_write_only});
            for (int item = 0; item < 10'000'000; ++item) output.write_integer(0, ' ');
            output.flush();
        },
        ::testing::ExitedWithCode(1), "^ended at write 2$");
}

}  // namespace
