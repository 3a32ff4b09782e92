// SPDX-License-Identifier: MIT
// The end of a family's file: the family's row, from the fast paths that the file names
// (`convert_integers`, `copy_characters` and `format_integers`, in the family's namespace), and
// the close of the region that family_begin.h opened, if it opened one.

namespace console::PATH_NAMESPACE {

const FastPathRow row{.name = row_name,
                      .convert_integers = convert_integers,
                      .copy_characters = copy_characters,
                      .format_integers = format_integers,
                      .runs_here = runs_here};

}  // namespace console::PATH_NAMESPACE

#if defined(PATH_INSTRUCTION_SETS) && !defined(PATH_EMULATED) && defined(__clang__)
#pragma clang attribute pop
#elif defined(PATH_INSTRUCTION_SETS) && !defined(PATH_EMULATED)
#pragma GCC pop_options
#endif
