#pragma once
// The iteration handle of lists and maps.
struct __POSITION {};
typedef __POSITION* POSITION;
#define BEFORE_START_POSITION ((POSITION)-1L)

namespace pl::afx {
// An index or position that names no element is a bug in the caller: it stops
// the program with the name of the collection rather than touch other memory.
[[noreturn]] void CollectionFault(const char* what);
} // namespace pl::afx
