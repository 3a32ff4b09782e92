// SPDX-License-Identifier: MIT
// Times the programs on large piped inputs against references run by turns in the same
// invocation: the reference reader (reference_reader.cpp) and cat on the same bytes,
// seqsearch's worst case against a search of the same size that takes linear time on the same
// set of fast paths, short
// runs of charrotate against as many runs of cat, and charrotate's steps against a plain loop.
// Each run is pinned to one core, the last that the caller allows (taskset chooses the set),
// and timed by the processor time that it takes,
// user and system: steadier than the clock on a shared machine. Prints the median ratios,
// throughput and peak memory, never a verdict: timings depend on the machine.
//
// Usage: benchmark BIN_DIR [--small]
//   BIN_DIR holds the four programs of the build that is packaged, plain_rotation and
//   reference_reader, and in BIN_DIR/<family> the same programs on each slower family of fast paths
//   that the build has: the reading programs, seqsearch's worst case among them, are measured
//   on every family that this processor runs, side by side. --small runs tiny inputs, to check
//   that the benchmark itself still works.

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fast_paths/fast_paths.h"

namespace {

using Command = std::vector<std::string>;

struct Measurement {
    double seconds;
    long peak_kib;
};

// The core that every run is pinned to: the last of the benchmark's own affinity set, or -1
// where that set cannot be read.
int pinned_core = -1;

int last_allowed_core() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return -1;
    for (int core = CPU_SETSIZE - 1; core >= 0; --core) {
        if (CPU_ISSET(static_cast<std::size_t>(core), &allowed)) return core;
    }
    return -1;
}

// The processor's name, family and model as the system gives them (Linux's /proc/cpuinfo), for
// the figures to name where they were measured: a virtual machine may give a name alone.
std::string processor_name() {
    const std::string unnamed = "a processor that the system does not name";
    std::FILE* const info = std::fopen("/proc/cpuinfo", "r");
    if (info == nullptr) return unnamed;
    std::string name, family, model;
    char line[512];
    while (std::fgets(line, sizeof line, info) != nullptr && (name.empty() || model.empty())) {
        const std::string text = line;
        const std::size_t colon = text.find(':');
        if (colon == std::string::npos || colon + 2 > text.size()) continue;
        const std::string value = text.substr(colon + 2, text.size() - colon - 3);
        if (text.rfind("model name", 0) == 0) name = value;
        if (text.rfind("cpu family", 0) == 0) family = value;
        if (text.rfind("model\t", 0) == 0) model = value;
    }
    std::fclose(info);
    if (name.empty()) return unnamed;
    return family.empty() ? name : name + " (family " + family + ", model " + model + ")";
}

// Runs a command with the file piped in and its output discarded. The file is pumped through
// a small buffer and the benchmark itself holds no large input: a child's peak memory counts
// what it was forked from.
Measurement run(const Command& command, const char* input_path) {
    const int input = open(input_path, O_RDONLY);
    int feed[2];
    if (input < 0 || pipe(feed) != 0) std::abort();
    const pid_t child = fork();
    if (child == 0) {
        if (pinned_core >= 0) {
            cpu_set_t core;
            CPU_ZERO(&core);
            CPU_SET(static_cast<std::size_t>(pinned_core), &core);
            if (sched_setaffinity(0, sizeof core, &core) != 0) {
                std::perror("benchmark: cannot pin a run to its core");
            }
        }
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
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "benchmark: %s failed\n", command[0].c_str());
        std::exit(1);
    }
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), usage.ru_maxrss};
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

using InputWriter = std::function<void(std::FILE*)>;

struct Reference {
    const char* name;
    Command command;
    InputWriter own_input = nullptr;  // when not given, the reference reads the program's input
};

// A temporary file that holds what write_input writes.
class InputFile {
  public:
    explicit InputFile(const InputWriter& write_input) {
        std::FILE* const file = fdopen(mkstemp(path_), "w");
        if (file == nullptr) std::abort();
        write_input(file);
        bytes_ = static_cast<double>(std::ftell(file));
        if (std::fclose(file) != 0) std::abort();
    }
    ~InputFile() { unlink(path_); }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    const char* path() const { return path_; }
    double bytes() const { return bytes_; }

  private:
    char path_[32] = "/tmp/benchmark-input-XXXXXX";
    double bytes_ = 0;
};

struct Comparison {
    std::string label;
    Command program;
    std::vector<Reference> references;
    InputWriter write_input;
    double block_bytes;     // below 0: peak memory is not of interest
    int runs_per_time = 1;  // short runs are timed in batches, the sum of the batch
};

constexpr int pairs = 15;
constexpr double mib = 1024.0 * 1024.0;

Measurement run_batch(const Command& command, const char* input_path, int runs) {
    Measurement total{0, 0};
    for (int run_index = 0; run_index < runs; ++run_index) {
        const Measurement one = run(command, input_path);
        total.seconds += one.seconds;
        total.peak_kib = std::max(total.peak_kib, one.peak_kib);
    }
    return total;
}

// Runs the references and the program by turns and reports the median ratio of their times,
// the program's throughput and its peak memory.
void compare(const Comparison& comparison) {
    const InputFile input(comparison.write_input);
    std::vector<std::unique_ptr<InputFile>> own_inputs;
    for (const Reference& reference : comparison.references) {
        own_inputs.push_back(reference.own_input ? std::make_unique<InputFile>(reference.own_input)
                                                 : nullptr);
    }

    std::vector<std::vector<double>> ratios(comparison.references.size());
    std::vector<double> seconds;
    long peak_kib = 0;
    for (int pair = 0; pair < pairs; ++pair) {
        std::vector<double> base;
        for (std::size_t index = 0; index < comparison.references.size(); ++index) {
            const char* const path = own_inputs[index] ? own_inputs[index]->path() : input.path();
            base.push_back(
                run_batch(comparison.references[index].command, path, comparison.runs_per_time)
                    .seconds);
        }
        const Measurement measured =
            run_batch(comparison.program, input.path(), comparison.runs_per_time);
        for (std::size_t index = 0; index < base.size(); ++index) {
            ratios[index].push_back(measured.seconds / base[index]);
        }
        seconds.push_back(measured.seconds);
        peak_kib = std::max(peak_kib, measured.peak_kib);
    }
    std::printf("%s\n ", comparison.label.c_str());
    for (std::size_t index = 0; index < ratios.size(); ++index) {
        std::printf("  %5.2f x %s", median(ratios[index]), comparison.references[index].name);
    }
    if (comparison.runs_per_time == 1 && comparison.block_bytes >= 0) {
        std::printf("   %7.1f MB/s", input.bytes() / median(seconds) / 1e6);
    }
    std::printf("   peak memory %.1f MiB", static_cast<double>(peak_kib) / 1024);
    if (comparison.block_bytes >= 0) std::printf(", blocks %.1f MiB", comparison.block_bytes / mib);
    std::printf("\n");
}

}  // namespace

// The folder of the programs on a family of fast paths: BIN_DIR itself for the build's fastest,
// which its programs choose here as this benchmark does.
std::string folder_of(const std::string& bin, const console::FastPathRow& paths) {
    return &paths == &console::fastest_fast_path_row() ? bin : bin + paths.name + "/";
}

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: benchmark BIN_DIR [--small]\n");
        return 2;
    }
    // Each line goes out as it is written, also to a pipe or a file: a run takes minutes.
    std::setvbuf(stdout, nullptr, _IOLBF, BUFSIZ);
    const std::string bin = std::string(argv[1]) + "/";
    const bool small = argc > 2 && std::string(argv[2]) == "--small";
    // The reference reader: the tokens taken a byte at a time, and nothing kept; cat: the
    // bytes moved through the pipe and nothing else, the limit of any reading program.
    const Reference integers = {"reference", {bin + "reference_reader", "integers"}};
    const Reference characters = {"reference", {bin + "reference_reader", "characters"}};
    const Reference cat = {"cat", {"cat"}};

    const int a_size = small ? 100000 : 10000000;
    const int num_items = small ? 33000 : 3300000;
    const int size = small ? 100000 : 10000000;
    const int ones = small ? 20000 : 2000000;
    const int steps = small ? 10000000 : 2147483647;
    const int short_runs = small ? 10 : 300;

    std::printf("on %s\n", processor_name().c_str());
    pinned_core = last_allowed_core();
    if (pinned_core < 0) {
        std::printf("the affinity set cannot be read: the runs are not pinned to a core\n");
    } else {
        std::printf("every run pinned to core %d, the last that this benchmark may use\n",
                    pinned_core);
    }
    std::printf("%d rounds each; the median ratio of the program's time to each reference's\n",
                pairs);
    std::printf(
        "reference: bench/reference_reader, the same tokens read a byte at a time and "
        "only summed; MB/s: the input's bytes a second of the program's time\n");
    // Each reading program on each family of fast paths that this processor runs, the fastest
    // first, against the references of that family's folder.
    using References = std::function<std::vector<Reference>(const std::string& folder)>;
    const auto on_every_family = [&](const std::string& label, const std::string& program,
                                     const References& references, const InputWriter& write_input,
                                     double block_bytes) {
        const console::FastPathRow* rows[console::fast_path_row_limit];
        for (std::size_t index = console::fast_path_rows_here(rows); index-- > 0;) {
            const console::FastPathRow& paths = *rows[index];
            const std::string folder = folder_of(bin, paths);
            compare({label + ", " + paths.name + " paths",
                     {folder + program},
                     references(folder),
                     write_input,
                     block_bytes});
        }
    };
    const References integers_and_cat = [&](const std::string&) {
        return std::vector<Reference>{integers, cat};
    };
    on_every_family(
        "seqsearch, A of " + std::to_string(a_size) + " random integers, B absent", "seqsearch",
        integers_and_cat,
        [&](std::FILE* input) {
            Numbers numbers;
            std::fprintf(input, "%d\n", a_size);
            for (int index = 0; index < a_size; ++index) {
                // The whole int range, from two draws of 31 bits.
                const auto high = static_cast<std::uint32_t>(numbers.below(1 << 16));
                const auto low = static_cast<std::uint32_t>(numbers.below(1 << 16));
                std::fprintf(input, "%d ", static_cast<int>(high << 16 | low));
            }
            std::fprintf(input, "\n3\n1 2 3\n");
        },
        4.0 * (a_size + 3));
    on_every_family(
        "ordercost, " + std::to_string(num_items) + " items", "ordercost", integers_and_cat,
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
        3 * 4.0 * num_items);
    on_every_family(
        "palindrome, " + std::to_string(size) + " characters typed together", "palindrome",
        [&](const std::string&) {
            return std::vector<Reference>{characters, cat};
        },
        [&](std::FILE* input) {
            // Each character depends only on its distance from the nearer end.
            std::fprintf(input, "%d\n", size);
            for (int index = 0; index < size; ++index) {
                const auto distance = static_cast<unsigned>(std::min(index, size - 1 - index));
                std::fputc('a' + static_cast<int>(distance * 2654435761u >> 27) % 26, input);
            }
            std::fprintf(input, "\n");
        },
        1.0 * size);
    // The naive search's worst case against a search of the same input that fails every start
    // at its first comparison: B of 999 ones then a two, against B of a two then 999 ones.
    const auto ones_then = [&](bool two_last) {
        return [=](std::FILE* input) {
            std::fprintf(input, "%d\n", ones);
            for (int index = 0; index < ones; ++index) std::fputs("1 ", input);
            std::fprintf(input, "\n1000\n%s", two_last ? "" : "2 ");
            for (int index = 0; index < 999; ++index) std::fputs("1 ", input);
            std::fprintf(input, "%s\n", two_last ? "2" : "");
        };
    };
    on_every_family(
        "seqsearch, worst case: A of " + std::to_string(ones) + " ones, B of 999 ones then a two",
        "seqsearch",
        [&](const std::string& folder) {
            return std::vector<Reference>{{"a search that fails every start at once",
                                           {folder + "seqsearch"},
                                           ones_then(false)}};
        },
        ones_then(true), 4.0 * (ones + 1000));
    compare({std::to_string(short_runs) + " short runs of charrotate (abcdL1)",
             {bin + "charrotate"},
             {cat},
             [](std::FILE* input) { std::fputs("abcdL1", input); },
             4,
             short_runs});
    compare({"charrotate, " + std::to_string(steps) + " steps",
             {bin + "charrotate"},
             {{"plain loop", {bin + "plain_rotation"}}},
             [&](std::FILE* input) { std::fprintf(input, "abcdL%d\n", steps); },
             -1});
    return 0;
}
