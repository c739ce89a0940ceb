#pragma once
// Accelerator tables (RT_ACCELERATOR): entries of eight bytes, the last one
// marked; the window layer makes its tables from them.
#include "platform/base/windef.h"

#include <optional>
#include <span>
#include <vector>

namespace pl::res {

struct AcceleratorEntry {
    BYTE flags = 0; // FVIRTKEY, FSHIFT, FCONTROL, FALT, FNOINVERT
    WORD key = 0;   // a virtual key, or a character
    WORD command = 0;
};

// Null for an empty table, one cut off before its marked last entry, or flags
// no table has.
std::optional<std::vector<AcceleratorEntry>> ParseAcceleratorTable(std::span<const BYTE> data);
std::optional<std::vector<AcceleratorEntry>> LoadAcceleratorTable(HINSTANCE h, LPCSTR name);

} // namespace pl::res
