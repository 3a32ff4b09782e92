// SPDX-License-Identifier: MIT
// The token reader against a plain reference. The fuzz input gives the bytes of standard
// input, how they are cut into reads (with EINTR and EAGAIN between them, and an end or a
// failed read after the last), the row of fast paths (any that the processor runs), and a
// sequence of reads, each of one token or a whole sequence, the latter through the fast path
// or through single-token reads. Every value, the point at which input counts as ended, a
// failed read, and where the reader stands at the end must be what the reference gives.

#include <fuzzer/FuzzedDataProvider.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/input.h"
#include "fuzz/check.h"
#include "fuzz/chosen_paths.h"
#include "fuzz/replay.h"
#include "testing/scripted_descriptor.h"

namespace {

// The input rules read straight off the whole input, one index at a time.
class Reference {
  public:
    explicit Reference(const std::string& text) : text_(text) {}

    int integer() {
        if (ended_ || !skip_white_space()) return miss();
        bool negative = false;
        const bool has_sign = text_[at_] == '+' || text_[at_] == '-';
        if (has_sign) negative = text_[at_++] == '-';
        if (at_ == text_.size() || !is_digit(text_[at_])) {
            // The reader reads on for the token that it quotes, up to its end or its limit.
            std::size_t quoted = has_sign, byte = at_;
            for (; byte < text_.size() && !is_white_space(text_[byte]); ++byte) {
                if (++quoted > console::TokenReader::unconverted_limit) break;
            }
            end(byte == text_.size());
            at_ -= has_sign;  // the token that is no number stays, its sign too
            return miss();
        }
        std::int64_t magnitude = 0;
        for (; at_ < text_.size() && is_digit(text_[at_]); ++at_) {
            magnitude = std::min<std::int64_t>(magnitude * 10 + (text_[at_] - '0'), 1LL << 40);
        }
        // The reader looks past a number that stands at the very end for more digits.
        if (at_ == text_.size()) end(true);
        const std::int64_t value = negative ? -magnitude : magnitude;
        return static_cast<int>(
            std::min<std::int64_t>(std::max<std::int64_t>(value, INT_MIN), INT_MAX));
    }

    char character() {
        if (ended_ || !skip_white_space()) return static_cast<char>(miss());
        return text_[at_++];
    }

    bool ended() const { return ended_; }
    // Whether a value was given as 0 for want of a token; a whole sequence that the input cuts
    // short counts as well.
    bool missed() const { return missed_; }
    int miss() {
        missed_ = true;
        return 0;
    }
    // Whether the reader had to look beyond the last byte: where a failed read would show.
    bool looked_past_the_end() const { return looked_past_the_end_; }
    std::size_t used() const { return at_; }

  private:
    static bool is_digit(char byte) { return byte >= '0' && byte <= '9'; }
    static bool is_white_space(char byte) {
        return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\v' || byte == '\f' ||
               byte == '\r';
    }

    bool skip_white_space() {
        while (at_ < text_.size() && is_white_space(text_[at_])) ++at_;
        if (at_ == text_.size()) end(true);
        return !ended_;
    }

    int end(bool at_the_end) {
        ended_ = true;
        looked_past_the_end_ = looked_past_the_end_ || at_the_end;
        return 0;
    }

    const std::string& text_;
    std::size_t at_ = 0;
    bool ended_ = false;
    bool missed_ = false;
    bool looked_past_the_end_ = false;
};

// Reads count elements into a sequence filled with fill, through the reader as one whole
// sequence or token by token, and through the reference token by token: the elements after
// the end of input keep what they held.
template <typename Sequence, typename Whole, typename One, typename Expected>
void check_sequence(int count, bool whole, typename Sequence::value_type fill,
                    const console::TokenReader& reader, Reference& reference, Whole read_whole,
                    One read_one, Expected read_expected) {
    Sequence read(static_cast<std::size_t>(std::max(count, 0)), fill);
    Sequence expected = read;
    if (whole) {
        read_whole(read.data());
    } else {
        for (int index = 0; index < count && !reader.ended(); ++index)
            read[static_cast<std::size_t>(index)] = read_one();
    }
    int index = 0;
    for (; index < count && !reference.ended(); ++index)
        expected[static_cast<std::size_t>(index)] = read_expected();
    if (whole && index < count) reference.miss();
    check(read == expected, "sequence");
}

std::string input_text(FuzzedDataProvider& fuzz) {
    // Bytes as given, bytes mapped onto the ones the rules care about, and long runs of one
    // byte, which carry tokens across the reader's blocks.
    static constexpr char alphabet[] = "0123456789012345+- \t\n\r\v\fx\0";
    std::string text;
    for (int part = fuzz.ConsumeIntegralInRange(0, 12); part > 0; --part) {
        switch (fuzz.ConsumeIntegralInRange(0, 2)) {
            case 0:
                text += fuzz.ConsumeRandomLengthString(64);
                break;
            case 1:
                for (const char byte : fuzz.ConsumeRandomLengthString(64)) {
                    text += alphabet[static_cast<unsigned char>(byte) % (sizeof alphabet - 1)];
                }
                break;
            default:
                text.append(
                    fuzz.ConsumeIntegralInRange<std::size_t>(1, 140000),
                    alphabet[fuzz.ConsumeIntegralInRange<std::size_t>(0, sizeof alphabet - 2)]);
        }
    }
    return text;
}

}  // namespace

const console::FastPathRow* replayed_fast_paths = nullptr;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider fuzz(data, size);
    const std::string text = input_text(fuzz);
    std::vector<ScriptedDescriptor::Step> steps;
    for (int step = fuzz.ConsumeIntegralInRange(0, 40); step > 0; --step) {
        const auto kind = static_cast<ScriptedDescriptor::Step::Kind>(
            fuzz.ConsumeIntegralInRange(0, int{ScriptedDescriptor::Step::not_ready}));
        steps.push_back({kind, fuzz.ConsumeIntegralInRange<std::size_t>(1, 70000)});
    }
    const bool fails_at_end = fuzz.ConsumeBool();
    ScriptedDescriptor input(
        text, steps,
        fails_at_end ? ScriptedDescriptor::AtEnd::fails : ScriptedDescriptor::AtEnd::ends);

    // Any row of fast paths that this processor runs, unless the replay names one.
    const console::FastPathRow* paths = &chosen_paths(fuzz);
    if (replayed_fast_paths != nullptr) paths = replayed_fast_paths;
    const auto reader =
        std::make_unique<console::TokenReader>(input.fd(), nullptr, nullptr, input.calls(), *paths);
    Reference reference(text);
    for (int operation = fuzz.ConsumeIntegralInRange(1, 24); operation > 0; --operation) {
        const int kind = fuzz.ConsumeIntegralInRange(0, 3);
        const int count = fuzz.ConsumeIntegralInRange(-2, 150000);
        const bool whole = fuzz.ConsumeBool();
        if (kind == 0) {
            check(reader->read_integer() == reference.integer(), "integer");
        } else if (kind == 1) {
            check(reader->read_character() == reference.character(), "character");
        } else if (kind == 2) {
            check_sequence<std::vector<int>>(
                count, whole, 77, *reader, reference,
                [&](int* sequence) { reader->read_integers(sequence, count); },
                [&] { return reader->read_integer(); }, [&] { return reference.integer(); });
        } else {
            check_sequence<std::string>(
                count, whole, '.', *reader, reference,
                [&](char* sequence) { reader->read_characters(sequence, count); },
                [&] { return reader->read_character(); }, [&] { return reference.character(); });
        }
        check(reader->ended() == reference.ended(), "end of input");
        check(reader->missed() == reference.missed(), "missed token");
        check(input.delivered() - reader->unused() == reference.used(), "bytes used");
        check(reader->error() == (fails_at_end && reference.looked_past_the_end() ? EIO : 0),
              "failed read");
    }
    return 0;
}
