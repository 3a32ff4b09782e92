// SPDX-License-Identifier: MIT
#include "dialogue.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

// Starts a program in a child process with chosen standard streams, limits and signals, feeds it
// input, and checks what it writes and how it ends. run_program opens the descriptors, forks, lets
// the child rewire itself and exec, then moves bytes until both output pipes are done and collects
// the exit status. converse_on_terminal works over a pseudo-terminal instead, one exchange at a
// time. Both children end in exec_program, which puts the words of DIALOGUE_LAUNCHER before the
// program. The expect_ functions build on run_program and judge the Outcome it returns.
std::vector<std::string> command_line(const std::string& program) {
    std::vector<std::string> words;
    if (const char* launcher = std::getenv("DIALOGUE_LAUNCHER")) {
        std::istringstream split(launcher);
        // With the launcher "valgrind -q" the words become valgrind, -q and the program's path.
        // Quotes have no effect, so a launcher argument cannot contain a blank.
        for (std::string word; split >> word;) words.push_back(word);
    }
    words.push_back(program);
    return words;
}

bool runs_under_launcher() { return std::getenv("DIALOGUE_LAUNCHER") != nullptr; }

// Turns "/build/seqsearch.exe" into "seqsearch", the name expected at the start of the program's
// error messages. Without a slash rfind gives npos, and npos + 1 is 0, so the whole string is
// kept; without ".exe" the second substr keeps everything too.
std::string program_name(const std::string& program) {
    const std::string file = program.substr(program.rfind('/') + 1);
    return file.substr(0, file.rfind(".exe"));
}

[[noreturn]] void exec_program(const std::string& program) {
    const std::vector<std::string> words = command_line(program);
    std::vector<char*> arguments;
    // The pointers lead into words, which must stay alive and unchanged until execvp has taken
    // them. The null pointer added below marks the end of the list.
    for (const std::string& word : words) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    // Reached only when execvp fails. _exit skips the exit handlers and buffered output that the
    // child copied from the test process at the fork; the parent sees status 127.
    _exit(127);
}

// Waits for the child to end: its exit status (or 128 plus the signal) and the processor time
// it took, when asked for.
int exit_status(pid_t child, double* processor_seconds = nullptr) {
    int status = 0;
    rusage usage{};
    // A signal can interrupt the wait before the child has ended, so EINTR waits again.
    while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    if (processor_seconds != nullptr) {
        const auto seconds = [](const timeval& time) {
            return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
        };
        *processor_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }
    // A program ended by SIGKILL, signal 9, gives 137, which cannot be mistaken for an ordinary
    // status such as 0 or 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Reads the state letter from a line such as "4711 (seqsearch) S 1 ...". The name in parentheses
// may itself hold blanks or a ")", so the search is for the last ")"; the letter stands two
// characters after it. A process whose line cannot be read counts as not sleeping.
bool is_sleeping(pid_t child) {
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t name_end = line.rfind(')');
    return name_end != std::string::npos && line.size() > name_end + 2 && line[name_end + 2] == 'S';
}

// The parent's side of one run.
struct Parent {
    pid_t child;
    int to_input = -1;  // the write end of the input pipe
    int terminal = -1;  // the master side of a terminal that is to hang up
    int from_output = -1;
    int from_errors = -1;
    // Input is held back (and the terminal kept open) until the program waits for input:
    // it has written its first prompt and sleeps.
    bool holding = false;
    // Makes exchange pause before each read of standard output and take small blocks, so that the
    // program meets a full pipe.
    bool slow_output = false;
    // The reader of standard output goes away once this many bytes have arrived.
    std::size_t output_wanted = std::string::npos;
};

// Moves bytes between the parent's ends of the pipes until the program has closed its output.
void exchange(Parent parent, std::string_view input, Outcome& outcome) {
    std::size_t written = 0;
    // Closing the write end is what shows the program the end of its input. The -1 makes a second
    // call harmless and takes the descriptor out of the poll.
    const auto close_input = [&] {
        if (parent.to_input >= 0) close(parent.to_input), parent.to_input = -1;
    };
    // Empty input never satisfies a write, so its end is signalled here at once, or at the release
    // below when the input is held back.
    if (input.empty() && !parent.holding) close_input();
    while (parent.from_output >= 0 || parent.from_errors >= 0) {
        // Both conditions are needed: a program can sleep briefly while it is still starting, and
        // output alone does not show that it has come to wait for input.
        if (parent.holding && !outcome.output.empty() && is_sleeping(parent.child)) {
            parent.holding = false;
            // Closing the master side is the hangup. The input was typed before the fork, so the
            // program can have read it by now.
            if (parent.terminal >= 0) close(parent.terminal), parent.terminal = -1;
            if (input.empty()) close_input();
        }
        // poll passes over entries with a negative descriptor, so held-back input and closed
        // streams keep their places in the array and the indexes below stay fixed.
        pollfd watched[] = {{parent.holding ? -1 : parent.to_input, POLLOUT, 0},
                            {parent.from_output, POLLIN, 0},
                            {parent.from_errors, POLLIN, 0}};
        // No descriptor reports that the child has gone to sleep, so while input is held the loop
        // wakes every 10 ms to look again. Otherwise it waits without limit. A failed poll leaves
        // no usable revents, hence the new round.
        if (poll(watched, 3, parent.holding ? 10 : -1) < 0) continue;
        if (watched[0].fd >= 0 && watched[0].revents != 0) {
            const ssize_t count =
                write(parent.to_input, input.data() + written, input.size() - written);
            // A program may end without reading all of its input.
            if (count > 0) written += static_cast<std::size_t>(count);
            // run_program ignores SIGPIPE, so writing to a program that has ended fails with an
            // error and arrives here instead of ending the test. After the last byte the close
            // gives the program its end of input.
            if ((count < 0 && errno != EAGAIN) || written == input.size()) close_input();
        }
        int* sources[] = {&parent.from_output, &parent.from_errors};
        std::string* sinks[] = {&outcome.output, &outcome.errors};
        for (int source = 0; source < 2; ++source) {
            if (*sources[source] < 0 || watched[source + 1].revents == 0) continue;
            if (source == 0 && parent.slow_output) usleep(1000);
            char block[1 << 16];
            const std::size_t size = parent.slow_output ? 4096 : sizeof block;
            const ssize_t count = read(*sources[source], block, size);
            if (count > 0) {
                sinks[source]->append(block, static_cast<std::size_t>(count));
            }
            // A count of 0 is the end of the stream. Standard output is also closed once
            // output_wanted is reached, so that the program's next write finds no reader; npos is
            // a size that the output never reaches.
            if (count <= 0 || (source == 0 && outcome.output.size() >= parent.output_wanted)) {
                close(*sources[source]);
                *sources[source] = -1;
            }
        }
    }
    // The program may have closed its outputs with input still unwritten or the terminal still
    // held, so both are let go here.
    close_input();
    if (parent.terminal >= 0) close(parent.terminal);
}

// redirect calls this in the child, where the abort ends the child alone: the test then sees
// status 134, 128 plus SIGABRT, instead of a run with the wrong stream.
int open_or_abort(const char* path, int flags) {
    const int fd = open(path, flags);
    if (fd < 0) std::abort();
    return fd;
}

// With allocator_may_return_null the sanitizers warn on standard error of every request that
// gets no block, the deliberate largest-block requests of negative counts too. The warning is
// no output of the program's own.
void drop_sanitizer_warnings(std::string& errors) {
#if defined(__SANITIZE_ADDRESS__)
    // The text is rebuilt line by line without the warnings, because the tests compare standard
    // error exactly.
    std::string kept;
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("==WARNING: AddressSanitizer failed to allocate 0x") == std::string::npos) {
            kept += line + "\n";
        }
    }
    errors = kept;
#else
    static_cast<void>(errors);
#endif
}

}  // namespace

std::string program_path(const std::string& name) {
    const char* const folder = std::getenv("DIALOGUE_PROGRAMS");
    const std::string path = std::string(folder != nullptr ? folder : BUILT_PROGRAMS) + "/" + name;
    // The .exe path is taken only when the plain name is absent and the .exe exists. If neither
    // exists the plain path is returned, and the run ends with status 127.
    return access(path.c_str(), F_OK) != 0 && access((path + ".exe").c_str(), F_OK) == 0
               ? path + ".exe"
               : path;
}

bool is_windows_program(const std::string& program) {
    return program.size() > 4 && program.compare(program.size() - 4, 4, ".exe") == 0;
}

int file_holding(std::string_view text, std::int64_t start) {
    char path[] = "/tmp/dialogue-input-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) std::abort();
    // The name goes at once, but the file lives until its last descriptor is closed, so nothing is
    // left behind even if the test aborts.
    unlink(path);
    // Seeking before the write leaves a hole below start; seeking back afterwards puts the
    // program's first read at the text. The child's copy of the descriptor shares this offset.
    if (lseek(fd, start, SEEK_SET) != start ||
        write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
        lseek(fd, start, SEEK_SET) != start) {
        std::abort();
    }
    return fd;
}

bool programs_run_natively() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return !runs_under_launcher();
#endif
}

::testing::AssertionResult failure_reported(const std::string& errors, const std::string& program,
                                            std::string_view failure, int error) {
    const std::string start = program_name(program) + ": " + std::string(failure) + ": ";
    const std::string expected = start + std::strerror(error) + "\n";
    // The first newline being the last character proves that there is exactly one line. The reason
    // itself is compared only for programs that are not Windows ones.
    const bool reported = is_windows_program(program)
                              ? errors.starts_with(start) && errors.find('\n') == errors.size() - 1
                              : errors == expected;
    if (reported) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "standard error holds \"" << errors << "\", not \"" << expected << "\"";
}

void PrintTo(const DialogueCase& dialogue, std::ostream* out) { *out << dialogue.name; }

void expect_piped_dialogue(const std::string& program, const DialogueCase& dialogue) {
    const Outcome outcome = run_program(program, dialogue.input);
    EXPECT_EQ(outcome.output, dialogue.output);
    EXPECT_EQ(outcome.errors, dialogue.errors);
    EXPECT_EQ(outcome.status, 0);
}

void PrintTo(const ProgramDialogue& row, std::ostream* out) { PrintTo(row.dialogue, out); }

std::vector<ProgramDialogue> dialogues_of(const std::string& program,
                                          const std::vector<DialogueCase>& dialogues) {
    std::vector<ProgramDialogue> rows;
    for (const DialogueCase& dialogue : dialogues)
        rows.push_back({program, dialogue, dialogue.name});
    return rows;
}

TEST_P(PipedDialogue, GivesItsOutput) {
    expect_piped_dialogue(program_path(GetParam().program), GetParam().dialogue);
}
// The test binaries that run no program's own table (standard_streams_test) link it too.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PipedDialogue);

namespace {

void expect_refused(const Outcome& outcome, const std::string& program, std::string_view output,
                    std::string_view what) {
    EXPECT_EQ(outcome.output, output);
    EXPECT_EQ(outcome.errors,
              program_name(program) + ": cannot obtain memory for " + std::string(what) + "\n");
    EXPECT_EQ(outcome.status, 1);
}

}  // namespace

void expect_memory_refused(const std::string& program, std::string_view input,
                           std::string_view output, std::string_view what) {
    // GTEST_SKIP returns from this function only; statements that follow the call in the test
    // still run.
    if (!programs_run_natively()) GTEST_SKIP() << "needs a small address space";
    expect_refused(run_program(program, input, {.address_space_limit = 200 << 20}), program, output,
                   what);
}

std::size_t integer_blocks(long long count) {
    // The product is formed in 64 bits before the comparison. For 2147483647 integers of 4 bytes
    // it is 8589934588, which fits a 64-bit size but becomes SIZE_MAX where sizes have 32 bits.
    const auto bytes = static_cast<unsigned long long>(count) * sizeof(int);
    return bytes > SIZE_MAX ? SIZE_MAX : static_cast<std::size_t>(bytes);
}

bool machine_grants(std::size_t bytes, int count) {
    std::vector<void*> blocks;
    // All blocks are held together before any is freed, since the question is whether they fit at
    // the same time. Freeing a null pointer does nothing.
    for (int block = 0; block < count; ++block) blocks.push_back(std::malloc(bytes));
    const bool granted = std::find(blocks.begin(), blocks.end(), nullptr) == blocks.end();
    for (void* block : blocks) std::free(block);
    return granted;
}

void expect_dialogue_if_the_block_fits(const std::string& program, const DialogueCase& dialogue,
                                       long long integers, std::string_view output_before_refusal,
                                       std::string_view what) {
    // The answer comes from this process, so it holds for the program only while both run under
    // the same limits.
    if (machine_grants(integer_blocks(integers))) {
        expect_piped_dialogue(program, dialogue);
    } else {
        expect_refused(run_program(program, dialogue.input), program, output_before_refusal, what);
    }
}

namespace {

// The descriptors of one run: the pipes, with their child's ends at [0] for input and [1] for
// output; a file that holds the input or takes the output; and a terminal that is to hang up.
struct Ends {
    int input_pipe[2], output_pipe[2], error_pipe[2];
    int input_file = -1, output_file = -1;
    int terminal = -1, terminal_device = -1;
};

Ends open_ends(std::string_view input, const RunOptions& options) {
    Ends ends;
    // All three pipes are made whatever the options say; redirect and parent_side then use or
    // close their ends.
    if (pipe(ends.input_pipe) != 0 || pipe(ends.output_pipe) != 0 || pipe(ends.error_pipe) != 0)
        std::abort();
    if (options.input == Input::file) ends.input_file = file_holding(input, options.input_start);
    if (options.input == Input::hung_up_terminal) {
        if (openpty(&ends.terminal, &ends.terminal_device, nullptr, nullptr, nullptr) != 0)
            std::abort();
        // What is typed on the terminal waits there until the program reads it.
        if (write(ends.terminal, input.data(), input.size()) < 0) std::abort();
    }
    // The flag belongs to the program's read end alone; the parent's write end still blocks.
    if (options.input == Input::non_blocking_pipe) fcntl(ends.input_pipe[0], F_SETFL, O_NONBLOCK);
    if (options.output == Output::slow_non_blocking_pipe) {
        fcntl(ends.output_pipe[1], F_SETPIPE_SZ, 4096);
        fcntl(ends.output_pipe[1], F_SETFL, O_NONBLOCK);
    }
    if (options.output == Output::file) {
        ends.output_file = file_holding(std::string(options.output_written_before, '.'));
        // file_holding leaves the offset at the start, so without this seek the program would
        // overwrite the bytes already there.
        lseek(ends.output_file, 0, SEEK_END);
    }
    return ends;
}

// In the child: its standard streams from the ends, as the options say, and nothing else open.
void redirect(const Ends& ends, const RunOptions& options) {
    switch (options.output) {
        case Output::full_device:
            dup2(open_or_abort("/dev/full", O_WRONLY), STDOUT_FILENO);
            break;
        case Output::file:
            dup2(ends.output_file, STDOUT_FILENO);
            break;
        default:
            dup2(ends.output_pipe[1], STDOUT_FILENO);
    }
    if (options.errors == Errors::pipe) dup2(ends.error_pipe[1], STDERR_FILENO);
    if (options.errors == Errors::full_device) {
        dup2(open_or_abort("/dev/full", O_WRONLY), STDERR_FILENO);
    }
    switch (options.input) {
        case Input::pipe:
        case Input::non_blocking_pipe:
            dup2(ends.input_pipe[0], STDIN_FILENO);
            break;
        case Input::file:
            dup2(ends.input_file, STDIN_FILENO);
            break;
        case Input::directory:
            dup2(open_or_abort("/", O_RDONLY | O_DIRECTORY), STDIN_FILENO);
            break;
        case Input::write_only:
            dup2(open_or_abort("/dev/null", O_WRONLY), STDIN_FILENO);
            break;
        case Input::hung_up_terminal:
            dup2(ends.terminal_device, STDIN_FILENO);
            break;
        case Input::closed:
            break;
    }
    // Closes the originals of the duplicated descriptors and the parent's ends. If the child kept
    // the write end of its own input pipe, it would never see the end of its input.
    closefrom(STDERR_FILENO + 1);
    // Streams are closed last, because an open made afterwards would be given the free number 0 or
    // 2.
    if (options.input == Input::closed) close(STDIN_FILENO);
    if (options.errors == Errors::closed) close(STDERR_FILENO);
}

// In the child: the limits of its address space and files, its signals' dispositions, and the
// alarm of its time limit.
void set_limits_and_signals(const RunOptions& options) {
    const std::pair<int, std::size_t> limits[] = {{RLIMIT_AS, options.address_space_limit},
                                                  {RLIMIT_FSIZE, options.file_size_limit}};
    for (const auto& [resource, bytes] : limits) {
        const rlimit limit{bytes, bytes};
        if (bytes != 0) setrlimit(resource, &limit);
    }
    const auto handler = [](Disposition disposition) {
        return disposition == Disposition::ignored ? SIG_IGN : SIG_DFL;
    };
    // Ignored signals stay ignored across fork and exec, and run_program ignores SIGPIPE in the
    // parent, so the default has to be restored explicitly here.
    signal(SIGPIPE, handler(options.broken_pipe_signal));
    signal(SIGXFSZ, handler(options.file_too_large_signal));
    if (options.time_limit_seconds != 0) alarm(options.time_limit_seconds);
}

// In the parent, once the child has its ends: the parent's side of the exchange, the child's
// ends closed.
Parent parent_side(pid_t child, const Ends& ends, const RunOptions& options) {
    close(ends.input_pipe[0]);
    // While the parent held this write end itself, reading the output pipe would never come to an
    // end. The same goes for the error pipe.
    close(ends.output_pipe[1]);
    close(ends.error_pipe[1]);
    if (ends.terminal_device >= 0) close(ends.terminal_device);
    const bool piped_input =
        options.input == Input::pipe || options.input == Input::non_blocking_pipe;
    if (!piped_input) close(ends.input_pipe[1]);
    return {.child = child,
            .to_input = piped_input ? ends.input_pipe[1] : -1,
            .terminal = ends.terminal,
            .from_output = ends.output_pipe[0],
            .from_errors = ends.error_pipe[0],
            .holding = options.input == Input::non_blocking_pipe ||
                       options.input == Input::hung_up_terminal,
            .slow_output = options.output == Output::slow_non_blocking_pipe,
            .output_wanted = options.output == Output::pipe_closed_after_first_block
                                 ? std::size_t{1} << 16
                                 : std::string::npos};
}

}  // namespace

Outcome run_program(const std::string& program, std::string_view input, RunOptions options) {
    signal(SIGPIPE, SIG_IGN);
    const Ends ends = open_ends(input, options);
    const pid_t child = fork();
    if (child == 0) {
        setsid();  // no controlling terminal: the hung-up one must not send SIGHUP
        redirect(ends, options);
        set_limits_and_signals(options);
        exec_program(program);
    }
    Outcome outcome{};
    // The exchange comes before the wait: a program blocked on a full pipe ends only if someone
    // reads it.
    exchange(parent_side(child, ends, options), input, outcome);
    outcome.status = exit_status(child, &outcome.processor_seconds);
    if (ends.input_file >= 0) {
        // The child moved the same shared offset, so this shows how far into the file the program
        // has read.
        outcome.input_offset = lseek(ends.input_file, 0, SEEK_CUR);
        close(ends.input_file);
    }
    if (ends.output_file >= 0) close(ends.output_file);
    drop_sanitizer_warnings(outcome.errors);
    return outcome;
}

namespace {

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds patience() {
    return std::chrono::milliseconds(runs_under_launcher() ? 60'000 : 10'000);
}

// Reads from the terminal's master side until count bytes have arrived, the program has closed
// the terminal, or patience runs out.
std::string read_screen(int master, std::size_t count) {
    std::string shown;
    const Clock::time_point deadline = Clock::now() + patience();
    while (shown.size() < count) {
        // The time left is worked out anew each round, so a trickle of output cannot stretch the
        // wait past the deadline.
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd watched{master, POLLIN, 0};
        if (left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) <= 0) break;
        char block[4096];
        // Takes no more than is still missing; further output stays in the terminal for the next
        // call. With count npos, reads go on until the terminal closes or time runs out.
        const ssize_t got = read(master, block, std::min(sizeof block, count - shown.size()));
        if (got <= 0) break;  // EIO: the program has ended and closed the terminal
        shown.append(block, static_cast<std::size_t>(got));
    }
    return shown;
}

}  // namespace

::testing::AssertionResult converse_on_terminal(const std::string& program,
                                                const std::vector<Exchange>& exchanges,
                                                TerminalOptions options) {
    using Shown = TerminalOptions::Output;
    int output_pipe[2] = {-1, -1};
    if (options.output == Shown::pipe && pipe(output_pipe) != 0) std::abort();
    const int output_file = options.output == Shown::file ? file_holding("") : -1;
    int master = -1;
    // The child gets the terminal as its standard input, output and error; the lines below replace
    // single streams where the options ask for it.
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child < 0) return ::testing::AssertionFailure() << "forkpty failed";
    if (child == 0) {
        if (options.output == Shown::pipe) dup2(output_pipe[1], STDOUT_FILENO);
        if (options.output == Shown::file) dup2(output_file, STDOUT_FILENO);
        if (options.input == TerminalOptions::Input::directory)
            dup2(open("/", O_RDONLY | O_DIRECTORY), STDIN_FILENO);
        exec_program(program);
    }
    if (output_pipe[1] >= 0) close(output_pipe[1]);

    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    std::string transcript;
    for (const Exchange& exchange : exchanges) {
        // The terminal echoes what was typed, so after typing "5\n" the next exchange's text must
        // begin with "5\r\n".
        const std::string shown = read_screen(master, exchange.shows.size());
        transcript += shown;
        if (shown != exchange.shows) {
            result = ::testing::AssertionFailure()
                     << "expected the screen to show \"" << exchange.shows
                     << "\" next, it showed \"" << shown << "\"; the whole screen so far: \""
                     << transcript << "\"";
            break;
        }
        if (write(master, exchange.types.data(), exchange.types.size()) < 0) std::abort();
    }
    if (result) {
        // Waits for the program to close the terminal. One that keeps running uses up the patience
        // and is then killed, giving status 137.
        const std::string rest = read_screen(master, std::string::npos);
        if (!rest.empty())
            result = ::testing::AssertionFailure() << "unexpected \"" << rest << "\"";
    }
    close(master);
    kill(child, SIGKILL);  // ends a program that is still waiting after a failed exchange
    const int status = exit_status(child);
    for (const int descriptor : {output_pipe[0], output_file})
        if (descriptor >= 0) close(descriptor);
    // Checked only when the screen matched, so that an earlier mismatch keeps its own message.
    if (result && status != options.status)
        return ::testing::AssertionFailure() << "exit status " << status;
    return result;
}
