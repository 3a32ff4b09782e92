// SPDX-License-Identifier: MIT
// The opening of a set's code, as simdjson's begin.h is. The set's file defines PATH_SET, its
// name; PATH_INTRINSICS, the header of its intrinsics, if any; and, where not every processor
// of the target has the set, PATH_INSTRUCTION_SETS, its list from instruction_sets.h. This
// header includes all that the set's code uses, then opens one region in which every function
// is compiled for those instruction sets; PATH_REGION_END, at the end of the file, closes it. The
// headers come first, outside the region: an inline function of a shared header declared in it
// would be compiled for the set's instructions, and at the link that copy could stand for another
// file's.
//
// The tests compile a set again over an emulation of its intrinsics (PATH_EMULATED names its
// header), for processors that lack the set: then no region opens, and the code forms a
// namespace and a row of their own, <set>_emulated, which every processor runs.

#if !defined(PATH_SET)
#error "PATH_SET must be defined by the file of the set"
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

// The set's namespace, its row of the table (<set>_fast_paths) and the row's name, and the
// instruction sets of its region, if it opens one.
#if defined(PATH_EMULATED)
#define PATH_NAMESPACE PATH_JOINED(PATH_SET, _emulated)
#else
#define PATH_NAMESPACE PATH_SET
#endif
#define PATH_ROW PATH_JOINED(PATH_NAMESPACE, _fast_paths)
#define PATH_ROW_NAME PATH_STRING(PATH_NAMESPACE)
#if defined(PATH_INSTRUCTION_SETS) && !defined(PATH_EMULATED)
#define PATH_REGION 1
#define PATH_REGION_SETS(SET) PATH_INSTRUCTION_SETS(SET)
#else
#define PATH_REGION_SETS(SET)
#endif

namespace console {

extern const FastPathRow PATH_ROW;  // defined by the set's file

// Whether this processor, and for the vector registers the operating system (XCR0), has every
// instruction set of the region, as libgcc reads them before the program starts. It stands
// outside the region, since every processor runs it.
#define PATH_SUPPORTED(name) &&__builtin_cpu_supports(name)
namespace PATH_NAMESPACE {
inline bool runs_here() { return true PATH_REGION_SETS(PATH_SUPPORTED); }
}  // namespace PATH_NAMESPACE
#undef PATH_SUPPORTED

}  // namespace console

// The target string opens with SSE2, which every amd64 processor has, so that each name of the
// list follows a comma.
#define PATH_AFTER_COMMA(name) "," name
#define PATH_TARGET_STRING "sse2" PATH_REGION_SETS(PATH_AFTER_COMMA)
#define PATH_PRAGMA(words) _Pragma(PATH_STRING(words))
#if defined(PATH_REGION) && defined(__clang__)
PATH_PRAGMA(clang attribute push(__attribute__((target(PATH_TARGET_STRING))), apply_to = function))
#define PATH_REGION_END _Pragma("clang attribute pop")
#elif defined(PATH_REGION)
PATH_PRAGMA(GCC push_options)
PATH_PRAGMA(GCC target(PATH_TARGET_STRING))
#define PATH_REGION_END _Pragma("GCC pop_options")
#else
#define PATH_REGION_END
#endif
