/*
 * Shows marked-up text as wrapped words that can be scrolled, selected and dragged. Parse cuts the
 * text into m_words; LayoutWords gives the words their boxes and fills m_lines with pairs of word
 * indices; painting and hit testing read both tables, so a new parse needs a new layout. OnVScroll
 * moves the range from m_nFirstVisible to m_nLastVisible. The mouse handlers mark words with the
 * number in m_dwSelection and pass the chosen text to the search or the dictionary.
 */
#include "media/thumbs/MiniArtThumb.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/data/Reference.h"
#include "core/mainwin/FeatureQueries.h"
#include "core/mainwin/PaletteSelector.h"

namespace {

const COLORREF kRed = PALETTERGB(255, 0, 0);
const COLORREF kSelectedText = PALETTERGB(0, 0, 255);
const COLORREF kSelectedBack = PALETTERGB(218, 200, 230);

// strchr also finds the terminating zero, so that is ruled out first.
bool IsDelimiter(char c) {
    return c != '\0' && std::strchr(" ;:!?\n)", c) != nullptr;
}

bool IsLayoutSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The places where a long selection may be cut. Unlike the delimiters this set has the full stop
// and lacks the closing bracket.
bool IsBoundary(char c) {
    return c != '\0' && std::strchr(" .;:!?\n", c) != nullptr;
}

} // namespace

IMPLEMENT_DYNAMIC(CMiniArtThumb, CTextThumb)

BEGIN_MESSAGE_MAP(CMiniArtThumb, CTextThumb)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_VSCROLL()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_SIZE()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CMiniArtThumb::CMiniArtThumb(BOOL bPassive) : m_bPassive(bPassive) {}

CMiniArtThumb::CMiniArtThumb(LPCTSTR pszText) : m_strText(pszText ? pszText : "") {}

CMiniArtThumb::CMiniArtThumb(CReference* pRef) {
    if (pRef) {
        m_pReference = pRef->Clone();
        m_strText = pRef->GetLinkText();
    }
}

CMiniArtThumb::~CMiniArtThumb() {
    // Destroyed here so that messages sent on the way still find this class's handlers and
    // members.
    DestroyWindow();
}

BOOL CMiniArtThumb::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent) {
    s_strClassName =
        AfxRegisterWndClass(CS_BYTEALIGNCLIENT | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW);
    // A style of 0 asks for the default, a visible child with a vertical scroll bar.
    if (dwStyle == 0)
        dwStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL;
    return CreateEx(0, s_strClassName, "", dwStyle, rect, pParent, 0);
}

BOOL CMiniArtThumb::Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) {
    if (!Create(dwStyle, rect, pParent))
        return FALSE;
    SetDlgCtrlID(static_cast<int>(nID));
    return TRUE;
}

BOOL CMiniArtThumb::CreateDefaultSize(CWnd* pParent, int x, int y) {
    // The text area is cut down to whole lines: with a line height of 16 it is 12 * 16 = 192, and
    // 2 more make the window 194 high.
    const int h = (201 / m_nLineHeight) * m_nLineHeight + 2;
    if (!Create(0, CRect(x, y, x + 221, y + h), pParent))
        return FALSE;
    SetBorderWidth(1);
    return TRUE;
}

void CMiniArtThumb::SetBorderWidth(int nWidth) {
    m_nBorder = nWidth;
    // The flags change neither place nor size; SWP_FRAMECHANGED has Windows work out the frame
    // again. Before the window exists the number is just kept for later.
    if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

int CMiniArtThumb::GetWidth() {
    CRect r;
    if (m_hWnd)
        CWnd::GetWindowRect(&r);
    return r.Width();
}

int CMiniArtThumb::GetHeight() {
    CRect r;
    if (m_hWnd)
        CWnd::GetWindowRect(&r);
    return r.Height();
}

// A word is selected while its number equals the current one, so raising m_dwSelection drops an
// old selection without touching its words.
BOOL CMiniArtThumb::IsWordSelected(int i) const {
    return i >= 0 && i < static_cast<int>(m_words.size()) &&
           m_words[static_cast<size_t>(i)].selection == m_dwSelection;
}

void CMiniArtThumb::ClearSelection() {
    m_dwSelection = 1;
    m_nSelStart = -1;
    m_nSelEnd = 0;
    m_nAnchorWord = -1;
    m_strSelected.Empty();
    m_strShortSelected.Empty();
    // The counter has gone back to 1, so old marks must be wiped, or a word once marked with that
    // number would look selected again.
    for (MiniArtWord& w : m_words)
        w.selection = 0;
}

// Rebuilds m_words from m_strText and answers FALSE, with no words, for an empty text. The new
// words have no boxes yet, so the caller has to see to the layout.
BOOL CMiniArtThumb::Parse() {
    m_words.clear();
    m_bParsed = FALSE;
    if (m_strText.IsEmpty())
        return FALSE;
    CRect r(0, 0, 0, 0);
    if (m_hWnd)
        GetClientRect(&r);
    // A window that has no area yet borrows the size of its parent's client area.
    if (r.IsRectEmpty() && m_hWnd && GetParent())
        GetParent()->GetClientRect(&r);
    m_layout = r.Size();
    m_words = ParseMiniArtMarkup(m_strText);
    // A word is laid out and kept without leading white space, unless that
    // leaves nothing.
    for (MiniArtWord& w : m_words) {
        const char* text = w.text;
        if (!IsLayoutSpace(*text))
            continue;
        while (IsLayoutSpace(*text))
            ++text;
        if (*text)
            w.text = CString(text);
    }
    m_bParsed = TRUE;
    return TRUE;
}

// Replaces the text, or with null parses the present one again, and lays it out. The result is the
// top of the last line, 0 when there was nothing or no room to lay out, and -2 when parsing or
// layout threw.
int CMiniArtThumb::SetText(LPCTSTR pszText, BOOL bResize, const RECT* pRect) {
    // The selection is reset by hand; the words need no wiping, as Parse makes new ones with the
    // number 0.
    m_dwSelection = 1;
    m_bDragging = FALSE;
    m_nSelStart = -1;
    m_nSelEnd = 0;
    m_strSelected.Empty();
    m_strShortSelected.Empty();
    m_strStatusText.Empty();
    try {
        if (pszText) {
            m_lines.clear();
            m_strText = pszText;
        }
        m_nLines = 0;
        Parse();
        if (!pRect) {
            CRect r(0, 0, 0, 0);
            if (m_hWnd)
                GetClientRect(&r);
            // Without room for more than one line the words stay parsed but not laid out; OnSize
            // does that once the window has grown.
            if (r.Height() > m_nLineHeight && r.Width() > 0) {
                m_layout = r.Size();
                return LayoutWords(r.Width(), r.Height(), bResize, nullptr);
            }
        } else if (pRect->bottom > m_nLineHeight && pRect->right > 0) {
            // This size counts while there is no window: LayoutWords prefers a client area that is
            // not empty.
            m_layout = CSize(pRect->right - pRect->left, pRect->bottom - pRect->top);
            return LayoutWords(m_layout.cx, m_layout.cy, TRUE, nullptr);
        }
    } catch (CException* e) {
        e->Delete();
        return -2;
    } catch (const std::bad_alloc&) {
        return -2;
    }
    if (m_words.empty() && m_hWnd) {
        ShowScrollBar(SB_BOTH, FALSE);
        Invalidate();
    }
    return 0;
}

// The result indexes the width table: 0 normal, 1 bold, 2 italic, 3 underlined, one style at a
// time. Bold off together with italic on gives 2. The order of the tests must stay that of
// ApplyAttributes, or words would be measured in another font than they are drawn in.
int CMiniArtThumb::FontAfter(DWORD a, int nFont) {
    // In the order the attributes are applied: the last one wins.
    if (a & kMiniBoldOn)
        nFont = 1;
    if (a & kMiniBoldOff)
        nFont = 0;
    if (a & kMiniItalicOn)
        nFont = 2;
    if (a & kMiniItalicOff)
        nFont = 0;
    if (a & kMiniUnderlineOn)
        nFont = 3;
    if (a & kMiniUnderlineOff)
        nFont = 0;
    return nFont;
}

const CMiniArtThumb::WidthTable& CMiniArtThumb::Widths() {
    // Text is drawn with whole advances and no kerning, so a word is as wide
    // as its characters: each font is measured once.
    static WidthTable table;
    // One table serves all these windows for the whole run, so a later change of the fonts would
    // not show in the widths.
    static bool measured = false;
    if (!measured) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CFont* fonts[4] = {NormalFont(), BoldFont(), ItalicFont(), UnderlineFont()};
        CFont* old = dc.SelectObject(fonts[0]);
        for (int f = 0; f < 4; ++f) {
            dc.SelectObject(fonts[f]);
            table[f][0] = 0;
            for (int c = 1; c < 256; ++c) {
                const char ch = static_cast<char>(c);
                table[f][c] = dc.GetTextExtent(&ch, 1).cx;
            }
        }
        dc.SelectObject(old);
        measured = true;
    }
    return table;
}

// Places the words from left to right and starts a new line when the next one would pass limit. A
// line is stored as its first and last word index, both inclusive. With kStyled false everything
// is measured in the normal font, to match how PaintText draws long texts. The result is the top
// of the last line: three lines of 16 give 32.
template <bool kStyled>
int CMiniArtThumb::BreakWords(MiniArtWord* words, int count, const WidthTable& widths, int limit,
                              int lh, std::vector<std::pair<int, int>>& lines) {
    int x = kLeftMargin, y = 0, lineStart = 0, font = 0;
    for (int i = 0; i < count; ++i) {
        MiniArtWord& w = words[i];
        if constexpr (kStyled) {
            // The font carries over from word to word and changes at tags alone.
            if (w.opened || w.closed)
                font = FontAfter(w.attributes, font);
        }
        const int* row = widths[font];
        int width = 0;
        for (const char* p = w.text; *p; ++p)
            width += row[static_cast<unsigned char>(*p)];
        // A word that starts its line stays on it, however wide.
        if (x + width > limit && i > lineStart) {
            // The line has at least one word here, since i > lineStart, so the index before i
            // belongs to it.
            words[i - 1].brk = MiniArtWord::kWrap;
            lines.emplace_back(lineStart, i - 1);
            lineStart = i;
            x = kLeftMargin;
            y += lh;
        }
        // The right side is the word's last pixel: 30 wide at x 10 spans 10 to 39, and the next
        // word starts at 40. HitTestWord counts both sides in.
        w.box.SetRect(x, y, x + std::max(width - 1, 0), y + lh);
        // Only a paragraph's end stays from the last layout.
        const bool paragraph = w.brk == MiniArtWord::kParagraph;
        // Wrap marks belong to the former width and are dropped; BreakWords sets them anew.
        w.brk = paragraph ? MiniArtWord::kParagraph : MiniArtWord::kGoesOn;
        if (!paragraph) {
            x += width;
        } else {
            lines.emplace_back(lineStart, i);
            lineStart = i + 1;
            x = kLeftMargin;
            y += lh;
        }
    }
    // After a final paragraph end no further line was begun, so y is taken back to the line that
    // was last filled.
    if (lineStart < count)
        lines.emplace_back(lineStart, count - 1);
    else
        y -= lh;
    return y;
}

// Turns style bits into the state of the device context. An off bit selects the normal font
// whatever style was on. The text colour set here lasts just until PaintText chooses one for the
// word itself.
void CMiniArtThumb::ApplyAttributes(CDC* pDC, DWORD a) {
    if (a & kMiniBoldOn)
        pDC->SelectObject(BoldFont());
    if (a & kMiniBoldOff)
        pDC->SelectObject(NormalFont());
    if (a & kMiniRedOn)
        pDC->SetTextColor(kRed);
    if (a & kMiniRedOff)
        pDC->SetTextColor(m_crText);
    if (a & kMiniItalicOn)
        pDC->SelectObject(ItalicFont());
    if (a & kMiniItalicOff)
        pDC->SelectObject(NormalFont());
    if (a & kMiniUnderlineOn)
        pDC->SelectObject(UnderlineFont());
    if (a & kMiniUnderlineOff)
        pDC->SelectObject(NormalFont());
}

// Wraps the words to the width in m_layout, goes back to the top of the text and sets up the
// scroll bar. The first argument is not used, and cy just decides whether all lines fit. With
// bResize the window may shrink to its text. The result is the top of the last line, or 0 without
// words or when a layout is already running.
int CMiniArtThumb::LayoutWords(int, int cy, BOOL bResize, CDC* pDC) {
    if (m_words.empty()) {
        m_lines.clear();
        m_nLines = 0;
        if (m_hWnd)
            ShowScrollBar(SB_BOTH, FALSE);
        return 0;
    }
    // Resizing, showing the bar and painting below can send messages that lead back here. The flag
    // turns those calls away before they rebuild the lines in mid-layout.
    if (m_bInLayout)
        return 0;
    m_bInLayout = TRUE;
    const bool many = m_words.size() >= kManyWords;
    // Leaves some slack at the right: a width of 210 wraps at 205 for styled texts and at 197 for
    // those with many words.
    const double factor = many ? 0.94 : 0.98;
    std::unique_ptr<CDC> memory;
    if (!pDC) {
        memory = std::make_unique<CDC>();
        memory->CreateCompatibleDC(nullptr);
        pDC = memory.get();
    }
    if (m_hWnd) {
        CRect client;
        GetClientRect(&client);
        // The real client area replaces what the caller put into m_layout.
        if (!client.IsRectEmpty())
            m_layout = client.Size();
    }
    CFont* old = pDC->SelectObject(NormalFont());
    TEXTMETRIC tm{};
    pDC->GetTextMetrics(&tm);
    // At least 1, because the line height is a divisor in layout and scrolling.
    m_nLineHeight = std::max(1, static_cast<int>(tm.tmHeight + tm.tmExternalLeading));
    const int lh = m_nLineHeight;
    // A line's right end, x + width > avail * factor, in whole pixels.
    const int limit = static_cast<int>(std::floor(m_layout.cx * factor));
    const WidthTable& widths = Widths();
    const int count = static_cast<int>(m_words.size());
    // A line holds a word at least: the lines never grow in the loop.
    m_lines.clear();
    m_lines.reserve(m_words.size());
    const int y = many ? BreakWords<false>(m_words.data(), count, widths, limit, lh, m_lines)
                       : BreakWords<true>(m_words.data(), count, widths, limit, lh, m_lines);
    m_nLines = static_cast<int>(m_lines.size());
    pDC->SelectObject(old);
    m_nFirstVisible = 0;
    m_nScrollPos = 0;
    if (m_nLines * lh <= cy)
        m_nLastVisible = m_nLines - 1;
    else
        m_nLastVisible = m_layout.cy / lh - 1;
    // Shrinks the window when clearly more room than text is left: in 160 pixels with lines of 16,
    // eight lines bring the client height down to 128, while nine leave it alone.
    if (bResize && m_hWnd && m_nLines < (m_layout.cy - lh) / lh) {
        m_layout.cy = m_nLines * lh;
        CSize size = m_layout;
        // m_layout is the client size, but SetWindowPos takes the outer one, so the border is
        // added on both sides.
        if (GetStyle() & WS_BORDER)
            size += CSize(2 * (m_nBorder + 1), 2 * (m_nBorder + 1));
        SetWindowPos(&wndTop, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_SHOWWINDOW);
        m_nLastVisible = m_nLines - 1;
    }
    if (m_hWnd) {
        if (m_nLastVisible + 1 < m_nLines) {
            ShowScrollBar(SB_VERT, TRUE);
            EnableScrollBar(SB_VERT, ESB_ENABLE_BOTH);
            // Positions are line numbers: 20 lines with 0 to 5 in view give a range of 0 to 15.
            SetScrollRange(SB_VERT, 0, m_nLines - m_nLastVisible, FALSE);
            SetScrollPos(SB_VERT, 0, TRUE);
        } else {
            ShowScrollBar(SB_BOTH, FALSE);
        }
        // When PaintText asked for this layout it draws the words itself afterwards; asking for
        // another paint here would nest the two.
        if (m_layout.cx > 0 && m_layout.cy > 0 && !m_bInPaint) {
            Invalidate();
            UpdateWindow();
        }
    }
    m_bInLayout = FALSE;
    return std::max(y, 0);
}

// Boxes are kept in the coordinates of the whole text. With three lines of 16 scrolled off, a word
// whose top is 64 is shown at 16.
CRect CMiniArtThumb::ShownBox(int nWord) const {
    CRect r = m_words[static_cast<size_t>(nWord)].box;
    r.OffsetRect(0, -m_nFirstVisible * m_nLineHeight);
    return r;
}

void CMiniArtThumb::PaintText(CDC* pDC) {
    if (m_layout.cx <= 0 && m_layout.cy <= 0)
        return;
    CRect client;
    GetClientRect(&client);
    // Wrapping depends on the width alone, so a new height is just noted while a new width lays
    // the words out again, in this same paint.
    if (client.Width() != m_layout.cx || m_layout.cy == 0) {
        LayoutWords(client.Width(), client.Height(), FALSE, pDC);
    } else {
        m_layout.cy = client.Height();
    }
    CFont* old = pDC->SelectObject(NormalFont());
    pDC->FillSolidRect(&client, m_crBack);
    pDC->SetTextColor(m_crText);
    const bool many = m_words.size() >= kManyWords;
    // Goes one line past the last whole one, to fill the strip left at the bottom; the second test
    // keeps the index inside m_lines.
    for (int line = m_nFirstVisible; line < m_nLastVisible + 2 && line < m_nLines; ++line) {
        const auto [first, last] = m_lines[static_cast<size_t>(line)];
        for (int i = first; i <= last; ++i) {
            const MiniArtWord& w = m_words[static_cast<size_t>(i)];
            // Texts with many words were measured in the normal font, so they are drawn in it too.
            // Their red hits still show, as the colour comes from the word's own bits.
            if (!many && (w.attributes || w.opened || w.closed))
                ApplyAttributes(pDC, w.attributes);
            const COLORREF text = (w.attributes & kMiniRedOn) ? kRed : m_crText;
            const bool selected = w.selection == m_dwSelection;
            // Selection wins over red.
            pDC->SetTextColor(selected ? kSelectedText : text);
            pDC->SetBkColor(selected ? kSelectedBack : m_crBack);
            pDC->SetBkMode(OPAQUE);
            if (!w.text.IsEmpty())
                pDC->TextOut(w.box.left, (line - m_nFirstVisible) * m_nLineHeight, w.text);
        }
    }
    pDC->SelectObject(old);
}

// Text given before the window exists is parsed and laid out here, and the window may shrink to
// it. An exception on the way is swallowed, so the window is made all the same.
int CMiniArtThumb::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CThumbnail::OnCreate(lpCreateStruct) == -1)
        return -1;
    try {
        if (!m_strText.IsEmpty())
            Parse();
        CRect r;
        GetClientRect(&r);
        if (m_bParsed && r.Height() > m_nLineHeight && r.Width() >= 1) {
            m_layout = r.Size();
            LayoutWords(r.Width(), r.Height(), TRUE, nullptr);
        }
    } catch (CException* e) {
        e->Delete();
    } catch (const std::bad_alloc&) {
    }
    return 0;
}

void CMiniArtThumb::OnPaint() {
    CPaintDC dc(this);
    CRect clip;
    dc.GetClipBox(&clip);
    if (clip.IsRectEmpty())
        return;
    CRect client;
    GetClientRect(&client);
    CAppPaletteSelector palette(&dc, FALSE);
    CDC memory;
    CBitmap bitmap;
    if (!memory.CreateCompatibleDC(&dc) ||
        !bitmap.CreateCompatibleBitmap(&dc, std::max(1, client.Width()),
                                       std::max(1, client.Height()))) {
        // Without a memory bitmap the text goes straight to the screen.
        dc.FillSolidRect(&client, m_crBack);
        m_bInPaint = TRUE;
        PaintText(&dc);
        m_bInPaint = FALSE;
        return;
    }
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    memory.FillSolidRect(&client, m_crBack);
    // Tells LayoutWords, should the width have changed, not to start a paint of its own.
    m_bInPaint = TRUE;
    PaintText(&memory);
    m_bInPaint = FALSE;
    dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    memory.SelectObject(oldBitmap);
}

// Also called by OnMouseMove, without a bar. The first line, last line and scroll position move by
// the same amount, so the number of lines in view stays as it was.
void CMiniArtThumb::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    const int lh = m_nLineHeight;
    // One less than the lines that fit: 100 pixels with lines of 16 give 84 / 16 = 5. A text of up
    // to 6 lines then has nothing to scroll.
    const int visible = (m_layout.cy - lh) / lh;
    if (m_nLines < visible + 2)
        return;
    const int span = m_nLastVisible - m_nFirstVisible;
    m_nScrollPos = GetScrollPos(SB_VERT);
    int move = 0;
    switch (nSBCode) {
    case SB_LINEUP:
        if (m_nScrollPos > 0)
            move = -1;
        break;
    case SB_LINEDOWN:
        if (m_nLastVisible < m_nLines)
            move = 1;
        break;
    case SB_PAGEUP:
        move = -std::min(m_nScrollPos, span);
        break;
    case SB_PAGEDOWN:
        move = span;
        // The last page is cut short: with 20 lines, visible 5 and position 12, a step of 5 would
        // reach 17, so move becomes 20 - 5 - 12 = 3.
        if (m_nScrollPos + span > m_nLines - visible)
            move = m_nLines - visible - m_nScrollPos;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // The thumb reports an absolute line, so the range is set outright and move stays 0.
        if (static_cast<int>(nPos) != m_nCurrentLine) {
            m_nCurrentLine = static_cast<int>(nPos);
            m_nFirstVisible = m_nCurrentLine;
            m_nLastVisible = m_nFirstVisible + span;
            m_nScrollPos = m_nCurrentLine;
        }
        break;
    case SB_TOP:
        m_nScrollPos = 0;
        m_nFirstVisible = 0;
        m_nLastVisible = span;
        break;
    case SB_ENDSCROLL:
        m_nScrollPos = GetScrollPos(SB_VERT);
        return;
    default:
        return;
    }
    if (move) {
        m_nFirstVisible += move;
        m_nLastVisible += move;
        m_nScrollPos += move;
    }
    SetScrollPos(SB_VERT, m_nScrollPos, TRUE);
    // No erasing is needed, since PaintText fills the background itself.
    Invalidate(FALSE);
    UpdateWindow();
}

// Gives the index of the word at x, or -1 when there is no such line or x lies left of its first
// word. The line's last word also takes whatever lies to its right. The height is not used, as the
// caller has already chosen the line.
int CMiniArtThumb::HitTestWord(int nLine, int x, int) {
    if (m_lines.empty() || nLine < 0 || nLine >= static_cast<int>(m_lines.size()))
        return -1;
    const auto [first, last] = m_lines[static_cast<size_t>(nLine)];
    for (int i = first; i <= last; ++i) {
        const CRect& box = m_words[static_cast<size_t>(i)].box;
        if (box.left <= x && box.right >= x)
            return i;
        if (i == last && x >= box.left)
            return i;
    }
    return -1;
}

void CMiniArtThumb::OnLButtonDown(UINT, CPoint point) {
    if (m_bPassive)
        return;
    m_bSelecting = FALSE;
    m_nCurrentLine = LineAt(point.y);
    const int hit = HitTestWord(m_nCurrentLine, point.x, point.y);
    const bool hasSelection = !m_strSelected.IsEmpty() || !m_strShortSelected.IsEmpty();
    // Pressing on a finished selection picks it up for dragging. A press elsewhere marks nothing
    // yet: that waits for the first move.
    if (hit >= 0 && hasSelection &&
        (hit == m_nSelStart || (hit >= m_nSelStart && hit <= m_nSelEnd))) {
        SetCapture();
        m_bDragging = TRUE;
        ::SetCursor(::LoadCursor(nullptr, IDC_UPARROW));
    }
    if (CWnd* parent = GetParent())
        parent->SetFocus();
}

// Makes the word under the point a selection of its own, for the first move of a press and for a
// double click. A point inside the present selection keeps the marks and the text and moves just
// the start; a point on no word clears everything. It takes the mouse capture, which the caller's
// side has to give back.
void CMiniArtThumb::StartSelection(CPoint point) {
    SetCapture();
    m_nCurrentLine = LineAt(point.y);
    const int hit = HitTestWord(m_nCurrentLine, point.x, point.y);
    if (hit < 0) {
        ClearSelection();
        Invalidate(FALSE);
        return;
    }
    const bool inside = m_nSelStart >= 0 && hit >= std::min(m_nSelStart, m_nSelEnd) &&
                        hit <= std::max(m_nSelStart, m_nSelEnd) && IsWordSelected(hit);
    if (!inside) {
        ++m_dwSelection;
        MiniArtWord& w = m_words[static_cast<size_t>(hit)];
        // Only the delimiter that ends the word goes: the last word of a
        // text, or one before a tag, has none.
        CString word = w.text;
        if (!word.IsEmpty() && IsDelimiter(word[word.GetLength() - 1]))
            word = word.Left(word.GetLength() - 1);
        m_strShortSelected = word;
        // A single word fills the short text alone; FinishSelection builds the long one when
        // several words are taken.
        m_strSelected.Empty();
        w.selection = m_dwSelection;
        m_nAnchorWord = hit;
        m_nAnchorLine = m_nCurrentLine;
        m_nSelEnd = hit;
        Invalidate(FALSE);
    }
    m_nSelStart = hit;
    m_ptAnchor = point;
}

void CMiniArtThumb::OnMouseMove(UINT nFlags, CPoint point) {
    // The comparison is exact, so moves with Shift, Ctrl or another button held are ignored as
    // well.
    if (m_bPassive || nFlags != MK_LBUTTON || m_lines.empty())
        return;
    // The first move after a press sets the start, and later ones stretch the selection from
    // there.
    if (!m_bSelecting) {
        m_bSelecting = TRUE;
        StartSelection(point);
        return;
    }
    if (m_bDragging || m_nSelStart < 0)
        return;
    // Moves inside the anchor word leave the marks as they are.
    if (m_nAnchorWord >= 0 && ShownBox(m_nAnchorWord).PtInRect(point))
        return;
    CRect client;
    GetClientRect(&client);
    int line;
    // Beyond the lower or upper edge each mouse message scrolls by one line at most, and the
    // selection reaches to the line at that edge.
    if (point.y >= client.bottom) {
        int lo = 0, hi = 0;
        GetScrollRange(SB_VERT, &lo, &hi);
        if (m_nLastVisible + 1 < m_nLines && m_nScrollPos < hi)
            OnVScroll(SB_LINEDOWN, 0, nullptr);
        line = std::min(m_nLastVisible, m_nLines - 1);
    } else if (point.y < 0) {
        if (m_nScrollPos > 0)
            OnVScroll(SB_LINEUP, 0, nullptr);
        line = m_nFirstVisible;
    } else {
        line = LineAt(point.y);
    }
    line = std::clamp(line, 0, m_nLines - 1);
    // Keeps x between the left margin and the layout width, so a pointer beside the text still
    // finds a word. The inner max keeps the upper bound from falling below the lower one, which
    // std::clamp requires.
    int x = std::clamp(static_cast<int>(point.x), static_cast<int>(kLeftMargin),
                       std::max(static_cast<int>(kLeftMargin), static_cast<int>(m_layout.cx)));
    // On the final line x stops at the last word's left side: with that word at 120 to 150, a
    // pointer at 400 is tested at 120.
    if (line == m_nLines - 1)
        x = std::min(
            x, static_cast<int>(m_words[static_cast<size_t>(m_lines.back().second)].box.left));
    m_nCurrentLine = line;
    const int hit = HitTestWord(line, x, point.y);
    if (hit < 0)
        return;
    // The whole run gets a fresh number, so words the pointer has left drop out by themselves.
    // Taking the smaller and larger end lets the selection run backwards too.
    ++m_dwSelection;
    for (int i = std::min(hit, m_nSelStart); i <= std::max(hit, m_nSelStart); ++i)
        m_words[static_cast<size_t>(i)].selection = m_dwSelection;
    Invalidate(FALSE);
}

// Ends what the press began: a drag drops the selection, a click without a move clears it, and a
// selecting move settles its ends and its text.
void CMiniArtThumb::OnLButtonUp(UINT, CPoint point) {
    if (GetCapture() == this)
        ReleaseCapture();
    if (m_bPassive)
        return;
    // A drag keeps its true release point, because HandleDrop looks for the window under it.
    // Otherwise the point is pulled into the text, so that a release beyond it still finds a word.
    if (!m_bDragging && !m_lines.empty()) {
        point.y = std::max(point.y, static_cast<LONG>(1));
        point.x = std::max(point.x, static_cast<LONG>(kLeftMargin));
        // The top of the final line as shown: 10 lines with 4 scrolled off give (10 - 1 - 4) * 16
        // = 80, and a release at 96 or lower counts as 81.
        const int lastShown = (m_nLines - 1 - m_nFirstVisible) * m_nLineHeight;
        if (point.y >= lastShown + m_nLineHeight)
            point.y = lastShown + 1;
        if (LineAt(point.y) == m_nLines - 1)
            point.x = std::min(
                point.x,
                static_cast<LONG>(m_words[static_cast<size_t>(m_lines.back().second)].box.left));
    }
    m_ptRelease = point;
    if (m_lines.empty())
        return;
    if (m_bDragging) {
        m_bDragging = FALSE;
        m_bSelecting = FALSE;
        HandleDrop();
        return;
    }
    if (!m_bSelecting) {
        ClearSelection();
        Invalidate(FALSE);
        return;
    }
    m_bSelecting = FALSE;
    const int hit = HitTestWord(LineAt(point.y), point.x, point.y);
    // The ends are put in rising order, as FinishSelection runs from start to end.
    if (hit >= 0 && hit != m_nSelStart) {
        if (hit < m_nSelStart) {
            m_nSelEnd = m_nSelStart;
            m_nSelStart = hit;
        } else {
            m_nSelEnd = hit;
        }
    }
    FinishSelection();
}

// Joins the selected words and derives the short text that is dropped or looked up. For a single
// word it returns at once and leaves the short text that StartSelection made.
void CMiniArtThumb::FinishSelection() {
    if (m_nSelStart == m_nSelEnd || m_nSelStart < 0 || m_nSelEnd == 0)
        return;
    m_strSelected.Empty();
    for (int i = m_nSelStart; i <= m_nSelEnd && i < static_cast<int>(m_words.size()); ++i)
        m_strSelected += m_words[static_cast<size_t>(i)].text;
    if (m_strSelected.GetLength() <= kShortText) {
        m_strShortSelected = m_strSelected;
        return;
    }
    CString head = m_strSelected.Left(kShortText);
    // Looks backwards for the last boundary and cuts behind it. If the limit were 10, "big red
    // horse" would give "big red " and not end in half a word. Without a boundary the plain cut
    // stays.
    int cut = -1;
    for (int i = head.GetLength() - 1; i >= 0 && cut < 0; --i)
        if (IsBoundary(head[i]))
            cut = i;
    m_strShortSelected = cut >= 0 ? head.Left(cut + 1) : head;
}

void CMiniArtThumb::LookUp(const CString& strWord) {
    IFeatureFrame* frame = OVGetFrame();
    auto* dictionary =
        frame ? dynamic_cast<IDictionaryLookUp*>(frame->GetDictionaryTabWin()) : nullptr;
    CString word = strWord;
    // Words can carry the space that followed them, which is no part of the word to look up. A
    // blank word, or a missing frame or dictionary, makes this do nothing.
    word.TrimRight();
    if (dictionary && !word.IsEmpty())
        dictionary->LookUpWord(word);
}

// Sends the short text to whatever lies under the release point. A visible search or dictionary
// window comes first, then the toolbar's tab buttons, where 1 means the dictionary and 2 the
// search. Dropped elsewhere, it has no effect.
void CMiniArtThumb::HandleDrop() {
    if (m_strShortSelected.IsEmpty())
        return;
    IFeatureFrame* frame = OVGetFrame();
    if (!frame)
        return;
    CPoint pt = m_ptRelease;
    // Window rectangles and WindowFromPoint work in screen coordinates.
    ClientToScreen(&pt);
    CWnd* under = CWnd::WindowFromPoint(pt);
    int button = -1;
    if (auto* toolbar = dynamic_cast<IToolbarTabs*>(frame->GetToolbarWnd()))
        button = under ? toolbar->HitTestTabButton(under->m_hWnd) : -1;
    auto inside = [&](CWnd* w) {
        // A hidden tab still has a rectangle and would catch the drop if it were not ruled out.
        if (!w || !w->m_hWnd || !w->IsWindowVisible())
            return false;
        CRect r;
        w->GetWindowRect(&r);
        return r.PtInRect(pt) != FALSE;
    };
    auto toSearch = [&] {
        if (auto* search = dynamic_cast<ISearchTab*>(frame->GetSearchTabWin()))
            search->SearchFor(new CString(m_strShortSelected), TRUE);
    };
    if (inside(frame->GetSearchTabWin()))
        toSearch();
    else if (inside(frame->GetDictionaryTabWin()))
        LookUp(m_strShortSelected);
    else if (button == 1)
        LookUp(m_strShortSelected);
    else if (button == 2)
        toSearch();
}

void CMiniArtThumb::OnLButtonDblClk(UINT, CPoint point) {
    if (m_bPassive || m_lines.empty())
        return;
    // On no word this empties the short text, and the look-up below is skipped.
    StartSelection(point);
    if (GetCapture() == this)
        ReleaseCapture();
    // The button release that follows then counts as a plain click and clears the mark, unless the
    // mouse moves first.
    m_bSelecting = FALSE;
    if (!m_strShortSelected.IsEmpty())
        LookUp(m_strShortSelected);
}

void CMiniArtThumb::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // Minimised, maximised or very small windows keep the layout they had.
    if (nType != SIZE_RESTORED || cy < m_nLineHeight || cx < 21)
        return;
    m_layout = CSize(cx, cy);
    if (m_bParsed) {
        // Words already parsed are just wrapped again, without changing the window size that was
        // set. Text not yet parsed may shrink the window to fit.
        LayoutWords(cx, cy, FALSE, nullptr);
    } else if (!m_strText.IsEmpty()) {
        Parse();
        LayoutWords(cx, cy, TRUE, nullptr);
    }
}

BOOL CMiniArtThumb::OnSetCursor(CWnd*, UINT, UINT) {
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    // TRUE ends the handling, so Windows does not put another cursor in place of the arrow.
    return TRUE;
}
