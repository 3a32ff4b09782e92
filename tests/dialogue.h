// SPDX-License-Identifier: MIT
#pragma once

// Runs a built program as a user would: with its input piped in or in a file, with standard
// streams that fail in the ways the programs must report, or on a pseudo-terminal where a
// person answers each prompt once it is shown.
//
// DIALOGUE_PROGRAMS, when set, is the folder that holds the programs (those unpacked from the
// package, say); otherwise they are the build's own. DIALOGUE_LAUNCHER, when set, is a command
// that every program is run under (valgrind or an emulator, say), split at blanks.

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "case_name.h"

struct Outcome {
    std::string output;  // standard output, byte for byte
    std::string errors;  // standard error
    int status;          // the exit status, or 128 plus the signal that ended the program
    // With the input in a file: the offset of that open file after the run.
    std::int64_t input_offset = -1;
    // The processor time that the program (and its launcher) took, user and system, in
    // seconds: unlike the time on the clock, it does not grow with the load of the machine.
    double processor_seconds = 0;
};

// Where the program's standard input comes from.
enum class Input {
    pipe,
    // A pipe left non-blocking, to which the input is written only once the program waits.
    non_blocking_pipe,
    file,
    closed,
    directory,
    write_only,
    // A pseudo-terminal (not the controlling one) on which the input is typed at once, and
    // which hangs up once the program waits for more.
    hung_up_terminal,
};

// Where the program's standard output goes; what arrives is captured only from a pipe.
enum class Output {
    pipe,
    // /dev/full, where every write fails.
    full_device,
    // A small non-blocking pipe, read slowly, so that it is often full.
    slow_non_blocking_pipe,
    // A pipe whose reader goes away once the first 64 KiB have arrived.
    pipe_closed_after_first_block,
    // An unnamed file, which RunOptions::file_size_limit may hold to a size.
    file,
};

// Where the program's standard error goes; anywhere but a pipe, it is not captured.
enum class Errors { pipe, full_device, closed };

// What a signal does to the program: end it, as when it is started from a shell, or nothing,
// as under many supervisors and language runtimes.
enum class Disposition { default_action, ignored };

struct RunOptions {
    // Limits of the program's address space and of the files it writes, in bytes, 0 for none.
    std::size_t address_space_limit = 0;
    std::size_t file_size_limit = 0;
    Input input = Input::pipe;
    // With the input in a file: where in it the input stands, and the program's standard
    // input with it; the file holds nothing before (a hole, for a large offset).
    std::int64_t input_start = 0;
    Output output = Output::pipe;
    // With the output in a file: the bytes that it holds before the program's own, which a
    // file size limit counts too (valgrind, as a launcher, needs a limit of a few KiB).
    std::size_t output_written_before = 0;
    Errors errors = Errors::pipe;
    Disposition broken_pipe_signal = Disposition::default_action;     // SIGPIPE
    Disposition file_too_large_signal = Disposition::default_action;  // SIGXFSZ
    // Seconds after which the program is ended by SIGALRM, 0 for no limit.
    unsigned time_limit_seconds = 0;
};

// The path of the program of that name: name, or name.exe for a Windows program.
std::string program_path(const std::string& name);

// Whether the program is a Windows .exe (run under Wine, say). A Windows console is no
// pseudo-terminal, and Windows has no signals such as SIGPIPE, no resource limits and no
// non-blocking descriptors: the tests of those skip there, saying so.
bool is_windows_program(const std::string& program);
#define SKIP_FOR_WINDOWS_PROGRAM(program, reason) \
    if (is_windows_program(program)) GTEST_SKIP() << (reason)

// Whether errors holds the one line "program: failure: reason" with the reason that strerror
// gives for error. For a Windows program any reason will do: Wine's C runtime names many
// failures "Invalid argument".
::testing::AssertionResult failure_reported(const std::string& errors, const std::string& program,
                                            std::string_view failure, int error);

// Runs the program, with the input given as options.input says, to its end.
Outcome run_program(const std::string& program, std::string_view input, RunOptions options = {});

// An unnamed file that holds text from offset start on, open for reading and writing there.
int file_holding(std::string_view text, std::int64_t start = 0);

// False when programs run under DIALOGUE_LAUNCHER or with the sanitizers. Only programs that
// run natively can be held to a small address space (a launcher and the sanitizers need a
// large one of their own, and both touch memory that a program obtains but never uses), and
// only they run at their own speed, for the time bounds and the sizes of large inputs.
bool programs_run_natively();

// One row of a table of piped dialogues.
struct DialogueCase {
    const char* name;
    std::string input;
    std::string output;
    // What standard error holds: where an answer is missing or not a number, the one line
    // that says so.
    std::string errors = "";
};
void PrintTo(const DialogueCase& dialogue, std::ostream* out);

// The program, given the case's input through a pipe, writes exactly the case's output and
// errors, and ends with exit status 0.
void expect_piped_dialogue(const std::string& program, const DialogueCase& dialogue);

// A program's table of piped dialogues, which the test PipedDialogue.GivesItsOutput runs:
// INSTANTIATE_TEST_SUITE_P(<Program>, PipedDialogue,
//                          ::testing::ValuesIn(dialogues_of("<program>", {...})), CaseName()).
struct ProgramDialogue {
    std::string program;
    DialogueCase dialogue;
    const char* name;
};
void PrintTo(const ProgramDialogue& row, std::ostream* out);
std::vector<ProgramDialogue> dialogues_of(const std::string& program,
                                          const std::vector<DialogueCase>& dialogues);
class PipedDialogue : public ::testing::TestWithParam<ProgramDialogue> {};

// The program, in an address space of 200 MiB, writes output, then says on standard error that
// it cannot obtain memory for what it names, and ends with exit status 1. Skipped where the
// address space cannot be limited. Give input that goes on after the count: then the program
// has not waited for input since its last prompt, and the prompts show only if the failure
// itself hands them over.
void expect_memory_refused(const std::string& program, std::string_view input,
                           std::string_view output, std::string_view what);

// The bytes of a block of count integers, or SIZE_MAX where they do not fit a size.
std::size_t integer_blocks(long long count);

// Whether the machine grants this process count blocks of bytes each at once, as it would a
// program started from here: a 32-bit address space, an address-space limit, a machine without
// overcommitment (overcommit_memory=2) or a small one refuses blocks that a large 64-bit one
// grants untouched. The probe's blocks are released at once.
bool machine_grants(std::size_t bytes, int count = 1);

// For input whose count asks for a block of integers that only a large address space holds,
// and that ends right after it, so that the block is never touched: where the machine grants
// it, the program gives the case's dialogue; elsewhere it writes output_before_refusal, says
// that it cannot obtain memory for what, and ends with exit status 1.
void expect_dialogue_if_the_block_fits(const std::string& program, const DialogueCase& dialogue,
                                       long long integers, std::string_view output_before_refusal,
                                       std::string_view what);

// One step of a terminal dialogue: what the screen shows next, then what the person types.
struct Exchange {
    std::string shows;
    std::string types;
};

// Where a terminal dialogue's standard output goes and its standard input comes from, beside
// the pseudo-terminal, and the exit status that it must end with. What goes to a file or a
// pipe is not shown on the screen, and is not compared.
struct TerminalOptions {
    enum class Output { terminal, file, pipe } output = Output::terminal;
    enum class Input { terminal, directory } input = Input::terminal;
    int status = 0;
};

// Runs program on a pseudo-terminal, its standard error there and its standard input and
// output there unless options say otherwise. For each exchange it waits until the screen shows
// the expected text (echoed input and all, with the terminal's \r\n line ends) and only then
// types. Fails when the screen shows anything else, or when the text does not appear because
// the program waits for input with its prompt still unwritten. After the last exchange the
// program must end with the status that options give and show nothing more.
::testing::AssertionResult converse_on_terminal(const std::string& program,
                                                const std::vector<Exchange>& exchanges,
                                                TerminalOptions options = {});
