#include "console/input.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>

namespace console {

namespace {

bool is_white_space(char byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

bool is_digit(char byte) { return byte >= '0' && byte <= '9'; }

}  // namespace

TokenReader::TokenReader(int fd, void (*before_wait)(), SystemCalls calls) noexcept
    : fd_(fd), before_wait_(before_wait), calls_(calls) {}

bool TokenReader::refill() noexcept {
    if (before_wait_ != nullptr) before_wait_();
    position_ = 0;
    length_ = 0;
    buffer_[0] = '\0';
    for (;;) {
        const ssize_t count = calls_.read(fd_, buffer_, block_size);
        if (count > 0) {
            length_ = static_cast<std::size_t>(count);
            buffer_[length_] = '\0';
            return true;
        }
        if (count == 0) break;
        if (errno == EINTR) continue;
        if ((errno == EAGAIN || errno == EWOULDBLOCK) && wait_until_ready(calls_, fd_, POLLIN))
            continue;
        error_ = errno;
        break;
    }
    ended_ = true;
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

    // The magnitude stops growing once it is past 2^31, the largest any int can need; the
    // remaining digits are consumed all the same.
    constexpr std::uint64_t limit = std::uint64_t{1} << 31;
    std::uint64_t magnitude = 0;
    do {
        const char* digit = buffer_ + position_;
        for (; is_digit(*digit); ++digit) {
            if (magnitude <= limit)
                magnitude = magnitude * 10 + static_cast<unsigned>(*digit - '0');
        }
        position_ = static_cast<std::size_t>(digit - buffer_);
    } while (position_ == length_ && refill());

    if (negative) return magnitude >= limit ? INT_MIN : -static_cast<int>(magnitude);
    return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

char TokenReader::read_character() noexcept {
    if (ended_ || !skip_white_space()) return static_cast<char>(end_of_input());
    return buffer_[position_++];
}

void TokenReader::read_integers(int* sequence, int count) noexcept {
    for (int index = 0; index < count && !ended_; ++index) sequence[index] = read_integer();
}

void TokenReader::read_characters(char* sequence, int count) noexcept {
    for (int index = 0; index < count && !ended_; ++index) sequence[index] = read_character();
}

void TokenReader::give_back_unused() noexcept {
    if (unused() == 0) return;
    if (::lseek(fd_, -static_cast<off_t>(unused()), SEEK_CUR) >= 0) position_ = length_;
}

}  // namespace console
