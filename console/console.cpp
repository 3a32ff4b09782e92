// SPDX-License-Identifier: MIT
#include "console/console.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "console/input.h"
#include "console/output.h"

namespace console {

namespace {

const char* program = "";
[[noreturn]] void fail_to_write();
OutputBuffer standard_output{STDOUT_FILENO, fail_to_write};

void flush_before_waiting() { standard_output.flush(); }

// A value made from input that could not be read must not reach a result line: the run ends
// at the failed read itself. The prompts went out before the reader waited.
[[noreturn]] void fail_to_read();
TokenReader standard_input{STDIN_FILENO, flush_before_waiting, fail_to_read};

// No program holds more than four blocks at once (the four cells of charrotate).
std::array<void*, 4> obtained{};

void write_to_standard_error(std::string_view text) {
    while (!text.empty()) {
        const ssize_t count = ::write(STDERR_FILENO, text.data(), text.size());
        if (count <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(count));
    }
}

void release_all() {
    for (void*& block : obtained) {
        std::free(block);
        block = nullptr;
    }
}

// Ends the run on a failure: "program: reason" on standard error, every block released, and
// a file's unread input given back as at the end of any run (after a failed read nothing is
// left in the buffer to give back).
[[noreturn]] void fail(std::initializer_list<std::string_view> reason) {
    release_all();
    standard_input.give_back_unused();
    write_to_standard_error(program);
    write_to_standard_error(": ");
    for (std::string_view part : reason) write_to_standard_error(part);
    write_to_standard_error("\n");
    std::exit(EXIT_FAILURE);
}

[[noreturn]] void fail_to_write() {
    fail({"cannot write standard output: ", std::strerror(standard_output.error())});
}

void fail_to_read() {
    fail({"cannot read standard input: ", std::strerror(standard_input.error())});
}

[[noreturn]] void fail_to_obtain(int count, std::string_view element) {
    char digits[16];
    const std::string_view number(digits, std::to_chars(digits, digits + sizeof digits, count).ptr);
    // Whatever was written before the failure still goes out, but nothing after it.
    standard_output.flush();
    fail({"cannot obtain memory for ", number, " ", element, count == 1 ? "" : "s"});
}

// A large block is filled page by page as the input arrives, and each first touch of a 4 KiB
// page costs a fault; asking for huge pages where the block spans them cuts the faults 512-fold.
void ask_for_huge_pages(void* block, std::size_t bytes) {
    constexpr std::uintptr_t huge_page = 2 << 20;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t first = (start + huge_page - 1) & ~(huge_page - 1);
    const std::uintptr_t last = (start + bytes) & ~(huge_page - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void* obtain(std::size_t bytes, int count, std::string_view element) {
    void* const block = std::calloc(bytes, 1);
    if (block == nullptr) {
        if (count > 0) fail_to_obtain(count, element);
        return nullptr;
    }
    ask_for_huge_pages(block, bytes);
    for (void*& slot : obtained) {
        if (slot == nullptr) {
            slot = block;
            return block;
        }
    }
    std::abort();  // more blocks than any program holds
}

}  // namespace

void start(const char* program_name) noexcept { program = program_name; }

void write(std::string_view text) noexcept { standard_output.write(text); }
void write_character(char value) noexcept { standard_output.write_character(value); }
void write_integer(int value) noexcept { standard_output.write_integer(value); }
void write_integer(int value, char after) noexcept { standard_output.write_integer(value, after); }

int read_integer() noexcept { return standard_input.read_integer(); }
char read_character() noexcept { return standard_input.read_character(); }

std::size_t integer_sequence_bytes(int count) noexcept {
    const auto elements = static_cast<std::size_t>(count);
    constexpr std::size_t largest = std::numeric_limits<std::size_t>::max();
    return elements > largest / sizeof(int) ? largest : elements * sizeof(int);
}

std::size_t character_sequence_bytes(int count) noexcept { return static_cast<std::size_t>(count); }

int* obtain_integers(int count) noexcept {
    return static_cast<int*>(obtain(integer_sequence_bytes(count), count, "integer"));
}

char* obtain_characters(int count) noexcept {
    return static_cast<char*>(obtain(character_sequence_bytes(count), count, "character"));
}

void read_integers(int* sequence, int count) noexcept {
    standard_input.read_integers(sequence, count);
}

void read_characters(char* sequence, int count) noexcept {
    standard_input.read_characters(sequence, count);
}

void release(void* block) noexcept {
    for (void*& slot : obtained) {
        if (slot == block) slot = nullptr;
    }
    std::free(block);
}

int finish() noexcept {
    standard_input.give_back_unused();
    standard_output.flush();
    return EXIT_SUCCESS;
}

}  // namespace console
