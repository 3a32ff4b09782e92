// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

// The lowest start s at which b (b_size elements) occurs in a (a_size elements) as an unbroken
// run, b[k] == a[s + k] for every k; -1 when there is none. A size of zero or below holds no
// element, so an empty b is found at 0 whenever a_size - b_size is not below zero.
//
// The starts are tried from the lowest up, each compared from b's first element to the first
// unequal pair. That is quick on ordinary input, but takes a_size times b_size comparisons on
// input such as a of ones and b of ones ending in a two. Once the comparisons pass the budget
// (as many as a_size by default), the search goes on from the start it has reached
// with the Two-Way method, which takes linear time and no memory: the result is the same.
int find_first(const int* a, int a_size, const int* b, int b_size);

// The same search, and whether it changed to Two-Way: with the default budget, or another.
enum class SearchMethod { naive, two_way };
struct SearchResult {
    int index;
    SearchMethod method;
};
SearchResult search_first(const int* a, int a_size, const int* b, int b_size);
SearchResult search_first(const int* a, int a_size, const int* b, int b_size, std::int64_t budget);

// The Two-Way search on its own: the lowest start of b in a, or -1, for sizes from 1 up.
std::int64_t two_way_search(const int* a, std::int64_t a_size, const int* b, std::int64_t b_size);
