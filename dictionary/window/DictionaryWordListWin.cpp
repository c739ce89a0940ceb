/*
 * Shows the headwords as rows and reads them only as they are needed. Load takes the entry at the
 * document's place, and painting or scrolling calls GrowWith to add entries below or above until
 * the view is filled. m_nTop is the index in m_rows of the first row on view, and may be negative
 * for a moment while scrolling up. Mouse picks go back through the host as look-ups, and keys go
 * to the parent, which returns them as scroll messages.
 */
#include "dictionary/window/DictionaryWordListWin.h"

#include <algorithm>
#include <cstring>

#include "dictionary/engine/DictionaryDoc.h"
#include "dictionary/window/DictionaryPane.h"
#include "dictionary/window/DictionaryPaneHost.h"
#include "dictionary/window/DictionaryPrint.h"
#include "dictionary/window/DictionaryWrap.h"
#include "platform/kernel/muldiv.h"

IMPLEMENT_DYNAMIC(CDictionaryWordListWin, COVScrollWnd)

BEGIN_MESSAGE_MAP(CDictionaryWordListWin, COVScrollWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_VSCROLL()
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

namespace {

constexpr int kLeft = 2;

} // namespace

CDictionaryWordListWin::~CDictionaryWordListWin() {
    // Destroyed here, while the fonts and rows its handlers use still exist.
    DestroyWindow();
}

BOOL CDictionaryWordListWin::Create(CWnd* pParent, IDictionaryPaneHost* pHost, const RECT& rect) {
    m_pHost = pHost;
    return CreateDictionaryPane(this, pParent, "Word List", WHITE_BRUSH, rect,
                                idDictionaryWordList);
}

int CDictionaryWordListWin::OnCreate(LPCREATESTRUCT) {
    CClientDC dc(this);
    if (!MakeDictionaryFont(m_headwordFont, &dc, 9, 700, FALSE) ||
        !MakeDictionaryFont(m_smallFont, &dc, 8, 700, FALSE))
        return -1;
    CFont* old = dc.SelectObject(&m_headwordFont);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    // Kept at 1 or more because the row height is a divisor in the size and mouse handlers.
    m_nRowHeight = std::max(1, static_cast<int>(tm.tmHeight));
    dc.SelectObject(old);
    return 0;
}

CDictionaryDoc* CDictionaryWordListWin::Document() {
    return m_pHost ? m_pHost->GetDocument() : nullptr;
}

// Starts the list again from the document's present place, so the document must be positioned
// first. One entry is read here; the paint that follows reads the rest.
void CDictionaryWordListWin::Load() {
    CDictionaryDoc* doc = Document();
    if (!doc)
        return;
    m_pHeadwords = doc->ReadWordListLine(FALSE);
    m_rows.clear();
    m_nTop = 0;
    m_nHighlight = -1;
    CClientDC dc(this);
    // An entry can wrap to several rows, so rows and entries do not match one to one.
    AddEntryRows(m_pHeadwords, &dc, m_rows);
    if (m_hWnd)
        Invalidate();
}

void CDictionaryWordListWin::AddEntryRows(CDictionaryWordListLine* pLine, CDC* pDC,
                                          std::vector<CString>& out) {
    CRect client;
    GetClientRect(&client);
    // The measuring function uses whatever font is selected, so the headword font must stay in the
    // DC until all lines are wrapped.
    CFont* old = pDC->SelectObject(&m_headwordFont);
    const DictionaryMeasure measure = [pDC](const std::string& text, int) {
        return pDC->GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx;
    };
    for (int i = 0; i < pLine->m_lines.GetSize(); ++i)
        WrapWordListLine(pLine->m_lines[i], kLeft, client.right, measure, out);
    pDC->SelectObject(old);
}

// Fills m_rows around m_nTop. Below, it reads entries until the view is covered: with 20 visible
// rows and the top at 0 it goes on until there are at least 19. Above, it works only while m_nTop
// is negative, and clamps to 0 if the dictionary's start comes first.
void CDictionaryWordListWin::GrowWith(CDC* pDC) {
    CDictionaryDoc* doc = Document();
    if (!doc || !m_pHeadwords)
        return;
    while (static_cast<int>(m_rows.size()) - m_nTop < m_nVisible - 1 &&
           !CDictionaryDoc::IsEndOfList())
        AddEntryRows(doc->ReadWordListLine(FALSE), pDC, m_rows);
    if (m_nTop >= 0)
        return;
    while (m_nTop < 0 && CDictionaryDoc::GetTopEntryOffset() > 0) {
        std::vector<CString> above;
        AddEntryRows(doc->ReadWordListLine(TRUE), pDC, above);
        m_rows.insert(m_rows.begin(), above.begin(), above.end());
        // Rows put in front move the old ones down, so the top moves with them. With m_nTop at -1
        // and an entry of 3 rows, the top becomes 2 and the former first row is now 3, one line
        // lower on view.
        m_nTop += static_cast<int>(above.size());
    }
    m_nTop = std::max(m_nTop, 0);
}

void CDictionaryWordListWin::Grow() {
    CClientDC dc(this);
    GrowWith(&dc);
}

std::vector<std::string> CDictionaryWordListWin::GetRowsOnView() const {
    std::vector<std::string> out;
    for (int r = 0; r < m_nVisible; ++r) {
        const int i = m_nTop + r;
        // Places past the last row give empty strings, so the result has m_nVisible entries and
        // each keeps its position.
        out.push_back(i >= 0 && i < static_cast<int>(m_rows.size())
                          ? PlainDictionaryText(m_rows[static_cast<size_t>(i)])
                          : std::string());
    }
    return out;
}

void CDictionaryWordListWin::OnSize(UINT, int, int cy) {
    // The extra 1 counts the row cut off at the bottom: a height of 280 with rows of 15 gives 276
    // / 15 = 18, plus 1, so 19.
    m_nVisible = std::max(0, cy - 4) / std::max(1, m_nRowHeight) + 1;
}

BOOL CDictionaryWordListWin::OnEraseBkgnd(CDC*) {
    // OnPaint fills the whole client area, so erasing first would only add flicker.
    return TRUE;
}

void CDictionaryWordListWin::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    if (Document() && m_pHeadwords) {
        SetDictionaryThumb(this, m_nVisible);
        // Painting may read from the document. This comes before the drawing loop so that newly
        // read rows appear in the same paint.
        GrowWith(&dc);
    }
    CFont* old = dc.SelectObject(&m_headwordFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    for (int r = 0; r < m_nVisible; ++r) {
        const int i = m_nTop + r;
        if (i < 0 || i >= static_cast<int>(m_rows.size()))
            break;
        const std::string text = PlainDictionaryText(m_rows[static_cast<size_t>(i)]);
        dc.TextOut(kLeft, r * m_nRowHeight + 2, text.c_str(), static_cast<int>(text.size()));
    }
    if (m_nHighlight >= 0) {
        // The highlight is a row of the view and not of the list, so it stays where the mouse is
        // while the words scroll beneath it.
        CRect row(0, m_nHighlight * m_nRowHeight + 2, client.right,
                  m_nHighlight * m_nRowHeight + 2 + m_nRowHeight);
        dc.InvertRect(&row);
    }
    dc.SelectObject(old);
}

void CDictionaryWordListWin::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    CDictionaryDoc* doc = Document();
    if (!doc)
        return;
    const BOOL lines = m_pHeadwords != nullptr && !m_rows.empty();
    // The first entry has offset 0. Both tests are needed, because that entry may be loaded while
    // the view is still some rows below it.
    const BOOL atStart = CDictionaryDoc::GetTopEntryOffset() == 0 && m_nTop <= 0;
    switch (nSBCode) {
    case SB_LINEUP:
    case SB_PAGEUP:
        if (lines && !atStart) {
            // The top may go below 0 here; Grow reads earlier entries and brings it back to 0 or
            // more.
            m_nTop -= nSBCode == SB_LINEUP ? 1 : m_nVisible;
            Grow();
            Invalidate();
        }
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        if (lines) {
            // At the end of the dictionary the top still moves; the last
            // headword stays on view.
            m_nTop += nSBCode == SB_LINEDOWN ? 1 : m_nVisible;
            Grow();
            // With 30 rows at the end of the dictionary, the top at 25 and 20 visible, a page down
            // gives 45 and is cut to 29. The rows are not empty here, so the result is never
            // negative.
            m_nTop = std::min(m_nTop, static_cast<int>(m_rows.size()) - 1);
            Invalidate();
        }
        break;
    case SB_THUMBPOSITION:
        // The seek has moved the document, so the parent is asked to reload this pane from the
        // headword found.
        if (doc->SeekProportional(static_cast<int>(nPos), m_nVisible))
            if (CWnd* parent = GetParent())
                parent->SendMessage(WM_OV_DICTIONARY_REFRESH, kRefreshAtTopHeadword);
        break;
    case SB_TOP:
        // This goes through a full look-up, which ends on the definitions pane.
        m_pHost->LookUpBoxWord("a");
        break;
    case SB_BOTTOM:
        m_pHost->LookUpBoxWord("z-zero");
        break;
    default:
        break;
    }
}

void CDictionaryWordListWin::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // The parent decides what a key does. MAKELONG puts the repeat count and flags back into the
    // lParam they came from.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_KEYDOWN, nChar, MAKELONG(nRepCnt, nFlags));
}

void CDictionaryWordListWin::Highlight(int nRow) {
    // A drag can give rows outside the view; they are held to the first or last row.
    nRow = std::clamp(nRow, 0, std::max(0, m_nVisible - 1));
    if (nRow != m_nHighlight) {
        m_nHighlight = nRow;
        Invalidate();
    }
}

void CDictionaryWordListWin::OnLButtonDown(UINT, CPoint point) {
    m_bPressed = TRUE;
    Highlight(point.y / std::max(1, m_nRowHeight));
    // With the capture, moves and the release still arrive when the pointer leaves the pane, which
    // the drag scrolling depends on.
    SetCapture();
}

void CDictionaryWordListWin::OnMouseMove(UINT nFlags, CPoint point) {
    if (!(nFlags & MK_LBUTTON) || !m_bPressed)
        return;
    CRect client;
    GetClientRect(&client);
    // Outside the pane the list scrolls one line for each mouse move, with the highlight held on
    // the edge row.
    if (point.y < 0) {
        Highlight(0);
        OnVScroll(SB_LINEUP, 0, nullptr);
    } else if (point.y >= client.bottom) {
        Highlight(m_nVisible - 1);
        OnVScroll(SB_LINEDOWN, 0, nullptr);
    } else {
        Highlight(point.y / std::max(1, m_nRowHeight));
    }
}

void CDictionaryWordListWin::OnLButtonUp(UINT, CPoint point) {
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (!m_bPressed)
        return;
    m_bPressed = FALSE;
    CRect client;
    GetClientRect(&client);
    // Letting go outside the pane drops the pick and looks nothing up.
    if (!client.PtInRect(point) || m_nHighlight < 0 || m_rows.empty())
        return;
    // A click in the blank space under the last headword picks that headword.
    const int row = std::min(m_nTop + m_nHighlight, static_cast<int>(m_rows.size()) - 1);
    std::string word = PlainDictionaryText(m_rows[static_cast<size_t>(row)]);
    while (!word.empty() && word.back() == ' ')
        word.pop_back();
    if (word.empty())
        return;
    CDictionaryDoc::SetTopHeadword(CString(word));
    m_pHost->LookUpBoxWord(CString(word));
}

void CDictionaryWordListWin::Print() {
    std::unique_ptr<CDC> dc =
        StartDictionaryPrint(this, "Orvalen Multimedia Encyclopedia Dictionary");
    if (!dc)
        return;
    DictionaryPrintFonts fonts;
    MakeDictionaryPrintFonts(dc.get(), fonts);
    dc->StartPage();
    PrintDictionaryHeader(dc.get(), fonts);
    CFont* old = dc->SelectObject(&fonts.bold);
    TEXTMETRIC tm{};
    dc->GetTextMetrics(&tm);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    int y = 1200;
    // Prints only the rows on view. Blank ones still move y down, which keeps the spacing of the
    // screen.
    for (const std::string& row : GetRowsOnView()) {
        if (!row.empty())
            dc->TextOut(1200, y, row.c_str(), static_cast<int>(row.size()));
        y += tm.tmHeight;
    }
    // The fonts are destroyed when this method returns, so none may stay selected in the DC.
    dc->SelectObject(old);
    PrintDictionaryFooter(dc.get(), fonts);
    dc->EndPage();
    EndDictionaryPrint(std::move(dc));
}
