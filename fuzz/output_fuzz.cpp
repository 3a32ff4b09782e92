// SPDX-License-Identifier: MIT
// The output buffer against a string. The fuzz input gives a sequence of writes (of text,
// characters, integers and lines of integers) and flushes, and what the descriptor does with
// each write call: take it whole or in part, be interrupted, not be ready, or fail, and the
// row of fast paths that writes the lines (any that the processor runs). What arrives
// must be what the string holds, up to a failure; the failure is handed on once, as it happens;
// after it nothing more arrives and error() holds it.

#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "console/output.h"
#include "fuzz/check.h"
#include "fuzz/chosen_paths.h"
#include "testing/scripted_descriptor.h"

namespace {

// The descriptor of the input being run: a program ends its run at a failure; the model goes
// on, to see that nothing more is written.
ScriptedDescriptor* descriptor = nullptr;
int failures_handed_on = 0;

void hand_on_failure() {
    check(descriptor->failure() != 0, "failure handed on without a failed write");
    ++failures_handed_on;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider fuzz(data, size);
    // The steps whole, part, interrupted, not ready, nothing and a failure with ENOSPC.
    std::vector<ScriptedDescriptor::Step> steps;
    for (int step = fuzz.ConsumeIntegralInRange(0, 40); step > 0; --step) {
        const int kind = fuzz.ConsumeIntegralInRange(0, 5);
        const auto count = fuzz.ConsumeIntegralInRange<std::size_t>(1, 70000);
        steps.push_back(
            kind == 0 ? ScriptedDescriptor::Step{ScriptedDescriptor::Step::bytes}
                      : ScriptedDescriptor::Step{
                            static_cast<ScriptedDescriptor::Step::Kind>(kind - 1), count, ENOSPC});
    }
    ScriptedDescriptor written("", steps);
    descriptor = &written;
    failures_handed_on = 0;

    // On the heap, so that a byte stored past the buffer meets a red zone.
    const auto output = std::make_unique<console::OutputBuffer>(
        written.fd(), hand_on_failure, written.calls(), chosen_paths(fuzz));
    std::string model;
    for (int operation = fuzz.ConsumeIntegralInRange(1, 40); operation > 0; --operation) {
        switch (fuzz.ConsumeIntegralInRange(0, 6)) {
            case 0: {
                const std::string text = fuzz.ConsumeRandomLengthString(80);
                output->write(text);
                model += text;
                break;
            }
            case 1: {
                // Long texts fill the buffer to any length, exactly full among them.
                const std::string text(fuzz.ConsumeIntegralInRange<std::size_t>(0, 140000),
                                       fuzz.ConsumeIntegral<char>());
                output->write(text);
                model += text;
                break;
            }
            case 2: {
                const char value = fuzz.ConsumeIntegral<char>();
                output->write_character(value);
                model += value;
                break;
            }
            case 3: {
                const int value = fuzz.ConsumeIntegral<int>();
                output->write_integer(value);
                model += std::to_string(value);
                break;
            }
            case 4: {
                const int value = fuzz.ConsumeIntegral<int>();
                const char after = fuzz.ConsumeIntegral<char>();
                output->write_integer(value, after);
                model += std::to_string(value) + after;
                break;
            }
            case 5: {
                // A line of values, long enough to run over several blocks.
                std::vector<int> values(fuzz.ConsumeIntegralInRange<std::size_t>(0, 20000));
                for (int& value : values) value = fuzz.ConsumeIntegral<int>();
                const char after = fuzz.ConsumeIntegral<char>();
                output->write_integers(values.data(), values.size(), after);
                for (const int value : values) model += std::to_string(value) + after;
                break;
            }
            default:
                check(output->flush() == (written.failure() == 0), "flush result");
        }
    }
    check(output->flush() == (written.failure() == 0), "last flush result");
    check(output->error() == written.failure(), "error kept");
    check(!written.written_after_failure(), "nothing written after a failure");
    check(failures_handed_on == (written.failure() != 0 ? 1 : 0), "failure handed on once");
    if (written.failure() == 0) {
        check(written.arrived() == model, "everything arrived");
    } else {
        check(model.compare(0, written.arrived().size(), written.arrived()) == 0,
              "a prefix arrived");
    }
    return 0;
}
