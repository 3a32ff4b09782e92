#include "console/input.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Input that arrives in the given pieces, one piece for each read of the descriptor (a
// sequenced-packet socket keeps them apart, like the lines of a terminal). The reader's side
// does not block: a read for which no piece is there yet reports an error, which the reader
// takes as end of input, so a test sees every read that was not needed.
class Pieces {
  public:
    explicit Pieces(const std::vector<std::string>& pieces, bool then_end = true) {
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_NONBLOCK, 0, ends_) != 0) std::abort();
        for (const std::string& piece : pieces) {
            if (send(ends_[1], piece.data(), piece.size(), 0) < 0) std::abort();
        }
        if (then_end) shutdown(ends_[1], SHUT_WR);
    }
    ~Pieces() { close(ends_[0]), close(ends_[1]); }
    int fd() const { return ends_[0]; }

  private:
    int ends_[2];
};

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
    const Pieces input({GetParam().input});
    console::TokenReader reader(input.fd());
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

TEST(Console, IntegerSplitAcrossReads) {
    const Pieces input({"  1", "23", "4 -", "5 +", "", "6"});
    console::TokenReader reader(input.fd());
    EXPECT_EQ(read_integers(reader, 2), (std::vector<int>{1234, -5}));
    // An empty piece ends the input, here inside the third token after its sign.
    EXPECT_EQ(reader.read_integer(), 0);
    EXPECT_TRUE(reader.ended());
}

TEST(Console, LongNumberAcrossManyReads) {
    std::vector<std::string> pieces(20, std::string(1000, '0'));
    pieces.back() += "17 ";
    const Pieces input(pieces);
    console::TokenReader reader(input.fd());
    EXPECT_EQ(reader.read_integer(), 17);
    EXPECT_FALSE(reader.ended());
}

TEST(Console, EndedInputStaysEndedAndReadsNothing) {
    const Pieces input({"x", "5 6"});
    console::TokenReader reader(input.fd());
    EXPECT_EQ(reader.read_integer(), 0);
    EXPECT_TRUE(reader.ended());
    EXPECT_EQ(reader.read_integer(), 0);
    EXPECT_EQ(reader.read_character(), '\0');
    char rest[8];
    EXPECT_EQ(read(input.fd(), rest, sizeof rest), 3) << "the piece after the end was read";
}

TEST(Console, CompleteTokenNeedsNoFurtherRead) {
    // The input stays open with nothing more in it: any read beyond the first piece would
    // find nothing and end the input.
    const Pieces input({"5\n"}, false);
    console::TokenReader reader(input.fd());
    EXPECT_EQ(reader.read_integer(), 5);
    EXPECT_FALSE(reader.ended());

    const Pieces line({"abcd\n"}, false);
    console::TokenReader characters(line.fd());
    for (char expected : std::string("abcd")) EXPECT_EQ(characters.read_character(), expected);
    EXPECT_FALSE(characters.ended());
}

TEST(Console, CharactersSkipWhiteSpaceAndTakeAnyOtherByte) {
    const Pieces input({" a\tb\n\r\v\fc"s, "\0\xc3\xa9!"s});
    console::TokenReader reader(input.fd());
    for (char expected : "abc\0\xc3\xa9!"s) EXPECT_EQ(reader.read_character(), expected);
    EXPECT_FALSE(reader.ended());
    EXPECT_EQ(reader.read_character(), '\0');
    EXPECT_TRUE(reader.ended());
}

TEST(Console, CharacterThenIntegerFromOneLine) {
    const Pieces input({"abcdL3\n"});
    console::TokenReader reader(input.fd());
    std::string characters;
    for (int index = 0; index < 5; ++index) characters += reader.read_character();
    EXPECT_EQ(characters, "abcdL");
    EXPECT_EQ(reader.read_integer(), 3);
    // A word after the letter does not convert and ends the input.
    const Pieces word({"Right 4"});
    console::TokenReader words(word.fd());
    EXPECT_EQ(words.read_character(), 'R');
    EXPECT_EQ(words.read_integer(), 0);
    EXPECT_TRUE(words.ended());
}

int waits = 0;
void count_wait() { ++waits; }

TEST(Console, ToldBeforeEveryWaitForInput) {
    waits = 0;
    const Pieces input({"1 2", " 3\n"});
    console::TokenReader reader(input.fd(), count_wait);
    EXPECT_EQ(reader.read_integer(), 1);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(reader.read_integer(), 2);
    EXPECT_EQ(waits, 2) << "the token at the end of a piece may go on in the next";
    EXPECT_EQ(reader.read_integer(), 3);
    EXPECT_EQ(waits, 2);
}

}  // namespace
