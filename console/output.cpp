// SPDX-License-Identifier: MIT
#include "console/output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace console {

void OutputBuffer::fail(int error) noexcept {
    // The error is set and the bytes are dropped before the callback runs, so a flush made from
    // inside it writes nothing and returns false.
    error_ = error;
    length_ = 0;
    if (on_failure_ != nullptr) on_failure_();
}

bool OutputBuffer::flush() noexcept {
    // An empty flush hands over no byte, so the earlier answer stands.
    if (length_ != 0) line_open_ = buffer_[length_ - 1] != '\n';
    std::size_t written = 0;
    while (error_ == 0 && written < length_) {
        const std::ptrdiff_t count = calls_.write(fd_, buffer_ + written, length_ - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
        } else if (count == 0) {
            // A write that takes nothing sets no errno, and trying again could loop forever, so
            // EIO stands in.
            fail(EIO);
        } else if (errno == EINTR) {
            continue;
        } else if (descriptors_may_be_non_blocking && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!wait_until_ready(calls_, fd_, Readiness::writable)) fail(errno);
        } else {
            fail(errno);
        }
    }
    // Emptied after a failure too, so the writers find room again and later output is dropped
    // here.
    length_ = 0;
    return error_ == 0;
}

void OutputBuffer::make_room(std::size_t count) noexcept {
    if (block_size - length_ < count) flush();
}

void OutputBuffer::write(std::string_view text) noexcept {
    while (!text.empty()) {
        // At least one byte is free after this, so each pass copies something and the loop ends.
        make_room(1);
        const std::size_t count = std::min(text.size(), block_size - length_);
        std::memcpy(buffer_ + length_, text.data(), count);
        length_ += count;
        text.remove_prefix(count);
    }
}

void OutputBuffer::write_character(char value) noexcept {
    make_room(1);
    buffer_[length_++] = value;
}

char* OutputBuffer::append_integer(int value, std::size_t room) noexcept {
    make_room(room);
    char* const start = buffer_ + length_;
    char* const end = append_decimal(value, start);
    length_ = static_cast<std::size_t>(end - buffer_);
    return end;
}

void OutputBuffer::write_integer(int value) noexcept { append_integer(value, longest_integer); }

void OutputBuffer::write_integer(int value, char after) noexcept {
    *append_integer(value, longest_integer + 1) = after;
    ++length_;
}

void OutputBuffer::write_integers(const int* values, std::size_t count, char after) noexcept {
    constexpr std::size_t widest = longest_integer + 1;
    while (count > 0) {
        make_room(widest);
        // Each number is counted at its widest, 12 bytes with the character after it: an empty
        // block takes 65536 / 12 = 5461 at a time, and make_room has left space for at least one.
        const std::size_t fit = std::min(count, (block_size - length_) / widest);
        length_ += fast_paths_.format_integers(values, fit, after, buffer_ + length_);
        values += fit;
        count -= fit;
    }
}

}  // namespace console
