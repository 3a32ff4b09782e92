// SPDX-License-Identifier: MIT
// The end of a family's file: its row, of the fast paths that the file names in its namespace
// (`convert_integers`, `copy_characters`, `format_integers`), and the close of the region.

namespace console::PATH_NAMESPACE {

const FastPathRow row{.name = row_name,
                      .convert_integers = convert_integers,
                      .copy_characters = copy_characters,
                      .format_integers = format_integers,
                      .runs_here = runs_here};

}  // namespace console::PATH_NAMESPACE

#if defined(PATH_REGION) && defined(__clang__)
#pragma clang attribute pop
#elif defined(PATH_REGION)
#pragma GCC pop_options
#endif
