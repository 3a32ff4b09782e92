// SPDX-License-Identifier: MIT
#include "console/input.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>

#include "text/token_rules.h"

namespace console {

TokenReader::TokenReader(int fd, void (*before_wait)(), void (*on_failure)(), SystemCalls calls,
                         const FastPathRow& fast_paths) noexcept
    : fd_(fd),
      before_wait_(before_wait),
      on_failure_(on_failure),
      calls_(calls),
      fast_paths_(fast_paths) {
    buffer_[0] = '\0';  // after the data, of which there is none yet
}

bool TokenReader::refill() noexcept {
    if (before_wait_ != nullptr) before_wait_();
    // A token in hand goes on in the next read: its bytes read so far are carried.
    if (in_token_) {
        carried_ += length_ - token_start_;
        token_start_ = 0;
    }
    position_ = 0;
    length_ = 0;
    buffer_[0] = '\0';
    for (;;) {
        const std::ptrdiff_t count = calls_.read(fd_, buffer_, block_size);
        if (count > 0) {
            length_ = static_cast<std::size_t>(count);
            buffer_[length_] = '\0';
            bytes_read_ += length_;
            last_byte_read_ = buffer_[length_ - 1];
            return true;
        }
        if (count == 0) break;
        if (errno == EINTR) continue;
        if constexpr (descriptors_may_be_non_blocking) {
            if ((errno == EAGAIN || errno == EWOULDBLOCK) &&
                wait_until_ready(calls_, fd_, Readiness::readable))
                continue;
        }
        error_ = errno;
        break;
    }
    ended_ = true;
    if (error_ != 0 && on_failure_ != nullptr) on_failure_();
    return false;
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
    missed_ = true;
    return 0;
}

void TokenReader::begin_token() noexcept {
    in_token_ = true;
    token_start_ = position_;
    carried_ = 0;
}

void TokenReader::end_token() noexcept {
    in_token_ = false;
    carried_ = 0;
}

int TokenReader::not_a_number(char sign) noexcept {
    unconverted_size_ = 0;
    if (sign != '\0') unconverted_[unconverted_size_++] = sign;
    // The token is quoted whole, up to the limit, also where it goes on in the next read.
    for (std::size_t at = position_; unconverted_size_ <= unconverted_limit; ++at) {
        if (at == length_) {
            if (ended_ || !refill()) break;
            at = 0;
        }
        if (is_white_space(buffer_[at])) break;
        unconverted_[unconverted_size_++] = buffer_[at];
    }
    return end_of_input();
}

int TokenReader::read_integer() noexcept {
    if (ended_ || !skip_white_space()) return end_of_input();
    begin_token();
    const char sign = buffer_[position_];
    const bool negative = is_minus_sign(sign);
    const bool has_sign = is_sign(sign);
    if (has_sign) {
        ++position_;
        if (!has_byte()) return not_a_number(sign);
    }
    if (!is_digit(buffer_[position_])) return not_a_number(has_sign ? sign : '\0');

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
    end_token();
    return saturated(negative, magnitude);
}

char TokenReader::read_character() noexcept {
    if (ended_ || !skip_white_space()) return static_cast<char>(end_of_input());
    return buffer_[position_++];
}

// The fast paths take the tokens that stand in the buffer well before its end; `read_integer` and
// `read_character`, their plain twins, take one near its end (which may go on in the next read)
// and the rare one that a fast path does not take.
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
    if (index < total) missed_ = true;  // the input ended right after a token
}

void TokenReader::read_integers(int* sequence, int count) noexcept {
    read_sequence(sequence, count, fast_paths_.convert_integers, &TokenReader::read_integer);
}

void TokenReader::read_characters(char* sequence, int count) noexcept {
    read_sequence(sequence, count, fast_paths_.copy_characters, &TokenReader::read_character);
}

void TokenReader::give_back_unused() noexcept {
    const std::uint64_t count = unused();
    end_token();
    position_ = length_;
    if (count != 0) calls_.lseek(fd_, -static_cast<std::int64_t>(count), SEEK_CUR);
}

}  // namespace console
