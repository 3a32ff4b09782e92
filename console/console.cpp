// SPDX-License-Identifier: MIT
#include "console/console.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>

#include "console/input.h"
#include "console/output.h"

namespace console {

namespace {

const char* program = "";
SystemCalls calls = platform_calls;

// The output buffer and the token reader, both made by `start` with the calls it is given.
std::optional<OutputBuffer> output;
std::optional<TokenReader> input;

// A failed write ends the run at once.
[[noreturn]] void fail_to_write();

// A value made from input that could not be read must not reach a result line: the run ends
// at the failed read itself. The prompts went out before the reader waited.
[[noreturn]] void fail_to_read();

// How many bytes had been read when the last prompt went out before a wait, so that what was
// typed since can be told from what came before it.
std::uint64_t read_before_prompt = 0;

void flush_before_waiting() {
    if (output->pending() != 0) read_before_prompt = input->bytes_read();
    output->flush();
}

// The blocks that the program holds, each with the size it was asked for, so that a failure
// can release them all before the run ends.
struct HeldBlock {
    void* block;
    std::size_t bytes;
};
HeldBlock held[most_held_blocks];
std::size_t held_count = 0;

bool hold(void* block, std::size_t bytes) {
    if (held_count == std::size(held)) return false;
    held[held_count++] = {block, bytes};
    return true;
}

// Takes the block off the list, and gives the size it was obtained with (0 for a block that
// the list does not hold: none, or one of no bytes).
std::size_t let_go(void* block) {
    std::size_t index = 0;
    while (index < held_count && held[index].block != block) ++index;
    if (index == held_count) return 0;
    const std::size_t bytes = held[index].bytes;
    held[index] = held[--held_count];
    return bytes;
}

void write_to_standard_error(std::string_view text) {
    while (!text.empty()) {
        const std::ptrdiff_t count = calls.write(standard_error, text.data(), text.size());
        if (count <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(count));
    }
}

// Before the run ends on a failure.
void release_all() {
    for (std::size_t index = 0; index < held_count; ++index)
        release_block(calls, held[index].block, held[index].bytes);
}

// Whether standard error is a terminal whose line is open, so that a message must start a line
// of its own. Its last thing is a prompt, where standard output is that terminal, or the echo of
// what was typed, where standard input is: prompts just written come last, else typed bytes read
// after the last prompt shown (or at all, where prompts go elsewhere), which leave the line open
// unless the last is a line end. A read of no bytes (Ctrl-D) echoes nothing.
bool terminal_line_open(bool prompts_just_written) {
    if (!calls.is_terminal(standard_error)) return false;
    const bool prompts_shown = calls.is_terminal(standard_output);
    if (prompts_shown && prompts_just_written) return output->line_open();
    const std::uint64_t shown_before = prompts_shown ? read_before_prompt : 0;
    if (calls.is_terminal(standard_input) && input->bytes_read() > shown_before)
        return input->last_byte_read() != '\n';
    return prompts_shown && output->line_open();
}

// "program: message" on standard error, on a line of its own at a terminal.
void report(std::initializer_list<std::string_view> message, bool prompts_just_written) {
    if (terminal_line_open(prompts_just_written)) write_to_standard_error("\n");
    write_to_standard_error(program);
    write_to_standard_error(": ");
    for (std::string_view part : message) write_to_standard_error(part);
    write_to_standard_error("\n");
}

// Ends the run on a failure: the reason reported, every block released, and a file's unread
// input given back as at the end of any run (after a failed read, none is left to give back).
[[noreturn]] void fail(std::initializer_list<std::string_view> reason,
                       bool prompts_just_written = false) {
    release_all();
    input->give_back_unused();
    report(reason, prompts_just_written);
    std::exit(EXIT_FAILURE);
}

// The token as a notice quotes it: a control byte (below 0x20, and 0x7F) as an escape such as
// \x1b, and "..." after a token that goes on past the quote, which ends before a UTF-8 character
// whose bytes do not all fit.
struct QuotedToken {
    char text[TokenReader::unconverted_limit * 4 + 3];
    std::size_t size = 0;
    std::string_view view() const { return {text, size}; }
};

// A token cut at the quote's limit without the last bytes of a UTF-8 character that it
// begins: a lead byte (11xxxxxx) with fewer of its continuation bytes (10xxxxxx) after it than
// it announces.
std::string_view without_split_character(std::string_view token) {
    std::size_t continuations = 0;
    while (continuations < 3 && continuations < token.size() &&
           (static_cast<unsigned char>(token[token.size() - 1 - continuations]) & 0xC0) == 0x80)
        ++continuations;
    if (continuations == token.size()) return token;
    const auto lead = static_cast<unsigned char>(token[token.size() - 1 - continuations]);
    // From 0xF8 on a byte begins no UTF-8 character, and stands alone.
    const std::size_t length = lead >= 0xF8   ? 1
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC0 ? 2
                                              : 1;
    if (length == 1 || continuations + 1 >= length) return token;
    return token.substr(0, token.size() - 1 - continuations);
}

QuotedToken quoted(std::string_view token, bool cut) {
    static constexpr char hex[] = "0123456789abcdef";
    QuotedToken quote;
    if (cut) token = without_split_character(token);
    for (const char byte : token) {
        const auto value = static_cast<unsigned char>(byte);
        if (value >= 0x20 && value != 0x7f) {
            quote.text[quote.size++] = byte;
            continue;
        }
        for (const char escaped : {'\\', 'x', hex[value >> 4], hex[value & 0xf]})
            quote.text[quote.size++] = escaped;
    }
    if (cut)
        for (int dot = 0; dot < 3; ++dot) quote.text[quote.size++] = '.';
    return quote;
}

// A missing or unconvertible answer is named once, at the read that meets it, after what the
// program has written before it; the dialogue goes on with 0 for it and every later answer.
bool miss_reported = false;

void report_a_miss() {
    if (miss_reported || !input->missed()) return;
    miss_reported = true;
    // The prompts before the notice go out first.
    const bool prompts_pending = output->pending() != 0;
    output->flush();
    const std::string_view token = input->unconverted();
    if (token.empty()) {
        report({"the input ended; every later answer counts as 0"}, prompts_pending);
    } else {
        report({"\"", quoted(token, input->unconverted_cut()).view(),
                "\" is not a number; it and every later answer count as 0"},
               prompts_pending);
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
    const bool prompts_pending = output->pending() != 0;
    output->flush();
    fail({"cannot obtain memory for ", number, " ", element, count == 1 ? "" : "s"},
         prompts_pending);
}

void* obtain(std::size_t bytes, int count, std::string_view element) {
    void* block = obtain_block(calls, bytes);
    if (block != nullptr && !hold(block, bytes)) {
        release_block(calls, block, bytes);
        block = nullptr;
    }
    if (block == nullptr && count > 0) fail_to_obtain(count, element);
    return block;
}

}  // namespace

void start(const char* program_name, const SystemCalls& system_calls,
           const FastPathRow& fast_paths) noexcept {
    program = program_name;
    calls = system_calls;
    calls.prepare_standard_streams();
    output.emplace(standard_output, fail_to_write, calls, fast_paths);
    input.emplace(standard_input, flush_before_waiting, fail_to_read, calls, fast_paths);
}

void write(std::string_view text) noexcept { output->write(text); }
void write_character(char value) noexcept { output->write_character(value); }
void write_integer(int value) noexcept { output->write_integer(value); }
void write_integers(const int* values, int count, char after) noexcept {
    if (count > 0) output->write_integers(values, static_cast<std::size_t>(count), after);
}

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
    const std::size_t bytes = let_go(block);
    release_block(calls, block, bytes);
}

int finish() noexcept {
    input->give_back_unused();
    output->flush();
    return EXIT_SUCCESS;
}

}  // namespace console
