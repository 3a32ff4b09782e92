// SPDX-License-Identifier: MIT
// How all four programs meet standard input and standard error that are not a plain pipe:
// reads that fail, descriptors left non-blocking, an input file that the next command goes on
// reading, and failures that cannot even be reported.

#include <gtest/gtest.h>
#include <signal.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>

#include "case_name.h"
#include "console/input.h"
#include "dialogue.h"
#include "samples.h"

namespace {

// The bytes that a program's first read takes from a file.
constexpr auto read_size = static_cast<std::int64_t>(console::TokenReader::block_size);

std::string repeated(std::string_view text, int count) {
    std::string all;
    for (int index = 0; index < count; ++index) all += text;
    return all;
}

struct FailingInput {
    const char* name;
    Input input;
    int error;
};

const FailingInput failing_inputs[] = {
    {"Closed", Input::closed, EBADF},
    {"Directory", Input::directory, EISDIR},
    {"WriteOnly", Input::write_only, EBADF},
    {"TerminalHangsUp", Input::hung_up_terminal, EIO},
};

class ReadFailure : public ::testing::TestWithParam<std::tuple<ProgramSample, FailingInput>> {};

// A Windows console does not hang up: Wine takes a Unix terminal's hang-up for the end of
// input.
constexpr const char* no_hang_up = "a Windows console does not hang up";

TEST_P(ReadFailure, IsReportedAndNoResultIsWritten) {
    const auto& [program, failing] = GetParam();
    const std::string path = program_path(program.name);
    if (failing.input == Input::hung_up_terminal) SKIP_FOR_WINDOWS_PROGRAM(path, no_hang_up);
    const Outcome outcome = run_program(path, "", {.input = failing.input});
    EXPECT_EQ(outcome.output, program.first_prompt);
    EXPECT_TRUE(
        failure_reported(outcome.errors, path, "cannot read standard input", failing.error));
    EXPECT_EQ(outcome.status, 1);
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, ReadFailure,
                         ::testing::Combine(::testing::ValuesIn(all_programs),
                                            ::testing::ValuesIn(failing_inputs)),
                         CaseName());

// Every program of the build's list has a sample, in its order.
TEST(AllPrograms, EachHasASample) {
    std::string names;
    for (const ProgramSample& sample : all_programs)
        names += (names.empty() ? "" : " ") + std::string(sample.name);
    EXPECT_EQ(names, BUILD_PROGRAMS);
}

class Streams : public ::testing::TestWithParam<ProgramSample> {};

TEST_P(Streams, SampleDialogue) {
    expect_piped_dialogue(program_path(GetParam().name), {"sample", std::string(GetParam().input),
                                                          std::string(GetParam().output)});
}

// With no input at all, every answer counts as 0: the dialogue runs to its end, and the
// notice says so once.
TEST_P(Streams, NoInputAtAll) {
    expect_piped_dialogue(
        program_path(GetParam().name),
        {"no input", "", std::string(GetParam().output_without_input),
         std::string(GetParam().name) + ": the input ended; every later answer counts as 0\n"});
}

// The terminal hangs up while the last answer is being read (a count, a sequence, or the rest of
// one): that read fails, and nothing follows the last prompt.
TEST_P(Streams, FailedLastReadIsReportedAndNoResultIsWritten) {
    SKIP_FOR_WINDOWS_PROGRAM(program_path(GetParam().name), no_hang_up);
    const Outcome outcome =
        run_program(program_path(GetParam().name), GetParam().input_short_of_the_last_answer,
                    {.input = Input::hung_up_terminal});
    EXPECT_EQ(outcome.output, GetParam().output_up_to_the_last_prompt);
    EXPECT_EQ(outcome.errors,
              std::string(GetParam().name) + ": cannot read standard input: Input/output error\n");
    EXPECT_EQ(outcome.status, 1);
}

TEST_P(Streams, NonBlockingInputIsWaitedFor) {
    const Outcome outcome = run_program(program_path(GetParam().name), GetParam().input,
                                        {.input = Input::non_blocking_pipe});
    EXPECT_EQ(outcome.output, GetParam().output);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(outcome.status, 0);
}

// Standard output on a device where every write fails: the failure is reported, and the run
// ends with status 1.
TEST_P(Streams, UnwritableOutputIsReported) {
    const std::string program = program_path(GetParam().name);
    const Outcome outcome = run_program(program, GetParam().input, {.output = Output::full_device});
    EXPECT_TRUE(failure_reported(outcome.errors, program, "cannot write standard output", ENOSPC));
    EXPECT_EQ(outcome.status, 1);
}

// Whatever way a run fails, with nowhere to say so it still ends at once with status 1. A
// Windows process has no closed standard input: under Wine, with standard error closed as
// well, the descriptors that Wine opens for itself take their places.
TEST_P(Streams, FailureWithStandardErrorUnwritable) {
    const std::string program = program_path(GetParam().name);
    const unsigned seconds = programs_run_natively() ? 10 : 60;
    for (const Errors errors : {Errors::full_device, Errors::closed}) {
        SCOPED_TRACE(errors == Errors::closed ? "standard error closed" : "standard error full");
        if (!is_windows_program(program)) {
            EXPECT_EQ(run_program(
                          program, "",
                          {.input = Input::closed, .errors = errors, .time_limit_seconds = seconds})
                          .status,
                      1);
        }
        EXPECT_EQ(
            run_program(
                program, GetParam().input,
                {.output = Output::full_device, .errors = errors, .time_limit_seconds = seconds})
                .status,
            1);
    }
}

INSTANTIATE_TEST_SUITE_P(AllPrograms, Streams, ::testing::ValuesIn(all_programs), CaseName());

TEST(Streams, NonBlockingOutputThatIsOftenFullArrivesWhole) {
    // 100000 items, none given: each shows "0 ", some 200 kB through a pipe of 4 kB.
    const std::string remaining = repeated("0 ", 100000);
    const Outcome outcome = run_program(program_path("ordercost"), "100000",
                                        {.output = Output::slow_non_blocking_pipe});
    EXPECT_EQ(outcome.output, "Number of items: Unit Price: Available: Required: \nRemaining: " +
                                  remaining + "\nTotal Cost of order: 0\n");
    EXPECT_EQ(outcome.status, 0);
}

// ordercost with a count and nothing behind it: its result line runs to two bytes an item. Four
// gigabytes, for the largest count, where the machine grants the three blocks of 8 GiB, which
// stay untouched; else 200 MB, as under a launcher (valgrind fills the blocks itself) or with
// the sanitizers (which shadow every byte of a block as it is obtained and released).
struct WriteFailure {
    const char* name;
    RunOptions options;
    // The errno that the message names, or 0 where the signal ends the run without one.
    int error;
};

void PrintTo(const WriteFailure& failure, std::ostream* out) { *out << failure.name; }

class LongResultLine : public ::testing::TestWithParam<WriteFailure> {};

TEST_P(LongResultLine, EndsAtTheFirstFailedWrite) {
    const std::string program = program_path("ordercost");
    RunOptions options = GetParam().options;
    if (options.file_size_limit != 0) {
        SKIP_FOR_WINDOWS_PROGRAM(program, "Windows has no limit of a file's size");
    }
    const bool natively = programs_run_natively();
    const char* const count =
        natively && machine_grants(integer_blocks(INT_MAX), 3) ? "2147483647" : "100000000";
    options.time_limit_seconds = 60;
    const Outcome outcome = run_program(program, count, options);
    // Windows has no SIGPIPE: the write fails, whatever the disposition.
    const int error =
        GetParam().error != 0 || !is_windows_program(program) ? GetParam().error : EPIPE;
    // The columns were never given: that is said first.
    const std::string missed = "ordercost: the input ended; every later answer counts as 0\n";
    ASSERT_TRUE(outcome.errors.starts_with(missed)) << outcome.errors;
    const std::string failure = outcome.errors.substr(missed.size());
    if (error == 0) {
        EXPECT_EQ(failure, "");
        EXPECT_EQ(outcome.status, 128 + (options.output == Output::file ? SIGXFSZ : SIGPIPE));
    } else {
        EXPECT_TRUE(failure_reported(failure, program, "cannot write standard output", error));
        EXPECT_EQ(outcome.status, 1);
    }
    // Formatting the whole line takes some 17 s of processor time natively.
    EXPECT_LT(outcome.processor_seconds, natively ? 5 : 30)
        << "the rest of the line was formatted all the same";
}

INSTANTIATE_TEST_SUITE_P(
    Ordercost, LongResultLine,
    ::testing::Values(
        WriteFailure{"ReaderGoesAway", {.output = Output::pipe_closed_after_first_block}, 0},
        WriteFailure{"ReaderGoesAwayWithSignalIgnored",
                     {.output = Output::pipe_closed_after_first_block,
                      .broken_pipe_signal = Disposition::ignored},
                     EPIPE},
        WriteFailure{"FileSizeLimit", {.file_size_limit = 1 << 20, .output = Output::file}, 0},
        WriteFailure{"FileSizeLimitWithSignalIgnored",
                     {.file_size_limit = 1 << 20,
                      .output = Output::file,
                      .file_too_large_signal = Disposition::ignored},
                     EFBIG}),
    CaseName());

TEST(Streams, OutOfMemoryWithStandardErrorUnwritable) {
    if (!programs_run_natively()) GTEST_SKIP() << "needs a small address space";
    for (const Errors errors : {Errors::full_device, Errors::closed}) {
        const Outcome outcome = run_program(
            program_path("seqsearch"), "100000000 1 2",
            {.address_space_limit = 200 << 20, .errors = errors, .time_limit_seconds = 10});
        EXPECT_EQ(outcome.output, sample_of("seqsearch").first_prompt);
        EXPECT_EQ(outcome.status, 1);
    }
}

// Output to a file whose size limit leaves room for only the first bytes of the program's
// output, with SIGXFSZ ignored so that the write after them fails with EFBIG. The limit is of
// 4 KiB, the file holding all but room bytes of it before the run, so that valgrind, as a
// launcher, fits its log under it; input from a file, from input_start on.
RunOptions output_with_room_for(std::size_t room, std::int64_t input_start = 0) {
    constexpr std::size_t limit = 4096;
    return {.file_size_limit = limit,
            .input_start = input_start,
            .output = Output::file,
            .output_written_before = limit - room,
            .file_too_large_signal = Disposition::ignored};
}

// A file holding more than the dialogue reads: afterwards the offset of that same open file
// stands just past the last byte that the dialogue used, also when the run fails.
struct FileCase {
    const char* name;
    std::string program;
    std::string contents;
    std::int64_t offset;
    RunOptions options = {};
    int status = 0;
};

void PrintTo(const FileCase& file, std::ostream* out) { *out << file.name; }

class InputFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(InputFile, IsLeftJustPastTheLastByteUsed) {
    RunOptions options = GetParam().options;
    if (options.file_size_limit != 0) {
        SKIP_FOR_WINDOWS_PROGRAM(GetParam().program, "Windows has no limit of a file's size");
    }
    if (options.address_space_limit != 0 && !programs_run_natively()) {
        GTEST_SKIP() << "needs a small address space";
    }
    options.input = Input::file;
    const Outcome outcome = run_program(GetParam().program, GetParam().contents, options);
    EXPECT_EQ(outcome.status, GetParam().status) << outcome.errors;
    EXPECT_EQ(outcome.input_offset, GetParam().offset);
}

INSTANTIATE_TEST_SUITE_P(
    AllPrograms, InputFile,
    ::testing::Values(
        FileCase{"CharrotateRun", program_path("charrotate"), "abcdL3\nnext\n", 6},
        FileCase{"CharrotateWrongDirection", program_path("charrotate"), "abcdx 5 6\n", 5},
        // The count meets the i of Right: it stays, as the first byte not used.
        FileCase{"CharrotateDirectionAsWord", program_path("charrotate"), "abcd Right 7\n", 6},
        FileCase{"Seqsearch", program_path("seqsearch"), "3 1 2 3 1 3\nrest\n", 11},
        // A of 40000 elements: the file is longer than one read of the program.
        FileCase{"SeqsearchBeyondOneBlock", program_path("seqsearch"),
                 "40000\n" + repeated("1 ", 40000) + "1\n1\nrest", 6 + 80000 + 3},
        FileCase{"Ordercost", program_path("ordercost"), "1 5 3 7 tail", 7},
        FileCase{"Palindrome", program_path("palindrome"), "3 abax", 5},
        // A sequence longer than one read of the program, with white space among it.
        FileCase{
            "PalindromeBeyondOneBlock", program_path("palindrome"),
            "150000\n" + std::string(100000, 'x') + " \n " + std::string(50000, 'x') + "\nrest",
            7 + 100003 + 50000},
        FileCase{"PalindromeInputEnds", program_path("palindrome"), "2 a\n\n", 5},
        // A block that cannot be had: only the count has been used.
        FileCase{"SeqsearchMemoryRefused",
                 program_path("seqsearch"),
                 "300000000 1 2 3 REST\n",
                 9,
                 {.address_space_limit = 200 << 20},
                 1},
        // A prompt that fails at the wait for the rest of a number that the first read cuts, or
        // of a number after its sign: the number stays whole for the next command.
        FileCase{"SeqsearchPromptFailsInsideANumber", program_path("seqsearch"),
                 "3 " + std::string(read_size - 4, ' ') + "1234 5 6 1 6 REST", read_size - 2,
                 output_with_room_for(sample_of("seqsearch").first_prompt.size()), 1},
        FileCase{"SeqsearchPromptFailsAfterASign", program_path("seqsearch"),
                 "2 " + std::string(read_size - 3, ' ') + "-5 6 1 6 REST", read_size - 1,
                 output_with_room_for(sample_of("seqsearch").first_prompt.size()), 1},
        // Past 2 GiB, as well on 32-bit systems, and given back once when the last write fails.
        FileCase{"PalindromeAbove2GiB",
                 program_path("palindrome"),
                 "3 aba REST",
                 (std::int64_t{1} << 31) + 1005,
                 {.input_start = (std::int64_t{1} << 31) + 1000}},
        FileCase{"PalindromeAbove2GiBLastWriteFails", program_path("palindrome"), "3 aba REST",
                 (std::int64_t{1} << 31) + 1005,
                 output_with_room_for(sample_of("palindrome").first_prompt.size(),
                                      (std::int64_t{1} << 31) + 1000),
                 1},
        // A result line of 80 kB that fails at its first block, after every column was read.
        FileCase{"OrdercostWriteFails", program_path("ordercost"),
                 "40000\n" + repeated("1 ", 40000) + repeated("0 ", 40000) + repeated("5 ", 40000) +
                     "REST\n",
                 6 + 3 * 80000 - 1, output_with_room_for(4096), 1}),
    CaseName());

}  // namespace
