// SPDX-License-Identifier: MIT
// The end of a set's code: closes the region that set_begin.h opened.

#if defined(PATH_REGION)
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#undef PATH_REGION
#endif
