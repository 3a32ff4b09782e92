// SPDX-License-Identifier: MIT
#pragma once

// The walks of the fast paths, written once over a struct of steps: a family's file includes this
// after family_begin.h, and its walks over its steps are the paths of its row.
//
// The character walk, `copy_characters_by_block`, takes `block_bytes` (8 or 64) and
// `store_if_no_white_space(from, to)`, which stores a block with no white space at `to`.
//
// The integer walks take `classify_window(window)`: the white space, digits, signs and (for the
// window walk) minus signs among 64 bytes, byte i at bit i (`WindowMasks`). The window walk,
// `convert_integers_by_window`, converts each token as soon as its window is classified, by
// `digits_magnitude(first, digits)`, the number of 1 to 15 digits from `first`.
// The two-stage walk, `convert_integers_by_stages`, lists the tokens of up to 32 blocks first,
// by `list_tokens(masks, list)`: each start (a sign, if any) in `list.starts` and end in
// `list.ends` from the round's origin, in order, returning how many it listed with their ends
// (it may store `TokenList::step_stores` entries past each list's last). It then converts them
// by `convert_listed(origin, list, first, taken, sequence)`, a batch of eight entries from
// `first` read, signs from the data, stopping before a token of more than `vector_token_limit`
// characters; it returns how many it stored.
//
// The line writer's loop, `format_integers_by_step`, takes `formatted_per_step` (8 for AVX2, 16
// for AVX-512) and `format_step(values, after, out)`, which writes them as
// `format_integers_portable` does, returns the end, and may store `format_slack` bytes past it.

// family_begin.h includes what this header uses.
#if !defined(PATH_NAMESPACE)
#error "family_begin.h must be included before this header"
#endif

namespace console::PATH_NAMESPACE {

// Lanes made at compile time, `lane_value(index)` each, aligned for vector loads.
template <typename Lane, std::size_t count, Lane (*lane_value)(std::size_t)>
struct LaneTable {
    alignas(64) Lane lanes[count];
    constexpr LaneTable() : lanes{} {
        for (std::size_t index = 0; index < count; ++index) lanes[index] = lane_value(index);
    }
};

// Byte shuffles (x86's pshufb, NEON's tbl, both of which give a zero for the index 0x80) that
// shift 16 bytes by whole bytes, bringing in zeros: the table's 16 bytes from a place of its own.
struct ByteShifts {
    alignas(64) std::uint8_t lanes[48];
    constexpr ByteShifts() : lanes{} {
        for (int lane = 0; lane < 48; ++lane)
            lanes[lane] = static_cast<std::uint8_t>(lane >= 16 && lane < 32 ? lane - 16 : 0x80);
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

// The bytes of a token (set in `token_bytes`) from its sixteenth on, past `vector_token_limit`:
// a run of sixteen is one of eight shifted onto itself, and so on down.
static_assert(vector_token_limit == 15, "sixteenth_characters finds the sixteenth character");
inline std::uint64_t sixteenth_characters(std::uint64_t token_bytes) {
    std::uint64_t run = token_bytes & (token_bytes << 1);  // the second byte of a run and later
    run &= run << 2;
    run &= run << 4;
    return run & (run << 8);
}

// What a block takes from the block before's last byte: white space (as before a round), a sign.
struct BlockCarry {
    std::uint64_t white = 1, sign = 0;
};

// The tokens of a block, as masks: their starts, those that are signs and minus signs, their first
// digits (after a sign), the white space after each that ends here, and negative first digits.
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

// The tokens of a window, as those of a block after white space, and `first_stop`: the first
// byte (64 for none) that makes its token and every later one the plain path's: neither white
// space, a digit nor a sign that starts a token, a sign with no digit after it, or a sixteenth
// character. A token that runs past the window is left for the next.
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

// The tokens of the window from the next byte that is not white space, to which `at` moves; none
// where fewer than `vector_read_ahead` bytes are left (a window, and the digit load of its last
// token, from byte 62 at the latest), or where a token of 64 bytes or more fills the window.
template <typename Steps>
WindowTokens next_window(const char* data, std::size_t length, std::size_t& at) {
    while (is_white_space(data[at])) ++at;
    if (length - at < vector_read_ahead) return {};
    return find_tokens(Steps::classify_window(data + at));
}

// The integer walk of steps that convert one token at a time.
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

// The two-stage integer walk. A round takes up to `listed_blocks` blocks of 64 bytes from `at`,
// each classified at a fixed place with what it needs of the block before in two bits
// (`BlockCarry`); it finds all its blocks' masks, then lists their tokens, then converts them a
// batch of eight at a time. A token that runs past the round is listed again by the next one.

inline constexpr std::size_t listed_blocks = 32, batch = 8;

// A round's tokens: where each starts and where the white space after it begins, from the origin.
struct TokenList {
    // A block lists at most 32 tokens; a listing step may store 64 entries from the list's end,
    // which also holds the batch entries that `convert_round` sets past the round's last.
    static constexpr std::size_t most_per_block = window / 2, step_stores = 64;
    static constexpr std::size_t capacity = (listed_blocks - 1) * most_per_block + step_stores;
    static_assert(listed_blocks * most_per_block + batch <= capacity);
    std::uint16_t starts[capacity], ends[capacity];
};

inline BlockCarry carry_after(const WindowMasks& masks, const BlockTokens& tokens) {
    constexpr int last = window - 1;
    return {masks.white >> last, tokens.signs >> last};
}

// A round's listing: how many token ends it listed, and where the plain path's token starts.
struct RoundListing {
    std::size_t ended = 0;
    bool stopped = false;
    std::size_t stop = 0;
};

// Where each token of a round's blocks starts and ends, as masks: all classified before any is
// listed, so that neither loop waits for the other.
struct RoundMasks {
    std::uint64_t starts[listed_blocks], ends[listed_blocks];
    std::size_t blocks = 0;
};

// The start of the last token that starts before the block, in the last earlier block with one.
inline std::size_t last_token_start(const RoundMasks& masks, std::size_t block) {
    std::size_t earlier = block;
    while (masks.starts[--earlier] == 0) {
    }
    return earlier * window + static_cast<std::size_t>(std::bit_width(masks.starts[earlier])) - 1;
}

// Drops from the block's masks the token that holds its first stray byte (neither white space, a
// digit nor a sign that starts a token, or white space after a lone sign) and every later one,
// and returns where that token starts, from the round's origin.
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

// Finds the masks of the blocks from `origin` until `wanted` tokens have ended, fewer than
// `vector_read_ahead` of the `room` bytes are left, or a stray byte stops it.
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
    // character at the round's second byte, whose byte before is the round's first.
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
    // A round starts at white space, as every later round does, so that the steps may read the
    // byte before each token: a token at `at` itself is the plain path's.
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
        if (converted < taken) return {at + list.starts[converted], stored};
        // Short of the count, every listed token was taken.
        if (listing.stopped && stored < count) return {at + listing.stop, stored};
        if (taken == 0) break;
        at += list.ends[taken - 1];
    }
    return {at, stored};
}

// Characters a block at a time: a block without white space stored whole, others compacted.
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

// A line of integers a step at a time, and the last few as the portable path writes them.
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
