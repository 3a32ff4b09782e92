#pragma once

#include <cstddef>

namespace console {

// Reads the two token forms of the dialogue from a file descriptor through a buffer that is
// filled in large blocks. A token that is complete in the buffer is returned without another
// read, so a terminal that delivers one line at a time is never asked for more than the token
// in hand needs.
//
// Input rules:
// - White space is the C locale's six bytes: blank, \t, \n, \v, \f and \r.
// - An integer token is an optional + or - and one or more decimal digits. A number outside
//   the int range saturates at its nearer end; all of its digits are consumed.
// - When input ends before a token, or an integer token has no digit after its sign, the value
//   read is 0 (for a character, the byte 0) and input counts as ended from then on: every
//   later read gives 0 at once and reads nothing. A read error counts as end of input.
class TokenReader {
  public:
    // before_wait, when given, is called each time before the reader waits for more input,
    // so that whatever the program has written (its prompt) is shown first.
    explicit TokenReader(int fd, void (*before_wait)() = nullptr) noexcept;

    int read_integer() noexcept;
    char read_character() noexcept;
    bool ended() const noexcept { return ended_; }

  private:
    static constexpr std::size_t block_size = 1 << 16;

    // Makes the next unread byte available; false (and input ended) when there is none.
    bool has_byte() noexcept;
    bool refill() noexcept;
    bool skip_white_space() noexcept;
    int end_of_input() noexcept;

    int fd_;
    void (*before_wait_)();
    bool ended_ = false;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    // One byte more than a block: the byte after the data is always 0, a non-digit and
    // non-blank that stops the scanning loops without a bounds check of their own.
    char buffer_[block_size + 1] = {};
};

}  // namespace console
