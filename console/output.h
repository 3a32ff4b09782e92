// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "console/system_calls.h"
#include "fast_paths/fast_paths.h"
#include "text/decimal.h"

namespace console {

// Collects what a program writes and hands it to a file descriptor in large blocks. A write
// that is interrupted, takes only part of a block, or finds a non-blocking descriptor full
// (EAGAIN, waited out) is carried on. The first write that fails is remembered and handed at
// once to `on_failure`, which a program uses to end the run right there, in the middle of a
// line if need be; without one, or if it returns, everything after is discarded.
class OutputBuffer {
  public:
    // `fast_paths` are those that write a line of integers.
    explicit OutputBuffer(int fd, void (*on_failure)() = nullptr,
                          SystemCalls calls = platform_calls,
                          const FastPathRow& fast_paths = fastest_fast_path_row()) noexcept
        : fd_(fd), on_failure_(on_failure), calls_(calls), fast_paths_(fast_paths) {}

    void write(std::string_view text) noexcept;
    void write_character(char value) noexcept;
    void write_integer(int value) noexcept;
    // A number and the character after it (the blank of a list, say) in one step.
    void write_integer(int value, char after) noexcept;
    // Each of `count` numbers with the character `after` it: a whole line of values at once.
    void write_integers(const int* values, std::size_t count, char after) noexcept;

    // Hands everything collected so far to the descriptor; false once any write has failed.
    bool flush() noexcept;
    // The errno of the failed write, or 0.
    int error() const noexcept { return error_; }
    // Bytes collected and not yet handed to the descriptor.
    std::size_t pending() const noexcept { return length_; }
    // Whether the last byte handed to the descriptor left its line open: it was no line end.
    bool line_open() const noexcept { return line_open_; }

  private:
    static constexpr std::size_t block_size = 1 << 16;
    // Room for the longest int, so that a number is never split across two blocks.
    static constexpr std::size_t longest_integer = 11;
    // What the writing of numbers may store past them.
    static constexpr std::size_t slack = std::max(decimal_slack, format_slack);

    void fail(int error) noexcept;
    void make_room(std::size_t count) noexcept;
    // Writes the digits of `value` into the buffer once `room` bytes are free; returns their end.
    char* append_integer(int value, std::size_t room) noexcept;

    int fd_;
    void (*on_failure_)();
    SystemCalls calls_;
    const FastPathRow& fast_paths_;
    int error_ = 0;
    bool line_open_ = false;
    std::size_t length_ = 0;
    char buffer_[block_size + slack];
};

}  // namespace console
