// Times the programs on large piped inputs against a reference run in the same invocation:
// wc -w scanning the same bytes, and for charrotate a plain rotation loop. Prints the ratios
// and peak memory, never a verdict: timings depend on the machine.
//
// Usage: benchmark BIN_DIR [--small]
//   BIN_DIR holds the four programs and plain_rotation; --small runs tiny inputs, to check
//   that the benchmark itself still works.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Command = std::vector<std::string>;

struct Measurement {
    double seconds;
    long peak_kib;
};

// Runs a command with the file piped in and its output discarded. The file is pumped through
// a small buffer and the benchmark itself holds no large input: a child's peak memory counts
// what it was forked from.
Measurement run(const Command& command, const char* input_path) {
    const int input = open(input_path, O_RDONLY);
    int feed[2];
    if (input < 0 || pipe(feed) != 0) std::abort();
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(feed[0], STDIN_FILENO);
        dup2(open("/dev/null", O_WRONLY), STDOUT_FILENO);
        close(feed[0]), close(feed[1]), close(input);
        std::vector<char*> arguments;
        for (const std::string& word : command)
            arguments.push_back(const_cast<char*>(word.c_str()));
        arguments.push_back(nullptr);
        execvp(arguments[0], arguments.data());
        _exit(127);
    }
    close(feed[0]);
    static char block[1 << 16];
    for (ssize_t got; (got = read(input, block, sizeof block)) > 0;) {
        // A program may stop reading before the end.
        if (write(feed[1], block, static_cast<std::size_t>(got)) != got) break;
    }
    close(feed[1]);
    close(input);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "benchmark: %s failed\n", command[0].c_str());
        std::exit(1);
    }
    return {elapsed.count(), usage.ru_maxrss};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Deterministic values from a linear congruential generator.
class Numbers {
  public:
    int below(int limit) {
        state_ = state_ * 6364136223846793005u + 1442695040888963407u;
        return static_cast<int>((state_ >> 33) % static_cast<std::uint64_t>(limit));
    }

  private:
    std::uint64_t state_ = 42;
};

struct Comparison {
    std::string label;
    Command program;
    Command reference;
    const char* reference_name;
    std::function<void(std::FILE*)> write_input;
    double block_bytes;  // below 0: peak memory is not of interest
};

constexpr int pairs = 5;
constexpr double mib = 1024.0 * 1024.0;

// Runs the program and the reference by turns and reports the median ratio of their times.
void compare(const Comparison& comparison) {
    char path[] = "/tmp/benchmark-input-XXXXXX";
    std::FILE* const file = fdopen(mkstemp(path), "w");
    if (file == nullptr) std::abort();
    comparison.write_input(file);
    if (std::fclose(file) != 0) std::abort();

    std::vector<double> ratios;
    long peak_kib = 0;
    for (int pair = 0; pair < pairs; ++pair) {
        const Measurement base = run(comparison.reference, path);
        const Measurement measured = run(comparison.program, path);
        ratios.push_back(measured.seconds / base.seconds);
        peak_kib = std::max(peak_kib, measured.peak_kib);
    }
    unlink(path);

    std::printf("%-40s %5.2f x %-11s", comparison.label.c_str(), median(ratios),
                comparison.reference_name);
    if (comparison.block_bytes >= 0) {
        std::printf("  peak memory %6.1f MiB, blocks %6.1f MiB",
                    static_cast<double>(peak_kib) / 1024, comparison.block_bytes / mib);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: benchmark BIN_DIR [--small]\n");
        return 2;
    }
    const std::string bin = std::string(argv[1]) + "/";
    const bool small = argc > 2 && std::string(argv[2]) == "--small";
    // wc in the C locale: a plain scan of the bytes, the same on every machine.
    const Command wc = {"env", "LC_ALL=C", "wc", "-w"};

    const int a_size = small ? 100000 : 10000000;
    const int num_items = small ? 33000 : 3300000;
    const int size = small ? 100000 : 10000000;
    const int steps = small ? 10000000 : 2147483647;

    std::printf("%d pairs of runs each, median ratio of the times\n", pairs);
    compare({"seqsearch, A of " + std::to_string(a_size) + " integers",
             {bin + "seqsearch"},
             wc,
             "wc -w",
             [&](std::FILE* input) {
                 Numbers numbers;
                 std::fprintf(input, "%d\n", a_size);
                 for (int index = 0; index < a_size; ++index) {
                     std::fprintf(input, "%d ", numbers.below(1000000));
                 }
                 std::fprintf(input, "\n3\n-1 -2 -3\n");  // never in A
             },
             4.0 * (a_size + 3)});
    compare({"ordercost, " + std::to_string(num_items) + " items",
             {bin + "ordercost"},
             wc,
             "wc -w",
             [&](std::FILE* input) {
                 Numbers numbers;
                 std::fprintf(input, "%d\n", num_items);
                 for (const int limit : {1000, 100000, 100000}) {
                     for (int item = 0; item < num_items; ++item) {
                         std::fprintf(input, "%d ", numbers.below(limit));
                     }
                     std::fprintf(input, "\n");
                 }
             },
             3 * 4.0 * num_items});
    compare({"palindrome, " + std::to_string(size) + " characters",
             {bin + "palindrome"},
             wc,
             "wc -w",
             [&](std::FILE* input) {
                 // Each character depends only on its distance from the nearer end.
                 std::fprintf(input, "%d\n", size);
                 for (int index = 0; index < size; ++index) {
                     const auto distance = static_cast<unsigned>(std::min(index, size - 1 - index));
                     std::fputc('a' + static_cast<int>(distance * 2654435761u >> 27) % 26, input);
                 }
                 std::fprintf(input, "\n");
             },
             1.0 * size});
    compare({"charrotate, " + std::to_string(steps) + " steps",
             {bin + "charrotate"},
             {bin + "plain_rotation"},
             "plain loop",
             [&](std::FILE* input) { std::fprintf(input, "abcdL%d\n", steps); },
             -1});
    return 0;
}
