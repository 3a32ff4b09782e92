// SPDX-License-Identifier: MIT
#include "seqsearch/search.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// Four ints in a vector register: GCC's and Clang's vectors, which each target compiles to its
// own instructions (SSE2 on amd64, NEON on arm64), or to plain ones where it has none.
using Lanes = int __attribute__((vector_size(16)));

Lanes lanes_at(const int* elements) {
    Lanes lanes;
    std::memcpy(&lanes, elements, sizeof lanes);
    return lanes;
}

// Whether any lane of a comparison's result is set.
bool any_lane(Lanes compared) {
    std::uint64_t halves[2];
    std::memcpy(halves, &compared, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

// The first index from from up to to (excluded) at which a holds value, or to: sixteen
// elements a step, four compares and an or, then the step that holds it element by element.
std::int64_t first_equal(const int* a, std::int64_t from, std::int64_t to, int value) {
    const Lanes wanted = Lanes{} + value;
    for (; to - from >= 16; from += 16) {
        const Lanes hits = (lanes_at(a + from) == wanted) | (lanes_at(a + from + 4) == wanted) |
                           (lanes_at(a + from + 8) == wanted) | (lanes_at(a + from + 12) == wanted);
        if (any_lane(hits)) break;
    }
    while (from < to && a[from] != value) ++from;
    return from;
}

// How many elements from their starts a and b have in common, up to size: sixteen elements
// a step, four compares and an and, then the step that differs element by element.
std::int64_t common_length(const int* a, const int* b, std::int64_t size) {
    std::int64_t same = 0;
    for (; size - same >= 16; same += 16) {
        const Lanes equal = (lanes_at(a + same) == lanes_at(b + same)) &
                            (lanes_at(a + same + 4) == lanes_at(b + same + 4)) &
                            (lanes_at(a + same + 8) == lanes_at(b + same + 8)) &
                            (lanes_at(a + same + 12) == lanes_at(b + same + 12));
        if (any_lane(~equal)) break;
    }
    while (same < size && a[same] == b[same]) ++same;
    return same;
}

// Naive comparisons allowed per element of a before the search changes to Two-Way. Ordinary
// input takes about one, its scan for b's first element, and ends with the naive search still.
constexpr std::int64_t comparisons_per_element = 1;

// A split of b into a left part b[0 .. split] and the lexicographically greatest suffix
// b[split + 1 ..] (split is -1 when that suffix is the whole of b), and the suffix's period.
struct MaximalSuffix {
    std::int64_t split;
    std::int64_t period;
};

// The greatest suffix of b under the order given by is_less.
template <typename Less>
MaximalSuffix maximal_suffix(const int* b, std::int64_t b_size, Less is_less) {
    std::int64_t split = -1, candidate = 0, offset = 1, period = 1;
    while (candidate + offset < b_size) {
        const int current = b[split + offset], challenger = b[candidate + offset];
        if (challenger == current) {
            if (offset == period) {
                candidate += period;
                offset = 1;
            } else {
                ++offset;
            }
        } else if (is_less(challenger, current)) {
            candidate += offset;
            offset = 1;
            period = candidate - split;
        } else {
            split = candidate++;
            offset = period = 1;
        }
    }
    return {split, period};
}

}  // namespace

// Crochemore and Perrin's Two-Way method. b is split at a critical point into a left and a
// right part; each attempt compares the right part from left to right, then the left part
// from right to left, and the shifts after a mismatch never skip an occurrence. When b is
// periodic, the part of it known to match after a shift by the period is not compared again.
std::int64_t two_way_search(const int* a, std::int64_t a_size, const int* b, std::int64_t b_size) {
    const MaximalSuffix by_less = maximal_suffix(b, b_size, [](int x, int y) { return x < y; });
    const MaximalSuffix by_greater = maximal_suffix(b, b_size, [](int x, int y) { return x > y; });
    // The critical factorisation: the split of the two that leaves the shorter suffix.
    const MaximalSuffix critical = by_greater.split > by_less.split ? by_greater : by_less;
    const std::int64_t split = critical.split;

    std::int64_t period = critical.period, remembered_after_shift = 0;
    if (std::equal(b, b + split + 1, b + period)) {
        remembered_after_shift = b_size - period;
    } else {
        period = std::max(split + 1, b_size - split - 1) + 1;
    }

    const std::int64_t last_start = a_size - b_size, first_right = split + 1;
    std::int64_t remembered = 0;  // b[0 .. remembered) is known to match at this start
    for (std::int64_t start = 0; start <= last_start;) {
        if (remembered == 0 && a[start + first_right] != b[first_right]) {
            // Each start whose element under the right part's first differs fails at its first
            // comparison and shifts by one: a scan passes over them all at once.
            start =
                first_equal(a, start + first_right, last_start + first_right + 1, b[first_right]) -
                first_right;
            if (start > last_start) break;
        }
        const int* const under = a + start;
        std::int64_t right = std::max(first_right, remembered);
        while (right < b_size && b[right] == under[right]) ++right;
        if (right < b_size) {
            start += right - split;
            remembered = 0;
            continue;
        }
        std::int64_t left = first_right;
        while (left > remembered && b[left - 1] == under[left - 1]) --left;
        if (left <= remembered) return start;
        start += period;
        remembered = remembered_after_shift;
    }
    return -1;
}

SearchResult search_first(const int* a, int a_size, const int* b, int b_size, std::int64_t budget) {
    // In 64 bits the last start cannot overflow, whatever the signs of the sizes.
    const std::int64_t last_start = std::int64_t{a_size} - b_size;
    for (std::int64_t start = 0; start <= last_start; ++start) {
        if (budget < 0 && b_size > 0) {
            const std::int64_t found = two_way_search(a + start, a_size - start, b, b_size);
            return {found < 0 ? -1 : static_cast<int>(start + found), SearchMethod::two_way};
        }
        if (b_size > 0) {
            // Each start whose element differs from b's first costs one comparison: a scan
            // passes over them at once, as far as the budget reaches, and charges them all.
            const std::int64_t scanned = std::min(last_start, start + budget) + 1;
            const std::int64_t next = first_equal(a, start, scanned, b[0]);
            budget -= next - start;
            start = next;
            if (start == scanned) {
                --start;  // the loop goes on at scanned, where the budget has run out
                continue;
            }
        }
        const std::int64_t offset = common_length(a + start, b, b_size);
        // So, too, where b is empty.
        if (offset >= b_size) return {static_cast<int>(start), SearchMethod::naive};
        budget -= offset + 1;
    }
    return {-1, SearchMethod::naive};
}

SearchResult search_first(const int* a, int a_size, const int* b, int b_size) {
    return search_first(a, a_size, b, b_size, comparisons_per_element * std::max(a_size, 1));
}

int find_first(const int* a, int a_size, const int* b, int b_size) {
    return search_first(a, a_size, b, b_size).index;
}
