// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/system_calls.h"
#include "fast_paths/fast_paths.h"

namespace console {

// Reads the two token forms of the dialogue from a file descriptor through a buffer that is
// filled in large blocks. A token that is complete in the buffer is returned without another
// read, so a terminal that delivers one line at a time is never asked for more than the token
// in hand needs.
//
// It reads by the input rules of the manual page console-programs(7), which the pages, the
// README and the fast paths share. In the reader's terms:
// - White space is the C locale's six bytes; a number outside the int range saturates at its
//   nearer end, all of its digits consumed.
// - A value missing at the end of input, or an integer token with no digit after its sign,
//   reads as 0, and input counts as ended from then on: every later read gives 0 at once and
//   reads nothing. A token that is no number stays unread from its first byte, its sign
//   included; `missed()` and `unconverted()` say what happened.
// - A read that fails (other than EINTR, or EAGAIN on a non-blocking descriptor, which is
//   waited out) ends the input as well, `error()` holds its errno, and `on_failure`, when given,
//   is called at once: a program ends its run there, before the value could be used.
class TokenReader {
  public:
    // `before_wait`, when given, is called before each wait for more input, so that what the
    // program has written (its prompt) is shown first; `fast_paths` are the sequence readers'.
    explicit TokenReader(int fd, void (*before_wait)() = nullptr, void (*on_failure)() = nullptr,
                         SystemCalls calls = platform_calls,
                         const FastPathRow& fast_paths = fastest_fast_path_row()) noexcept;

    int read_integer() noexcept;
    char read_character() noexcept;

    // Fill the first `count` elements of a sequence, one token each, and stop as soon as input
    // has ended; the elements after that keep what they held.
    void read_integers(int* sequence, int count) noexcept;
    void read_characters(char* sequence, int count) noexcept;

    bool ended() const noexcept { return ended_; }
    // Whether a value has been given as 0 for want of a token: the input had ended, or the
    // token was not a number. Input that ends right after the last token read is no miss.
    bool missed() const noexcept { return missed_; }
    // Where input counts as ended at an integer token with no digit: the token, read on
    // across reads up to its end or to `unconverted_limit` bytes, whichever comes first; empty
    // where the input itself ended. `unconverted_cut()` says whether the token goes on.
    std::string_view unconverted() const noexcept {
        return {unconverted_, std::min(unconverted_size_, unconverted_limit)};
    }
    bool unconverted_cut() const noexcept { return unconverted_size_ > unconverted_limit; }
    static constexpr std::size_t unconverted_limit = 40;
    // How many bytes have been read from the descriptor, and the last of them (0 before any):
    // a read that gives no bytes, as at Ctrl-D on a terminal, changes neither.
    std::uint64_t bytes_read() const noexcept { return bytes_read_; }
    char last_byte_read() const noexcept { return last_byte_read_; }
    // The errno of the read that failed, or 0.
    int error() const noexcept { return error_; }
    // Bytes read from the descriptor that no token has used yet: those of a token still in
    // hand (one cut by a read, or one that is no number) count from its first byte, also
    // where that byte came in an earlier read.
    std::uint64_t unused() const noexcept {
        return length_ - (in_token_ ? token_start_ : position_) + carried_;
    }

    // Moves the offset of a seekable descriptor back over the unused bytes, so that the next
    // reader of the file starts just past the last byte a token used and never inside a
    // token. Nothing happens on a pipe or a terminal, whose bytes cannot be given back. It
    // gives them back once: whatever lseek reports (a 32-bit offset, say, may have moved and
    // still report EOVERFLOW), they count as given back.
    void give_back_unused() noexcept;

    // What one read asks for: 256 KiB measured faster than 64 KiB, and than 1 MiB, which
    // leaves the processor's L2 cache (DEVELOPING.md, Benchmarks).
    static constexpr std::size_t block_size = 1 << 18;

  private:
    // Makes the next unread byte available; false (and input ended) when there is none.
    bool has_byte() noexcept;
    bool refill() noexcept;
    bool skip_white_space() noexcept;
    // A token starts at the next unread byte; its bytes are unused until it ends.
    void begin_token() noexcept;
    void end_token() noexcept;
    int end_of_input() noexcept;
    // Ends the input at a token that is not a number, begun where its sign (or 0 for none)
    // stands, and going on from the next unread byte. The whole token stays unread, from its
    // first byte.
    int not_a_number(char sign) noexcept;
    // Fills a sequence by turns from a fast path and, for the token it leaves, the plain one.
    template <typename Element, typename FastPath>
    void read_sequence(Element* sequence, int count, FastPath fast_path,
                       Element (TokenReader::*plain_path)()) noexcept;

    int fd_;
    void (*before_wait_)();
    void (*on_failure_)();
    SystemCalls calls_;
    const FastPathRow& fast_paths_;
    bool ended_ = false;
    bool missed_ = false;
    int error_ = 0;
    std::size_t position_ = 0;
    std::size_t length_ = 0;
    // A token in hand starts at `token_start_` of the buffer, after `carried_` bytes of it that
    // came in earlier reads.
    bool in_token_ = false;
    std::size_t token_start_ = 0;
    std::uint64_t carried_ = 0;
    std::uint64_t bytes_read_ = 0;
    char last_byte_read_ = '\0';
    // One byte more than is quoted tells whether the token goes on.
    char unconverted_[unconverted_limit + 1];
    std::size_t unconverted_size_ = 0;
    // One byte more than a block: the byte after the data is always 0, a non-digit and
    // non-blank that stops the scanning loops without a bounds check of their own.
    char buffer_[block_size + 1];
};

}  // namespace console
