#pragma once
// DEVMODE and DEVNAMES blocks in global memory, as the print dialog hands
// them over and takes them back.
#include "platform/print/print.h"

#include <string>

namespace pl::print {

struct DeviceNames {
    std::string driver, device, output;
    bool isDefault = false;
};

DEVMODE MakeDevMode(const PrinterInfo& printer, const PageSetup& setup);
// Orientation, paper, copies and resolution where the block says so.
void ApplyDevMode(const DEVMODE& mode, PageSetup& setup);
// A new movable block, or the old one rewritten (grown as needed); null when
// memory runs out.
HGLOBAL StoreDevMode(HGLOBAL old, const DEVMODE& mode);
HGLOBAL StoreDevNames(HGLOBAL old, const DeviceNames& names);
// What a block holds; false for a missing or malformed block.
bool ReadDevMode(HGLOBAL block, DEVMODE& out);
bool ReadDevNames(HGLOBAL block, DeviceNames& out);

} // namespace pl::print
