#pragma once

#include <cstddef>
#include <string_view>

namespace console {

// Collects what a program writes and hands it to a file descriptor in large blocks. The first
// write that fails is remembered; from then on everything is discarded, so a program can
// finish its run and report the failure once.
class OutputBuffer {
  public:
    explicit OutputBuffer(int fd) noexcept : fd_(fd) {}

    void write(std::string_view text) noexcept;
    void write_character(char value) noexcept;
    void write_integer(int value) noexcept;

    // Hands everything collected so far to the descriptor; false once any write has failed.
    bool flush() noexcept;
    // The errno of the failed write, or 0.
    int error() const noexcept { return error_; }

  private:
    static constexpr std::size_t block_size = 1 << 16;
    // Room for the longest int, so that a number is never split across two blocks.
    static constexpr std::size_t longest_integer = 11;

    void make_room(std::size_t count) noexcept;

    int fd_;
    int error_ = 0;
    std::size_t length_ = 0;
    char buffer_[block_size];
};

}  // namespace console
