// SPDX-License-Identifier: MIT
// The opening of a set's code. The set's file defines PATH_SET, the set's name, and, where not
// every processor of the target has the set, PATH_INSTRUCTION_SETS, its list from
// instruction_sets.h; PATH_INTRINSICS names the header of its intrinsics, if any. This header
// includes everything that the set's code includes, and then opens the region in which that
// code is compiled for the set's instructions: one pragma for the whole file, as simdjson's
// begin.h has it, in place of an attribute on each function. set_end.h closes the region.
//
// The headers come first, outside the region: an inline function of a shared header declared
// inside it would be compiled here for the set's instructions, and at the link that copy could
// stand for the one that another file compiled without them.
//
// The tests compile a set a second time over an emulation of its intrinsics, for a processor
// that lacks the set: PATH_EMULATED then names the emulation's header. The code is compiled for
// no instructions of its own, in a namespace and a row of its own, <set>_emulated, which every
// processor runs.

#if !defined(PATH_SET)
#error "PATH_SET must be defined by the file of the set"
#endif

#include <algorithm>
#include <bit>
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
#define PATH_PRAGMA(words) _Pragma(PATH_STRING(words))

// The set's namespace, its row of the table (<set>_fast_paths) and the row's name.
#if defined(PATH_EMULATED)
#define PATH_NAMESPACE PATH_JOINED(PATH_SET, _emulated)
#else
#define PATH_NAMESPACE PATH_SET
#endif
#define PATH_ROW PATH_JOINED(PATH_NAMESPACE, _fast_paths)
#define PATH_ROW_NAME PATH_STRING(PATH_NAMESPACE)

#if !defined(PATH_INSTRUCTION_SETS) || defined(PATH_EMULATED)
#define PATH_REGION_SETS(SET)
#else
#define PATH_REGION_SETS(SET) PATH_INSTRUCTION_SETS(SET)
#endif

namespace console::PATH_NAMESPACE {

// Whether this processor, and for its vector registers the operating system (XCR0), has every
// instruction set that the paths use, as libgcc reads them in a constructor of its own, before
// the program's. Outside the region, since every processor runs it.
#define PATH_SUPPORTED(name) &&__builtin_cpu_supports(name)
inline bool runs_here() { return true PATH_REGION_SETS(PATH_SUPPORTED); }
#undef PATH_SUPPORTED

}  // namespace console::PATH_NAMESPACE

// The target string opens with SSE2, which every amd64 processor has, so that each name of the
// list follows a comma.
#define PATH_AFTER_COMMA(name) "," name
#define PATH_TARGET_STRING "sse2" PATH_REGION_SETS(PATH_AFTER_COMMA)
#if defined(PATH_INSTRUCTION_SETS) && !defined(PATH_EMULATED)
#define PATH_REGION 1
#if defined(__clang__)
PATH_PRAGMA(clang attribute push(__attribute__((target(PATH_TARGET_STRING))), apply_to = function))
#else
PATH_PRAGMA(GCC push_options)
PATH_PRAGMA(GCC target(PATH_TARGET_STRING))
#endif
#endif
