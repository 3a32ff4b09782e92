// SPDX-License-Identifier: MIT
#include "console/input.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "case_name.h"
#include "every_fast_path.h"
#include "fast_paths/fast_paths.h"
#include "testing/scripted_descriptor.h"

namespace {

using namespace std::string_literals;

// The bytes that one read of the reader asks for.
constexpr std::size_t read_block = console::TokenReader::block_size;

std::vector<int> read_integers(console::TokenReader& reader, int count) {
    std::vector<int> values;
    for (int index = 0; index < count; ++index) values.push_back(reader.read_integer());
    return values;
}

struct IntegerCase {
    const char* input;
    std::vector<int> values;
};

void PrintTo(const IntegerCase& test, std::ostream* out) { *out << '"' << test.input << '"'; }

class IntegerTokens : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerTokens, ReadAsTheRulesSay) {
    auto input = ScriptedDescriptor::in_pieces({GetParam().input});
    console::TokenReader reader(input.fd(), nullptr, nullptr, input.calls());
    EXPECT_EQ(read_integers(reader, static_cast<int>(GetParam().values.size())), GetParam().values);
}

INSTANTIATE_TEST_SUITE_P(
    Console, IntegerTokens,
    ::testing::Values(
        IntegerCase{"1 -2 +3 003 -0 0", {1, -2, 3, 3, 0, 0}},
        IntegerCase{" \t\n\v\f\r42\r\n7", {42, 7}},
        IntegerCase{"2147483647 2147483648 99999999999999999999", {INT_MAX, INT_MAX, INT_MAX}},
        IntegerCase{"-2147483648 -2147483649 -99999999999999999999", {INT_MIN, INT_MIN, INT_MIN}},
        // All digits of a saturated number are consumed.
        IntegerCase{"123456789012345678901234567890 5", {INT_MAX, 5}},
        IntegerCase{"12abc 5", {12, 0, 0}}, IntegerCase{"- 5", {0, 0}},
        IntegerCase{"+-5 5", {0, 0}}, IntegerCase{"", {0, 0}}, IntegerCase{"7", {7, 0}},
        // Only the six C-locale blanks are white space.
        IntegerCase{"\x1c"
                    "5",
                    {0}}));

// Whether a value was given as 0 for want of a token, and the token that was not a number.
struct MissCase {
    const char* name;
    std::vector<std::string> pieces;
    int count;      // integers read
    bool sequence;  // as one sequence, or one at a time
    bool missed;
    std::string unconverted;
    bool cut = false;  // whether the token goes on past what is quoted
};

class Misses : public ::testing::TestWithParam<MissCase> {};

TEST_P(Misses, AreToldWithTheTokenThatIsNoNumber) {
    auto input = ScriptedDescriptor::in_pieces(GetParam().pieces);
    console::TokenReader reader(input.fd(), nullptr, nullptr, input.calls());
    std::vector<int> values(static_cast<std::size_t>(GetParam().count));
    if (GetParam().sequence) {
        reader.read_integers(values.data(), GetParam().count);
    } else {
        values = read_integers(reader, GetParam().count);
    }
    EXPECT_EQ(reader.missed(), GetParam().missed);
    EXPECT_EQ(reader.unconverted(), GetParam().unconverted);
    EXPECT_EQ(reader.unconverted_cut(), GetParam().cut);
}

INSTANTIATE_TEST_SUITE_P(
    Console, Misses,
    ::testing::Values(
        // Input that ends right after the last token is no miss, one at a time or in a sequence.
        MissCase{"EndsAfterTheLastToken", {"3 4"}, 2, false, false, ""},
        MissCase{"SequenceEndsAfterItsLastToken", {"3 4"}, 2, true, false, ""},
        MissCase{"EndsBeforeAToken", {"3"}, 2, false, true, ""},
        MissCase{"SequenceCutShort", {"3"}, 2, true, true, ""},
        MissCase{"NotANumber", {"3 $5 7"}, 3, false, true, "$5"},
        MissCase{"NotANumberInASequence", {"1 2 abc 4"}, 4, true, true, "abc"},
        MissCase{"SignAlone", {"3 - 7"}, 2, false, true, "-"},
        MissCase{"SignAtTheEnd", {"3 +"}, 2, false, true, "+"},
        MissCase{"SignThenTheNextRead", {"3 -", "x7 8"}, 3, false, true, "-x7"},
        // The token is quoted whole where it goes on in the next reads.
        MissCase{"AcrossReads", {"1 ab", "c", "d 1 5"}, 2, false, true, "abcd"},
        MissCase{"InASequenceAcrossReads", {"1 2 x", "yz 4"}, 4, true, true, "xyz"},
        MissCase{"AsLongAsTheLimit",
                 {"1 " + std::string(console::TokenReader::unconverted_limit - 1, 'z'), "y 1"},
                 2,
                 false,
                 true,
                 std::string(console::TokenReader::unconverted_limit - 1, 'z') + "y"},
        MissCase{"LongTokenCut",
                 {"1 " + std::string(30, 'z'), std::string(30, 'z')},
                 2,
                 false,
                 true,
                 std::string(console::TokenReader::unconverted_limit, 'z'),
                 true}),
    CaseName());

TEST(Console, IntegerSplitAcrossReads) {
    auto input = ScriptedDescriptor::in_pieces({"  1", "23", "4 -", "5 +", "", "6"});
    console::TokenReader reader(input.fd(), nullptr, nullptr, input.calls());
    EXPECT_EQ(read_integers(reader, 2), (std::vector<int>{1234, -5}));
    // An empty piece ends the input, here inside the third token after its sign.
    EXPECT_EQ(reader.read_integer(), 0);
    EXPECT_TRUE(reader.ended());
}

TEST(Console, LongNumberAcrossManyReads) {
    std::vector<std::string> pieces(20, std::string(1000, '0'));
    pieces.back() += "17 ";
    auto input = ScriptedDescriptor::in_pieces(pieces);
    console::TokenReader reader(input.fd(), nullptr, nullptr, input.calls());
    EXPECT_EQ(reader.read_integer(), 17);
    EXPECT_FALSE(reader.ended());
}

TEST(Console, EndedInputStaysEndedAndReadsNothing) {
    auto input = ScriptedDescriptor::in_pieces({"x ", "5 6"});
    console::TokenReader reader(input.fd(), nullptr, nullptr, input.calls());
    EXPECT_EQ(reader.read_integer(), 0);
    EXPECT_TRUE(reader.ended());
    EXPECT_EQ(reader.read_integer(), 0);
    EXPECT_EQ(reader.read_character(), '\0');
    EXPECT_EQ(input.reads(), 1u) << "the piece after the end was read";
}

TEST(Console, CompleteTokenNeedsNoFurtherRead) {
    // The input stays open with nothing more in it: any read beyond the first piece would
    // find nothing and end the input.
    auto input = ScriptedDescriptor::in_pieces({"5\n"}, ScriptedDescriptor::AtEnd::fails);
    console::TokenReader reader(input.fd(), nullptr, nullptr, input.calls());
    EXPECT_EQ(reader.read_integer(), 5);
    EXPECT_FALSE(reader.ended());

    auto line = ScriptedDescriptor::in_pieces({"abcd\n"}, ScriptedDescriptor::AtEnd::fails);
    console::TokenReader characters(line.fd(), nullptr, nullptr, line.calls());
    for (char expected : std::string("abcd")) EXPECT_EQ(characters.read_character(), expected);
    EXPECT_FALSE(characters.ended());
}

TEST(Console, CharactersSkipWhiteSpaceAndTakeAnyOtherByte) {
    auto input = ScriptedDescriptor::in_pieces({" a\tb\n\r\v\fc"s, "\0\xc3\xa9!"s});
    console::TokenReader reader(input.fd(), nullptr, nullptr, input.calls());
    for (char expected : "abc\0\xc3\xa9!"s) EXPECT_EQ(reader.read_character(), expected);
    EXPECT_FALSE(reader.ended());
    EXPECT_EQ(reader.read_character(), '\0');
    EXPECT_TRUE(reader.ended());
}

TEST(Console, CharacterThenIntegerFromOneLine) {
    auto input = ScriptedDescriptor::in_pieces({"abcdL3\n"});
    console::TokenReader reader(input.fd(), nullptr, nullptr, input.calls());
    std::string characters;
    for (int index = 0; index < 5; ++index) characters += reader.read_character();
    EXPECT_EQ(characters, "abcdL");
    EXPECT_EQ(reader.read_integer(), 3);
    // A word after the letter does not convert and ends the input.
    auto word = ScriptedDescriptor::in_pieces({"Right 4"});
    console::TokenReader words(word.fd(), nullptr, nullptr, word.calls());
    EXPECT_EQ(words.read_character(), 'R');
    EXPECT_EQ(words.read_integer(), 0);
    EXPECT_TRUE(words.ended());
}

int waits = 0;
void count_wait() { ++waits; }

TEST(Console, ToldBeforeEveryWaitForInput) {
    waits = 0;
    auto input = ScriptedDescriptor::in_pieces({"1 2", " 3\n"});
    console::TokenReader reader(input.fd(), count_wait, nullptr, input.calls());
    EXPECT_EQ(reader.read_integer(), 1);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(reader.read_integer(), 2);
    EXPECT_EQ(waits, 2) << "the token at the end of a piece may go on in the next";
    EXPECT_EQ(reader.read_integer(), 3);
    EXPECT_EQ(waits, 2);
}

// Input cut into pieces of the given size.
std::vector<std::string> cut(const std::string& text, std::size_t size) {
    std::vector<std::string> pieces;
    for (std::size_t start = 0; start < text.size(); start += size) {
        pieces.push_back(text.substr(start, size));
    }
    return pieces;
}

struct SequenceRead {
    std::vector<int> integers;
    std::string characters;
    bool ended;
    std::uint64_t unused;
    bool operator==(const SequenceRead&) const = default;
};

void PrintTo(const SequenceRead& read, std::ostream* out) {
    *out << ::testing::PrintToString(read.integers) << " then \"" << read.characters << "\""
         << (read.ended ? ", ended" : "") << ", " << read.unused << " unused";
}

// Reads integers, then characters, either as whole sequences through the given fast paths or
// one token at a time.
SequenceRead read_sequences(const std::vector<std::string>& pieces, int integers, int characters,
                            const console::FastPathRow* whole) {
    auto input = ScriptedDescriptor::in_pieces(pieces);
    console::TokenReader reader(input.fd(), nullptr, nullptr, input.calls(),
                                whole != nullptr ? *whole : *console::fast_path_rows[0]);
    SequenceRead read{std::vector<int>(static_cast<std::size_t>(integers)),
                      std::string(static_cast<std::size_t>(characters), '.'), false, 0};
    if (whole != nullptr) {
        reader.read_integers(read.integers.data(), integers);
        reader.read_characters(read.characters.data(), characters);
    } else {
        for (int index = 0; index < integers && !reader.ended(); ++index) {
            read.integers[static_cast<std::size_t>(index)] = reader.read_integer();
        }
        for (int index = 0; index < characters && !reader.ended(); ++index) {
            read.characters[static_cast<std::size_t>(index)] = reader.read_character();
        }
    }
    read.ended = reader.ended();
    read.unused = reader.unused();
    return read;
}

// A text of a sweep, and how much of it is read: whole sequences through the path against
// token by token through the plain reader.
struct SweepText {
    std::string label;  // what a failure's trace names
    std::string text;
    int integers, characters;
    // The size of the first read, for a text that a sweep cuts there; 0 where the sweep's own
    // piece sizes cut it.
    std::size_t first_read = 0;
};

// Numbers of every length from 1 to 24 digits, with and without signs and leading zeros,
// between runs of every kind of white space, and characters with blanks among them; between
// them two more numbers, or input that ends among the numbers.
std::vector<SweepText> numbers_of_every_length() {
    std::string numbers;
    int count = 0;
    for (const char* sign : {"", "-", "+"}) {
        for (std::string digits = "9"; digits.size() <= 24;
             digits += static_cast<char>('0' + digits.size() % 10)) {
            numbers += sign + digits + (digits.size() % 3 == 0 ? " \t\n" : " ");
            numbers += sign + std::string("000") + digits.substr(0, 4) + "\r\v\f";
            count += 2;
        }
    }
    const std::string characters = "abc defgh\tijklmnop\n\n" + std::string(40, 'q') + " r s t u";
    std::vector<SweepText> texts;
    for (const std::string& between : {" 7 8 "s, " 12x "s, "-"s}) {
        for (const int wanted : {50, 70}) {
            texts.push_back(
                {"\"" + between + "\" between, " + std::to_string(wanted) + " characters wanted",
                 numbers + between + characters, count + 2, wanted});
        }
    }
    return texts;
}

// A number of every length, with and without a sign, ending at every offset from the end of
// a read that the fast path could reach; the next read holds its last digit.
std::vector<SweepText> numbers_ending_where_a_read_ends() {
    std::vector<SweepText> texts;
    for (const char* sign : {"", "-", "+"}) {
        for (std::size_t digits = 1; digits <= 20; ++digits) {
            for (std::size_t blanks = 0; blanks < 24; ++blanks) {
                const std::string first = std::string(blanks, ' ') + "5 " + sign +
                                          std::string("98765432109876543210").substr(0, digits);
                texts.push_back(
                    {"\"" + first + "\" then \"4 3\"", first + "4 3", 3, 0, first.size()});
            }
        }
    }
    return texts;
}

// Numbers at every offset of the vector paths' 16-byte blocks and 64-byte windows: signs,
// sixteen digits or more, saturation (from 2^31, 2.2 * 10^9 and 2^32 too), white space of
// every kind, and a last number that stops at a byte of no class, after which the
// characters' part holds NUL and bytes of 0x80 and above among white space. The blanks move the
// numbers against the blocks of the first fast path call, and the last one against those of
// the call after the last number of 17 digits.
std::vector<SweepText> edge_cases_at_every_offset() {
    std::string numbers;
    for (const char* number :
         {"-0", "+7", "0", "2147483647", "2147483648", "-2147483648", "-2147483649",
          "123456789012345", "1234567890123456", "12345678901234567", "-000000000000000042",
          "99999999999999999999", "000000000000009", "0000000000000008", "00000000000000007", "9",
          "-1", "+0012"}) {
        numbers += std::string(number) + " \t\n\v\f\r"[numbers.size() % 6];
    }
    numbers += "2199999999 2200000000\t4294967296\n-4294967297 ";
    numbers += "  \t 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 ";
    const std::string characters =
        "ab\0c\x80\xff \t\x7f d\ne\r\x1c"s + std::string(70, '\xc3') + " z";
    std::vector<SweepText> texts;
    for (const std::string& last : {"31"s, "32x"s, "33\0"s, "34\x80"s, "-"s, "+x"s, "x"s, "-+3"s}) {
        for (std::size_t blanks = 0; blanks < 80; ++blanks) {
            texts.push_back({std::to_string(blanks) + " blanks, then last \"" + last + "\"",
                             std::string(blanks, ' ') + numbers + std::string(blanks, ' ') + last +
                                 " " + characters,
                             49, 100});
        }
    }
    return texts;
}

// The last number wanted, then a token that the plain reader must take, at every place of a
// vector path's block; the reader stands just past the last number.
std::vector<SweepText> count_ending_before_a_stop() {
    std::vector<SweepText> texts;
    for (const char* stopping : {"x", "+", "-x", "5-3", "-+3", "12345678901234567"}) {
        for (std::size_t blanks = 0; blanks < 70; ++blanks) {
            texts.push_back({std::to_string(blanks) + " blanks, then \"" + stopping + "\"",
                             std::string(blanks, ' ') + "1 22 -333 4444 55555\v\t" + stopping +
                                 " 6 " + std::string(100, ' '),
                             5, 0});
        }
    }
    return texts;
}

// Each byte value right after a digit, before one and as a token of its own, among numbers
// that fill a window; then as the only byte of its kind in a block of characters, at every
// place of the block. A byte put in the wrong class shows as a wrong value or character.
std::vector<SweepText> every_byte_value() {
    std::vector<SweepText> texts;
    for (int value = 0; value < 256; ++value) {
        const std::string byte(1, static_cast<char>(value));
        std::string numbers = "12 -3 " + byte + "45 6" + byte + " 78" + byte + "9 ";
        for (int filler = 0; filler < 30; ++filler) numbers += "10 ";
        texts.push_back({"byte " + std::to_string(value) + " among numbers", numbers, 40, 0});
        for (std::size_t place = 0; place < 64; place += 9) {
            std::string characters = "1 " + std::string(140, 'k') + " ";
            characters[2 + 64 + place] = static_cast<char>(value);
            texts.push_back(
                {"byte " + std::to_string(value) + " among characters at " + std::to_string(place),
                 characters, 1, 130});
        }
    }
    return texts;
}

// 30000 numbers of 1 to 18 digits with and without signs, between runs of white space of every
// kind and length (some longer than a window), and among them a number of 3000 digits: more
// than a vector path lists at once.
std::vector<SweepText> long_integer_sequence() {
    std::mt19937 random(23);
    std::string text;
    int count = 0;
    for (; count < 30000; ++count) {
        const unsigned draw = static_cast<unsigned>(random());
        const std::string digits =  // 2 to 18 of them
            std::to_string(random()) + std::to_string(random() % 100000000);
        const char* const signs[] = {"", "-", "+"};
        text += signs[draw % 3] + digits.substr(0, 1 + (draw >> 4) % digits.size()) +
                std::string(1 + (draw >> 8) % ((draw >> 12) % 50 == 0 ? 90 : 3),
                            " \t\n\r"[draw >> 20 & 3]);
        if (count == 20000) text += std::string(3000, '8') + " ";
    }
    return {{"30000 numbers", text, count + 1, 0}};
}

// Numbers of every length one space apart, as most input has them, which a path may list by
// their starts alone, broken at each of the first 300 bytes by a second white byte, a stray
// byte, or a number too long for a vector path.
std::vector<SweepText> numbers_one_space_apart_broken_anywhere() {
    std::string numbers;
    for (unsigned number = 0; number < 400; ++number) {
        numbers += std::to_string(static_cast<int>(number * 2654435761u) >> (number % 32)) + ' ';
    }
    std::vector<SweepText> texts;
    for (const std::string& inserted :
         {" "s, "\n"s, "x"s, " -123456789012345 "s, " 1234567890123456 "s}) {
        for (std::size_t at = 0; at < 300; ++at) {
            std::string text = " " + numbers;
            text.insert(at + 1, inserted);
            texts.push_back(
                {"\"" + inserted + "\" at byte " + std::to_string(at + 1), text, 400, 0});
        }
    }
    return texts;
}

// A lone sign, at every place of a vector path's 64-byte block, before as many one-digit
// numbers as a block holds: the sign ends the input.
std::vector<SweepText> lone_sign_before_one_digit_numbers() {
    std::vector<SweepText> texts;
    for (std::size_t blanks = 0; blanks < 128; ++blanks) {
        for (const char* sign : {"+", "-"}) {
            std::string text = "5 " + std::string(blanks, ' ') + sign;
            for (int number = 0; number < 80; ++number) text += " 1";
            text += std::string(100, ' ');
            texts.push_back(
                {std::to_string(blanks) + " blanks before \"" + sign + "\"", text, 82, 0});
        }
    }
    return texts;
}

// Numbers of one to three characters, signs among them, ever further apart: eight of them
// span fewer bytes than a 64-byte block, or more.
std::vector<SweepText> short_numbers_far_apart() {
    const char* const numbers[] = {"7", "-8", "+9", "12", "-34", "567", "0", "+1"};
    std::vector<SweepText> texts;
    for (std::size_t blanks = 1; blanks <= 12; ++blanks) {
        std::string text;
        for (std::size_t token = 0; token < 200; ++token) {
            text += std::string(blanks + token % 3, ' ') + numbers[token % 8];
        }
        texts.push_back(
            {std::to_string(blanks) + " to " + std::to_string(blanks + 2) + " blanks apart",
             text + std::string(100, ' '), 200, 0});
    }
    return texts;
}

// 130000 characters, with white space among them and a run of it longer than a block.
std::vector<SweepText> long_character_sequence() {
    std::string text;
    for (int index = 0; index < 130000; ++index) {
        text += static_cast<char>('a' + index % 26);
        if (index % 997 == 0) text += " \t\n";
        if (index == 60000) text += std::string(70000, ' ');
    }
    text += " ";
    std::vector<SweepText> texts;
    for (const int wanted : {120000, 130000, 130010}) {
        texts.push_back({std::to_string(wanted) + " characters wanted", text, 0, wanted});
    }
    return texts;
}

// A sweep of the fast paths against the plain reader: its texts, each read in pieces of each
// size (0: the text in one read), or in the two that its first read gives.
struct Sweep {
    const char* name;
    std::vector<SweepText> (*texts)();
    std::vector<std::size_t> piece_sizes;
};

const Sweep sweeps[] = {
    {"NumbersOfEveryLength", numbers_of_every_length, {0, 1, 7, 33}},
    {"NumbersEndingWhereAReadEnds", numbers_ending_where_a_read_ends, {}},
    {"EdgeCasesAtEveryOffset", edge_cases_at_every_offset, {0, 100}},
    {"CountEndingBeforeAStop", count_ending_before_a_stop, {0}},
    {"EveryByteValue", every_byte_value, {0}},
    {"LongIntegerSequence", long_integer_sequence, {0, 65536, 70001, 4093}},
    {"NumbersOneSpaceApartBrokenAnywhere", numbers_one_space_apart_broken_anywhere, {0}},
    {"LoneSignBeforeOneDigitNumbers", lone_sign_before_one_digit_numbers, {0}},
    {"ShortNumbersFarApart", short_numbers_far_apart, {0, 77}},
    {"LongCharacterSequence", long_character_sequence, {0, 65536, 70001, 4093}},
};
void PrintTo(const Sweep& sweep, std::ostream* out) { *out << sweep.name; }

class FastPathSweep : public ::testing::TestWithParam<std::tuple<Sweep, TestedFastPathRow>> {
  protected:
    void SetUp() override {
        if (row().not_run != nullptr) GTEST_SKIP() << row().not_run;
    }
    const TestedFastPathRow& row() const { return std::get<1>(GetParam()); }
};

INSTANTIATE_TEST_SUITE_P(Console, FastPathSweep,
                         ::testing::Combine(::testing::ValuesIn(sweeps),
                                            ::testing::ValuesIn(tested_fast_paths())),
                         CaseName());

TEST_P(FastPathSweep, SequenceReadsGiveWhatTokenReadsGive) {
    const Sweep& sweep = std::get<0>(GetParam());
    for (const SweepText& each : sweep.texts()) {
        for (const std::size_t size :
             each.first_read != 0 ? std::vector<std::size_t>{each.first_read} : sweep.piece_sizes) {
            SCOPED_TRACE(each.label + ", in pieces of " +
                         (size == 0 ? "the whole text" : std::to_string(size) + " bytes"));
            const std::vector<std::string> pieces =
                size == 0 ? std::vector<std::string>{each.text} : cut(each.text, size);
            EXPECT_EQ(read_sequences(pieces, each.integers, each.characters, row().paths),
                      read_sequences(pieces, each.integers, each.characters, nullptr));
        }
    }
}

class FastPath : public EveryFastPath {};

INSTANTIATE_TEST_SUITE_P(Console, FastPath, ::testing::ValuesIn(tested_fast_paths()), CaseName());

TEST_P(FastPath, IntegersAreReadFromTheDataAlone) {
    // The path called on its own, on data that starts with white space in a block of its own on
    // the heap: under AddressSanitizer a byte read before the data or past the 0 after it fails
    // the test. Numbers of one to fourteen digits, fifteen characters with a sign, take each
    // way of converting a batch, and the rounds end in batches that are not full.
    for (const int numbers : {3, 8, 21}) {
        for (const int digits : {1, 2, 5, 7, 9, 10, 14}) {
            std::string text;
            for (int number = 0; number < numbers; ++number) {
                text += (number % 2 == 0 ? " " : " -") +
                        std::string(static_cast<std::size_t>(digits - 1), '4') +
                        static_cast<char>('0' + number % 10);
            }
            text += std::string(100, ' ');
            SCOPED_TRACE(std::to_string(numbers) + " numbers of " + std::to_string(digits) +
                         " digits");
            const auto data = std::make_unique<char[]>(text.size() + 1);
            std::memcpy(data.get(), text.c_str(), text.size() + 1);
            std::vector<int> read(static_cast<std::size_t>(numbers));
            const console::FastPathEnd end =
                paths()->convert_integers(data.get(), text.size(), 0, read.data(), read.size());
            EXPECT_EQ(end.stored, read.size());
            EXPECT_EQ(read, read_sequences({text}, numbers, 0, nullptr).integers);
        }
    }
}

TEST(Console, InterruptedAndNotReadyReadsAreCarriedOn) {
    if constexpr (!console::descriptors_may_be_non_blocking) {
        GTEST_SKIP() << "no descriptor here is ever non-blocking";
    }
    auto input = ScriptedDescriptor::in_pieces({ScriptedDescriptor::interrupted, "1",
                                                ScriptedDescriptor::not_ready,
                                                ScriptedDescriptor::interrupted, "2 3"});
    console::TokenReader reader(input.fd(), nullptr, nullptr, input.calls());
    EXPECT_EQ(read_integers(reader, 2), (std::vector<int>{12, 3}));
    EXPECT_EQ(input.poll_timeouts(), std::vector<int>{-1})
        << "a descriptor that is not ready is waited on, with no time limit";
    EXPECT_EQ(reader.error(), 0);
}

TEST(Console, FailedReadEndsTheInputAndIsKept) {
    auto input = ScriptedDescriptor::in_pieces({"4 5"}, ScriptedDescriptor::AtEnd::fails);
    console::TokenReader reader(input.fd(), nullptr, nullptr, input.calls());
    EXPECT_EQ(read_integers(reader, 3), (std::vector<int>{4, 5, 0}));
    EXPECT_TRUE(reader.ended());
    EXPECT_EQ(reader.error(), EIO);
    EXPECT_EQ(input.reads(), 2u);
}

// A file read by some tokens, then given back: its offset must stand just past the last byte
// that a token used.
struct GiveBackCase {
    std::string contents;
    const char* tokens;  // i for an integer, c for a character, in order
    std::size_t offset;
};

void PrintTo(const GiveBackCase& test, std::ostream* out) {
    *out << test.tokens << " of \"" << test.contents.substr(0, 20) << "\"";
}

class GiveBack : public ::testing::TestWithParam<GiveBackCase> {};

TEST_P(GiveBack, LeavesTheFileJustPastTheLastByteUsed) {
    ScriptedDescriptor file(GetParam().contents);
    console::TokenReader reader(file.fd(), nullptr, nullptr, file.calls());
    for (const char* token = GetParam().tokens; *token != '\0'; ++token) {
        *token == 'i' ? static_cast<void>(reader.read_integer())
                      : static_cast<void>(reader.read_character());
    }
    reader.give_back_unused();
    EXPECT_EQ(file.delivered(), GetParam().offset);
    EXPECT_EQ(reader.unused(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Console, GiveBack,
    ::testing::Values(
        GiveBackCase{"12 ab  x", "ic", 4}, GiveBackCase{"abcdL3\nrest\n", "ccccci", 6},
        // White space after the last token stays unread.
        GiveBackCase{"7  \n\n", "i", 1},
        // A number expected where something else stands: that something stays.
        GiveBackCase{"5 x 6", "iii", 2}, GiveBackCase{"7", "ii", 1},
        // A token that is no number stays from its first byte, its sign too.
        GiveBackCase{"+x", "i", 0}, GiveBackCase{"abcdR-x rest\n", "ccccci", 5},
        GiveBackCase{"4 -", "ii", 2},
        // Beyond the first block the reader has read.
        GiveBackCase{std::string(read_block + 4464, ' ') + "-7 rest", "i", read_block + 4466},
        GiveBackCase{std::string(read_block - 1, ' ') + "123 rest", "i", read_block + 2},
        // Read on for its notice, a token that is no number stays all the same,
        // also where its sign ends the first block.
        GiveBackCase{std::string(read_block - 1, ' ') + "x23 rest", "i", read_block - 1},
        GiveBackCase{std::string(read_block - 1, ' ') + "-x23 rest", "i", read_block - 1}));

TEST(Console, GivesBackOnceWhateverTheSeekReports) {
    ScriptedDescriptor file("1234567 rest");
    file.seek_reports_overflow = true;
    console::TokenReader reader(file.fd(), nullptr, nullptr, file.calls());
    EXPECT_EQ(reader.read_integer(), 1234567);
    reader.give_back_unused();
    reader.give_back_unused();
    EXPECT_EQ(file.delivered(), 7u);
}

// A run that fails while a token is in hand gives the input back from the token's first byte,
// never from inside it: the failure of the prompt's write at the wait for the token's next
// read, or the failure of that read. Both end the run at once; here they give back and record
// where the file then stands.
struct CutToken {
    const char* name;
    std::vector<std::string> pieces;
    std::size_t offset;  // of the first byte of the token in hand
};

void PrintTo(const CutToken& test, std::ostream* out) { *out << test.name; }

ScriptedDescriptor* failing_file = nullptr;
console::TokenReader* failing_reader = nullptr;
std::size_t waits_until_failure = 0;
std::size_t offset_at_failure = 0;

void give_back_at_failure() {
    failing_reader->give_back_unused();
    offset_at_failure = failing_file->delivered();
}

void fail_at_last_wait() {
    if (--waits_until_failure == 0) give_back_at_failure();
}

class CutByAFailure : public ::testing::TestWithParam<CutToken> {};

TEST_P(CutByAFailure, GivesBackFromTheTokensFirstByte) {
    for (const bool read_fails : {false, true}) {
        SCOPED_TRACE(read_fails ? "the read fails" : "the prompt's write fails");
        // The prompt fails at the wait for the last piece; or that piece's read fails.
        std::vector<std::string> pieces = GetParam().pieces;
        if (read_fails) pieces.pop_back();
        auto input =
            ScriptedDescriptor::in_pieces(pieces, read_fails ? ScriptedDescriptor::AtEnd::fails
                                                             : ScriptedDescriptor::AtEnd::ends);
        waits_until_failure = pieces.size();
        offset_at_failure = SIZE_MAX;
        console::TokenReader reader(input.fd(), read_fails ? nullptr : fail_at_last_wait,
                                    read_fails ? give_back_at_failure : nullptr, input.calls());
        failing_file = &input;
        failing_reader = &reader;
        while (!reader.ended() && offset_at_failure == SIZE_MAX) reader.read_integer();
        EXPECT_EQ(offset_at_failure, GetParam().offset);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Console, CutByAFailure,
    ::testing::Values(CutToken{"Number", {"3 12", "34 5"}, 2},
                      CutToken{"LoneMinusSign", {"3 -", "5 6"}, 2},
                      CutToken{"NumberOverThreeReads", {"3 1", "2", "3 4"}, 2},
                      CutToken{
                          "LongNumber", {"3 " + std::string(read_block + 4464, '1'), "2 4"}, 2}),
    CaseName());

}  // namespace
