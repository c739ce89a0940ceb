// CTablePaneWin: the selection snapped to words, drawing a line in pieces,
// and following a link; CTableFootnoteWin: the footnotes below the table.
#include "articles/table/TablePaneWin.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>

#include "articles/table/TableMainWin.h"
#include "core/data/Reference.h"
#include "core/data/ReferenceFactory.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/PaletteSelector.h"

// Draws table text with its selection and highlights, finds the link under the mouse and asks the
// top-level frame to open the link's target. The base pane holds what is shared: word snapping,
// drawing a line in pieces, hit testing and posting the request. The footnote pane loads a table,
// keeps a scroll position in whole lines and paints through a bitmap. Painting also records the
// link rectangles that mouse handling tests later. Fonts, metrics, pane height and background come
// from the parent table window, and a busy flag holds off the mouse while a link is being opened.
IMPLEMENT_DYNAMIC(CTablePaneWin, COVScrollWnd)
IMPLEMENT_DYNAMIC(CTableFootnoteWin, CTablePaneWin)

BEGIN_MESSAGE_MAP(CTablePaneWin, COVScrollWnd)
ON_MESSAGE(WM_OV_LINK_HANDLED, OnLinkHandled)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kSelectedText = PALETTERGB(0, 0, 255);
constexpr COLORREF kSelectedBack = PALETTERGB(218, 200, 230);
constexpr COLORREF kHighlightText = PALETTERGB(255, 0, 0);
constexpr COLORREF kBlack = PALETTERGB(0, 0, 0);
constexpr COLORREF kLink = PALETTERGB(0, 0, 255);
// Indexed by the mark's number: 0 to 8 give their own digit, 9 to 18 an asterisk.
constexpr const char* kFootnoteMarks = "012345678**********";
constexpr int kLinkCursor = 262;

// Taking a BYTE keeps codes above 127 from reaching isspace as negative values, for which its
// behaviour is undefined.
BOOL IsSpace(BYTE ch) {
    return std::isspace(ch) != 0;
}

} // namespace

CTablePaneWin::~CTablePaneWin() {
    DestroyWindow();
}

BOOL CTablePaneWin::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                           const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, nID, nullptr);
}

// Null when the parent is not a table window, so callers test the result before they use it.
CTableMainWin* CTablePaneWin::TableWindow() const {
    return dynamic_cast<CTableMainWin*>(GetParent());
}

void CTablePaneWin::ResetSelection() {
    m_nSelection = kNone;
    m_anchor = m_end = m_hit = TableTextPoint{};
}

// Takes whichever end of the drag lies earlier, then steps back to the start of its word without
// leaving the item. For "red blue" at offset 100, a point at 106 moves back to 104, because 103 is
// a space.
DWORD CTablePaneWin::GetSelectionStart() const {
    const BOOL anchorFirst = m_anchor.Position() <= m_end.Position();
    const TableTextPoint& p = anchorFirst ? m_anchor : m_end;
    DWORD at = p.Position();
    const BYTE* text = m_pTable ? m_pTable->m_pText : nullptr;
    if (!text)
        return at;
    while (at > p.itemOffset && !IsSpace(text[at - 1]))
        --at;
    return at;
}

// Mirror of GetSelectionStart; the result is the offset of the last selected character, not one
// past it. For "red blue" at offset 100, a point at 105 moves on to 107, the item's last
// character.
DWORD CTablePaneWin::GetSelectionEnd() const {
    const BOOL endLast = m_end.Position() >= m_anchor.Position();
    const TableTextPoint& p = endLast ? m_end : m_anchor;
    DWORD at = p.Position();
    const BYTE* text = m_pTable ? m_pTable->m_pText : nullptr;
    if (!text)
        return at;
    // The max keeps an empty item from wrapping round to a huge unsigned offset.
    const DWORD last = p.itemOffset + static_cast<DWORD>(std::max(p.itemLength - 1, 0));
    while (at < last && !IsSpace(text[at + 1]))
        ++at;
    return at;
}

// With a length of 0 this tests a single character, which is how DrawSegment finds out on which
// side of a selection edge it stands.
BOOL CTablePaneWin::IsInSelection(DWORD dwOffset, int nLength) const {
    if (m_nSelection != kDragging && m_nSelection != kMade)
        return FALSE;
    return GetSelectionStart() <= dwOffset + static_cast<DWORD>(nLength) &&
           dwOffset <= GetSelectionEnd();
}

// Cuts the run into pieces of one appearance each and moves x on by each piece's width. With a run
// at 100 of 20 characters and a selection from 105 to 109, it draws 5 plain characters, 5 selected
// ones, then the last 10, checked for highlights. dwOffset counts from the start of pText, not
// from the start of the line. The selection is tested before the highlights.
int CTablePaneWin::DrawSegment(CDC* pDC, CFont* pFont, int x, int y, const BYTE* pText,
                               DWORD dwOffset, WORD wLength) {
    CTableMainWin* win = TableWindow();
    CArticleTable* table = win ? win->GetTable() : nullptr;
    m_pHighlights = table ? table->m_highlights : nullptr;
    m_nHighlights = table ? table->m_nHighlights : 0;
    m_nCurrentHighlight = 0;
    const COLORREF back = win ? win->m_crBackground : CTableMainWin::kBackground;
    CFont* oldFont = pDC->SelectObject(pFont);
    const COLORREF oldBack = pDC->SetBkColor(back);
    int length = wLength;
    while (length > 0) {
        pDC->SelectObject(pFont);
        pDC->SetTextAlign(TA_LEFT | TA_TOP);
        pDC->SetBkColor(back);
        int piece = length;
        if (IsInSelection(dwOffset, length)) {
            if (!IsInSelection(dwOffset, 0)) {
                piece = static_cast<int>(GetSelectionStart() - dwOffset);
                pDC->SetTextColor(kBlack);
            } else {
                // GetSelectionEnd is inclusive, hence the + 1 when the selection stops inside the
                // run.
                if (!IsInSelection(dwOffset + static_cast<DWORD>(length) - 1, 0))
                    piece = static_cast<int>(GetSelectionEnd() + 1 - dwOffset);
                pDC->SetTextColor(kSelectedText);
                pDC->SetBkColor(kSelectedBack);
                // In TRANSPARENT mode the selection's background colour would not be painted.
                pDC->SetBkMode(OPAQUE);
            }
        } else if (m_nHighlights > 0) {
            // Each highlight is packed in one number: the offset in the 17 bits from bit 8 and the
            // length from bit 25 up. 0x0A006400 is offset 100, length 5, so its end, 105, is the
            // first character after it.
            auto offsetOf = [&](int k) { return (m_pHighlights[k] >> 8) & 0x1FFFF; };
            auto endOf = [&](int k) { return offsetOf(k) + (m_pHighlights[k] >> 25); };
            // The index only moves forward within a call, so the highlights have to be in
            // ascending order.
            while (m_nCurrentHighlight < m_nHighlights && endOf(m_nCurrentHighlight) <= dwOffset)
                ++m_nCurrentHighlight;
            if (m_nCurrentHighlight < m_nHighlights) {
                const DWORD start = offsetOf(m_nCurrentHighlight);
                if (dwOffset < start) {
                    piece = std::min<int>(length, static_cast<int>(start - dwOffset));
                } else {
                    piece = std::min<int>(length,
                                          static_cast<int>(endOf(m_nCurrentHighlight) - dwOffset));
                    pDC->SetTextColor(kHighlightText);
                }
            }
        }
        // A piece of at least one character makes sure the loop ends.
        piece = std::clamp(piece, 1, length);
        const char* s = reinterpret_cast<const char*>(pText) + dwOffset;
        pDC->TextOut(x, y, s, piece);
        x += pDC->GetTextExtent(s, piece).cx;
        dwOffset += static_cast<DWORD>(piece);
        length -= piece;
        pDC->SetTextColor(kBlack);
        pDC->SetBkColor(back);
        pDC->SetBkMode(TRANSPARENT);
    }
    pDC->SelectObject(oldFont);
    pDC->SetBkColor(oldBack);
    return m_nCurrentHighlight;
}

// Returns an index into the link areas, or -1. The edges do not count as inside, so a rectangle of
// zero width is never hit. dwFootnote must equal the area's own value; the footnote pane passes 1.
int CTablePaneWin::HitLinkArea(CPoint p, DWORD dwFootnote) const {
    if (!m_pTable)
        return -1;
    for (int k = 0; k < m_pTable->m_nLinkAreas; ++k) {
        const TableLinkArea& a = m_pTable->m_pLinkAreas[static_cast<size_t>(k)];
        if (a.footnote == dwFootnote && a.rect.left < p.x && p.x < a.rect.right &&
            a.rect.top < p.y && p.y < a.rect.bottom)
            return k;
    }
    return -1;
}

// Tries the program's own resources, then the resolution library, then the system hand, so a
// missing resource still gives a link cursor.
HCURSOR CTablePaneWin::LinkCursor() {
    HCURSOR cursor = ::LoadCursor(AfxGetInstanceHandle(), MAKEINTRESOURCE(kLinkCursor));
    if (!cursor)
        if (HMODULE library = OVGetResolutionLibrary())
            cursor = ::LoadCursor(library, MAKEINTRESOURCE(kLinkCursor));
    return cursor ? cursor : ::LoadCursor(nullptr, IDC_HAND);
}

BOOL CTablePaneWin::FollowLink(const TableLinkEntry& link) {
    char text[40];
    if (link.subTarget == 0)
        std::snprintf(text, sizeof text, "ov://%.6u", static_cast<unsigned>(link.targetRin));
    else if (link.subTarget < 200)
        std::snprintf(text, sizeof text, "ov://%.6u(%d)", static_cast<unsigned>(link.targetRin),
                      link.subTarget);
    else
        std::snprintf(text, sizeof text, "ov://%.6u(T)", static_cast<unsigned>(link.targetRin));
    // Set before anything else so that a second click cannot start another request; OnLinkHandled
    // clears it after a successful post.
    m_bBusy = TRUE;
    CReference* ref = nullptr;
    try {
        // If this throws, ref stays null and the failure branch below clears up.
        ref = CReferenceFactory().CreateReferenceFromLink(text);
    } catch (CException* e) {
        e->Delete();
    }
    ::ReleaseCapture();
    // Once the post succeeds the reference belongs to the receiver and must not be touched here.
    // When there is no frame or the post fails, it is still ours to delete, and the pane is freed
    // at once.
    CWnd* frame = GetTopLevelParent();
    if (!ref || !frame ||
        !frame->PostMessage(WM_OV_OPEN_REFERENCE, kArticleWindowId,
                            reinterpret_cast<LPARAM>(ref))) {
        delete ref;
        m_bBusy = FALSE;
        return FALSE;
    }
    // Behind the request in the queue: by then the frame has opened the
    // article or dropped the request, and either way the pane may take clicks.
    PostMessage(WM_OV_LINK_HANDLED, m_nGeneration, 0);
    return TRUE;
}

// LoadFootnotes raises the generation, so a message posted for an earlier table is ignored.
// Otherwise it could clear the busy flag while a newer link is still being opened.
LRESULT CTablePaneWin::OnLinkHandled(WPARAM wParam, LPARAM) {
    if (static_cast<unsigned>(wParam) == m_nGeneration)
        m_bBusy = FALSE;
    return 0;
}

// ---- Footnotes ----

BEGIN_MESSAGE_MAP(CTableFootnoteWin, CTablePaneWin)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_VSCROLL()
ON_WM_SIZE()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

CTableFootnoteWin::~CTableFootnoteWin() {
    // Destroying the window here lets its last messages still reach this class's handlers; the
    // base destructor then finds no window left.
    DestroyWindow();
}

// May be called again for another table, or with null, which leaves a pane with no lines.
void CTableFootnoteWin::LoadFootnotes(CArticleTable* pTable) {
    m_bBusy = TRUE;
    ++m_nGeneration;
    CTableMainWin* win = TableWindow();
    m_pTable = pTable;
    // Changing the scroll range can show or hide the bar and so resize the pane. While m_bReady is
    // FALSE, OnSize ignores that.
    m_bReady = FALSE;
    m_pMetrics = win ? win->m_pScreenMetrics : nullptr;
    m_nLineHeight = m_pMetrics ? m_pMetrics->lineHeight : 0;
    m_nVPos = m_nVMax = m_nLastHeight = m_nFirstVisible = 0;
    m_nLines = pTable && pTable->m_bHasFootnotes ? pTable->m_screenResults.footnoteLines : 0;
    VerticalRange();
    m_bReady = TRUE;
    m_bBusy = FALSE;
    Invalidate();
}

// Reads the height from the table window rather than from WM_SIZE, so m_nFootnotePaneHeight must
// be up to date before the pane is resized.
void CTableFootnoteWin::VerticalRange() {
    CTableMainWin* win = TableWindow();
    const int visible = win && m_nLineHeight > 0 ? win->m_nFootnotePaneHeight / m_nLineHeight : 0;
    // 12 lines of height 20 in a pane of 100 show 5, so the range is (12 - 5 + 1) * 20 = 160,
    // which leaves room for a spare line at the end. A range of 0 hides the bar.
    m_nVMax = m_nLines > visible ? (m_nLines - visible + 1) * m_nLineHeight : 0;
    SetScrollRange(SB_VERT, 0, m_nVMax, TRUE);
}

// Positions are kept at multiples of the line height, so the top line is never cut. The page
// commands move by one line, as the line commands do.
void CTableFootnoteWin::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    if (m_nLineHeight < 1)
        return;
    const int old = m_nVPos;
    int pos = m_nVPos;
    switch (nSBCode) {
    case SB_LINEUP:
    case SB_PAGEUP:
        pos -= m_nLineHeight;
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        pos += m_nLineHeight;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // Rounds down to a whole line: with lines of 20, a thumb at 47 gives 40.
        pos = static_cast<int>(nPos) / m_nLineHeight * m_nLineHeight;
        break;
    default:
        break;
    }
    pos = std::clamp(pos, 0, m_nVMax);
    if (pos == old)
        return;
    m_nVPos = pos;
    m_nFirstVisible = pos / m_nLineHeight;
    SetScrollPos(SB_VERT, pos, TRUE);
    // No erasing is needed, since OnPaint copies a full bitmap over the client area.
    Invalidate(FALSE);
}

void CTableFootnoteWin::OnSize(UINT, int, int cy) {
    if (!m_bReady || cy == m_nLastHeight)
        return;
    // Stored before VerticalRange, which may show or hide the bar and send another WM_SIZE; with
    // the same height, that one returns at once.
    m_nLastHeight = cy;
    VerticalRange();
    // The view, the stored position and the thumb stay one: the first line
    // shown is kept where the new range allows it.
    m_nVPos = std::clamp(m_nFirstVisible * m_nLineHeight, 0, m_nVMax);
    m_nFirstVisible = m_nLineHeight > 0 ? m_nVPos / m_nLineHeight : 0;
    SetScrollPos(SB_VERT, m_nVPos, TRUE);
    Invalidate(FALSE);
}

void CTableFootnoteWin::OnPaint() {
    // Constructed before the early return, because it validates the update region; without that
    // Windows would go on sending WM_PAINT.
    CPaintDC dc(this);
    CTableMainWin* win = TableWindow();
    if (!m_bReady || !win || !m_pTable || m_pTable->m_screen.empty() || m_nLineHeight < 1)
        return;
    CFullPaletteSelector palette(&dc, TRUE);
    CRect client;
    GetClientRect(&client);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CFullPaletteSelector memPalette(&mem, TRUE);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
    CBitmap* oldBitmap = mem.SelectObject(&bitmap);
    mem.FillSolidRect(&client, kBackground);
    // DrawSegment takes its background from the table window, so this has to match the fill above.
    win->m_crBackground = kBackground;
    mem.SetBkMode(TRANSPARENT);
    const CArticleTable& t = *m_pTable;
    for (int i = t.m_nFirstFootnote; i < t.m_nFirstFootnote + t.m_nFootnoteItems; ++i) {
        const TableItem& item = t.m_pItems[i];
        const TableItemLayout& lay = t.m_screen[static_cast<size_t>(i)];
        const int style = item.style == 1 || item.style == 2 || item.style == 16 ? item.style : 0;
        CFont* font = win->GetFont(style);
        for (int line = 0; line < lay.lineCount; ++line) {
            // Line starts count from the item's own start, and the last line runs to the item's
            // end: 50 characters with starts 0 and 22 give lengths 22 and 28.
            const int start = lay.lineStart[line];
            const int length =
                (line + 1 < lay.lineCount ? lay.lineStart[line + 1] : item.length) - start;
            const int x = line == 0 ? lay.xFirst : lay.xNext;
            // Lines scrolled off the top get a negative y and are clipped by the bitmap.
            const int y = (lay.firstLine + line - m_nFirstVisible) * m_nLineHeight;
            mem.SetTextColor(lay.link == 2 ? kLink : kBlack);
            if (length > 0)
                DrawSegment(&mem, font, x, y, t.m_pText, item.offset + static_cast<DWORD>(start),
                            static_cast<WORD>(length));
            // A link item has one area for each of its lines, in a row from firstLinkArea; a
            // negative value means it has none. The rectangles are rewritten at each paint so that
            // hit testing follows the scroll position.
            const int area = lay.firstLinkArea < 0 ? -1 : lay.firstLinkArea + line;
            if (area >= 0 && area < t.m_nLinkAreas) {
                // DrawSegment has put the old font back, so the item's font must be selected again
                // to measure the width.
                CFont* old = mem.SelectObject(font);
                const int w = length > 0 ? mem.GetTextExtent(t.ItemText(i) + start, length).cx : 0;
                mem.SelectObject(old);
                t.m_pLinkAreas[static_cast<size_t>(area)].rect.SetRect(x, y, x + w,
                                                                       y + m_nLineHeight);
            }
        }
        if (item.MarkCount() > 0) {
            CFont* old = mem.SelectObject(win->GetFont(1));
            mem.SetTextColor(kBlack);
            const char mark = kFootnoteMarks[t.GetMark(i, 0)];
            mem.TextOut(lay.xNext, (lay.firstLine - m_nFirstVisible) * m_nLineHeight, &mark, 1);
            mem.SelectObject(old);
        }
    }
    dc.BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
    // A bitmap cannot be deleted while it is selected into a DC, so it is taken out before the
    // destructors run.
    mem.SelectObject(oldBitmap);
}

void CTableFootnoteWin::OnMouseMove(UINT, CPoint point) {
    if (m_bBusy)
        return;
    if (HitLinkArea(point, 1) >= 0) {
        // With the capture held, the pane also gets the moves outside its window and can let go
        // once the pointer leaves the link.
        SetCapture();
        ::SetCursor(LinkCursor());
    } else if (::GetCapture() == m_hWnd) {
        ::ReleaseCapture();
    }
}

// The hit gives an area, and the area's link field gives the index into the links, so several
// lines can lead to one link.
void CTableFootnoteWin::OnLButtonDown(UINT, CPoint point) {
    if (m_bBusy)
        return;
    const int k = HitLinkArea(point, 1);
    if (k >= 0 && m_pTable)
        FollowLink(m_pTable->m_pLinks[m_pTable->m_pLinkAreas[static_cast<size_t>(k)].link]);
}

void CTableFootnoteWin::PrintFootnotes(CDC* pDC, const CTableMetrics* pMetrics) {
    CTableMainWin* win = TableWindow();
    if (!m_bReady || !win || !m_pTable || m_pTable->m_printer.empty() || !pMetrics)
        return;
    const int base = win->m_nFootnoteBaseLine;
    const int lh = pMetrics->lineHeight;
    const CArticleTable& t = *m_pTable;
    pDC->SetTextColor(RGB(0, 0, 0));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextAlign(TA_LEFT | TA_TOP);
    for (int i = t.m_nFirstFootnote; i < t.m_nFirstFootnote + t.m_nFootnoteItems; ++i) {
        const TableItem& item = t.m_pItems[i];
        const TableItemLayout& lay = t.m_printer[static_cast<size_t>(i)];
        // The same choice as in OnPaint, so a footnote has the same style on paper as on the
        // screen.
        const int style = item.style == 1 || item.style == 2 || item.style == 16 ? item.style : 0;
        CFont* old = pDC->SelectObject(win->GetPrintFont(style));
        for (int line = 0; line < lay.lineCount; ++line) {
            const int start = lay.lineStart[line];
            const int length =
                (line + 1 < lay.lineCount ? lay.lineStart[line + 1] : item.length) - start;
            if (length > 0)
                pDC->TextOut(line == 0 ? lay.xFirst : lay.xNext, (lay.firstLine + line + base) * lh,
                             t.ItemText(i) + start, length);
        }
        if (item.MarkCount() > 0) {
            pDC->SelectObject(win->GetPrintFont(1));
            const char mark = kFootnoteMarks[t.GetMark(i, 0)];
            pDC->TextOut(lay.xNext, (lay.firstLine + base) * lh, &mark, 1);
        }
        // old was saved before the item's font was selected, so this one call undoes the mark's
        // font as well.
        pDC->SelectObject(old);
    }
}
