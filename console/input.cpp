// SPDX-License-Identifier: MIT
#include "console/input.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>

#include "console/token_rules.h"

namespace console {

TokenReader::TokenReader(int fd, void (*before_wait)(), void (*on_failure)(), SystemCalls calls,
                         const FastPaths& fast_paths) noexcept
    : fd_(fd),
      before_wait_(before_wait),
      on_failure_(on_failure),
      calls_(calls),
      fast_paths_(fast_paths) {
    buffer_[0] = '\0';  // after the data, of which there is none yet
}

std::size_t TokenReader::read_block(char* into, std::size_t wanted) noexcept {
    if (before_wait_ != nullptr) before_wait_();
    for (;;) {
        const ssize_t count = calls_.read(fd_, into, wanted);
        if (count > 0) return static_cast<std::size_t>(count);
        if (count == 0) break;
        if (errno == EINTR) continue;
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && wait_until_ready(calls_, fd_, POLLIN))
            continue;
        error_ = errno;
        break;
    }
    ended_ = true;
    if (error_ != 0 && on_failure_ != nullptr) on_failure_();
    return 0;
}

bool TokenReader::refill() noexcept {
    position_ = 0;
    length_ = read_block(buffer_, block_size);
    buffer_[length_] = '\0';
    return length_ > 0;
}

bool TokenReader::has_byte() noexcept { return position_ < length_ || refill(); }

bool TokenReader::skip_white_space() noexcept {
    do {
        while (is_white_space(buffer_[position_])) ++position_;
    } while (position_ == length_ && refill());
    return !ended_;
}

int TokenReader::end_of_input() noexcept {
    ended_ = true;
    return 0;
}

int TokenReader::read_integer() noexcept {
    if (ended_ || !skip_white_space()) return end_of_input();
    const bool negative = buffer_[position_] == '-';
    if (negative || buffer_[position_] == '+') {
        ++position_;
        if (!has_byte()) return end_of_input();
    }
    if (!is_digit(buffer_[position_])) return end_of_input();

    // Digits past the magnitude limit are consumed all the same.
    std::uint64_t magnitude = 0;
    do {
        const char* digit = buffer_ + position_;
        for (; is_digit(*digit); ++digit) {
            if (magnitude <= magnitude_limit)
                magnitude = magnitude * 10 + static_cast<unsigned>(*digit - '0');
        }
        position_ = static_cast<std::size_t>(digit - buffer_);
    } while (position_ == length_ && refill());
    return saturated(negative, magnitude);
}

char TokenReader::read_character() noexcept {
    if (ended_ || !skip_white_space()) return static_cast<char>(end_of_input());
    return buffer_[position_++];
}

// The fast paths take the tokens that stand in the buffer well before its end; what is left to
// read_integer and read_character, their plain twins, is a token near the end of the buffer
// (which may go on in the next read) and the rare one a fast path does not take.
template <typename Element, typename FastPath>
void TokenReader::read_sequence(Element* sequence, int count, FastPath fast_path,
                                Element (TokenReader::*plain_path)()) noexcept {
    const std::size_t total = count > 0 ? static_cast<std::size_t>(count) : 0;
    std::size_t index = 0;
    while (index < total && !ended_) {
        const FastPathEnd end =
            fast_path(buffer_, length_, position_, sequence + index, total - index);
        position_ = end.at;
        index += end.stored;
        if (index < total) sequence[index++] = (this->*plain_path)();
    }
}

void TokenReader::read_integers(int* sequence, int count) noexcept {
    read_sequence(sequence, count, fast_paths_.convert_integers, &TokenReader::read_integer);
}

// Characters go the same way, but once the buffer is used up while a block or more of them is
// still wanted, they are read straight into the sequence, and the white space among them is
// removed in place: the bytes need not pass through the buffer. Every byte read that way is
// used, as a character or as the white space before one, since no more are read than the
// characters still wanted.
void TokenReader::read_characters(char* sequence, int count) noexcept {
    const std::size_t total = count > 0 ? static_cast<std::size_t>(count) : 0;
    std::size_t index = 0;
    while (index < total && !ended_) {
        const FastPathEnd end = fast_paths_.copy_characters(buffer_, length_, position_,
                                                            sequence + index, total - index);
        position_ = end.at;
        index += end.stored;
        if (index == total) break;
        if (position_ == length_ && total - index >= block_size) {
            index += read_characters_in_place(sequence + index, total - index);
        } else {
            sequence[index++] = read_character();
        }
    }
}

std::size_t TokenReader::read_characters_in_place(char* into, std::size_t wanted) noexcept {
    const std::size_t count = read_block(into, wanted);
    if (count == 0) {
        *into = static_cast<char>(end_of_input());  // what read_character gives here
        return 1;
    }
    const FastPathEnd end = fast_paths_.copy_characters(into, count, 0, into, count);
    std::size_t kept = end.stored;
    for (std::size_t byte = end.at; byte < count; ++byte) {
        into[kept] = into[byte];
        kept += !is_white_space(into[byte]);
    }
    // What the white space left behind is 0 again, as the sequence held.
    std::memset(into + kept, 0, count - kept);
    return kept;
}

void TokenReader::give_back_unused() noexcept {
    if (unused() == 0) return;
    if (::lseek(fd_, -static_cast<off_t>(unused()), SEEK_CUR) >= 0) position_ = length_;
}

}  // namespace console
