// SPDX-License-Identifier: MIT
// The opening of a family's file, as simdjson's begin.h is. The file defines PATH_FAMILY, its
// name; PATH_INTRINSICS, its intrinsics' header, if any; and PATH_INSTRUCTION_SETS, its list from
// instruction_sets.h, where not every processor of the architecture has them. This includes what
// the family's code uses, outside the region (an inline function of a shared header would be
// compiled for the family's instructions, and could stand for another file's at the link), then
// opens one region compiled for those instruction sets, which family_end.h closes. The tests
// compile a family again over emulated intrinsics (PATH_EMULATED names their header): then no
// region opens, and the namespace and row are <family>_emulated's, which every processor runs.

#if !defined(PATH_FAMILY)
#error "PATH_FAMILY must be defined by the family's file"
#endif

#include <algorithm>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fast_paths/fast_paths.h"
#include "fast_paths/instruction_sets.h"
#include "text/byte_classes.h"
#include "text/decimal.h"
#include "text/token_rules.h"

#if defined(PATH_EMULATED)
#include PATH_EMULATED
#elif defined(PATH_INTRINSICS)
#include PATH_INTRINSICS
#endif

#define PATH_JOINED_(first, second) first##second
#define PATH_JOINED(first, second) PATH_JOINED_(first, second)
#define PATH_STRING_(name) #name
#define PATH_STRING(name) PATH_STRING_(name)

// The family's namespace, which holds its row, and the instruction sets of its region.
#if defined(PATH_EMULATED)
#define PATH_NAMESPACE PATH_JOINED(PATH_FAMILY, _emulated)
#else
#define PATH_NAMESPACE PATH_FAMILY
#endif
#if defined(PATH_INSTRUCTION_SETS) && !defined(PATH_EMULATED)
#define PATH_REGION 1
#define PATH_REGION_SETS(SET) PATH_INSTRUCTION_SETS(SET)
#else
#define PATH_REGION_SETS(SET)
#endif

namespace console::PATH_NAMESPACE {

// The family's row of the table (table.cpp), which family_end.h defines, and its name.
extern const FastPathRow row;
inline constexpr const char* row_name = PATH_STRING(PATH_NAMESPACE);

// Whether this processor (and for vector registers the system) has every instruction set of the
// region, as instruction_sets.h asks; outside the region, as every processor runs it.
inline bool runs_here() { return true PATH_REGION_SETS(INSTRUCTION_SET_SUPPORTED); }

}  // namespace console::PATH_NAMESPACE

#define PATH_PRAGMA(words) _Pragma(PATH_STRING(words))
#define PATH_TARGET INSTRUCTION_SET_TARGET_OPENING PATH_REGION_SETS(INSTRUCTION_SET_TARGET_NEXT)
#if defined(PATH_REGION) && defined(__clang__)
PATH_PRAGMA(clang attribute push(__attribute__((target(PATH_TARGET))), apply_to = function))
#elif defined(PATH_REGION)
PATH_PRAGMA(GCC push_options)
PATH_PRAGMA(GCC target(PATH_TARGET))
#endif
