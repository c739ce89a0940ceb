// CArticleTable: finding the block, the grid layouts, link areas and the
// positions of search hits.
#include "articles/table/ArticleTable.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstring>

#include "articles/data/ArticleRecord.h"
#include "articles/document/ArticleDocument.h"
#include "core/data/HitList.h"
#include "core/data/Reference.h"

namespace {

constexpr int kTableWidths[kTableMaxCells + 1] = {0,    610,  610,  610,  810,  1010, 1200,
                                                  1060, 1210, 1360, 1510, 1660, 1810, 1960,
                                                  1510, 1610, 1710, 1810, 1910, 2010, 2110};

BOOL IsBlank(BYTE ch) {
    return ch == 0 || ch == ' ' || ch == '\t' || ch == '\r' || ch == '\n';
}

BOOL IsBreak(char ch) {
    switch (ch) {
    case ' ':
    case '.':
    case ';':
    case ':':
    case '-':
    case '!':
    case '?':
    case '\n':
        return TRUE;
    default:
        return FALSE;
    }
}

// A number: a digit first, or a sign or other punctuation before a digit.
BOOL LooksNumeric(const char* t, int length) {
    const auto c0 = static_cast<unsigned char>(t[0]);
    if (std::isdigit(c0))
        return TRUE;
    return length > 1 && std::ispunct(c0) && std::isdigit(static_cast<unsigned char>(t[1]));
}

// How far a line reaches within its room: k characters, ending at x = w.
struct Reach {
    int k = 0, w = 0;
};

// One style's text widths: summed from the measure's width table when it has
// one, else measured.
class StyleWidths {
public:
    StyleWidths(ITableMeasure& m, int nStyle)
        : m_measure(&m), m_nStyle(nStyle), m_pTable(m.CharWidths(nStyle)) {}
    int Style() const { return m_nStyle; }
    const int* Table() const { return m_pTable; }
    // The width of n characters; with a table, summing may stop once it
    // passes limit (any width above limit serves the caller as well).
    int Of(const char* t, int n, int limit = INT_MAX) const {
        if (!m_pTable)
            return m_measure->TextWidth(m_nStyle, t, n);
        // Small enough to inline into the layout loop; four characters
        // between looks at the limit.
        const auto* u = reinterpret_cast<const unsigned char*>(t);
        int w = 0, k = 0;
        for (; k + 4 <= n && w <= limit; k += 4)
            w += m_pTable[u[k]] + m_pTable[u[k + 1]] + m_pTable[u[k + 2]] + m_pTable[u[k + 3]];
        for (; k < n && w <= limit; ++k)
            w += m_pTable[u[k]];
        return w;
    }
    // With a width table, how far a line starting at s reaches within W.
    static Reach Walk(const int* table, const char* t, int rest, int s, int W) {
        const auto* u = reinterpret_cast<const unsigned char*>(t);
        Reach r{0, s};
        // Four characters at once while all four fit (no width is negative).
        for (; r.k + 4 <= rest; r.k += 4) {
            const int four =
                table[u[r.k]] + table[u[r.k + 1]] + table[u[r.k + 2]] + table[u[r.k + 3]];
            if (r.w + four > W)
                break;
            r.w += four;
        }
        while (r.k < rest && r.w + table[u[r.k]] <= W)
            r.w += table[u[r.k++]];
        return r;
    }
    // Where a line of the rest starting at s breaks in a room of W: FALSE when
    // the whole rest fits (s + its width <= W), n then its width; else n is
    // the largest prefix below rest with s + width(n) < W (0 when none).
    // reach: the walk of this line when the caller has made it already.
    BOOL Break(const char* t, int rest, int s, int W, int& n, const Reach* reach) const {
        if (m_pTable) {
            // One walk: as far as the line may reach, then back off the
            // characters that end exactly at W.
            const Reach r = reach ? *reach : Walk(m_pTable, t, rest, s, W);
            int w = r.w, k = r.k;
            if (k == rest) {
                n = w - s;
                return FALSE;
            }
            while (k > 0 && w >= W)
                w -= m_pTable[static_cast<unsigned char>(t[--k])];
            n = k;
            return TRUE;
        }
        const int restWidth = Of(t, rest);
        n = restWidth;
        if (s + restWidth <= W)
            return FALSE;
        n = 0;
        if (rest <= 1)
            return TRUE;
        // Start from the share of the rest that the room would hold at its
        // average width, then step.
        n = restWidth > 0 ? static_cast<int>(static_cast<long long>(rest) * (W - s) / restWidth)
                          : rest;
        n = std::clamp(n, 1, rest - 1);
        if (s + Of(t, n) < W) {
            while (n + 1 < rest && s + Of(t, n + 1) < W)
                ++n;
        } else {
            while (n > 0 && s + Of(t, n) >= W)
                --n;
        }
        return TRUE;
    }

private:
    ITableMeasure* m_measure;
    int m_nStyle;
    const int* m_pTable;
};

// Wraps an item whose line starting at s passes W into lay's line starts;
// the item may move down a line first. Returns the x at which the cell's
// next item would go on. Everything comes by value, so that the layout loop
// keeps its own state in registers, and the line the item ends on follows
// from its layout (LastLine), not from a second result handed back.
// first: the walk of the item's first line, when made.
[[gnu::noinline]] int WrapItem(const StyleWidths widths, const char* t, int length, int W, int colX,
                               int s, TableItemLayout& lay, const Reach first, BOOL walked) {
    const int all = length + 1; // with the terminator
    BOOL moved = FALSE;
    int d = 0, last = -1;
    for (;;) {
        const int from = lay.lineStart[d];
        const int rest = all - from;
        if (d >= kTableMaxLines - 1)
            break;
        int n = 0;
        if (!widths.Break(t + from, rest, s, W, n, d == 0 && !moved && walked ? &first : nullptr)) {
            last = n;
            break;
        }
        const BOOL fitted = n > 0;
        while (n > 0 && !IsBreak(t[from + n - 1]))
            --n;
        if (fitted && n == 0) {
            // Only an item that follows others in its cell gains by moving.
            if (d == 0 && !moved && s > 0) {
                lay.firstLine = static_cast<WORD>(lay.firstLine + 1);
                lay.xFirst = static_cast<short>(colX);
                s = 0;
                moved = TRUE;
                continue;
            }
            lay.lineStart[d + 1] = static_cast<WORD>(length);
            break;
        }
        lay.lineStart[d + 1] = static_cast<WORD>(from + n);
        ++d;
        lay.lineCount = static_cast<BYTE>(d + 1);
        s = 0;
    }
    const int at = lay.lineStart[lay.lineCount - 1];
    return s + (last >= 0 ? last : widths.Of(t + at, all - at));
}

// The line a wrapped item ends on, from the line l it started on: one down
// when it moved (its first line no longer l, even where the 16 bits of the
// layout wrap round), and one for each further line.
int LastLine(const TableItemLayout& lay, int l) {
    return l + (lay.firstLine != static_cast<WORD>(l)) + lay.lineCount - 1;
}

} // namespace

// What a layout run and its items share. The item loop keeps l, x and M in
// locals and hands them over only to an item it cannot lay out itself.
struct CArticleTable::Pass {
    Pass(ITableMeasure& measure) : m(measure), widths(measure, 0) {}
    ITableMeasure& m;
    StyleWidths widths; // of the last style asked for: items mostly share one
    BOOL bScreen = FALSE;
    TableItemLayout* lays = nullptr;
    int w0 = 0, probe = 0, nHighlightOffset = -1;
    int unfixed = 0; // every item before it has a fixed-row flag
    int headingLines = 0, fixedEdge = 0;
    // The row's
    int kind = 0, heading = 0, c = 0, W = 0, pitch = 0, L = 0;
    BOOL foot = FALSE;
    // The cell's
    int colX = 0;
    BOOL centred = FALSE, numbers = FALSE, fixedColumn = FALSE, noLines = FALSE;
    // The running line, x and highest line
    int l = 0, x = 0, M = 0;
};

CArticleTable::Grid CArticleTable::ScreenGrid() {
    Grid g;
    for (int c = 1; c <= kTableMaxCells; ++c) {
        const int spacing = c == 2 ? 300 : c <= 6 ? 200 : c <= 13 ? 150 : 100;
        for (int i = 0; i < c; ++i)
            g.columnX[c][i] = c == 1 ? 10 : 10 + i * spacing + (c >= 14 && i >= 10 ? 100 : 0);
        g.textWidth[c] = c == 1 ? 600 : c == 2 ? 290 : c <= 6 ? 190 : c <= 13 ? 140 : 90;
        g.pitch[c] = c <= 2 ? 20 : c <= 6 ? 200 : c <= 13 ? 150 : 100;
        g.tableWidth[c] = kTableWidths[c];
    }
    return g;
}

CArticleTable::CArticleTable(CArticleDocument* pDocument, short nTable, ITableMeasure& screen)
    : m_pDocument(pDocument), m_nTable(nTable), m_screenMeasure(screen) {
    m_pLinkAreas.reset(new TableLinkArea[kTableLinkAreas]);
    ArticleRecord* record = pDocument ? pDocument->GetRecord() : nullptr;
    if (!record || !record->Buffer() || record->TableCount() == 0)
        return;
    const DWORD start = record->textStart + ov::articles::ReadDword(record->TableEntry(0));
    if (start > record->dataLength)
        return;
    const CHitList* positions = nullptr;
    if (CReference* ref = pDocument->GetReference())
        positions = ref->GetPositionList();
    Build(record->Buffer() + start, record->dataLength - start, nTable, positions);
}

CArticleTable::CArticleTable(BYTE* pTables, DWORD nLength, short nTable, const CHitList* pPositions,
                             ITableMeasure& screen)
    : m_nTable(nTable), m_screenMeasure(screen) {
    m_pLinkAreas.reset(new TableLinkArea[kTableLinkAreas]);
    Build(pTables, nLength, nTable, pPositions);
}

CArticleTable::~CArticleTable() = default;

BOOL CArticleTable::Locate(BYTE* pTables, DWORD nLength, short nTable) {
    if (!pTables || nTable < 0)
        return FALSE;
    size_t at = 0;
    for (int t = 0;; ++t) {
        if (nLength - at < sizeof(TableBlockHeader))
            return FALSE;
        const auto* h = reinterpret_cast<const TableBlockHeader*>(pTables + at);
        const size_t links = at + sizeof(TableBlockHeader);
        const size_t rows = links + size_t{h->linkCount} * sizeof(TableLinkEntry);
        const size_t cells = rows + size_t{h->rowCount} * sizeof(TableRowEntry);
        const size_t items = cells + size_t{h->cellCount} * sizeof(TableCellEntry);
        const size_t text = items + size_t{h->itemCount} * sizeof(TableItem);
        const size_t end = text + h->textLength;
        if (end > nLength)
            return FALSE;
        if (t == nTable) {
            m_pHeader = h;
            m_pLinks = reinterpret_cast<const TableLinkEntry*>(pTables + links);
            m_pRows = reinterpret_cast<const TableRowEntry*>(pTables + rows);
            m_pCells = reinterpret_cast<const TableCellEntry*>(pTables + cells);
            m_pItems = reinterpret_cast<const TableItem*>(pTables + items);
            m_pText = pTables + text;
            return TRUE;
        }
        at = end;
    }
}

void CArticleTable::Build(BYTE* pTables, DWORD nLength, short nTable, const CHitList* pPositions) {
    if (!Locate(pTables, nLength, nTable)) {
        m_pHeader = nullptr;
        return;
    }
    const TableBlockHeader& h = *m_pHeader;
    // Everything a layout follows must stay inside the block: item texts with
    // their terminators inside the text, rows and cells in order.
    // Checked without an early way out: a good block is read whole anyway.
    BOOL bad = FALSE;
    for (int i = 0; i < h.itemCount; ++i)
        bad |= size_t{m_pItems[i].offset} + m_pItems[i].length >= h.textLength;
    for (int r = 0; r < h.rowCount; ++r)
        bad |= m_pRows[r].firstCell > h.cellCount ||
               (r > 0 && m_pRows[r].firstCell < m_pRows[r - 1].firstCell);
    for (int c = 0; c < h.cellCount; ++c)
        bad |= m_pCells[c].firstItem > h.itemCount ||
               (c > 0 && m_pCells[c].firstItem < m_pCells[c - 1].firstItem);
    const BOOL ok = !bad;
    if (!ok) {
        m_pHeader = nullptr;
        return;
    }
    m_nItems = h.itemCount;
    m_nRows = h.rowCount;
    m_nCells = h.cellCount;
    m_nLinks = h.linkCount;
    m_nTextLength = h.textLength;
    m_nFirstFootnote = std::min<int>(h.firstFootnote, m_nItems);
    m_nFootnoteItems = std::min<int>(h.footnoteCount, m_nItems - m_nFirstFootnote);
    m_bHasFootnotes = h.hasFootnotes != 0;
    m_nColumnCount = h.columnCount;
    m_bCentre = h.centre == 255;

    // The layouts start empty: the screen's is made below, the printer's
    // when the table is printed.

    // Terminators but the last read as tabs. There is one an item, too many
    // for a search per terminator: sixteen bytes at a time, each zero byte
    // turned into a tab by its own lane of the compare.
    using Bytes16 = unsigned char __attribute__((vector_size(16)));
    BYTE* p = m_pText;
    BYTE* const end = m_pText + std::max(m_nTextLength - 1, 0);
    for (; end - p >= 16; p += 16) {
        Bytes16 v;
        std::memcpy(&v, p, 16);
        v |= reinterpret_cast<Bytes16>(v == 0) & '\t'; // lanes of all ones where a byte is 0
        std::memcpy(p, &v, 16);
    }
    for (; p < end; ++p)
        *p = *p ? *p : static_cast<BYTE>('\t');

    if (pPositions) {
        for (int k = 0; k < pPositions->GetSize() && m_nHighlights < kTableMaxHighlights; ++k) {
            const CTextLocation* loc = pPositions->GetAt(static_cast<unsigned>(k));
            if (!loc || loc->GetSection() != 200 + m_nTable)
                continue;
            const int offset = CountToOffset(static_cast<int>(loc->GetOffset()));
            if (offset < 0)
                continue;
            m_highlights[m_nHighlights++] =
                CTextLocation(loc->GetSection(), offset, loc->GetLength()).GetPacked();
        }
    }
    LayOut();
}

void CArticleTable::RowItems(int nRow, int& first, int& end) const {
    const int c0 = m_pRows[nRow].firstCell, c1 = RowCellEnd(nRow);
    if (c0 >= c1) {
        first = end = 0;
        return;
    }
    first = m_pCells[c0].firstItem;
    end = CellItemEnd(c1 - 1);
}

BOOL CArticleTable::IsFootnoteItem(int i) const {
    return i >= m_nFirstFootnote && i < m_nFirstFootnote + m_nFootnoteItems;
}

int CArticleTable::CountToOffset(int nCount) const {
    int seen = 0;
    for (int i = 0; i < m_nTextLength; ++i) {
        if (IsBlank(m_pText[i]))
            continue;
        if (seen == nCount)
            return i;
        ++seen;
    }
    return -1;
}

int CArticleTable::GetMark(int nItem, int nMark) const {
    if (nItem < 0 || nItem >= m_nItems)
        return 0;
    const TableItem& it = m_pItems[nItem];
    switch (nMark) {
    case 1:
        return it.marks12 & 15;
    case 2:
        return it.marks12 >> 4;
    case 3:
        return it.marks34 & 15;
    case 4:
        return it.marks34 >> 4;
    default:
        return it.marks0 >> 4;
    }
}

BOOL CArticleTable::MayHaveSkippedCells(DWORD dwOffset) const {
    for (int c = 0; c < m_nCells; ++c)
        if (m_pCells[c].skip && m_pCells[c].firstItem < m_nItems &&
            m_pItems[m_pCells[c].firstItem].offset == dwOffset)
            return TRUE;
    return FALSE;
}

int CArticleTable::CountSkippedCells(DWORD dwOffset) const {
    for (int r = 0; r < m_nRows; ++r) {
        const int c0 = m_pRows[r].firstCell, c1 = RowCellEnd(r);
        int count = 0, first = -1;
        for (int c = c0; c < c1; ++c) {
            const TableCellEntry& cell = m_pCells[c];
            if (cell.skip && cell.firstItem < m_nItems &&
                m_pItems[cell.firstItem].offset == dwOffset) {
                ++count;
                if (first < 0)
                    first = c;
            }
        }
        if (count == c1 - c0)
            continue;
        if (count > 0)
            return count < c1 - first ? count : 0;
    }
    return 0;
}

std::string CArticleTable::CopyText(DWORD dwStart, const char* pSelected, int nLength) const {
    std::string out;
    out.reserve(static_cast<size_t>(std::max(nLength, 0)) + 64);
    for (int k = 0; k < nLength; ++k) {
        const DWORD at = dwStart + static_cast<DWORD>(k);
        if (MayHaveSkippedCells(at))
            out.append(static_cast<size_t>(CountSkippedCells(at)), '\t');
        if (pSelected[k] == '\r')
            out += "\r\n";
        else
            out += pSelected[k];
    }
    out += "\r\n";
    return out;
}

int CArticleTable::LayOut() {
    if (!IsValid())
        return 0;
    const Grid grid = ScreenGrid();
    m_nFirstHighlightLine = m_nFirstHighlightX = 0;
    const int total = Run(m_screenMeasure, grid, TRUE, m_screen, m_screenResults);
    MakeLinkAreas();
    return total;
}

int CArticleTable::LayOutForPrint(ITablePrinter& printer, int cx, int cy) {
    if (!IsValid() || m_screenResults.tableWidth <= 0 || cx <= 0 || cy <= 0)
        return 0;
    const BOOL landscape = cy < cx;
    const BOOL wide = m_nColumnCount > 8;
    const int scale = (wide ? std::max(cx, cy) : cx) * 100 / m_screenResults.tableWidth;
    if (wide && !landscape && !printer.ContinueInPortrait())
        return 0;
    const Grid screen = ScreenGrid();
    Grid g;
    for (int c = 1; c <= kTableMaxCells; ++c) {
        for (int i = 0; i < c; ++i)
            g.columnX[c][i] = screen.columnX[c][i] * scale / 100;
        g.textWidth[c] = screen.textWidth[c] * scale / 100;
        g.pitch[c] = screen.pitch[c] * scale / 100;
        g.tableWidth[c] = screen.tableWidth[c] * scale / 100;
    }
    if (wide)
        g.textWidth[1] = g.pitch[1] = cx;
    printer.CreatePrintFonts(m_nColumnCount >= 8 ? 80 : 90);
    const int total = Run(printer, g, FALSE, m_printer, m_printResults);
    m_printResults.totalLines = total;
    return total;
}

int CArticleTable::Run(ITableMeasure& m, const Grid& grid, BOOL bScreen,
                       std::vector<TableItemLayout>& out, TableLayoutResults& res) {
    Pass p(m);
    p.bScreen = bScreen;
    p.w0 = m.TextWidth(1, "0 ", 2);
    p.probe = m.TextWidth(0, "5,555,555,555", 13);
    res = TableLayoutResults{};
    out.clear();
    out.resize(static_cast<size_t>(m_nItems));
    p.lays = out.data();
    p.nHighlightOffset =
        bScreen && m_nHighlights > 0 ? static_cast<int>((m_highlights[0] >> 8) & 0x1FFFF) : -1;
    int L = 0, M = 0, saved = 0;
    BOOL foot = FALSE;
    int numeric[kTableMaxCells] = {};
    const BOOL fixedFirstColumn = m_pHeader->style == 3 || m_pHeader->style == 5;
    // What the loops read is copied out first: the layout's byte-sized
    // stores could otherwise alias every entry and field, reread after each.
    const TableItem* const items = m_pItems;
    const TableCellEntry* const cells = m_pCells;
    const char* const text = reinterpret_cast<const char*>(m_pText);
    TableItemLayout* const lays = p.lays;
    const int nItems = m_nItems, nCells = m_nCells;
    const int nHighlightOffset = p.nHighlightOffset;
    int tableWidth = 0, pitch = 0;

    for (int r = 0; r < m_nRows; ++r) {
        const int kind = m_pRows[r].kind, heading = m_pRows[r].heading;
        if (kind == 6 && !foot) {
            saved = L;
            L = M = 0;
            foot = TRUE;
        } else if (kind != 6 && foot) {
            res.footnoteLines = L - 1;
            L = M = saved;
            foot = FALSE;
        }
        const int c0 = m_pRows[r].firstCell, c1 = RowCellEnd(r);
        const int c = c1 - c0;
        if (c < 1)
            continue;
        // The grid goes to 20 cells; cells beyond it get no lines.
        const int cg = std::min(c, kTableMaxCells);
        tableWidth = std::max(tableWidth, grid.tableWidth[cg]);
        pitch = grid.pitch[cg];
        const int W = grid.textWidth[cg];
        p.kind = kind;
        p.heading = heading;
        p.c = c;
        p.W = W;
        p.pitch = pitch;
        p.L = L;
        p.foot = foot;
        // Rows whose cells may all take the plain way below.
        const BOOL plainRow = heading != 1 && !foot && kind != 0;
        for (int j = 0; j < c; ++j) {
            const TableCellEntry cell = cells[c0 + j];
            const BOOL inGrid = j < kTableMaxCells;
            int l = L, x = 0;
            if (kind == 2 && inGrid)
                numeric[j] = cell.numeric;
            const int colX = inGrid ? grid.columnX[cg][j] : 0;
            const int i0 = cell.firstItem;
            const int i1 = c0 + j + 1 < nCells ? cells[c0 + j + 1].firstItem : nItems;
            const BOOL centred = kind == 0 || ((kind == 3 || kind == 7) && cell.span >= c - 1);
            const BOOL numbers = inGrid && numeric[j] == 1 && i1 - i0 < 2 && kind != 2;
            const BOOL fixedColumn = fixedFirstColumn && c >= 3 && j == 0;
            const BOOL noLines = cell.skip || !inGrid;
            const BOOL plainCell = plainRow && !centred && !numbers && !fixedColumn && !noLines;
            p.colX = colX;
            p.centred = centred;
            p.numbers = numbers;
            p.fixedColumn = fixedColumn;
            p.noLines = noLines;
            const int* table = p.widths.Table();
            int style = p.widths.Style();
            for (int i = i0; i < i1; ++i) {
                const TableItem item = items[i];
                if (!plainCell || item.style != style || !table) {
                    // Everything else, and a change of style, the long way.
                    p.l = l;
                    p.x = x;
                    p.M = M;
                    LayItem(p, i);
                    l = p.l;
                    x = p.x;
                    M = p.M;
                    table = p.widths.Table();
                    style = p.widths.Style();
                    continue;
                }
                // A plain item: marks room, then one walk of its first line,
                // for its width when it fits and for its break when not.
                const BOOL afterPrevious = i > 0 && items[i - 1].MarksAfter();
                if (item.MarkCount() != 0 && !item.MarksAfter())
                    x += 10;
                if (x > 0 && afterPrevious)
                    x += 10;
                const int xFirst = x + colX;
                M = std::max(M, l);
                TableItemLayout& lay = lays[i];
                lay.xFirst = static_cast<short>(xFirst);
                lay.xNext = static_cast<short>(colX);
                lay.firstLine = static_cast<WORD>(l);
                lay.lineCount = 1;
                lay.lineStart[0] = 0;
                lay.fixedRow = 0;
                lay.fixedColumn = 0;
                if (nHighlightOffset >= static_cast<int>(item.offset) &&
                    nHighlightOffset <= static_cast<int>(item.offset) + item.length) {
                    m_nFirstHighlightLine = l;
                    m_nFirstHighlightX = xFirst;
                }
                const char* t = text + item.offset;
                const int all = item.length + 1;
                const Reach reach = StyleWidths::Walk(table, t, all, x, W);
                if (reach.k == all) {
                    x = reach.w;
                    continue;
                }
                x = WrapItem(p.widths, t, item.length, W, colX, x, lay, reach, TRUE);
                l = LastLine(lay, l);
                M = std::max(M, l);
            }
        }
        M = M + 1;
        L = M + 1;
        if (!bScreen)
            continue;
        int first = 0, end = 0;
        RowItems(r, first, end);
        if (end <= first)
            continue;
        const TableItem& last = m_pItems[end - 1];
        const int t = static_cast<int>(last.offset) + last.length;
        if (t >= m_nTextLength)
            continue;
        if (m_pText[t] == '\t') {
            m_pText[t] = '\r';
        } else if (last.offset >= 5 && end - 1 != m_nItems - 1) {
            for (int k = t - 3; k < t; ++k)
                if (k >= 0 && m_pText[k] == '\t')
                    m_pText[k] = '\r';
        }
    }
    // Footnote rows at the end of a block count their lines too, and the
    // total stays that of the table's own rows.
    if (foot) {
        res.footnoteLines = L - 1;
        L = saved;
    }
    res.headingLines = p.headingLines;
    res.fixedEdge = p.fixedEdge;
    res.tableWidth = tableWidth;
    res.pitch = pitch;
    res.totalLines = L;
    return L;
}

// An item of any kind: headings, title rows, centred and numeric cells,
// footnotes, skipped cells and measured text.
void CArticleTable::LayItem(Pass& p, int i) {
    const TableItem item = m_pItems[i];
    const BOOL afterPrevious = i > 0 && m_pItems[i - 1].MarksAfter();
    TableItemLayout& lay = p.lays[i];
    const int W = p.W, colX = p.colX, kind = p.kind;
    int& l = p.l;
    int& x = p.x;
    int fixedRow = 0, fixedCol = 0;
    if (p.heading == 1) {
        fixedRow = 1;
        p.headingLines = std::max(p.headingLines, l + 1);
        for (; p.unfixed < i; ++p.unfixed)
            if (p.lays[p.unfixed].fixedRow == 0) {
                p.lays[p.unfixed].fixedRow = 2;
                p.lays[p.unfixed].fixedColumn = 2;
            }
    }
    const int firstLine = l;
    const BOOL marksBefore = item.MarkCount() != 0 && !item.MarksAfter();
    if (!p.foot) {
        if (marksBefore)
            x += 10;
        if (x > 0 && afterPrevious)
            x += 10;
    } else if (item.MarkCount() != 0 && l == p.L) {
        x += p.w0;
    }
    int xFirst = x + colX;
    if (p.fixedColumn) {
        fixedCol = 1;
        p.fixedEdge = std::max(p.fixedEdge, colX + p.pitch - 1);
    }
    if (kind == 0)
        fixedRow = fixedCol = 2;
    p.M = std::max(p.M, l);
    lay.firstLine = static_cast<WORD>(firstLine);
    lay.xNext = static_cast<short>(colX);
    lay.lineStart[0] = 0;
    if (p.noLines) {
        lay.xFirst = static_cast<short>(xFirst);
        lay.fixedRow = static_cast<BYTE>(fixedRow);
        lay.fixedColumn = static_cast<BYTE>(fixedCol);
        lay.lineCount = 0;
        return;
    }
    const char* t = ItemText(i);
    if (p.widths.Style() != item.style)
        p.widths = StyleWidths(p.m, item.style);
    const StyleWidths& widths = p.widths;
    // A plain wrapping cell walks its first line once, for its width when it
    // fits and for its break when not.
    Reach reach;
    const BOOL walked = widths.Table() && kind != 0 && !p.centred && !p.numbers;
    if (walked)
        reach = StyleWidths::Walk(widths.Table(), t, item.length + 1, x, W);
    // A wrapping row needs the width exactly only while it fits.
    const int w = walked ? (reach.k == item.length + 1 ? reach.w - x : W + 1)
                         : widths.Of(t, item.length + 1, kind != 0 ? W : INT_MAX);
    if (p.centred) {
        if (p.bScreen) {
            x = std::max(0, (W - w) / 2) + (marksBefore ? 10 : 0) + (afterPrevious ? 10 : 0);
            fixedCol = 1;
        } else {
            x = std::max(10, (W - w) / 2);
        }
        xFirst = x + colX;
    } else if (p.numbers && w < W && item.length > 0 && LooksNumeric(t, item.length)) {
        // A column narrower than the probe ends its numbers at its own edge,
        // so that they do not wrap away.
        x = std::max(0, std::min(p.probe, W) - w);
        xFirst = x + colX;
    }
    if (p.nHighlightOffset >= static_cast<int>(item.offset) &&
        p.nHighlightOffset <= static_cast<int>(item.offset) + item.length) {
        m_nFirstHighlightLine = firstLine;
        m_nFirstHighlightX = xFirst;
    }
    lay.xFirst = static_cast<short>(xFirst);
    lay.fixedRow = static_cast<BYTE>(fixedRow);
    lay.fixedColumn = static_cast<BYTE>(fixedCol);
    lay.lineCount = 1;
    x += w;
    if (x > W && kind != 0) {
        x = WrapItem(widths, t, item.length, W, colX, x - w, lay, reach, walked);
        l = LastLine(lay, l);
        p.M = std::max(p.M, l);
    }
    if (fixedRow != 0)
        p.headingLines = std::max(p.headingLines, p.M + 1);
}

void CArticleTable::MakeLinkAreas() {
    m_nLinkAreas = 0;
    for (int e = 0; e < m_nLinks && m_nLinkAreas < kTableLinkAreasUsed; ++e) {
        const TableLinkEntry& link = m_pLinks[e];
        const int end = std::min<int>(link.firstItem + link.itemCount, m_nItems);
        for (int i = link.firstItem; i < end && m_nLinkAreas < kTableLinkAreasUsed; ++i) {
            TableItemLayout& lay = m_screen[static_cast<size_t>(i)];
            lay.link = 2;
            for (int line = 0; line < lay.lineCount && m_nLinkAreas < kTableLinkAreasUsed; ++line) {
                if (line == 0)
                    lay.firstLinkArea = m_nLinkAreas;
                TableLinkArea& area = m_pLinkAreas[static_cast<size_t>(m_nLinkAreas++)];
                area.rect.SetRectEmpty();
                area.link = static_cast<WORD>(e);
                area.footnote = IsFootnoteItem(i) ? 1 : 0;
            }
        }
    }
}
