/*
 * Shows dictionary entries as wrapped lines and lets the reader scroll, select, look up and print
 * them. Load resets the display and reads one entry. GrowWith, run by painting, Grow and
 * drag-scrolling, lays that entry out and reads more until the rows from m_nTop down are filled.
 * Scroll messages mostly just move m_nTop, even below zero; GrowWith then puts earlier entries in
 * front and shifts the line indexes. The selection is kept as line and character positions in
 * m_lines, so it must shift with them. Print ignores m_lines and wraps the entries in m_all again
 * for the printer.
 */
#include "dictionary/window/DictionaryDefnWin.h"

#include <algorithm>
#include <cstring>

#include "dictionary/engine/DictionaryDoc.h"
#include "dictionary/engine/DictionaryMarkup.h"
#include "dictionary/window/DictionaryPane.h"
#include "dictionary/window/DictionaryPaneHost.h"
#include "dictionary/window/DictionaryPrint.h"
#include "platform/kernel/muldiv.h"

IMPLEMENT_DYNAMIC(CDictionaryDefnWin, COVScrollWnd)

BEGIN_MESSAGE_MAP(CDictionaryDefnWin, COVScrollWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_VSCROLL()
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

namespace {

// Left margin in pixels. Wrapping, drawing and hit-testing must use the same value, or a click
// would pick a different word from the one drawn there.
constexpr int kLeft = 2;
constexpr COLORREF kSelectedText = RGB(0, 0, 255);
constexpr COLORREF kSelectedBack = RGB(218, 200, 230);

} // namespace

// The window has to go while this object is still whole; in a base destructor the fonts and lines
// its handlers use would be gone already.
CDictionaryDefnWin::~CDictionaryDefnWin() {
    DestroyWindow();
}

BOOL CDictionaryDefnWin::Create(CWnd* pParent, IDictionaryPaneHost* pHost, const RECT& rect) {
    // Set before the window is created, because creation already sends messages and Document()
    // depends on the host.
    m_pHost = pHost;
    return CreateDictionaryPane(this, pParent, "Definition List", LTGRAY_BRUSH, rect,
                                idDictionaryDefinitions);
}

int CDictionaryDefnWin::OnCreate(LPCREATESTRUCT) {
    CClientDC dc(this);
    // The index is the font number that measuring and drawing use: 0 normal, 1 bold, 2 italic.
    // Returning -1 makes the creation of the window fail.
    if (!MakeDictionaryFont(m_fonts[0], &dc, 9, 535, FALSE) ||
        !MakeDictionaryFont(m_fonts[1], &dc, 9, 700, FALSE) ||
        !MakeDictionaryFont(m_fonts[2], &dc, 9, 535, TRUE) ||
        !MakeDictionaryFont(m_fonts[3], &dc, 8, 700, FALSE))
        return -1;
    return 0;
}

CDictionaryDoc* CDictionaryDefnWin::Document() {
    return m_pHost ? m_pHost->GetDocument() : nullptr;
}

// The returned function holds the DC by pointer, so it must not outlive pDC. It puts the previous
// font back after each measurement, and font numbers outside 0 to 2 are clamped, so the small font
// is never measured.
DictionaryMeasure CDictionaryDefnWin::Measure(CDC* pDC) {
    return [this, pDC](const std::string& text, int nFont) {
        CFont* old = pDC->SelectObject(&m_fonts[std::clamp(nFont, 0, 2)]);
        const int cx = pDC->GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx;
        pDC->SelectObject(old);
        return cx;
    };
}

void CDictionaryDefnWin::Load() {
    CDictionaryDoc* doc = Document();
    if (!doc)
        return;
    // Emptied before the first read, so that Print starts its range with the new entry.
    if (doc->GetDefinitionLines())
        doc->GetDefinitionLines()->m_all.RemoveAll();
    // The pointer is kept but never deleted here. GrowWith finds the text of each entry it reads
    // in m_lastEntry of this same object.
    m_pEntryLines = doc->ReadDefinitionLines(FALSE);
    m_lines.clear();
    m_nTop = 0;
    m_nAdded = 0;
    // Wrapping needs a DC and the client width, so the entry just read waits for GrowWith. Without
    // this flag the loop there would read on and skip it.
    m_bFirstPending = TRUE;
    ClearSelection();
    if (m_hWnd)
        Invalidate();
}

// Appends to out and leaves m_lines alone, so the caller decides whether the lines go below or
// above. The font starts at normal for each entry.
void CDictionaryDefnWin::LayOut(const CStringArray& entry, CDC* pDC,
                                std::vector<DictionaryDisplayLine>& out) {
    CRect client;
    GetClientRect(&client);
    const DictionaryMeasure measure = Measure(pDC);
    int font = 0;
    for (int i = 0; i < entry.GetSize(); ++i)
        WrapDefinitionLine(entry[i], kLeft, client.right, measure, font, out);
}

void CDictionaryDefnWin::GrowWith(CDC* pDC) {
    CDictionaryDoc* doc = Document();
    if (!doc || !m_pEntryLines)
        return;
    const size_t before = m_lines.size();
    if (m_bFirstPending) {
        LayOut(m_pEntryLines->m_lastEntry, pDC, m_lines);
        m_bFirstPending = FALSE;
    }
    // Lines from m_nTop down are counted. With 12 lines, m_nTop 0 and 20 rows, 12 < 20 and another
    // entry is read; at the end of the list the rest stays blank.
    while (static_cast<int>(m_lines.size()) - m_nTop < m_nVisible &&
           !CDictionaryDoc::IsEndOfList()) {
        doc->ReadDefinitionLines(FALSE);
        LayOut(m_pEntryLines->m_lastEntry, pDC, m_lines);
    }
    m_nAdded = static_cast<int>(m_lines.size() - before);
    if (m_nTop >= 0)
        return;
    // A page up from the top starts a new printed range.
    if (m_nTop <= -m_nVisible)
        m_pEntryLines->m_all.RemoveAll();
    // A negative m_nTop is the number of lines wanted above the first. At -3, an entry of 5 lines
    // put in front makes it 2, so the view begins at that entry's third line. Short entries take
    // several rounds.
    while (m_nTop < 0 && CDictionaryDoc::GetTopEntryOffset() > 0) {
        doc->ReadDefinitionLines(TRUE);
        std::vector<DictionaryDisplayLine> above;
        LayOut(m_pEntryLines->m_lastEntry, pDC, above);
        m_lines.insert(m_lines.begin(), above.begin(), above.end());
        const int n = static_cast<int>(above.size());
        m_nTop += n;
        // The selection stays on its words.
        if (m_nAnchorLine >= 0) {
            m_nAnchorLine += n;
            m_nMovingLine += n;
        }
    }
    // Still negative only when the start of the dictionary was reached before enough lines were
    // found.
    m_nTop = std::max(m_nTop, 0);
}

void CDictionaryDefnWin::Grow() {
    CClientDC dc(this);
    GrowWith(&dc);
}

std::vector<CString> CDictionaryDefnWin::GetDisplayTexts() const {
    std::vector<CString> out;
    for (const DictionaryDisplayLine& l : m_lines)
        out.push_back(l.text);
    return out;
}

void CDictionaryDefnWin::OnSize(UINT, int, int cy) {
    // The extra 1 counts the row cut off at the bottom: with cy 100 and 15-pixel lines, 96 / 15
    // gives 6, and 7 rows are drawn. A tiny pane still has one row.
    m_nVisible = std::max(0, cy - 4) / std::max(1, m_nLineHeight) + 1;
    // The lines are wrapped to the old width, so the parent is asked for a refresh; a hidden pane
    // does not ask.
    if (IsWindowVisible())
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_OV_DICTIONARY_REFRESH);
}

BOOL CDictionaryDefnWin::OnEraseBkgnd(CDC*) {
    // OnPaint fills the whole client area itself, so erasing first would only add flicker.
    return TRUE;
}

void CDictionaryDefnWin::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    CFont* old = dc.SelectObject(&m_fonts[0]);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    m_nLineHeight = std::max(1, static_cast<int>(tm.tmHeight) - (tm.tmWeight > 600 ? 1 : 0));
    m_nFont = 0;
    if (Document()) {
        SetDictionaryThumb(this, m_nVisible);
        // Must come before the drawing loop: it may add lines and turn a negative m_nTop into a
        // valid index.
        GrowWith(&dc);
    }
    const DictionaryMeasure measure = Measure(&dc);
    // With an opaque background the colour set by SetBkColor is painted behind each word; that is
    // how the selection becomes visible.
    dc.SetBkMode(OPAQUE);
    for (int r = 0; r < m_nVisible; ++r) {
        const int index = m_nTop + r;
        if (index < 0 || index >= static_cast<int>(m_lines.size()))
            break;
        const DictionaryDisplayLine& line = m_lines[static_cast<size_t>(index)];
        for (const DictionaryDrawnWord& w :
             SplitDisplayLine(line.text, line.startFont, kLeft, measure)) {
            const BOOL selected = IsSelected(index, w.first) && w.text != " ";
            dc.SelectObject(&m_fonts[w.font]);
            dc.SetTextColor(selected ? kSelectedText : RGB(0, 0, 0));
            dc.SetBkColor(selected ? kSelectedBack : RGB(255, 255, 255));
            dc.TextOut(w.x, r * m_nLineHeight, w.text.c_str(), static_cast<int>(w.text.size()));
        }
    }
    dc.SelectObject(old);
}

void CDictionaryDefnWin::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    CDictionaryDoc* doc = Document();
    if (!m_pEntryLines || !doc)
        return;
    // Nothing lies above when the top entry is at offset 0 and its first line is showing;
    // otherwise m_nTop may go negative and the next paint fetches the lines.
    const BOOL atStart = CDictionaryDoc::GetTopEntryOffset() == 0 && m_nTop <= 0;
    const int below = static_cast<int>(m_lines.size()) - m_nTop;
    switch (nSBCode) {
    case SB_LINEUP:
    case SB_PAGEUP:
        if (!atStart) {
            m_nTop -= nSBCode == SB_LINEUP ? 1 : m_nVisible;
            Invalidate();
        }
        break;
    case SB_LINEDOWN:
    case SB_PAGEDOWN:
        // Fewer lines than rows below m_nTop means the end is already in view, so there is no
        // further scrolling.
        if (below >= m_nVisible) {
            m_nTop += nSBCode == SB_LINEDOWN ? 1 : m_nVisible;
            Invalidate();
        }
        break;
    case SB_THUMBPOSITION:
        // nPos runs from 0 to m_nVisible, the range SetDictionaryThumb sets, so m_nVisible is
        // passed along as the scale.
        if (doc->SeekProportional(static_cast<int>(nPos), m_nVisible))
            if (CWnd* parent = GetParent())
                parent->SendMessage(WM_OV_DICTIONARY_REFRESH, kRefreshAtTopHeadword);
        break;
    case SB_TOP:
        // The host is not null here, since Document() got its document through it.
        m_pHost->LookUpBoxWord("a");
        break;
    case SB_BOTTOM:
        m_pHost->LookUpBoxWord("z-zero");
        break;
    default:
        break;
    }
    if (m_hWnd)
        SetFocus();
}

void CDictionaryDefnWin::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Keys are left to the parent. The repeat count goes in the low word and the flags in the high
    // word, as WM_KEYDOWN packs them.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_KEYDOWN, nChar, MAKELONG(nRepCnt, nFlags));
}

// ---- selection ----

CDictionaryDefnWin::Position CDictionaryDefnWin::WordAt(CPoint point, CDC* pDC) {
    Position p;
    const int row = point.y / std::max(1, m_nLineHeight);
    const int index = m_nTop + row;
    if (point.y < 0 || index >= static_cast<int>(m_lines.size()))
        return p;
    const DictionaryDisplayLine& line = m_lines[static_cast<size_t>(index)];
    const auto words = SplitDisplayLine(line.text, line.startFont, kLeft, Measure(pDC));
    int at = -1;
    // Takes the last word starting at or left of the point, so a click beyond the end of a line
    // picks its last word.
    for (size_t i = 0; i < words.size(); ++i)
        if (point.x >= words[i].x)
            at = static_cast<int>(i);
    // On the blanks after a word: that word.
    while (at >= 0 &&
           words[static_cast<size_t>(at)].text.find_first_not_of(' ') == std::string::npos)
        --at;
    if (at < 0)
        return p;
    const DictionaryDrawnWord& w = words[static_cast<size_t>(at)];
    p.line = index;
    p.first = w.first;
    // One past the last character that is not blank: a word "cat " starting at 5 gives 5 + 2 + 1 =
    // 8.
    p.end = w.first + static_cast<int>(w.text.find_last_not_of(' ')) + 1;
    return p;
}

BOOL CDictionaryDefnWin::IsSelected(int nLine, int nChar) const {
    if (m_nAnchorLine < 0 || m_nMovingLine < 0)
        return FALSE;
    const bool movingFirst = m_nMovingLine < m_nAnchorLine ||
                             (m_nMovingLine == m_nAnchorLine && m_nMovingFirst < m_nAnchorFirst);
    const std::pair<int, int> from = movingFirst ? std::pair{m_nMovingLine, m_nMovingFirst}
                                                 : std::pair{m_nAnchorLine, m_nAnchorFirst};
    const std::pair<int, int> to = movingFirst ? std::pair{m_nAnchorLine, m_nAnchorEnd}
                                               : std::pair{m_nMovingLine, m_nMovingEnd};
    const std::pair<int, int> at{nLine, nChar};
    return at >= from && at < to;
}

void CDictionaryDefnWin::ClearSelection() {
    m_nAnchorLine = m_nMovingLine = -1;
}

CString CDictionaryDefnWin::GetSelectedText(int nMax) const {
    if (m_nAnchorLine < 0 || m_nMovingLine < 0)
        return CString();
    std::string out;
    const int first = std::min(m_nAnchorLine, m_nMovingLine);
    const int last = std::max(m_nAnchorLine, m_nMovingLine);
    for (int l = first; l <= last && l < static_cast<int>(m_lines.size()); ++l) {
        const CString& text = m_lines[static_cast<size_t>(l)].text;
        std::string part;
        for (int i = 0; i < text.GetLength(); ++i) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            // Markup bytes take up positions in the line but are not text, so they are dropped
            // only here, after the position has been tested.
            if (!IsSelected(l, i) || dict::IsMarkup(c))
                continue;
            part.push_back(c == dict::kHardBlank ? ' ' : static_cast<char>(c));
        }
        // The wrap indent is not part of the text.
        if (part.size() > 7 && part.compare(0, 7, std::string(7, ' ')) == 0)
            part.erase(0, 7);
        out += part;
        if (nMax >= 0 && static_cast<int>(out.size()) >= nMax) {
            out.resize(static_cast<size_t>(nMax));
            break;
        }
    }
    return CString(out);
}

void CDictionaryDefnWin::OnLButtonDown(UINT, CPoint) {
    m_bMoved = FALSE;
    m_bPressed = TRUE;
    SetFocus();
    SetCapture();
}

void CDictionaryDefnWin::OnMouseMove(UINT nFlags, CPoint point) {
    if (!(nFlags & MK_LBUTTON) || !m_bPressed)
        return;
    CClientDC dc(this);
    // The first move of a drag, not the press, sets the anchor, which is how OnLButtonUp can tell
    // a plain click from a drag.
    if (!m_bMoved) {
        m_bMoved = TRUE;
        const Position p = WordAt(point, &dc);
        if (p.line >= 0) {
            m_nAnchorLine = m_nMovingLine = p.line;
            m_nAnchorFirst = m_nMovingFirst = p.first;
            m_nAnchorEnd = m_nMovingEnd = p.end;
        }
        Invalidate();
        return;
    }
    if (m_nAnchorLine < 0)
        return;
    CRect client;
    GetClientRect(&client);
    if (point.y < 0) {
        if (m_nTop > 0 || CDictionaryDoc::GetTopEntryOffset() > 0) {
            --m_nTop;
            GrowWith(&dc);
        }
        // Read after GrowWith, which may have changed m_nTop: going from 0 to -1 with 12 lines put
        // in front leaves it at 11. The zero offsets place the moving end at the start of that
        // line.
        m_nMovingLine = m_nTop;
        m_nMovingFirst = m_nMovingEnd = 0;
    } else if (point.y >= client.bottom) {
        if (static_cast<int>(m_lines.size()) - m_nTop >= m_nVisible) {
            ++m_nTop;
            GrowWith(&dc);
        }
        // Limited to the last line there is: with m_nTop 10, 20 rows and 25 lines, min(29, 24)
        // gives 24. The moving end then covers that whole line.
        m_nMovingLine = std::min(m_nTop + m_nVisible - 1, static_cast<int>(m_lines.size()) - 1);
        m_nMovingFirst = 0;
        m_nMovingEnd = m_lines[static_cast<size_t>(m_nMovingLine)].text.GetLength();
    } else {
        const Position p = WordAt(point, &dc);
        if (p.line >= 0) {
            m_nMovingLine = p.line;
            m_nMovingFirst = p.first;
            m_nMovingEnd = p.end;
        }
    }
    Invalidate();
}

void CDictionaryDefnWin::OnLButtonUp(UINT, CPoint) {
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    if (!m_bPressed)
        return;
    m_bPressed = FALSE;
    // A click without a drag removes the selection; after a drag it stays and its first 40
    // characters go to the host.
    if (!m_bMoved && HasSelection()) {
        ClearSelection();
        Invalidate();
    }
    if (HasSelection()) {
        const CString text = GetSelectedText(40);
        CDictionaryDoc::SetTopHeadword(text);
        m_pHost->PutWord(text);
    }
}

void CDictionaryDefnWin::OnLButtonDblClk(UINT, CPoint point) {
    ClearSelection();
    CClientDC dc(this);
    const Position p = WordAt(point, &dc);
    if (p.line < 0)
        return;
    m_nAnchorLine = m_nMovingLine = p.line;
    m_nAnchorFirst = m_nMovingFirst = p.first;
    m_nAnchorEnd = m_nMovingEnd = p.end;
    // Makes the button-up that ends the double-click return early; otherwise it would count as a
    // plain click and clear the word just selected.
    m_bPressed = FALSE;
    const CString word = GetSelectedText(40);
    m_pHost->LookUpBoxWord(word);
}

// ---- printing ----

void CDictionaryDefnWin::Print() {
    const int limit = DictionaryPageLimit();
    std::unique_ptr<CDC> dc = StartDictionaryPrint(this, "Orvalen Dictionary");
    if (!dc)
        return;
    DictionaryPrintFonts fonts;
    MakeDictionaryPrintFonts(dc.get(), fonts);
    const int width = dc->GetDeviceCaps(HORZRES);
    const int height = dc->GetDeviceCaps(VERTRES);
    const int left = 300, top = 400, right = width - 300;
    // Lines per page, at least one: a page height of 6600 gives (6600 - 600) / 100 = 60.
    const int perPage = std::max(1, (height - 600) / 100);
    const DictionaryMeasure measure = [&](const std::string& text, int nFont) {
        CFont* old = dc->SelectObject(fonts.Of(nFont));
        const int cx = dc->GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx;
        dc->SelectObject(old);
        return cx;
    };
    if (m_pEntryLines && m_pEntryLines->m_all.GetSize() > 0) {
        dc->StartPage();
        PrintDictionaryHeader(dc.get(), fonts);
        CFont* old = dc->SelectObject(&fonts.normal);
        TEXTMETRIC tm{};
        dc->GetTextMetrics(&tm);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextColor(RGB(0, 0, 0));
        int pages = 1, printed = 0, y = top, font = 0;
        BOOL stopped = FALSE;
        for (int i = 0; i < m_pEntryLines->m_all.GetSize() && !stopped; ++i) {
            std::vector<DictionaryDisplayLine> wrapped;
            // The font runs on through the lines of an entry, so it is set back to normal where a
            // new entry begins.
            if (!m_pEntryLines->m_all[i].IsEmpty() &&
                static_cast<unsigned char>(m_pEntryLines->m_all[i][0]) == dict::kEntryMark)
                font = 0;
            WrapDefinitionLine(m_pEntryLines->m_all[i], left, right, measure, font, wrapped);
            for (const DictionaryDisplayLine& l : wrapped) {
                // The page is changed only when another line is waiting, so a text that exactly
                // fills a page is not followed by an empty one.
                if (printed >= perPage) {
                    PrintDictionaryFooter(dc.get(), fonts);
                    dc->EndPage();
                    // At most the limit's pages, the one just ended counted.
                    if (limit > 0 && pages >= limit) {
                        stopped = TRUE;
                        break;
                    }
                    dc->StartPage();
                    PrintDictionaryHeader(dc.get(), fonts);
                    ++pages;
                    printed = 0;
                    y = top;
                }
                for (const DictionaryDrawnWord& w :
                     SplitDisplayLine(l.text, l.startFont, left, measure)) {
                    dc->SelectObject(fonts.Of(w.font));
                    dc->TextOut(w.x, y, w.text.c_str(), static_cast<int>(w.text.size()));
                }
                y += tm.tmHeight;
                ++printed;
            }
        }
        dc->SelectObject(old);
        // When the limit stopped the printing, the last page already has its footer and has been
        // ended.
        if (!stopped) {
            PrintDictionaryFooter(dc.get(), fonts);
            dc->EndPage();
        }
    }
    EndDictionaryPrint(std::move(dc));
}
