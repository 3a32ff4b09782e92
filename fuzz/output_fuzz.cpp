// SPDX-License-Identifier: MIT
// The output buffer against a string. The fuzz input gives a sequence of writes and flushes,
// and what the descriptor does with each write call: take it whole or in part, be interrupted,
// not be ready, or fail. What arrives must be what the string holds, up to a failure; the
// failure is handed on once, as it happens; after it nothing more arrives and error() holds it.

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

namespace {

struct Step {
    enum Kind { whole, part, interrupted, not_ready, nothing, fails } kind;
    std::size_t count;  // for part: at most this many bytes
};

struct Script {
    std::vector<Step> steps;
    std::size_t next_step = 0;
    std::string arrived;
    int failure = 0;  // the errno of the failed write
    bool written_after_failure = false;
    int failures_handed_on = 0;
};

Script script;

ssize_t scripted_write(int, const void* buffer, std::size_t count) {
    if (script.failure != 0) script.written_after_failure = true;
    const Step step = script.next_step < script.steps.size() ? script.steps[script.next_step++]
                                                             : Step{Step::whole, 0};
    std::size_t taken = count;
    switch (step.kind) {
        case Step::whole:
            break;
        case Step::part:
            taken = std::min(count, step.count);
            break;
        case Step::interrupted:
        case Step::not_ready:
            errno = step.kind == Step::interrupted ? EINTR : EAGAIN;
            return -1;
        case Step::nothing:
            script.failure = EIO;  // a write that takes nothing counts as a failure
            return 0;
        case Step::fails:
            script.failure = errno = ENOSPC;
            return -1;
    }
    script.arrived.append(static_cast<const char*>(buffer), taken);
    return static_cast<ssize_t>(taken);
}

int ready_at_once(pollfd*, nfds_t, int) { return 1; }

// A program ends its run here; the model goes on, to see that nothing more is written.
void hand_on_failure() {
    check(script.failure != 0, "failure handed on without a failed write");
    ++script.failures_handed_on;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider fuzz(data, size);
    script = Script{};
    for (int step = fuzz.ConsumeIntegralInRange(0, 40); step > 0; --step) {
        const auto kind = static_cast<Step::Kind>(fuzz.ConsumeIntegralInRange(0, 5));
        script.steps.push_back({kind, fuzz.ConsumeIntegralInRange<std::size_t>(1, 70000)});
    }

    // On the heap, so that a byte stored past the buffer meets a red zone.
    const auto output = std::make_unique<console::OutputBuffer>(
        -1, hand_on_failure, console::SystemCalls{.write = scripted_write, .poll = ready_at_once});
    std::string model;
    for (int operation = fuzz.ConsumeIntegralInRange(1, 40); operation > 0; --operation) {
        switch (fuzz.ConsumeIntegralInRange(0, 5)) {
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
            default:
                check(output->flush() == (script.failure == 0), "flush result");
        }
    }
    check(output->flush() == (script.failure == 0), "last flush result");
    check(output->error() == script.failure, "error kept");
    check(!script.written_after_failure, "nothing written after a failure");
    check(script.failures_handed_on == (script.failure != 0 ? 1 : 0), "failure handed on once");
    if (script.failure == 0) {
        check(script.arrived == model, "everything arrived");
    } else {
        check(model.compare(0, script.arrived.size(), script.arrived) == 0, "a prefix arrived");
    }
    return 0;
}
