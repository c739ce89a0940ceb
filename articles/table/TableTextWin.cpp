// CTableTextWin: the table's body under fixed headings and columns, scrolled
// both ways, with links, the selection, the copy and the printed body.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "articles/notes/StickyNoteFrame.h"
#include "articles/panes/ClipboardText.h"
#include "articles/table/TableMainWin.h"
#include "articles/table/TablePaneWin.h"
#include "articles/textpane/TextPaneNeighbours.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/Messages.h"
#include "core/mainwin/PaletteSelector.h"

// Draws the loaded table's text in a pane whose headings and fixed columns stay put while the body
// scrolls, and lets the reader select, copy, follow links and print. LoadTable must run first: it
// takes the line height, margins and line counts that scrolling, painting and hit testing work
// from. PlaceLine turns a line of an item into client coordinates for both DrawTable and HitText,
// so the mouse finds text where it was painted. DrawTable also refreshes the link rectangles that
// the mouse handlers test. Mouse messages move m_nSelection through its states, and m_strSelected
// follows the anchor and end points. PrintPage works from the separate printer layout and ignores
// the scroll position.
IMPLEMENT_DYNAMIC(CTableTextWin, CTablePaneWin)

BEGIN_MESSAGE_MAP(CTableTextWin, CTablePaneWin)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_VSCROLL()
ON_WM_HSCROLL()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONUP()
ON_WM_KEYUP()
END_MESSAGE_MAP()

namespace {
constexpr COLORREF kBlack = PALETTERGB(0, 0, 0);
constexpr COLORREF kLink = PALETTERGB(0, 0, 255);
// DrawTable picks a mark with % 19, the number of characters here, so string and divisor must
// change together. Mark 20 is shown as 1.
constexpr const char* kScreenMarks = "0123456789ABCDEFGHI";
constexpr const char* kPrintMarks = "0123456789ABCDEFGHIJ0123456789ABCDEFGHIJ0123456789ABCDEFGHIJ"
                                    "0123456789ABCDEFGHIJ0123456789ABCDEFGHIJ";
// Client pixel limits used by LineHidden. A line that starts left of the first, or at or below the
// second, is neither drawn nor given a link area.
constexpr int kDrawLeft = -639, kDrawBottom = 1200;
// How far a footnote mark stands above its line.
constexpr int kMarkRise = 3;
} // namespace

// The window goes while this class's members and message map still exist. By the time a base
// destructor ran, messages sent during destruction could no longer reach them.
CTableTextWin::~CTableTextWin() {
    DestroyWindow();
}

// Resets all view state and then builds the geometry in dependency order: line counts, rectangles,
// horizontal range, vertical range, and last the scroll to the first search hit. With a null table
// or no table window the pane is left empty and not ready.
void CTableTextWin::LoadTable(CArticleTable* pTable) {
    m_bBusy = TRUE;
    ++m_nGeneration;
    CTableMainWin* win = TableWindow();
    m_pMetrics = win ? win->m_pScreenMetrics : nullptr;
    m_nLineHeight = m_pMetrics ? m_pMetrics->lineHeight : 0;
    m_nTableWidth = win ? win->m_nTableWidth : 0;
    m_pTable = pTable;
    m_nFirstVisible = m_nVPos = m_nVMax = m_nHPos = m_nHMax = 0;
    m_nLastWidth = m_nLastHeight = 0;
    // OnSize does nothing while this is FALSE. Setting a scroll range can show or hide a bar and
    // so resize the client area, which would bring OnSize in before the geometry is set.
    m_bReady = FALSE;
    m_nDrag = 0;
    m_bHScroll = FALSE;
    ResetSelection();
    m_strSelected.Empty();
    m_rcHeading.SetRectEmpty();
    m_rcBody.SetRectEmpty();
    if (!pTable || !win) {
        m_bBusy = FALSE;
        return;
    }
    m_nHeadingLines = pTable->m_screenResults.headingLines;
    m_nTotalLines = pTable->m_screenResults.totalLines;
    m_nBodyLines = std::max(m_nTotalLines - m_nHeadingLines, 0);
    const int left = win->m_nLeftMargin;
    m_rcHeading.SetRect(left, 0, left + m_nTableWidth, m_nHeadingLines * m_nLineHeight);
    m_rcBody.SetRect(left, m_rcHeading.bottom, left + m_nTableWidth,
                     m_rcHeading.bottom + m_nBodyLines * m_nLineHeight);
    CRect client;
    GetClientRect(&client);
    SetHorizontal(client.Width());
    m_bReady = TRUE;
    VerticalRange();
    if (pTable->m_nFirstHighlightLine > 0 && m_nLineHeight > 0) {
        m_nFirstVisible = std::max(pTable->m_nFirstHighlightLine - m_nHeadingLines - 3, 0);
        m_nVPos = std::min(m_nFirstVisible * m_nLineHeight, m_nVMax);
        // Taken back from the clamped position, so that the first line and the scroll thumb agree
        // when m_nVMax cut the position short.
        m_nFirstVisible = m_nVPos / m_nLineHeight;
    }
    SetScrollPos(SB_VERT, m_nVPos, TRUE);
    if (pTable->m_nFirstHighlightX > 0 && m_bHScroll && pTable->m_screenResults.pitch > 0) {
        // Moves right by whole pitches until the hit's x is inside the client width. For x 1000,
        // width 400 and pitch 160 it stops at 640, as 1000 no longer exceeds 1040. The m_nHMax
        // test ends the loop when the hit can't be reached.
        while (pTable->m_nFirstHighlightX > client.Width() + m_nHPos && m_nHPos < m_nHMax)
            m_nHPos += pTable->m_screenResults.pitch;
        m_nHPos = std::min(m_nHPos, m_nHMax);
    }
    SetScrollPos(SB_HORZ, m_nHPos, TRUE);
    m_nLastWidth = client.Width();
    m_nLastHeight = client.Height();
    m_bBusy = FALSE;
    Invalidate(FALSE);
}

// Chooses between scrolling and centring for a client width of cx: a table that is too wide gets a
// range and no centring, one that fits is centred and its scroll position goes back to 0.
void CTableTextWin::SetHorizontal(int cx) {
    m_bHScroll = cx < m_nTableWidth;
    // At least 1, because the pitch is a divisor below.
    const int pitch = m_pTable ? std::max(m_pTable->m_screenResults.pitch, 1) : 1;
    if (m_bHScroll) {
        m_nHMax = m_nTableWidth - cx;
        // Rounds the range up to a multiple of the pitch. A table of 1000 in a client of 640 with
        // pitch 100 gives 360, then 400. An exact multiple still gains one full pitch, so 300 also
        // becomes 400.
        m_nHMax += pitch - m_nHMax % pitch;
        m_nCentre = 0;
    } else {
        m_nHMax = 0;
        m_nHPos = 0;
        m_nCentre = (cx - m_nTableWidth) / 2;
    }
    m_nHPos = std::clamp(m_nHPos, 0, m_nHMax);
    SetScrollRange(SB_HORZ, 0, m_nHMax, TRUE);
}

// Works out how many body lines fit and how far the body can scroll, in pixels. The position
// itself is left alone, so callers clamp m_nVPos and set the thumb afterwards.
void CTableTextWin::VerticalRange() {
    CTableMainWin* win = TableWindow();
    if (!win || m_nLineHeight < 1)
        return;
    // The extra line is the one directly under the headings, which LineHidden keeps blank. With a
    // pane height of 400, line height 16 and 2 heading lines, 400 - 48 = 352 leaves 22 visible
    // lines.
    m_nBodyHeight = win->m_nTextPaneHeight - (m_nHeadingLines + 1) * m_nLineHeight;
    m_nVisibleBody = std::max(m_nBodyHeight / m_nLineHeight, 0);
    // Continuing with 50 body lines: (50 - 22 + 1) * 16 = 464. A body that fits gets a range of 0.
    m_nVMax =
        m_nBodyLines > m_nVisibleBody ? (m_nBodyLines - m_nVisibleBody + 1) * m_nLineHeight : 0;
    SetScrollRange(SB_VERT, 0, m_nVMax, TRUE);
}

// Recomputes the vertical view from m_nTextPaneHeight, which must already hold the new height. It
// uses its own margins instead of VerticalRange's; the next load or height change goes back to
// those.
void CTableTextWin::OnFootnotesHidden() {
    CTableMainWin* win = TableWindow();
    if (!win || m_nLineHeight < 1)
        return;
    m_nBodyHeight = win->m_nTextPaneHeight - m_nHeadingLines * m_nLineHeight;
    m_nVisibleBody = std::max(m_nBodyHeight / m_nLineHeight, 0);
    // For a pane of 400, line height 16, 2 heading lines and 50 body lines, 368 / 16 = 23 lines
    // are visible and the range is (50 - 23 + 4) * 16 = 496.
    m_nVMax =
        m_nBodyLines > m_nVisibleBody ? (m_nBodyLines - m_nVisibleBody + 4) * m_nLineHeight : 0;
    SetScrollRange(SB_VERT, 0, m_nVMax, TRUE);
    // One rule for view, position and thumb: keep the first line shown.
    m_nVPos = std::clamp(m_nFirstVisible * m_nLineHeight, 0, m_nVMax);
    m_nFirstVisible = m_nVPos / m_nLineHeight;
    SetScrollPos(SB_VERT, m_nVPos, TRUE);
    Invalidate(FALSE);
    UpdateWindow();
}

void CTableTextWin::OnSize(UINT, int cx, int cy) {
    if (!m_bReady)
        return;
    if (cy != m_nLastHeight) {
        // Stored before the range is set, since a scroll bar that appears or goes can send another
        // WM_SIZE from inside VerticalRange. The width below is handled in the same order.
        m_nLastHeight = cy;
        VerticalRange();
        if (m_nLineHeight > 0) {
            // The first visible line is what survives a height change; the pixel position is
            // derived from it and then clamped to the new range.
            m_nVPos = std::clamp(m_nFirstVisible * m_nLineHeight, 0, m_nVMax);
            m_nFirstVisible = m_nVPos / m_nLineHeight;
        }
        SetScrollPos(SB_VERT, m_nVPos, TRUE);
    }
    if (cx != m_nLastWidth) {
        // Saved first because SetHorizontal overwrites both. The position keeps its share of the
        // range: 200 of 400 becomes 150 when the new range is 300.
        const int oldMax = m_nHMax, oldPos = m_nHPos;
        m_nLastWidth = cx;
        SetHorizontal(cx);
        if (m_bHScroll && oldMax > 0)
            m_nHPos = std::clamp(oldPos * m_nHMax / oldMax, 0, m_nHMax);
        SetScrollPos(SB_HORZ, m_nHPos, TRUE);
    }
    Invalidate(FALSE);
}

// Handles scroll bar messages and also the calls DragTo makes with a null scroll bar. Positions
// are pixels, while m_nFirstVisible is the line that the drawing starts from.
void CTableTextWin::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    if (m_nLineHeight < 1)
        return;
    // A page is one line less than what is visible, so one line stays in view as a guide. The
    // lower limit of one line keeps paging working in a very low pane.
    const int page = std::max(m_nVisibleBody - 1, 1) * m_nLineHeight;
    if ((m_nBodyLines + m_nHeadingLines + 3) * m_nLineHeight <= page) {
        Invalidate(FALSE);
        UpdateWindow();
        return;
    }
    const int old = m_nVPos;
    int pos = m_nVPos;
    switch (nSBCode) {
    case SB_LINEUP:
        pos -= m_nLineHeight;
        break;
    case SB_LINEDOWN:
        pos += m_nLineHeight;
        break;
    case SB_PAGEUP:
        pos -= page;
        break;
    case SB_PAGEDOWN:
        pos += page;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // Rounds the thumb down to a whole line, as drawing starts on line boundaries: with line
        // height 16, position 100 becomes 96.
        pos = static_cast<int>(nPos) / m_nLineHeight * m_nLineHeight;
        break;
    default:
        break;
    }
    m_nVPos = std::clamp(pos, 0, m_nVMax);
    SetScrollPos(SB_VERT, m_nVPos, TRUE);
    m_nFirstVisible = m_nVPos / m_nLineHeight;
    if (m_nVPos != old) {
        // The sign is old minus new: scrolling down the table gives a negative dy, which moves the
        // pixels up. m_nFirstVisible must be updated before this, because the repaint places lines
        // by it.
        ScrollBody(old - m_nVPos);
        UpdateWindow();
    }
}

void CTableTextWin::ScrollBody(int dy) {
    CRect band;
    GetClientRect(&band);
    // The scroll and its clip begin below the headings, so their pixels are not moved.
    band.top = m_nHeadingLines * m_nLineHeight;
    // With so little of the old picture left to reuse, the whole pane is painted again.
    if (std::abs(dy) >= band.Height() - m_nLineHeight) {
        Invalidate(FALSE);
        return;
    }
    // The headings stay; the body moves with its text. The line under the
    // headings is never shown, and marks reach above their lines: that strip
    // is painted again, where it is and where a move down took its pixels.
    ScrollWindowEx(0, dy, &band, &band, nullptr, nullptr, SW_INVALIDATE);
    // For line height 16 and a move down of 16 the strip is 16 + 3 + 16 = 35 pixels high. For a
    // move up, dy adds nothing and it is 19.
    CRect top(band.left, band.top, band.right,
              band.top + m_nLineHeight + kMarkRise + std::max(dy, 0));
    InvalidateRect(&top, FALSE);
}

void CTableTextWin::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    if (!m_pTable)
        return;
    // Tables with one or two columns move in small steps of 20 pixels, others by the layout's
    // pitch. The arrows and the page areas share this step.
    const int step = m_pTable->m_nColumnCount < 3 ? 20 : m_pTable->m_screenResults.pitch;
    int pos = m_nHPos;
    switch (nSBCode) {
    case SB_LINELEFT:
    case SB_PAGELEFT:
    case SB_LEFT:
        pos -= step;
        break;
    case SB_LINERIGHT:
    case SB_PAGERIGHT:
    case SB_RIGHT:
        pos += step;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        pos = static_cast<int>(nPos);
        break;
    default:
        break;
    }
    m_nHPos = std::clamp(pos, 0, m_nHMax);
    SetScrollPos(SB_HORZ, m_nHPos, TRUE);
    Invalidate(FALSE);
}

// Gives the client position and length of one line of an item. It needs a loaded table and a line
// below lay.lineCount.
CTableTextWin::LinePlace CTableTextWin::PlaceLine(int i, int line) const {
    const TableItemLayout& lay = m_pTable->m_screen[static_cast<size_t>(i)];
    const TableItem& item = m_pTable->m_pItems[i];
    const int start = lay.lineStart[line];
    // Only line starts are stored, so a line ends where the next begins, and the last one ends
    // with the item.
    const int length = (line + 1 < lay.lineCount ? lay.lineStart[line + 1] : item.length) - start;
    int x = m_nCentre - m_nHPos + (line == 0 ? lay.xFirst : lay.xNext);
    // Adds the scroll back, which pins a fixed column while the others move.
    if (lay.fixedColumn)
        x += m_nHPos;
    int y = (lay.firstLine + line - m_nFirstVisible) * m_nLineHeight;
    if (lay.fixedRow)
        y += m_nFirstVisible * m_nLineHeight;
    return {x, y, length};
}

// Decides whether a line is left out whole. Nothing is clipped at the fixed column or the
// headings, so text that starts under either must not be drawn at all.
BOOL CTableTextWin::LineHidden(int i, int x, int y) const {
    const TableItemLayout& lay = m_pTable->m_screen[static_cast<size_t>(i)];
    if (x < kDrawLeft || y >= kDrawBottom)
        return TRUE;
    const int edge = m_pTable->m_screenResults.fixedEdge;
    if (edge > 0 && !lay.fixedColumn && x <= edge + m_nCentre)
        return TRUE;
    // With headings, a body line exactly at their lower edge is hidden too, which keeps one line
    // blank below them. Without headings the limit is -1, so a line at y 0 is shown.
    return !lay.fixedRow && y <= m_nHeadingLines * m_nLineHeight - (m_nHeadingLines ? 0 : 1);
}

void CTableTextWin::OnPaint() {
    CPaintDC dc(this);
    DrawTable(&dc);
}

// Composes the picture in a bitmap and copies it to the screen in one step, so the cleared
// background never shows as flicker. It also rewrites the link rectangles, so links react at their
// new places only after a paint.
void CTableTextWin::DrawTable(CDC* pDC) {
    CTableMainWin* win = TableWindow();
    CRect client;
    GetClientRect(&client);
    if (!win || !m_pTable || m_pTable->m_screen.empty() || m_nLineHeight < 1) {
        pDC->FillSolidRect(&client, CTableMainWin::kBackground);
        return;
    }
    CFullPaletteSelector palette(pDC, TRUE);
    CDC mem;
    mem.CreateCompatibleDC(pDC);
    CFullPaletteSelector memPalette(&mem, TRUE);
    // The bitmap is made from pDC, because a new memory DC holds a monochrome one. It can be
    // deleted here because each path that selects it also selects it out before leaving.
    if (!m_drawing.GetSafeHandle() || m_drawingSize != client.Size()) {
        m_drawing.DeleteObject();
        m_drawing.CreateCompatibleBitmap(pDC, client.Width(), client.Height());
        m_drawingSize = client.Size();
    }
    CBitmap* oldBitmap = mem.SelectObject(&m_drawing);
    // Only what the paint asks for is drawn: rows of the client as tall as a
    // line are cleared where they meet it, then the lines that reach into it
    // are drawn. What is left of earlier paints outside it is never copied.
    CRect box;
    if (pDC->GetClipBox(&box) == NULLREGION || !box.IntersectRect(&box, &client)) {
        mem.SelectObject(oldBitmap);
        return;
    }
    // Tells whether a line at y touches the area to paint. The test reaches above the line by the
    // mark rise, so a mark is redrawn even when only its top was damaged.
    auto wanted = [&](int y) {
        CRect r(box.left, y - kMarkRise - 1, box.right, y + m_nLineHeight + 1);
        return pDC->RectVisible(&r) != FALSE;
    };
    // Starts on a multiple of the line height: a box top of 37 with height 16 starts at 32.
    for (int y = box.top - box.top % m_nLineHeight; y < box.bottom; y += m_nLineHeight) {
        CRect row(box.left, y, box.right, std::min<int>(y + m_nLineHeight, box.bottom));
        if (pDC->RectVisible(&row))
            mem.FillSolidRect(&row, CTableMainWin::kBackground);
    }
    win->m_crBackground = CTableMainWin::kBackground;
    mem.SetBkColor(CTableMainWin::kBackground);
    mem.SetBkMode(TRANSPARENT);
    const CArticleTable& t = *m_pTable;
    for (int i = 0; i < t.m_nItems; ++i) {
        if (t.m_bHasFootnotes && t.IsFootnoteItem(i))
            continue;
        const TableItem& item = t.m_pItems[i];
        const TableItemLayout& lay = t.m_screen[static_cast<size_t>(i)];
        CFont* font = win->GetFont(item.style);
        LinePlace lastPlace{0, 0, 0};
        for (int line = 0; line < lay.lineCount; ++line) {
            const LinePlace p = PlaceLine(i, line);
            lastPlace = p;
            // An item with links owns consecutive areas, one for each of its lines, starting at
            // firstLinkArea. A negative start means none.
            const int area = lay.firstLinkArea < 0 ? -1 : lay.firstLinkArea + line;
            TableLinkArea* link = area >= 0 && area < t.m_nLinkAreas
                                      ? &t.m_pLinkAreas[static_cast<size_t>(area)]
                                      : nullptr;
            // Emptied first, so a line that turns out to be hidden leaves no area that the mouse
            // could still hit.
            if (link)
                link->rect.SetRectEmpty();
            if (p.length < 1 || !font || LineHidden(i, p.x, p.y))
                continue;
            if (wanted(p.y)) {
                mem.SetTextColor(lay.link == 2 ? kLink : kBlack);
                // DrawSegment gets the offset within the whole text, the same measure the
                // selection uses, not an offset within the item.
                const DWORD at = item.offset + lay.lineStart[line];
                DrawSegment(&mem, font, p.x, p.y, t.m_pText, at, static_cast<WORD>(p.length));
            }
            // Link areas follow the scroll whether or not their line is drawn.
            if (link) {
                CFont* old = mem.SelectObject(font);
                const int w = mem.GetTextExtent(t.ItemText(i) + lay.lineStart[line], p.length).cx;
                mem.SelectObject(old);
                link->rect.SetRect(p.x, p.y, p.x + w, p.y + m_nLineHeight);
            }
        }
        const int marks = item.MarkCount();
        if (marks > 0 && lay.lineCount > 0) {
            // Marks after the text belong to the last line, marks before it to the first.
            int y = item.MarksAfter() ? lastPlace.y : PlaceLine(i, 0).y;
            if (!wanted(y))
                continue;
            CFont* old = mem.SelectObject(win->GetMarkFont());
            mem.SetTextColor(kBlack);
            int x;
            if (item.MarksAfter()) {
                CFont* f = mem.SelectObject(font);
                const int last = lay.lineCount - 1;
                // Measured in the item's own font, not the mark font, as this is the width of the
                // text that the marks follow.
                x = lastPlace.x +
                    mem.GetTextExtent(t.ItemText(i) + lay.lineStart[last], lastPlace.length).cx;
                mem.SelectObject(f);
            } else {
                // Marks are 10 pixels apart: two of them before text at 100 stand at 80 and 90.
                x = lastPlace.x - 10 * marks;
            }
            y -= kMarkRise;
            // The rise is added back for the test, so a mark is hidden by its line's own y and not
            // by the raised one.
            for (int k = 0; k < marks; ++k, x += 10)
                if (!LineHidden(i, x, y + kMarkRise)) {
                    const char ch = kScreenMarks[t.GetMark(i, k) % 19];
                    mem.TextOut(x, y, &ch, 1);
                }
            mem.SelectObject(old);
        }
    }
    pDC->BitBlt(box.left, box.top, box.Width(), box.Height(), &mem, box.left, box.top, SRCCOPY);
    mem.SelectObject(oldBitmap);
}

// Finds the character at a point and stores it in m_hit. On a hit it also moves the selection from
// kNone to kAnchored, which is how BeginSelection learns of the success; on a miss both stay as
// they were.
BOOL CTableTextWin::HitText(CPoint point) {
    CTableMainWin* win = TableWindow();
    if (!m_pTable || !win || m_nLineHeight < 1 || m_pTable->m_nItems == 0)
        return FALSE;
    const CArticleTable& t = *m_pTable;
    const int displayLine = point.y / m_nLineHeight + m_nFirstVisible;
    // Below the last line the hit is the end of the last item that is not a footnote, so dragging
    // past the table selects to its end.
    if (displayLine >= m_nTotalLines) {
        int last = t.m_nItems - 1;
        while (last > 0 && t.m_bHasFootnotes && t.IsFootnoteItem(last))
            --last;
        const TableItemLayout& lay = t.m_screen[static_cast<size_t>(last)];
        m_hit = {t.m_pItems[last].offset, t.m_pItems[last].length, last,
                 std::max(lay.lineCount - 1, 0), std::max(t.m_pItems[last].length - 1, 0)};
        if (m_nSelection == kNone)
            m_nSelection = kAnchored;
        return TRUE;
    }
    CDC* dc = GetDC();
    BOOL hit = FALSE;
    for (int i = 0; i < t.m_nItems; ++i) {
        if (t.m_bHasFootnotes && t.IsFootnoteItem(i))
            continue;
        const TableItem& item = t.m_pItems[i];
        const TableItemLayout& lay = t.m_screen[static_cast<size_t>(i)];
        CFont* old = dc->SelectObject(win->GetFont(item.style));
        int lastY = 0;
        for (int line = 0; line < lay.lineCount; ++line) {
            const LinePlace p = PlaceLine(i, line);
            lastY = p.y;
            if (point.y < p.y || point.y >= p.y + m_nLineHeight || point.x < p.x)
                continue;
            const char* s = t.ItemText(i) + lay.lineStart[line];
            const int w = p.length > 0 ? dc->GetTextExtent(s, p.length).cx : 0;
            // Blank space right of the text is a miss while it lies within the table's width.
            // Beyond that width the line's end counts as hit, and since the scan goes on, the last
            // matching item wins.
            if (point.x >= p.x + w && point.x <= m_nTableWidth)
                continue;
            int n = 0;
            // Counts the characters that end at or before the point. With 8 pixel characters from
            // x 100 and the point at 130, n is 3; if the line starts at character 20, charOffset
            // becomes 22. The limit at 0 covers a point on the item's very first character.
            while (n < p.length && p.x + dc->GetTextExtent(s, n + 1).cx <= point.x)
                ++n;
            if (m_nSelection == kNone)
                m_nSelection = kAnchored;
            m_hit = {item.offset, item.length, i, line, std::max(lay.lineStart[line] + n - 1, 0)};
            hit = TRUE;
        }
        dc->SelectObject(old);
        // Ends the scan at the first item whose last line starts below the point.
        if (lay.lineCount > 0 && lastY > point.y)
            break;
    }
    ReleaseDC(dc);
    return hit;
}

void CTableTextWin::UpdateSelectedText() {
    if (!m_pTable)
        return;
    // Both ends are inclusive: 10 to 14 copies five characters. A reversed range, or an end
    // outside the text, gives an empty string.
    const DWORD a = GetSelectionStart(), b = GetSelectionEnd();
    if (b < a || static_cast<int>(b) >= m_pTable->m_nTextLength) {
        m_strSelected.Empty();
        return;
    }
    m_strSelected =
        CString(reinterpret_cast<const char*>(m_pTable->m_pText) + a, static_cast<int>(b - a + 1));
}

// Moves the free end of the selection to the point and refreshes the text. When the point hits
// nothing, m_end keeps its last place.
void CTableTextWin::SetSelectionEnd(CPoint point) {
    if (m_rcBody.IsRectEmpty())
        return;
    m_nDrag = 2;
    if (HitText(point))
        m_end = m_hit;
    Invalidate(FALSE);
    UpdateSelectedText();
}

void CTableTextWin::BeginSelection(CPoint point) {
    // Cleared first so that kAnchored afterwards can only mean that HitText found text. Only then
    // is the anchor set and the mouse captured, which keeps a drag alive outside the window.
    m_nSelection = kNone;
    SetSelectionEnd(point);
    if (m_nSelection == kAnchored) {
        m_anchor = m_end;
        SetCapture();
    } else {
        m_nDrag = 0;
    }
}

void CTableTextWin::FinishSelection() {
    m_nSelection = kMade;
    // A drag inside one item that only covers blanks leaves nothing selected.
    if (m_anchor.item == m_end.item && m_pTable) {
        const DWORD a = GetSelectionStart(), b = GetSelectionEnd();
        BOOL blank = TRUE;
        for (DWORD k = a; k <= b && static_cast<int>(k) < m_pTable->m_nTextLength; ++k)
            blank = blank && std::isspace(m_pTable->m_pText[k]);
        if (blank)
            m_nSelection = kNone;
    }
    ::ReleaseCapture();
    m_nDrag = 0;
}

// Extends the selection, scrolling one line for each move report above or below the client area.
// The point is then replaced by the nearest corner, so the hit test works on text that has just
// come into view.
void CTableTextWin::DragTo(CPoint point) {
    m_bMoved = TRUE;
    if (m_nDrag == 2) {
        CRect client;
        GetClientRect(&client);
        if (point.y < client.top) {
            OnVScroll(SB_LINEUP, 0, nullptr);
            point = CPoint(0, 0);
        } else if (point.y > client.bottom) {
            OnVScroll(SB_LINEDOWN, 0, nullptr);
            point = CPoint(client.Width() - 1, client.Height() - 1);
        }
        SetSelectionEnd(point);
        // Painted at once, so the view keeps up while move messages keep coming.
        UpdateWindow();
    }
}

void CTableTextWin::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_bBusy)
        return;
    const BOOL down = (nFlags & MK_LBUTTON) != 0;
    // A move report at the press point itself is no drag.
    if (down && point == m_ptDown)
        return;
    // A drag can start afresh over a finished selection. If the press finds no text the state
    // stays kNone, and the move is treated as plain hovering below.
    if (down && m_nDrag == 0 && (m_nSelection == kNone || m_nSelection == kMade))
        BeginSelection(point);
    if (down && (m_nSelection == kAnchored || m_nSelection == kDragging)) {
        DragTo(point);
        m_nSelection = kDragging;
        return;
    }
    // Over a link the mouse is captured, so that leaving the window directly from the link is
    // still reported here and the capture can be given up.
    if (HitLinkArea(point, 0) >= 0) {
        SetCapture();
        ::SetCursor(LinkCursor());
    } else if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
    }
}

void CTableTextWin::OnLButtonDown(UINT, CPoint point) {
    // Recorded even while busy, so that a later move or release is compared with this press and
    // not an older one.
    m_bMoved = FALSE;
    m_ptDown = point;
    if (m_bBusy)
        return;
    CTableMainWin* win = TableWindow();
    // The note icon's area comes before links and text. With 32 pixel icons it covers x 5 to 37
    // and y 5 to 32.
    if (win && win->m_bNoteExists && win->m_pStickyFrame && point.x >= 5 &&
        point.x <= ::GetSystemMetrics(SM_CXICON) + 5 && point.y >= 5 &&
        point.y <= ::GetSystemMetrics(SM_CYICON)) {
        win->m_pStickyFrame->PostMessage(WM_STICKY_NEWNOTE, 0, 0);
        return;
    }
    const int k = HitLinkArea(point, 0);
    if (k >= 0 && m_pTable) {
        ::ReleaseCapture();
        FollowLink(m_pTable->m_pLinks[m_pTable->m_pLinkAreas[static_cast<size_t>(k)].link]);
        return;
    }
    // A finished selection is left alone on the press; the release or a drag decides what becomes
    // of it.
    if (m_nSelection == kNone)
        BeginSelection(point);
    SetFocus();
}

void CTableTextWin::OnLButtonUp(UINT, CPoint point) {
    if (m_bBusy)
        return;
    // No selection is in progress here, so a release without movement is a plain click and drops
    // whatever was selected.
    if (m_nSelection != kAnchored && m_nSelection != kDragging) {
        if (m_bMoved)
            return;
        BeginSelection(point);
        ResetSelection();
        Invalidate(FALSE);
        ::ReleaseCapture();
        m_nDrag = 0;
        return;
    }
    // The press set an anchor but the mouse never moved, so this is a click too. The capture taken
    // by BeginSelection must be released here, as FinishSelection is not reached.
    if (!m_bMoved) {
        ResetSelection();
        m_strSelected.Empty();
        Invalidate(FALSE);
        ::ReleaseCapture();
        m_nDrag = 0;
        return;
    }
    if (m_nDrag == 2) {
        SetSelectionEnd(point);
        FinishSelection();
    }
}

void CTableTextWin::OnLButtonDblClk(UINT, CPoint point) {
    if (m_bBusy)
        return;
    // Anchor and end fall on the same point, so the selected text is what the base class's word
    // snapping makes of one position.
    BeginSelection(point);
    if (m_nSelection == kNone)
        return;
    SetSelectionEnd(point);
    FinishSelection();
    if (m_nSelection != kMade || m_strSelected.IsEmpty())
        return;
    // Strips punctuation and blanks from both ends but not from the middle: "(beta-blocker)," is
    // looked up as "beta-blocker".
    CString word = m_strSelected;
    while (!word.IsEmpty() && !std::isalnum(static_cast<unsigned char>(word[word.GetLength() - 1])))
        word = word.Left(word.GetLength() - 1);
    while (!word.IsEmpty() && !std::isalnum(static_cast<unsigned char>(word[0])))
        word = word.Mid(1);
    if (word.IsEmpty())
        return;
    if (IFeatureFrame* frame = OVGetFrame())
        if (auto* dictionary = dynamic_cast<IDictionaryLookUp*>(frame->GetDictionaryTabWin()))
            dictionary->LookUpWord(word);
}

void CTableTextWin::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // The shortcuts act when the letter is released, so Ctrl must still be held at that moment.
    const BOOL control = (::GetKeyState(VK_CONTROL) & 0x8000) != 0;
    if (control && nChar == 'C') {
        CopySelection();
        return;
    }
    if (control && nChar == 'A') {
        SelectAll();
        return;
    }
    Default();
    (void)nRepCnt;
    (void)nFlags;
}

// Selects from the first character of the first item to the last character of the last. Unlike the
// fallback in HitText, the last item may be a footnote here.
void CTableTextWin::SelectAll() {
    if (!m_pTable || m_pTable->m_nItems == 0)
        return;
    const CArticleTable& t = *m_pTable;
    ResetSelection();
    m_anchor = {t.m_pItems[0].offset, t.m_pItems[0].length, 0, 0, 0};
    const int last = t.m_nItems - 1;
    const TableItemLayout& lay = t.m_screen[static_cast<size_t>(last)];
    m_end = {t.m_pItems[last].offset, t.m_pItems[last].length, last, std::max(lay.lineCount - 1, 0),
             std::max(t.m_pItems[last].length - 1, 0)};
    m_nSelection = kMade;
    m_nDrag = 0;
    Invalidate(FALSE);
    UpdateSelectedText();
    SetFocus();
}

void CTableTextWin::CopySelection() {
    if (!m_pTable)
        return;
    const std::string copy = m_pTable->CopyText(GetSelectionStart(), m_strSelected.GetString(),
                                                m_strSelected.GetLength());
    PutTextOnClipboard(m_hWnd, copy.data(), copy.size());
    SetFocus();
}

// Prints the lines after nFirst up to and including nEnd, with the headings repeated on top. A
// page that starts at the previous nEnd therefore neither repeats nor skips a line.
void CTableTextWin::PrintPage(CDC* pDC, const CTableMetrics* pMetrics, int nFirst, int nEnd) {
    CTableMainWin* win = TableWindow();
    if (!win || !m_pTable || m_pTable->m_printer.empty() || !pMetrics)
        return;
    const CArticleTable& t = *m_pTable;
    const int heading = t.m_printResults.headingLines;
    const int header = win->m_nHeaderLines;
    const int offset = heading + 1 + header - nFirst;
    const int bottom = heading + header + 1 + (nEnd - nFirst);
    const int lh = pMetrics->lineHeight;
    const int right = win->m_nPageWidth;
    const int top = (heading + 1 + header) * lh;
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextAlign(TA_LEFT | TA_TOP);
    for (int i = 0; i < t.m_nItems; ++i) {
        if (t.m_bHasFootnotes && t.IsFootnoteItem(i))
            continue;
        const TableItem& item = t.m_pItems[i];
        const TableItemLayout& lay = t.m_printer[static_cast<size_t>(i)];
        CFont* font = win->GetPrintFont(item.style);
        CFont* old = pDC->SelectObject(font);
        auto yOf = [&](int line) {
            int y = (lay.firstLine + line + offset) * lh;
            // Cancels nFirst, so a heading line stands at its own line plus header plus 1 on each
            // page.
            if (lay.fixedRow)
                y += (nFirst - heading) * lh;
            return y;
        };
        // Lines that fail are left out whole, not clipped. Fixed rows skip the test against top,
        // since they stand above it.
        auto shown = [&](int x, int y, int limit) {
            return x > 0 && x < limit && y <= bottom * lh && (lay.fixedRow || y > top);
        };
        int lastX = 0, lastLength = 0;
        for (int line = 0; line < lay.lineCount; ++line) {
            const int start = lay.lineStart[line];
            const int length =
                (line + 1 < lay.lineCount ? lay.lineStart[line + 1] : item.length) - start;
            const int x = line == 0 ? lay.xFirst : lay.xNext;
            lastX = x;
            lastLength = length;
            if (length > 0 && shown(x, yOf(line), right))
                pDC->TextOut(x, yOf(line), t.ItemText(i) + start, length);
        }
        const int marks = item.MarkCount();
        if (marks > 0 && lay.lineCount > 0) {
            const int last = lay.lineCount - 1;
            const int limit = right - t.m_printResults.pitch;
            if (item.MarksAfter()) {
                // Measured before the mark font is selected, while the DC still holds the item's
                // font.
                const int w =
                    lastLength > 0
                        ? pDC->GetTextExtent(t.ItemText(i) + lay.lineStart[last], lastLength).cx
                        : 0;
                pDC->SelectObject(win->GetPrintMarkFont());
                for (int k = 0; k < marks; ++k) {
                    const int x = lastX + 10 * k;
                    const int y = yOf(last) - 3;
                    if (shown(x, y + 3, limit)) {
                        const char ch = kPrintMarks[t.GetMark(i, k)];
                        pDC->TextOut(x + w, y, &ch, 1);
                    }
                }
            } else {
                const int w = pDC->GetTextExtent("0", 1).cx;
                pDC->SelectObject(win->GetPrintMarkFont());
                const int x = lastX - w;
                const int y = yOf(0) - 3;
                if (shown(x, y + 3, limit)) {
                    const char ch = kPrintMarks[t.GetMark(i, 0)];
                    pDC->TextOut(x, y, &ch, 1);
                }
            }
        }
        // Restores the font that was there before this item, whichever of the item and mark fonts
        // is selected now.
        pDC->SelectObject(old);
    }
}
