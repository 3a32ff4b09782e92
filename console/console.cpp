// SPDX-License-Identifier: MIT
#include "console/console.h"

#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>

#include "console/input.h"
#include "console/output.h"

namespace console {

namespace {

const char* program = "";
SystemCalls system = platform_calls;

// Both are made by start(), with the calls it is given.
[[noreturn]] void fail_to_write();
std::optional<OutputBuffer> output;

void flush_before_waiting() { output->flush(); }

// A value made from input that could not be read must not reach a result line: the run ends
// at the failed read itself. The prompts went out before the reader waited.
[[noreturn]] void fail_to_read();
std::optional<TokenReader> input;

// No program holds more than four blocks at once (the four cells of charrotate).
std::array<void*, 4> obtained{};

void write_to_standard_error(std::string_view text) {
    while (!text.empty()) {
        const std::ptrdiff_t count = system.write(standard_error, text.data(), text.size());
        if (count <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(count));
    }
}

void release_all() {
    for (void*& block : obtained) {
        system.release(block);
        block = nullptr;
    }
}

// "program: message" on standard error.
void report(std::initializer_list<std::string_view> message) {
    write_to_standard_error(program);
    write_to_standard_error(": ");
    for (std::string_view part : message) write_to_standard_error(part);
    write_to_standard_error("\n");
}

// Ends the run on a failure: the reason reported, every block released, and a file's unread
// input given back as at the end of any run (after a failed read nothing is left in the
// buffer to give back).
[[noreturn]] void fail(std::initializer_list<std::string_view> reason) {
    release_all();
    input->give_back_unused();
    report(reason);
    std::exit(EXIT_FAILURE);
}

// A missing or unconvertible answer is named once, at the read that meets it; the dialogue
// goes on with 0 for it and every later answer.
bool miss_reported = false;

void report_a_miss() {
    if (miss_reported || !input->missed()) return;
    miss_reported = true;
    const std::string_view token = input->unconverted();
    if (token.empty()) {
        report({"the input ended; every later answer counts as 0"});
    } else {
        report({"\"", token, "\" is not a number; it and every later answer count as 0"});
    }
}

[[noreturn]] void fail_to_write() {
    fail({"cannot write standard output: ", std::strerror(output->error())});
}

void fail_to_read() { fail({"cannot read standard input: ", std::strerror(input->error())}); }

[[noreturn]] void fail_to_obtain(int count, std::string_view element) {
    char digits[16];
    const std::string_view number(digits, std::to_chars(digits, digits + sizeof digits, count).ptr);
    // Whatever was written before the failure still goes out, but nothing after it.
    output->flush();
    fail({"cannot obtain memory for ", number, " ", element, count == 1 ? "" : "s"});
}

void* obtain(std::size_t bytes, int count, std::string_view element) {
    void* const block = system.allocate(bytes);
    if (block == nullptr) {
        if (count > 0) fail_to_obtain(count, element);
        return nullptr;
    }
    for (void*& slot : obtained) {
        if (slot == nullptr) {
            slot = block;
            return block;
        }
    }
    std::abort();  // more blocks than any program holds
}

}  // namespace

void start(const char* program_name, const SystemCalls& calls) noexcept {
    program = program_name;
    system = calls;
    system.prepare_standard_streams();
    output.emplace(standard_output, fail_to_write, system);
    input.emplace(standard_input, flush_before_waiting, fail_to_read, system);
}

void write(std::string_view text) noexcept { output->write(text); }
void write_character(char value) noexcept { output->write_character(value); }
void write_integer(int value) noexcept { output->write_integer(value); }
void write_integer(int value, char after) noexcept { output->write_integer(value, after); }

int read_integer() noexcept {
    const int value = input->read_integer();
    report_a_miss();
    return value;
}

char read_character() noexcept {
    const char value = input->read_character();
    report_a_miss();
    return value;
}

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
    input->read_integers(sequence, count);
    report_a_miss();
}

void read_characters(char* sequence, int count) noexcept {
    input->read_characters(sequence, count);
    report_a_miss();
}

void release(void* block) noexcept {
    for (void*& slot : obtained) {
        if (slot == block) slot = nullptr;
    }
    system.release(block);
}

int finish() noexcept {
    input->give_back_unused();
    output->flush();
    return EXIT_SUCCESS;
}

}  // namespace console
