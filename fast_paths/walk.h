// SPDX-License-Identifier: MIT
#pragma once

// The walks of the fast paths, written once over a struct of steps. A family's file includes
// this header after family_begin.h, so it is compiled once for each family, in the family's
// namespace and for its instructions. The family instantiates the walks with its steps, and the
// walks become the entries of its row of the table (fast_paths.h).
//
// The character walk, copy_characters_by_block, takes two steps:
//   block_bytes: how many bytes a step takes (8 for the portable steps, 64 for the vector ones);
//   store_if_no_white_space(from, to): stores the block at to unless a byte of it is white space.
//
// The two integer walks classify 64 bytes at a time into bit masks, from which every token's
// start and end follow without a branch a byte. Both take the step
//   classify_window(window): the white space, digits, signs and, for the window walk, minus
//   signs among 64 bytes, one bit a byte, byte i at bit i (WindowMasks).
//
// The window walk, convert_integers_by_window, converts each token from one load as soon as its
// window is classified, so the tokens of a window do not wait for each other. It also takes
//   digits_magnitude(first, digits): the number that 1 to 15 digits from first spell, from a
//   load of 16 bytes.
//
// The two-stage walk, convert_integers_by_stages, lists the tokens of up to 32 blocks first and
// converts them after, eight at a time. It also takes
//   list_tokens(masks, list): lists the tokens of a round's blocks (RoundMasks) in order: each
//   start (a sign, if the token has one) in list.starts, each end in list.ends, counted from the
//   round's origin. It returns how many tokens it listed with their ends, and may store up to
//   TokenList::step_stores entries past the last of each list;
//   convert_listed(origin, list, first, taken, sequence): converts the listed tokens from first
//   on, at most a batch of eight, reading each sign from the data. It stops before the first
//   token of more than fifteen characters, a sign's included, and returns how many it stored.
//   It reads a whole batch of entries from first.
//
// The line writer's loop, format_integers_by_step, takes two steps:
//   formatted_per_step: how many values a step writes (8 for AVX2, 16 for AVX-512);
//   format_step(values, after, out): writes them as format_integers_portable does and returns
//   the end; it may store up to format_slack bytes past it.

// family_begin.h includes what this header uses.
#if !defined(PATH_NAMESPACE)
#error "family_begin.h must be included before this header"
#endif

namespace console::PATH_NAMESPACE {

// Byte shuffles (x86's pshufb, NEON's tbl) that shift 16 bytes by whole bytes and bring in
// zeros, both of which give a zero for the index 0x80: each is the table's 16 bytes from a place
// of its own, all within one cache line.
struct ByteShifts {
    alignas(64) std::uint8_t lanes[48];
    constexpr ByteShifts() : lanes{} {
        for (int lane = 0; lane < 48; ++lane) {
            lanes[lane] = static_cast<std::uint8_t>(lane >= 16 && lane < 32 ? lane - 16 : 0x80);
        }
    }
    // Moves the first digits (1 to 16) bytes to the end, behind zeros.
    const std::uint8_t* to_end(std::size_t digits) const { return lanes + digits; }
    // Drops the first count (0 to 16) bytes, and zeros follow the rest.
    const std::uint8_t* dropping(std::size_t count) const { return lanes + 16 + count; }
};
inline constexpr ByteShifts byte_shifts;

struct WindowMasks {
    std::uint64_t white, digit, sign, minus;
};

// The bytes of a token (set in `token_bytes`) from its sixteenth on, which make it longer than
// the `vector_token_limit` characters that the vector paths convert: a run of sixteen is one of
// eight shifted onto itself, and so on down.
static_assert(vector_token_limit == 15, "sixteenth_characters finds the sixteenth character");
inline std::uint64_t sixteenth_characters(std::uint64_t token_bytes) {
    std::uint64_t run = token_bytes & (token_bytes << 1);  // the second byte of a run and later
    run &= run << 2;
    run &= run << 4;
    return run & (run << 8);
}

// What a block takes from the last byte of the block before: whether it is white space (as
// before a round's first byte), and a sign that starts a token.
struct BlockCarry {
    std::uint64_t white = 1, sign = 0;
};

// The tokens of a block, as masks: where each starts, those starts that are signs and minus
// signs, each token's first digit (the byte after its sign, which is the block's first byte
// after a sign that ends the block before), the white space just after each token that ends
// in the block, and the first digits of the negative ones.
struct BlockTokens {
    std::uint64_t starts, signs, minus_signs, first_digits, ends, negative;
};

inline BlockTokens find_block_tokens(const WindowMasks& masks, const BlockCarry& before) {
    const std::uint64_t preceded_by_white = (masks.white << 1) | before.white;
    const std::uint64_t starts = ~masks.white & preceded_by_white;
    const std::uint64_t signs = masks.sign & starts, minus_signs = masks.minus & starts;
    return {.starts = starts,
            .signs = signs,
            .minus_signs = minus_signs,
            .first_digits = (starts & ~signs) | (signs << 1) | before.sign,
            .ends = masks.white & ~preceded_by_white,
            .negative = minus_signs << 1};
}

// The tokens of a window, found as those of a block after white space, and first_stop: the
// first byte that makes its token the plain path's, and with it every later token (64 where
// none does). Such a byte is neither white space, a digit nor a sign that starts a token, or it
// is a sign with no digit after it, or a token's sixteenth character. A token that runs past
// the window is left for the next window.
struct WindowTokens : BlockTokens {
    std::size_t first_stop;
};

inline WindowTokens find_tokens(const WindowMasks& masks) {
    const BlockTokens block = find_block_tokens(masks, BlockCarry{});
    const std::uint64_t stops = ~(masks.white | masks.digit | block.signs) |
                                (block.signs & ~(masks.digit >> 1)) |
                                sixteenth_characters(~masks.white);
    return {block, static_cast<std::size_t>(std::countr_zero(stops))};
}

// Where a token of a window stands: at its sign, if it has one.
inline std::size_t token_start(const WindowTokens& tokens, std::size_t first_digit) {
    return first_digit - ((tokens.signs << 1 >> first_digit) & 1);
}

inline constexpr std::size_t window = vector_window;

// The tokens of the window that starts at the next byte that is not white space, which at is
// moved to. None (no end) where the data left holds no window and the digit load of the last
// token that ends in it, whose digits start at byte 62 at the latest: `vector_read_ahead` bytes
// hold both, with two to spare; and none where a token of 64 bytes or more fills the window, for
// the plain path.
template <typename Steps>
WindowTokens next_window(const char* data, std::size_t length, std::size_t& at) {
    while (is_white_space(data[at])) ++at;
    if (length - at < vector_read_ahead) return {};
    return find_tokens(Steps::classify_window(data + at));
}

// The integer walk of steps that convert one token at a time: the tokens of a window do not
// wait for each other.
template <typename Steps>
FastPathEnd convert_integers_by_window(const char* data, std::size_t length, std::size_t at,
                                       int* sequence, std::size_t count) {
    std::size_t stored = 0;
    while (stored < count) {
        const WindowTokens tokens = next_window<Steps>(data, length, at);
        if (tokens.ends == 0) break;
        std::uint64_t ends = tokens.ends, first_digits = tokens.first_digits;
        std::size_t end = 0;
        for (; ends != 0 && stored < count; first_digits &= first_digits - 1, ends &= ends - 1) {
            const auto first_digit = static_cast<std::size_t>(std::countr_zero(first_digits));
            end = static_cast<std::size_t>(std::countr_zero(ends));
            if (end > tokens.first_stop) return {at + token_start(tokens, first_digit), stored};
            sequence[stored++] =
                saturated(((tokens.negative >> first_digit) & 1) != 0,
                          Steps::digits_magnitude(data + at + first_digit, end - first_digit));
        }
        at += end;
    }
    return {at, stored};
}

// The two-stage integer walk. A round takes up to listed_blocks blocks of 64 bytes from at:
// each block is classified on its own, at a fixed place, with what its tokens need to know of
// the block before carried in two bits (BlockCarry), so no block waits for the tokens of the
// one before. The round finds the masks of all its blocks first, then lists their tokens, and
// then converts what it listed, eight tokens a batch, the last batch of the round holding the
// rest. A token that runs past the round is listed again by the next one, which starts just
// past the round's last token.

inline constexpr std::size_t listed_blocks = 32, batch = 8;

// A round's tokens: where each starts, and where the white space after it begins, counted from
// the round's origin.
struct TokenList {
    // A block lists at most 32 tokens, one at every other byte, as white space comes before
    // each (or the round's first byte, which is white space, does). A listing step
    // may store 64 entries from the end of the list, so the round's last block may reach
    // (listed_blocks - 1) * 32 + 64; the batch entries that convert_round sets past the
    // round's last token stay below that.
    static constexpr std::size_t most_per_block = window / 2, step_stores = 64;
    static constexpr std::size_t capacity = (listed_blocks - 1) * most_per_block + step_stores;
    static_assert(listed_blocks * most_per_block + batch <= capacity);
    std::uint16_t starts[capacity], ends[capacity];
};

inline BlockCarry carry_after(const WindowMasks& masks, const BlockTokens& tokens) {
    constexpr int last = window - 1;
    return {masks.white >> last, tokens.signs >> last};
}

// A round's listing: how many token ends it listed, and, where it met a token for the plain
// path, where that token starts, from the round's origin.
struct RoundListing {
    std::size_t ended = 0;
    bool stopped = false;
    std::size_t stop = 0;
};

// Where each token of a round's blocks starts and ends, as masks. All the blocks are
// classified before any is listed, so that neither loop waits for the other.
struct RoundMasks {
    std::uint64_t starts[listed_blocks], ends[listed_blocks];
    std::size_t blocks = 0;
};

// The start of the last token that starts before the block: the highest set bit of the last
// earlier block that has a start.
inline std::size_t last_token_start(const RoundMasks& masks, std::size_t block) {
    std::size_t earlier = block;
    while (masks.starts[--earlier] == 0) {
    }
    return earlier * window + static_cast<std::size_t>(std::bit_width(masks.starts[earlier])) - 1;
}

// A block's stray bytes (set in stray) are those that are neither white space, nor a digit, nor
// a sign that starts a token, and the white space after a lone sign. This drops from the
// block's masks the token that holds the first stray byte and every token after it, and
// returns where that token starts, counted from the round's origin.
inline std::size_t stop_at_stray_byte(BlockTokens& tokens, std::uint64_t stray, std::size_t block,
                                      const RoundMasks& masks) {
    const auto first_stray = static_cast<std::size_t>(std::countr_zero(stray));
    const std::uint64_t starts_to_stray = tokens.starts & (~std::uint64_t{0} >> (63 - first_stray));
    const std::size_t offset = block * window;
    if (starts_to_stray != 0) {
        const auto start = static_cast<std::size_t>(std::bit_width(starts_to_stray)) - 1;
        const std::uint64_t before_start = (std::uint64_t{1} << start) - 1;
        tokens.starts &= before_start;
        tokens.ends &= before_start;
        return offset + start;
    }
    // The token began before the block: it is the last one found.
    tokens.starts = tokens.ends = 0;
    return last_token_start(masks, block);
}

// Finds the masks of the blocks from origin, of the room bytes there, until wanted tokens have
// ended, a block leaves less than a window and a digit load, or a stray byte stops it.
template <typename Steps>
void find_round_masks(const char* origin, std::size_t room, std::size_t wanted, RoundMasks& masks,
                      RoundListing& listing) {
    BlockCarry before;
    std::size_t ended = 0;
    for (std::size_t& block = masks.blocks; block < listed_blocks; ++block) {
        if (room - block * window < vector_read_ahead || ended >= wanted) return;
        const WindowMasks classes = Steps::classify_window(origin + block * window);
        BlockTokens tokens = find_block_tokens(classes, before);
        // A lone sign, with white space just after it, is the plain path's.
        const std::uint64_t stray = ~(classes.white | classes.digit | tokens.signs) |
                                    (((tokens.signs << 1) | before.sign) & classes.white);
        if (stray != 0) {
            listing.stop = stop_at_stray_byte(tokens, stray, block, masks);
            listing.stopped = true;
        }
        masks.starts[block] = tokens.starts;
        masks.ends[block] = tokens.ends;
        ended += static_cast<std::size_t>(std::popcount(tokens.ends));
        if (listing.stopped) {
            ++block;
            return;
        }
        before = carry_after(classes, tokens);
    }
}

// Lists the tokens of the round's blocks from origin, as find_round_masks finds them.
template <typename Steps>
RoundListing list_round(const char* origin, std::size_t room, std::size_t wanted, TokenList& list) {
    RoundMasks masks;
    RoundListing listing;
    find_round_masks<Steps>(origin, room, wanted, masks, listing);
    listing.ended = Steps::list_tokens(masks, list);
    return listing;
}

// Converts the first taken of the ended tokens listed, a batch at a time, and returns how many
// it stored: fewer than taken where it met one that is the plain path's.
template <typename Steps>
std::size_t convert_round(const char* origin, TokenList& list, std::size_t ended, std::size_t taken,
                          int* sequence) {
    // A batch reads a full batch of entries: those past the round's last token list one of no
    // character at the round's second byte, so a step that loads from the byte before a
    // token's start loads from the round's first byte, not before it.
    std::fill_n(list.starts + ended, batch, std::uint16_t{1});
    std::fill_n(list.ends + ended, batch, std::uint16_t{1});
    for (std::size_t first = 0; first < taken; first += batch) {
        const std::size_t in_batch = std::min(batch, taken - first);
        const std::size_t converted =
            Steps::convert_listed(origin, list, first, in_batch, sequence + first);
        if (converted < in_batch) return first + converted;
    }
    return taken;
}

template <typename Steps>
FastPathEnd convert_integers_by_stages(const char* data, std::size_t length, std::size_t at,
                                       int* sequence, std::size_t count) {
    // A round starts at white space, as every round after the first does, so that the steps
    // may read the byte before each token: a token at at itself is the plain path's.
    if (!is_white_space(data[at])) return {at, 0};
    TokenList list;
    std::size_t stored = 0;
    while (stored < count) {
        const char* const origin = data + at;
        const RoundListing listing = list_round<Steps>(origin, length - at, count - stored, list);
        const std::size_t taken = std::min(listing.ended, count - stored);
        const std::size_t converted =
            convert_round<Steps>(origin, list, listing.ended, taken, sequence + stored);
        stored += converted;
        if (converted < taken) {
            return {at + list.starts[converted], stored};
        }
        // Short of the count, every listed token was taken.
        if (listing.stopped && stored < count) return {at + listing.stop, stored};
        if (taken == 0) break;
        at += list.ends[taken - 1];
    }
    return {at, stored};
}

// Characters a block at a time: a block without white space is stored whole, and one with
// some is compacted byte by byte.
template <typename Steps>
FastPathEnd copy_characters_by_block(const char* data, std::size_t length, std::size_t at,
                                     char* sequence, std::size_t count) {
    constexpr std::size_t block = Steps::block_bytes;
    std::size_t stored = 0;
    while (count - stored >= block && length - at >= block) {
        if (Steps::store_if_no_white_space(data + at, sequence + stored)) {
            stored += block;
        } else {
            stored += compact(data + at, block, sequence + stored);
        }
        at += block;
    }
    return {at, stored};
}

// A line of integers a step at a time, by the steps' format_step, and the last few, fewer than
// a step, as the portable path writes them.
template <typename Steps>
std::size_t format_integers_by_step(const int* values, std::size_t count, char after, char* out) {
    constexpr std::size_t step = Steps::formatted_per_step;
    char* end = out;
    std::size_t index = 0;
    for (; count - index >= step; index += step)
        end = Steps::format_step(values + index, after, end);
    end += format_integers_portable(values + index, count - index, after, end);
    return static_cast<std::size_t>(end - out);
}

}  // namespace console::PATH_NAMESPACE
