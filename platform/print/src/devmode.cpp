// DEVMODE and DEVNAMES in global memory blocks.
#include "platform/print/src/devmode.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pl::print {

namespace {

// Copies bytes into a block, growing or making it; the block's handle.
HGLOBAL Store(HGLOBAL old, const void* data, size_t size) {
    // The handle returned may differ from the one passed in, so callers must keep the result. A
    // block that is already large enough is reused at its old size, with any bytes past the new
    // data left as they were.
    HGLOBAL h = old;
    if (h && GlobalSize(h) < size)
        h = GlobalReAlloc(h, size, GMEM_MOVEABLE);
    if (!h)
        h = GlobalAlloc(GHND, size);
    if (!h)
        return nullptr;
    void* p = GlobalLock(h);
    if (!p)
        return nullptr;
    std::memcpy(p, data, size);
    GlobalUnlock(h);
    return h;
}

// The block's bytes, or nothing.
bool Load(HGLOBAL block, std::vector<char>& out) {
    if (!block)
        return false;
    // This is the size of the allocation, which can be larger than what was stored, so readers
    // must accept trailing bytes.
    SIZE_T size = GlobalSize(block);
    const void* p = GlobalLock(block);
    if (!p || size == 0)
        return false;
    out.assign(static_cast<const char*>(p), static_cast<const char*>(p) + size);
    GlobalUnlock(block);
    return true;
}

} // namespace

DEVMODE MakeDevMode(const PrinterInfo& printer, const PageSetup& setup) {
    DEVMODE m{};
    // Copying one character less than the field holds leaves the last byte zero, so a long name is
    // cut but still terminated.
    std::strncpy(reinterpret_cast<char*>(m.dmDeviceName), printer.name.c_str(), CCHDEVICENAME - 1);
    m.dmSpecVersion = DM_SPECVERSION;
    m.dmSize = sizeof(DEVMODE);
    m.dmFields =
        DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES | DM_PRINTQUALITY | DM_YRESOLUTION | DM_COLOR;
    m.dmOrientation = setup.orientation;
    m.dmPaperSize = setup.paper;
    // The upper limit is the one the print dialog accepts, and it fits the short field.
    m.dmCopies = static_cast<short>(std::clamp(setup.copies, 1, 9999));
    m.dmPrintQuality = static_cast<short>(setup.dpi);
    m.dmYResolution = static_cast<short>(setup.dpi);
    m.dmColor = DMCOLOR_COLOR;
    m.dmScale = 100;
    return m;
}

// Only members flagged in dmFields are looked at, and a value out of range leaves the setup as it
// was.
void ApplyDevMode(const DEVMODE& m, PageSetup& setup) {
    if ((m.dmFields & DM_ORIENTATION) &&
        (m.dmOrientation == DMORIENT_PORTRAIT || m.dmOrientation == DMORIENT_LANDSCAPE))
        setup.orientation = m.dmOrientation;
    if (m.dmFields & DM_PAPERSIZE) {
        const auto& papers = Papers();
        // A paper outside Papers() is ignored, since the setup dialog finds its selection by
        // position in that list.
        if (std::find(papers.begin(), papers.end(), m.dmPaperSize) != papers.end())
            setup.paper = m.dmPaperSize;
    }
    if ((m.dmFields & DM_COPIES) && m.dmCopies > 0)
        setup.copies = m.dmCopies;
    // The resolution stays the printer's: 72 to 1200 dpi are taken.
    if ((m.dmFields & DM_PRINTQUALITY) && m.dmPrintQuality >= 72 && m.dmPrintQuality <= 1200)
        setup.dpi = m.dmPrintQuality;
}

HGLOBAL StoreDevMode(HGLOBAL old, const DEVMODE& mode) {
    return Store(old, &mode, sizeof(mode));
}

HGLOBAL StoreDevNames(HGLOBAL old, const DeviceNames& n) {
    // The strings follow the header, and each offset is counted from the start of the block. With
    // an 8-byte header, "winspool" starts at 8 and takes 9 bytes with its terminator, so the
    // device name starts at 17.
    std::vector<char> bytes(sizeof(DEVNAMES));
    auto add = [&bytes](const std::string& s) {
        WORD at = static_cast<WORD>(bytes.size());
        bytes.insert(bytes.end(), s.begin(), s.end());
        bytes.push_back(0);
        return at;
    };
    DEVNAMES head{};
    head.wDriverOffset = add(n.driver);
    head.wDeviceOffset = add(n.device);
    head.wOutputOffset = add(n.output);
    head.wDefault = n.isDefault ? DN_DEFAULTPRN : 0;
    // The header goes in last, once all the offsets are known.
    std::memcpy(bytes.data(), &head, sizeof(head));
    return Store(old, bytes.data(), bytes.size());
}

bool ReadDevMode(HGLOBAL block, DEVMODE& out) {
    std::vector<char> b;
    // A shorter block from an older structure is accepted if it reaches dmFormName; the members it
    // lacks stay zero.
    if (!Load(block, b) || b.size() < offsetof(DEVMODE, dmFormName))
        return false;
    out = DEVMODE{};
    std::memcpy(&out, b.data(), std::min(b.size(), sizeof(DEVMODE)));
    // The name comes from the caller's memory and may lack a terminator.
    out.dmDeviceName[CCHDEVICENAME - 1] = 0;
    return true;
}

bool ReadDevNames(HGLOBAL block, DeviceNames& out) {
    std::vector<char> b;
    if (!Load(block, b) || b.size() < sizeof(DEVNAMES))
        return false;
    DEVNAMES head;
    std::memcpy(&head, b.data(), sizeof(head));
    // Each string must start inside the block and end before its end.
    auto text = [&b](WORD at, std::string& s) {
        // An offset into the header itself is refused as well as one past the end.
        if (at < sizeof(DEVNAMES) || at >= b.size())
            return false;
        const char* start = b.data() + at;
        const void* end = std::memchr(start, 0, b.size() - at);
        if (!end)
            return false;
        s.assign(start, static_cast<const char*>(end));
        return true;
    };
    out.isDefault = (head.wDefault & DN_DEFAULTPRN) != 0;
    // Reading stops at the first bad string, so on false the output may already be partly filled.
    return text(head.wDriverOffset, out.driver) && text(head.wDeviceOffset, out.device) &&
           text(head.wOutputOffset, out.output);
}

} // namespace pl::print
