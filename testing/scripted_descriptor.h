// SPDX-License-Identifier: MIT
#pragma once

// What the unit tests and the fuzz targets share, apart from the product's folders.
//
// A file descriptor whose every call follows a script, for the console library's buffers in
// the unit tests and the fuzz targets: it delivers or takes bytes in pieces, is interrupted,
// is not ready, takes nothing or fails. Each descriptor keeps its own state; the calls find it
// by the number it was given, as the system finds an open file.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "console/system_calls.h"

class ScriptedDescriptor {
  public:
    // What the descriptor does at one call of read or write, in turn. Once the steps have run
    // out, every call moves as many bytes as it asks for.
    struct Step {
        enum Kind { bytes, interrupted, not_ready, nothing, fails } kind;
        std::size_t count = SIZE_MAX;  // bytes: at most this many
        int error = EIO;               // fails: with this errno
    };
    // What a read finds once the input has all been delivered: its end, or a failure (EIO).
    enum class AtEnd { ends, fails };

    explicit ScriptedDescriptor(std::string input = {}, std::vector<Step> steps = {},
                                AtEnd at_end = AtEnd::ends)
        : input_(std::move(input)), steps_(std::move(steps)), at_end_(at_end) {
        const auto free = std::find(open_.begin(), open_.end(), nullptr);
        fd_ = first_fd + static_cast<int>(free - open_.begin());
        if (free == open_.end()) {
            open_.push_back(this);
        } else {
            *free = this;
        }
    }
    ~ScriptedDescriptor() { open_[static_cast<std::size_t>(fd_ - first_fd)] = nullptr; }
    ScriptedDescriptor(const ScriptedDescriptor&) = delete;
    ScriptedDescriptor& operator=(const ScriptedDescriptor&) = delete;

    // Input that arrives in the given pieces, one for each read, like the lines of a terminal;
    // an empty piece is a read that finds the end of input.
    static inline const std::string interrupted = "<EINTR>", not_ready = "<EAGAIN>";
    static ScriptedDescriptor in_pieces(const std::vector<std::string>& pieces,
                                        AtEnd at_end = AtEnd::ends) {
        std::string input;
        std::vector<Step> steps;
        for (const std::string& piece : pieces) {
            if (piece == interrupted || piece == not_ready) {
                steps.push_back({piece == interrupted ? Step::interrupted : Step::not_ready});
            } else {
                input += piece;
                steps.push_back({Step::bytes, piece.size()});
            }
        }
        return ScriptedDescriptor(std::move(input), std::move(steps), at_end);
    }

    int fd() const { return fd_; }
    // The calls change the descriptor's state, so a descriptor that hands them out is not const.
    console::SystemCalls calls() {
        console::SystemCalls calls = console::platform_calls;
        calls.read = scripted_read;
        calls.write = scripted_write;
        calls.poll = ready_at_once;
        calls.lseek = scripted_lseek;
        return calls;
    }

    // Whether lseek, having moved the offset, reports EOVERFLOW all the same, as a 32-bit
    // off_t does for an offset past 2 GiB.
    bool seek_reports_overflow = false;

    std::size_t reads() const { return reads_; }
    std::size_t delivered() const { return delivered_; }
    // The timeout of each poll, in milliseconds (-1: no limit).
    const std::vector<int>& poll_timeouts() const { return poll_timeouts_; }
    // What writes have taken, the errno of the first that failed, and whether any came after.
    const std::string& arrived() const { return arrived_; }
    int failure() const { return failure_; }
    bool written_after_failure() const { return written_after_failure_; }
    // The most bytes that one write was asked to take.
    std::size_t largest_write() const { return largest_write_; }

  private:
    static constexpr int first_fd = 1000;
    static inline std::vector<ScriptedDescriptor*> open_;

    static ScriptedDescriptor& at(int fd) {
        const auto index = static_cast<std::size_t>(fd - first_fd);
        if (fd < first_fd || index >= open_.size() || open_[index] == nullptr) std::abort();
        return *open_[index];
    }

    Step next_step() { return next_ < steps_.size() ? steps_[next_++] : Step{Step::bytes}; }

    // The steps that move no bytes; false for bytes, which the caller moves.
    static bool stands_still(const Step& step, std::ptrdiff_t& result) {
        switch (step.kind) {
            case Step::bytes:
                return false;
            case Step::interrupted:
            case Step::not_ready:
                // Where no descriptor is ever non-blocking, one that is not ready would not
                // exist: it is taken as interrupted there.
                errno = step.kind == Step::not_ready && console::descriptors_may_be_non_blocking
                            ? EAGAIN
                            : EINTR;
                result = -1;
                return true;
            case Step::nothing:
                result = 0;
                return true;
            case Step::fails:
                errno = step.error;
                result = -1;
                return true;
        }
        return false;
    }

    static std::ptrdiff_t scripted_read(int fd, void* buffer, std::size_t count) {
        ScriptedDescriptor& self = at(fd);
        ++self.reads_;
        const Step step = self.next_step();
        std::ptrdiff_t result = 0;
        if (stands_still(step, result)) return result;
        const std::size_t left = self.input_.size() - self.delivered_;
        if (left == 0 && self.at_end_ == AtEnd::fails) {
            errno = EIO;
            return -1;
        }
        const std::size_t given = std::min({count, step.count, left});
        std::memcpy(buffer, self.input_.data() + self.delivered_, given);
        self.delivered_ += given;
        return static_cast<std::ptrdiff_t>(given);
    }

    static std::ptrdiff_t scripted_write(int fd, const void* buffer, std::size_t count) {
        ScriptedDescriptor& self = at(fd);
        if (self.failure_ != 0) self.written_after_failure_ = true;
        self.largest_write_ = std::max(self.largest_write_, count);
        const Step step = self.next_step();
        std::ptrdiff_t result = 0;
        if (stands_still(step, result)) {
            // A write that takes nothing counts as a failure too.
            if (step.kind == Step::nothing || step.kind == Step::fails) {
                self.failure_ = step.kind == Step::nothing ? EIO : step.error;
            }
            return result;
        }
        const std::size_t taken = std::min(count, step.count);
        self.arrived_.append(static_cast<const char*>(buffer), taken);
        return static_cast<std::ptrdiff_t>(taken);
    }

    // Moves the offset of the input, as on a file: delivered() is the offset.
    static std::int64_t scripted_lseek(int fd, std::int64_t offset, int whence) {
        ScriptedDescriptor& self = at(fd);
        if (whence != SEEK_CUR && whence != SEEK_SET) std::abort();
        const std::int64_t from =
            whence == SEEK_CUR ? static_cast<std::int64_t>(self.delivered_) : 0;
        if (from + offset < 0) {
            errno = EINVAL;
            return -1;
        }
        self.delivered_ = static_cast<std::size_t>(from + offset);
        if (self.seek_reports_overflow) {
            errno = EOVERFLOW;
            return -1;
        }
        return from + offset;
    }

    // Says at once that the descriptor is ready.
    static int ready_at_once(int fd, console::Readiness, int timeout) {
        at(fd).poll_timeouts_.push_back(timeout);
        return 1;
    }

    int fd_;
    std::string input_;
    std::vector<Step> steps_;
    AtEnd at_end_;
    std::size_t next_ = 0;
    std::size_t reads_ = 0;
    std::size_t delivered_ = 0;
    std::vector<int> poll_timeouts_;
    std::string arrived_;
    int failure_ = 0;
    bool written_after_failure_ = false;
    std::size_t largest_write_ = 0;
};
