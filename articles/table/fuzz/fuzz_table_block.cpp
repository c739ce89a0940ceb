// Fuzzes the table model: every layout, the copy and the offset look-ups on
// a table area of exactly the input's size. The first byte picks the table.
#include <cstring>
#include <memory>

#include "articles/table/ArticleTable.h"

namespace {
class Metrics : public ITablePrinter {
public:
    int TextWidth(int style, const char* text, int n) override {
        int w = 0;
        // A character is 4 to 14 pixels wide: 'a' is 97, 97 & 7 is 1, so it takes 5 in style 0.
        // Widths hang on the bytes and the style alone, so an input gives the same layout at each
        // run.
        for (int i = 0; i < n; ++i)
            w += 4 + (static_cast<unsigned char>(text[i]) & 7) + (style & 3);
        return w;
    }
    void CreatePrintFonts(int) override {}
    BOOL ContinueInPortrait() override { return TRUE; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 307200)
        return 0;
    const short table = data[0] & 3;
    // The area gets a heap block of exactly its size, so that a memory checker sees a read one
    // byte past it. For a one-byte input one byte is allocated and none copied.
    std::unique_ptr<BYTE[]> bytes(new BYTE[size - 1 ? size - 1 : 1]);
    std::memcpy(bytes.get(), data + 1, size - 1);
    Metrics m;
    CArticleTable t(bytes.get(), static_cast<DWORD>(size - 1), table, nullptr, m);
    if (!t.IsValid())
        return 0;
    t.LayOutForPrint(m, 2400, 3150);
    t.LayOutForPrint(m, 3150, 2400);
    if (t.m_nItems > 0) {
        const TableItem& last = t.m_pItems[t.m_nItems - 1];
        const int end = static_cast<int>(last.offset) + last.length;
        (void)t.CopyText(0, reinterpret_cast<const char*>(t.m_pText), end);
    }
    for (int i = 0; i < t.m_nItems; ++i) {
        const TableItemLayout& l = t.m_screen[static_cast<size_t>(i)];
        // An item may have no lines; the index then falls back to 0 instead of -1.
        if (l.lineCount > 30 ||
            l.lineStart[l.lineCount ? l.lineCount - 1 : 0] > t.m_pItems[i].length)
            __builtin_trap();
    }
    (void)t.CountToOffset(7);
    (void)t.CountSkippedCells(3);
    return 0;
}
