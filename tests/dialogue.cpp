#include "dialogue.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace {

std::vector<std::string> command_line(const std::string& program) {
    std::vector<std::string> words;
    if (const char* launcher = std::getenv("DIALOGUE_LAUNCHER")) {
        std::istringstream split(launcher);
        for (std::string word; split >> word;) words.push_back(word);
    }
    words.push_back(program);
    return words;
}

std::string program_name(const std::string& program) {
    return program.substr(program.rfind('/') + 1);
}

bool runs_under_launcher() { return std::getenv("DIALOGUE_LAUNCHER") != nullptr; }

[[noreturn]] void exec_program(const std::string& program) {
    const std::vector<std::string> words = command_line(program);
    std::vector<char*> arguments;
    for (const std::string& word : words) arguments.push_back(const_cast<char*>(word.c_str()));
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    _exit(127);
}

int exit_status(pid_t child) {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Moves bytes between the parent's ends of the pipes until the program has closed its output.
void exchange_over_pipes(int to_input, int from_output, int from_errors, std::string_view input,
                         Outcome& outcome) {
    std::size_t written = 0;
    if (input.empty()) close(to_input), to_input = -1;
    while (from_output >= 0 || from_errors >= 0) {
        pollfd watched[] = {
            {to_input, POLLOUT, 0}, {from_output, POLLIN, 0}, {from_errors, POLLIN, 0}};
        if (poll(watched, 3, -1) < 0) continue;
        if (to_input >= 0 && watched[0].revents != 0) {
            const ssize_t count = write(to_input, input.data() + written, input.size() - written);
            // A program may end without reading all of its input.
            if (count > 0) written += static_cast<std::size_t>(count);
            if (count < 0 || written == input.size()) close(to_input), to_input = -1;
        }
        int* sources[] = {&from_output, &from_errors};
        std::string* sinks[] = {&outcome.output, &outcome.errors};
        for (int source = 0; source < 2; ++source) {
            if (*sources[source] < 0 || watched[source + 1].revents == 0) continue;
            char block[1 << 16];
            const ssize_t count = read(*sources[source], block, sizeof block);
            if (count > 0) {
                sinks[source]->append(block, static_cast<std::size_t>(count));
            } else {
                close(*sources[source]);
                *sources[source] = -1;
            }
        }
    }
    if (to_input >= 0) close(to_input);
}

// With allocator_may_return_null the sanitizers warn on standard error of every request that
// gets no block, the deliberate largest-block requests of negative counts too. The warning is
// no output of the program's own.
void drop_sanitizer_warnings(std::string& errors) {
#if defined(__SANITIZE_ADDRESS__)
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

bool address_space_can_be_limited() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return !runs_under_launcher();
#endif
}

void PrintTo(const DialogueCase& dialogue, std::ostream* out) { *out << dialogue.name; }

std::string dialogue_name(const ::testing::TestParamInfo<DialogueCase>& dialogue) {
    return dialogue.param.name;
}

void expect_piped_dialogue(const std::string& program, const DialogueCase& dialogue) {
    const Outcome outcome = run_piped(program, dialogue.input);
    EXPECT_EQ(outcome.output, dialogue.output);
    EXPECT_EQ(outcome.errors, "");
    EXPECT_EQ(outcome.status, 0);
}

void expect_memory_refused(const std::string& program, std::string_view input,
                           std::string_view output, std::string_view what) {
    if (!address_space_can_be_limited()) GTEST_SKIP() << "needs a small address space";
    const Outcome outcome = run_piped(program, input, {.address_space_limit = 200 << 20});
    EXPECT_EQ(outcome.output, output);
    EXPECT_EQ(outcome.errors,
              program_name(program) + ": cannot obtain memory for " + std::string(what) + "\n");
    EXPECT_EQ(outcome.status, 1);
}

void expect_unwritable_output_reported(const std::string& program, std::string_view input) {
    const Outcome outcome = run_piped(program, input, {.output_to_full_device = true});
    EXPECT_EQ(outcome.errors,
              program_name(program) + ": cannot write standard output: No space left on device\n");
    EXPECT_EQ(outcome.status, 1);
}

Outcome run_piped(const std::string& program, std::string_view input, RunOptions options) {
    signal(SIGPIPE, SIG_IGN);
    int input_pipe[2], output_pipe[2], error_pipe[2];
    if (pipe(input_pipe) != 0 || pipe(output_pipe) != 0 || pipe(error_pipe) != 0) std::abort();
    const pid_t child = fork();
    if (child == 0) {
        dup2(input_pipe[0], STDIN_FILENO);
        dup2(error_pipe[1], STDERR_FILENO);
        if (options.output_to_full_device) {
            dup2(open("/dev/full", O_WRONLY), STDOUT_FILENO);
        } else {
            dup2(output_pipe[1], STDOUT_FILENO);
        }
        for (int* ends : {input_pipe, output_pipe, error_pipe}) close(ends[0]), close(ends[1]);
        const std::pair<int, std::size_t> limits[] = {{RLIMIT_AS, options.address_space_limit},
                                                      {RLIMIT_DATA, options.data_limit}};
        for (const auto& [resource, bytes] : limits) {
            const rlimit limit{bytes, bytes};
            if (bytes != 0) setrlimit(resource, &limit);
        }
        exec_program(program);
    }
    close(input_pipe[0]);
    close(output_pipe[1]);
    close(error_pipe[1]);
    Outcome outcome{};
    exchange_over_pipes(input_pipe[1], output_pipe[0], error_pipe[0], input, outcome);
    outcome.status = exit_status(child);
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
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd watched{master, POLLIN, 0};
        if (left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) <= 0) break;
        char block[4096];
        const ssize_t got = read(master, block, std::min(sizeof block, count - shown.size()));
        if (got <= 0) break;  // EIO: the program has ended and closed the terminal
        shown.append(block, static_cast<std::size_t>(got));
    }
    return shown;
}

}  // namespace

::testing::AssertionResult converse_on_terminal(const std::string& program,
                                                const std::vector<Exchange>& exchanges) {
    int master = -1;
    const pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
    if (child < 0) return ::testing::AssertionFailure() << "forkpty failed";
    if (child == 0) exec_program(program);

    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    std::string transcript;
    for (const Exchange& exchange : exchanges) {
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
        const std::string rest = read_screen(master, std::string::npos);
        if (!rest.empty())
            result = ::testing::AssertionFailure() << "unexpected \"" << rest << "\"";
    }
    close(master);
    kill(child, SIGKILL);  // ends a program that is still waiting after a failed exchange
    const int status = exit_status(child);
    if (result && status != 0) return ::testing::AssertionFailure() << "exit status " << status;
    return result;
}
