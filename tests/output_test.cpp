// SPDX-License-Identifier: MIT
#include "console/output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#if defined(_WIN32)
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "case_name.h"
#include "every_fast_path.h"
#include "fast_paths/fast_paths.h"
#include "testing/scripted_descriptor.h"

namespace {

// Everything written to a pipe, read by a second thread so that large output cannot fill it.
class Captured {
  public:
    Captured() {
#if defined(_WIN32)
        if (_pipe(ends_, 1 << 16, _O_BINARY) != 0) std::abort();
#else
        if (pipe(ends_) != 0) std::abort();
#endif
        reader_ = std::thread([this] {
            char block[4096];
            for (auto count = read(ends_[0], block, sizeof block); count > 0;
                 count = read(ends_[0], block, sizeof block)) {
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

// A line of values in one call, over many blocks, through each row of fast paths: both ends
// of the range, every length of number, and runs of every length, so that a vector step meets
// each kind of value in each of its places.
class LineOfIntegers : public EveryFastPath {};

INSTANTIATE_TEST_SUITE_P(Console, LineOfIntegers, ::testing::ValuesIn(tested_fast_paths()),
                         CaseName());

TEST_P(LineOfIntegers, ArrivesWholeAsEachValueIsWritten) {
    std::vector<int> values{0,       -1,       1,           9,          10,        99,
                            100,     99999999, 100000000,   -100000000, 67108863,  67108864,
                            INT_MAX, INT_MIN,  INT_MIN + 1, 1000000000, -999999999};
    std::mt19937 random(29);
    for (int draw = 0; draw < 100000; ++draw) {
        const auto bits = static_cast<int>(random());
        // Values of every length, not only long ones.
        values.push_back(bits >> (random() % 32));
    }
    // Stretches of values that are none of them negative, and all of them below 2^26, which a
    // vector step may write in ways of their own.
    for (int draw = 0; draw < 20000; ++draw) {
        values.push_back(static_cast<int>(random() >> 1 >> (random() % 32)));
    }
    Captured captured;
    console::OutputBuffer output(captured.fd(), nullptr, console::platform_calls, *paths());
    std::string expected = "Remaining: ";
    output.write("Remaining: ");
    for (std::size_t run = 0, at = 0; at < values.size(); ++run) {
        const std::size_t count = std::min(run % 19, values.size() - at);
        output.write_integers(values.data() + at, count, run % 2 == 0 ? ' ' : '\0');
        for (std::size_t index = at; index < at + count; ++index) {
            expected += std::to_string(values[index]) + (run % 2 == 0 ? ' ' : '\0');
        }
        at += count;
    }
    EXPECT_TRUE(output.flush());
    EXPECT_EQ(captured.text(), expected);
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

TEST(Console, CharactersWrittenOneAtATimeFillBlockAfterBlock) {
    // A character written into a full buffer would go past its block: into the slack that the
    // number writers may use, where a flush would hand over more than a block, or past the
    // slack, into what stands behind the buffer, which must stay as it was.
    struct Guarded {
        console::OutputBuffer output;
        char after[1 << 17];
    };
    ScriptedDescriptor pipe;
    const std::unique_ptr<Guarded> guarded(
        new Guarded{console::OutputBuffer(pipe.fd(), nullptr, pipe.calls()), {}});
    std::string expected;
    for (int index = 0; index < 3 * (1 << 16) + 5; ++index) {
        const auto character = static_cast<char>('a' + index % 26);
        guarded->output.write_character(character);
        expected += character;
    }
    EXPECT_TRUE(guarded->output.flush());
    EXPECT_EQ(pipe.arrived(), expected);
    EXPECT_LE(pipe.largest_write(), std::size_t{1} << 16);
    EXPECT_EQ(std::string(guarded->after, sizeof guarded->after),
              std::string(sizeof guarded->after, '\0'));
}

TEST(Console, WriteThatTakesNothingFails) {
    // A descriptor that takes no byte would otherwise be asked again and again.
    ScriptedDescriptor pipe("", {{ScriptedDescriptor::Step::nothing}});
    console::OutputBuffer output(pipe.fd(), nullptr, pipe.calls());
    output.write("Enter Size: ");
    EXPECT_FALSE(output.flush());
    EXPECT_EQ(output.error(), EIO);
    EXPECT_EQ(pipe.arrived(), "");
}

TEST(Console, FailedWriteIsRemembered) {
#if defined(_WIN32)
    GTEST_SKIP() << "Windows has no /dev/full";
#endif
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

// The long line's items written so far, for the failure handler to report.
int items = 0;

void report_and_end() {
    std::fprintf(stderr, "ended after item %d", items);
    std::_Exit(1);
}

TEST(ConsoleDeathTest, FailedWriteInTheMiddleOfALongLineEndsTheRunThere) {
    // The descriptor takes the first block and fails the second, some 32000 items later.
    ScriptedDescriptor pipe(
        "", {{ScriptedDescriptor::Step::bytes}, {ScriptedDescriptor::Step::fails, 0, EPIPE}});
    EXPECT_EXIT(
        {
            console::OutputBuffer output(pipe.fd(), report_and_end, pipe.calls());
            for (items = 0; items < 10'000'000; ++items) output.write_integer(0, ' ');
            output.flush();
        },
        ::testing::ExitedWithCode(1),
        "^ended after item .....$");  // five digits, in the simple regex that Windows has
}

}  // namespace
