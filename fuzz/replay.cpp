// SPDX-License-Identifier: MIT
// Runs the reader fuzz target without libFuzzer, on the inputs in the files and folders that
// the command line names (its seeds and a corpus that fuzzing grew), each once on every tested
// row of fast paths (testing/tested_fast_paths.h) that this processor runs; it names each row
// that it skips, and why. A disagreement with the model aborts, as under
// libFuzzer.
//
// Usage: reader_replay FILE_OR_FOLDER...

#include "fuzz/replay.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "testing/tested_fast_paths.h"

namespace {

std::vector<std::filesystem::path> inputs_in(const std::filesystem::path& named) {
    std::vector<std::filesystem::path> inputs;
    if (std::filesystem::is_directory(named)) {
        for (const auto& entry : std::filesystem::directory_iterator(named)) {
            if (entry.is_regular_file()) inputs.push_back(entry.path());
        }
        std::sort(inputs.begin(), inputs.end());
    } else {
        inputs.push_back(named);
    }
    return inputs;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: reader_replay FILE_OR_FOLDER...\n");
        return 2;
    }
    // Each input is read once, then run on every row of fast paths.
    std::vector<std::string> inputs;
    for (int argument = 1; argument < argc; ++argument) {
        for (const std::filesystem::path& input : inputs_in(argv[argument])) {
            std::ifstream file(input, std::ios::binary);
            if (!file) {
                std::fprintf(stderr, "cannot read %s\n", input.string().c_str());
                return 1;
            }
            inputs.emplace_back(std::istreambuf_iterator<char>(file),
                                std::istreambuf_iterator<char>());
        }
    }
    for (const TestedFastPathRow& row : tested_fast_paths()) {
        if (row.not_run != nullptr) {
            std::printf("the %s paths skipped: %s\n", row.name, row.not_run);
            continue;
        }
        const console::FastPathRow* const paths = row.paths;
        replayed_fast_paths = paths;
        for (const std::string& bytes : inputs) {
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                   bytes.size());
        }
        std::printf("%zu inputs replayed on the %s paths\n", inputs.size(), paths->name);
    }
    return 0;
}
