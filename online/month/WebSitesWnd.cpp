/*
 * Lets the reader search a table of web sites for up to three words and open a chosen one in the
 * browser. Search joins the words into a keyword filter, reads the matching records and fills the
 * list. A click on a title posts the site's number to the panel, which looks the record up again
 * for its address and hands that to the pane. Painting the list stores the height and title
 * rectangles of the sites it draws, and the mouse and page-down code relies on them. Reset folds
 * the panel and Search opens it again.
 */
#include "online/month/WebSitesWnd.h"

#include "core/app/OVAppServices.h"
#include "core/data/DataServices.h"
#include "core/data/FlagSet.h"
#include "core/data/Rin.h"
#include "core/data/XDatabase.h"
#include "core/mainwin/PaletteSelector.h"
#include "online/cloud/Cloud.h"
#include "online/month/MonthMessages.h"
#include "online/panes/LeaveNoticeDlg.h"
#include "platform/dao/dao_exception.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr UINT kLinkCursor = 262;
constexpr COLORREF kLink = PALETTERGB(0, 0, 255);
constexpr COLORREF kLinkPressed = PALETTERGB(255, 0, 0);
const char kNoSites[] = "No websites found that match search criteria";

HCURSOR LinkCursor() {
    HCURSOR c = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(kLinkCursor));
    return c ? c : ::LoadCursor(nullptr, IDC_ARROW);
}

COVDatabase* MainDatabase() {
    CDataServices* services = GetDataServices();
    return services ? services->GetDatabase() : nullptr;
}

} // namespace

// ---- CSearchWordEdit ----

const char* const CSearchWordEdit::kPunctuation = "-'.";

BEGIN_MESSAGE_MAP(CSearchWordEdit, CEdit)
ON_WM_CHAR()
END_MESSAGE_MAP()

void CSearchWordEdit::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) {
    // Lets through ASCII letters and digits, the three marks and backspace (8). The test of c
    // alone guards strchr, which also finds the closing zero of its string and would accept a 0.
    const unsigned char c = static_cast<unsigned char>(nChar);
    const bool ascii = c < 0x80;
    if ((ascii && std::isalnum(c)) || (c && std::strchr(kPunctuation, c)) || c == 8)
        CEdit::OnChar(nChar, nRepCnt, nFlags);
}

// The marks may be typed but are left out of the word, so mid-90's is searched as mid90s.
void CSearchWordEdit::GetSearchWord(CString& strWord) const {
    CString text;
    GetWindowText(text);
    strWord.Empty();
    for (int i = 0; i < text.GetLength(); ++i)
        if (!std::strchr(kPunctuation, text[i]))
            strWord += text[i];
}

// ---- CWebSitesListWnd ----

BEGIN_MESSAGE_MAP(CWebSitesListWnd, CWnd)
ON_WM_PAINT()
ON_WM_VSCROLL()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_SETCURSOR()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CWebSitesListWnd::~CWebSitesListWnd() {
    if (m_hWnd)
        DestroyWindow();
}

BOOL CWebSitesListWnd::Create(LPCTSTR lpszTitle, const RECT& rect, CWnd* pParent, UINT nID) {
    // Only a change of width repaints everything, because it moves the line breaks; a new height
    // leaves the drawn lines where they are.
    LPCTSTR cls = AfxRegisterWndClass(CS_HREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                                      static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    return CWnd::Create(cls, lpszTitle, WS_CHILD | WS_BORDER | WS_VSCROLL, rect, pParent, nID);
}

// The scroll bar counts sites, not lines: 20 sites give the range 0 to 19. Each site is allocated
// by itself, so m_pPressed stays valid while the list grows.
void CWebSitesListWnd::AddSite(long nRin, const CString& strTitle, const CString& strDescription) {
    auto item = std::make_unique<WebSiteItem>();
    item->rin = nRin;
    item->title = strTitle;
    item->description = strDescription;
    m_items.push_back(std::move(item));
    if (m_hWnd)
        SetScrollRange(SB_VERT, 0, GetCount() - 1, TRUE);
    Invalidate();
}

void CWebSitesListWnd::RemoveAll() {
    m_items.clear();
    // The pressed item has just been destroyed with the others, so the pointer must not outlive
    // it.
    m_pPressed = nullptr;
    m_pressedIndex = -1;
    m_first = 0;
    if (m_hWnd) {
        SetScrollRange(SB_VERT, 0, 0, TRUE);
        SetScrollPos(SB_VERT, 0, TRUE);
        Invalidate();
    }
}

void CWebSitesListWnd::OnDestroy() {
    RemoveAll();
    CWnd::OnDestroy();
}

// A negative m_lineHeight means not measured yet, a state OnLButtonDown also tests. The first
// caller must have the list's 11-point font selected, since the values are kept from then on.
void CWebSitesListWnd::Measure(CDC& dc) {
    if (m_lineHeight >= 0)
        return;
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    m_textHeight = tm.tmHeight;
    m_lineHeight = tm.tmHeight + tm.tmExternalLeading;
    m_underline = tm.tmAscent + 2;
}

// Whole words to a line, as many as fit in the width less 15; the blanks
// after a line's last word stay on it; a word too wide stands alone.
std::vector<CString> CWebSitesListWnd::BreakLines(CDC& dc, const CString& text) const {
    CRect client;
    GetClientRect(&client);
    const int width = client.Width() - 15;
    std::vector<CString> lines;
    const int n = text.GetLength();
    int i = 0;
    while (i < n) {
        // fit stays negative until a first word is taken, which lets a word wider than the line
        // stand alone instead of stopping the loop. With "ab  cd" and room for one word, the first
        // line runs from 0 to 4, blanks included, and the next starts at the c, so the lines put
        // together give the text back.
        int end = i, fit = -1;
        while (end < n) {
            int wordEnd = end;
            while (wordEnd < n && text[wordEnd] == ' ')
                ++wordEnd;
            while (wordEnd < n && text[wordEnd] != ' ')
                ++wordEnd;
            if (dc.GetTextExtent(text.Mid(i, wordEnd - i)).cx > width && fit >= 0)
                break;
            fit = end = wordEnd;
        }
        while (end < n && text[end] == ' ')
            ++end;
        lines.push_back(text.Mid(i, end - i));
        i = end;
    }
    return lines;
}

int CWebSitesListWnd::ItemHeight(CDC& dc, const WebSiteItem& item) const {
    const size_t lines = BreakLines(dc, item.title + "  -  " + item.description).size();
    return static_cast<int>(std::max<size_t>(1, lines)) * m_lineHeight;
}

// Draws the whole text in black and then the title again over it in the link colour. The two agree
// because lines are filled word by word from the left, so the title alone breaks just as it does
// at the start of the longer text. The caller selects the font, calls Measure and clears
// m_linkRects first.
int CWebSitesListWnd::DrawItem(CDC& dc, WebSiteItem& item, int y, BOOL pressed) {
    const std::vector<CString> lines = BreakLines(dc, item.title + "  -  " + item.description);
    dc.SetTextColor(RGB(0, 0, 0));
    for (size_t k = 0; k < lines.size(); ++k)
        dc.TextOut(10, y + static_cast<int>(k) * m_lineHeight, lines[k]);
    const COLORREF link = pressed && m_bHot ? kLinkPressed : kLink;
    dc.SetTextColor(link);
    CPen pen(PS_SOLID, 1, link);
    CPen* old = dc.SelectObject(&pen);
    const std::vector<CString> title = BreakLines(dc, item.title);
    for (size_t k = 0; k < title.size(); ++k) {
        const int top = y + static_cast<int>(k) * m_lineHeight;
        CString shown = title[k];
        // BreakLines keeps the blanks at a line's end; uncut, they would carry the underline and
        // the clickable area past the last word.
        shown.TrimRight();
        const int w = dc.GetTextExtent(shown).cx;
        dc.TextOut(10, top, shown);
        dc.MoveTo(10, top + m_underline);
        dc.LineTo(10 + w, top + m_underline);
        m_linkRects.push_back(CRect(10, top, 10 + w, top + m_textHeight));
    }
    dc.SelectObject(old);
    return std::max<int>(1, static_cast<int>(lines.size())) * m_lineHeight;
}

// Draws from m_first down until the window is full; a site that starts inside it is drawn even if
// its end is cut off. OnLButtonDown walks through the heights stored here, so clicks match what
// was last painted.
void CWebSitesListWnd::OnPaint() {
    CPaintDC dc(this);
    try {
        CAppPaletteSelector sel(&dc, FALSE);
        CFont font;
        font.CreatePointFont(110, "Arial", &dc);
        CFont* old = font.GetSafeHandle() ? dc.SelectObject(&font) : nullptr;
        Measure(dc);
        dc.SetBkMode(TRANSPARENT);
        CRect client;
        GetClientRect(&client);
        if (m_items.empty()) {
            dc.SetTextColor(RGB(0, 0, 0));
            dc.TextOut(10, 2 * m_lineHeight, kNoSites);
        } else {
            m_linkRects.clear();
            int y = 0;
            for (size_t i = static_cast<size_t>(m_first); i < m_items.size(); ++i) {
                if (y >= client.bottom)
                    break;
                WebSiteItem& item = *m_items[i];
                item.height = DrawItem(dc, item, y, &item == m_pPressed);
                y += item.height;
            }
        }
        if (old)
            dc.SelectObject(old);
    } catch (CException* e) {
        e->Delete();
    }
}

// Takes any position and holds it between 0 and the last site, or at 0 for an empty list, so thumb
// positions need no check of their own.
void CWebSitesListWnd::SetFirst(int nFirst, BOOL bRepaint) {
    const int last = std::max(0, GetCount() - 1);
    m_first = std::clamp(nFirst, 0, last);
    SetScrollPos(SB_VERT, m_first, TRUE);
    if (bRepaint)
        Invalidate();
}

void CWebSitesListWnd::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar*) {
    const int last = GetCount() - 1;
    if (last < 0)
        return;
    CRect client;
    GetClientRect(&client);
    CClientDC dc(this);
    CFont font;
    // The same font as in OnPaint, or the heights worked out here would not match the drawn ones.
    font.CreatePointFont(110, "Arial", &dc);
    CFont* old = font.GetSafeHandle() ? dc.SelectObject(&font) : nullptr;
    Measure(dc);
    switch (nSBCode) {
    case SB_LINEUP:
        if (m_first > 0)
            SetFirst(m_first - 1, TRUE);
        break;
    case SB_LINEDOWN:
        if (m_first < last)
            SetFirst(m_first + 1, TRUE);
        break;
    case SB_PAGEUP:
        if (m_first > 0) {
            // Goes up at least one site, and further while everything from the new top to the old
            // one still fits whole. With sites of 40 pixels in a window of 200, the total from
            // site 10 runs 80, 120, 160, 200 and the new top is 6, with 10 now last. Heights are
            // measured afresh, because sites above the view may not have been drawn at this width.
            int used = ItemHeight(dc, *m_items[static_cast<size_t>(m_first)]);
            int to = m_first - 1;
            used += ItemHeight(dc, *m_items[static_cast<size_t>(to)]);
            while (to > 0) {
                const int h = ItemHeight(dc, *m_items[static_cast<size_t>(to - 1)]);
                if (used + h > client.Height())
                    break;
                used += h;
                --to;
            }
            SetFirst(to, TRUE);
        }
        break;
    case SB_PAGEDOWN:
        if (m_first < last) {
            // The last site that fits whole becomes the new top, but the list moves by at least
            // one. With the same sizes and 10 at the top, 10 to 14 fit, so 14 moves up. The
            // heights are those of the last painting.
            int to = m_first + 1, used = m_items[static_cast<size_t>(m_first)]->height;
            while (to < last) {
                const int h = m_items[static_cast<size_t>(to)]->height;
                if (used + h + m_items[static_cast<size_t>(to + 1)]->height > client.Height())
                    break;
                used += h;
                ++to;
            }
            SetFirst(to, TRUE);
        }
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        SetFirst(static_cast<int>(nPos), TRUE);
        break;
    case SB_TOP:
        SetFirst(0, TRUE);
        break;
    case SB_BOTTOM:
        SetFirst(last, TRUE);
        break;
    default:
        break;
    }
    if (old)
        dc.SelectObject(old);
}

BOOL CWebSitesListWnd::OnTitle(CPoint pt) const {
    for (int i = 0; i < m_titleRectCount; ++i)
        if (m_titleRects[i].PtInRect(pt))
            return TRUE;
    return FALSE;
}

// Walks down the painted heights to the site under the mouse: with heights 36 and 54, a click at
// 50 falls in the second, which starts at 36. Its title lines are then measured into m_titleRects,
// ten at most, and only a hit on one of them starts a press.
void CWebSitesListWnd::OnLButtonDown(UINT, CPoint pt) {
    CRect client;
    GetClientRect(&client);
    if (pt.x < 10 || pt.x > client.Width() - 5 || m_lineHeight < 0)
        return;
    int y = 0;
    for (size_t i = static_cast<size_t>(m_first); i < m_items.size(); ++i) {
        WebSiteItem& item = *m_items[i];
        if (item.height <= 0)
            break;
        if (pt.y >= y && pt.y < y + item.height) {
            CClientDC dc(this);
            CFont font;
            font.CreatePointFont(110, "Arial", &dc);
            CFont* old = font.GetSafeHandle() ? dc.SelectObject(&font) : nullptr;
            const std::vector<CString> title = BreakLines(dc, item.title);
            m_titleRectCount = 0;
            for (size_t k = 0; k < title.size() && m_titleRectCount < 10; ++k) {
                CString shown = title[k];
                shown.TrimRight();
                const int top = y + static_cast<int>(k) * m_lineHeight;
                m_titleRects[m_titleRectCount++] =
                    CRect(10, top, 10 + dc.GetTextExtent(shown).cx, top + m_textHeight);
            }
            if (old)
                dc.SelectObject(old);
            if (OnTitle(pt)) {
                ::SetCursor(LinkCursor());
                m_pPressed = &item;
                m_pressedIndex = static_cast<int>(i);
                m_bHot = TRUE;
                Invalidate();
                UpdateWindow();
                SetCapture();
            }
            return;
        }
        y += item.height;
    }
}

BOOL CWebSitesListWnd::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    if (nHitTest != HTCLIENT)
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    CPoint pt;
    ::GetCursorPos(&pt);
    ScreenToClient(&pt);
    bool over = false;
    for (const CRect& r : GetCapture() == this && m_pPressed
                              ? std::vector<CRect>(m_titleRects, m_titleRects + m_titleRectCount)
                              : m_linkRects)
        over = over || r.PtInRect(pt);
    ::SetCursor(over ? LinkCursor() : ::LoadCursor(nullptr, IDC_ARROW));
    return TRUE;
}

void CWebSitesListWnd::OnMouseMove(UINT, CPoint pt) {
    if (GetCapture() != this || !m_pPressed)
        return;
    // Windows sends no WM_SETCURSOR while the mouse is captured, so the cursor is set here.
    const BOOL hot = OnTitle(pt);
    ::SetCursor(hot ? LinkCursor() : ::LoadCursor(nullptr, IDC_ARROW));
    if (hot != m_bHot) {
        m_bHot = hot;
        Invalidate();
    }
}

// m_bHot, kept up to date by OnMouseMove, decides whether the release counts. The message is
// posted, so the press is over before the panel shows a dialog. It carries the site's number
// itself, which stays good even if the list is emptied meanwhile.
void CWebSitesListWnd::OnLButtonUp(UINT, CPoint) {
    if (GetCapture() != this)
        return;
    ReleaseCapture();
    if (m_pPressed && m_bHot) {
        m_bHot = FALSE;
        Invalidate();
        if (CWnd* parent = GetParent())
            parent->PostMessage(g_nSiteSelectedMsg, static_cast<WPARAM>(m_pressedIndex),
                                static_cast<LPARAM>(m_pPressed->rin));
    }
    m_pPressed = nullptr;
    m_pressedIndex = -1;
}

// ---- CWebSearchPanel ----

BEGIN_MESSAGE_MAP(CWebSearchPanel, CCaptionPanelWnd)
ON_WM_CREATE()
ON_WM_WINDOWPOSCHANGING()
ON_WM_SIZE()
ON_WM_PAINT()
ON_COMMAND(kGo, OnGo)
ON_COMMAND(IDOK, OnEnter)
ON_REGISTERED_MESSAGE(g_nSiteSelectedMsg, OnSiteSelected)
END_MESSAGE_MAP()

CWebSearchPanel::CWebSearchPanel() : m_btnGo(TRUE) {}

int CWebSearchPanel::OnCreate(LPCREATESTRUCT lpcs) {
    if (CCaptionPanelWnd::OnCreate(lpcs) == -1)
        return -1;
    // Ten vertical dialog units: a base height of 16 gives 20 pixels.
    const int h = HIWORD(::GetDialogBaseUnits()) * 10 / 8;
    const DWORD edit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP;
    const DWORD list = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | CBS_DROPDOWNLIST;
    if (!m_word1.Create(edit | WS_GROUP, CRect(9, 17, 119, 17 + h), this, kWord1))
        return -1;
    if (!m_op1.Create(list, CRect(125, 17, 175, 17 + 4 * h), this, kOp1))
        return -1;
    // The order must match the operators in BuildQuery, which goes by the index of the choice.
    for (const char* op : {"and", "or", "not"})
        m_op1.AddString(op);
    m_op1.SetCurSel(0);
    CRect opRect;
    m_op1.GetWindowRect(&opRect);
    // The 4 * h above includes the dropped list, and the closed height of a combo box depends on
    // its font. The word boxes are therefore fitted to the height measured here.
    const int H = opRect.Height();
    m_word1.SetWindowPos(nullptr, 0, 0, 110, H, SWP_NOMOVE | SWP_NOZORDER);
    if (!m_word2.Create(edit, CRect(179, 17, 179 + 94, 17 + H), this, kWord2))
        return -1;
    if (!m_op2.Create(list, CRect(279, 17, 329, 17 + 4 * h), this, kOp2))
        return -1;
    for (const char* op : {"and", "or", "not"})
        m_op2.AddString(op);
    m_op2.SetCurSel(0);
    if (!m_word3.Create(edit, CRect(333, 17, 333 + 95, 17 + H), this, kWord3))
        return -1;
    if (!m_btnGo.Create("GO", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW,
                        CRect(433, 17, 459, 37), this, kGo) ||
        !m_btnGo.LoadImages(574, 572, 573, 0))
        return -1;
    m_btnGo.SizeToContent();
    if (!m_list.Create("Web Sites List", CRect(8, 50, 460, 212), this, kList))
        return -1;
    m_list.ShowWindow(SW_SHOW);
    m_word1.SetFocus();
    return 0;
}

// While the panel is folded, a new size is remembered as the full one and only the height is cut.
// The pane can thus be resized at any time, and Search later opens the panel at the latest size.
// With SWP_NOSIZE the size fields mean nothing and must not be stored.
void CWebSearchPanel::OnWindowPosChanging(WINDOWPOS* pos) {
    CCaptionPanelWnd::OnWindowPosChanging(pos);
    if (!m_bCollapsed || (pos->flags & SWP_NOSIZE))
        return;
    m_fullSize = CSize(pos->cx, pos->cy);
    pos->cy = std::min(pos->cy, static_cast<int>(kCollapsedHeight));
}

void CWebSearchPanel::OnSize(UINT nType, int cx, int cy) {
    CCaptionPanelWnd::OnSize(nType, cx, cy);
    if (!m_list.m_hWnd || !m_word1.m_hWnd)
        return;
    CRect word;
    m_word1.GetWindowRect(&word);
    ScreenToClient(&word);
    const int top = word.bottom + 15;
    m_list.MoveWindow(8, top, std::max(0, cx - 16), std::max(0, cy - 8 - top));
}

void CWebSearchPanel::OnPaint() {
    CPaintDC dc(this);
    CFont font;
    if (!font.CreateFont(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                         CLIP_TT_ALWAYS, PROOF_QUALITY, 0x26, "Arial"))
        return;
    CFont* old = dc.SelectObject(&font);
    const int mode = dc.SetBkMode(TRANSPARENT);
    dc.TextOut(11, 1, "ENTER SEARCH WORDS");
    dc.SetBkMode(mode);
    dc.SelectObject(old);
}

BOOL CWebSearchPanel::PreTranslateMessage(MSG* pMsg) {
    // Tab moves between the boxes and Enter gives command 1.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST &&
        ::IsDialogMessage(m_hWnd, pMsg))
        return TRUE;
    return CCaptionPanelWnd::PreTranslateMessage(pMsg);
}

void CWebSearchPanel::OnEnter() {
    if (COVAppServices::IsWin32s())
        PostMessage(WM_COMMAND, kGo);
    else
        m_btnGo.PostMessage(BM_CLICK);
}

void CWebSearchPanel::OnGo() {
    Search();
}

// An operator belongs to the word after it and falls away with it: Gettysburg, and, an empty box,
// or, Address gives "Gettysburg | Address". If the first box is empty, the next word starts the
// query without an operator. Clamping turns the -1 of a combo box without a choice into the first
// operator.
CString CWebSearchPanel::BuildQuery(const CString& w1, int op1, const CString& w2, int op2,
                                    const CString& w3) {
    static const char* const kOps[] = {"&", "|", "!"};
    CString query = w1;
    auto append = [&](const CString& word, int op) {
        if (word.IsEmpty())
            return;
        if (query.IsEmpty()) {
            query = word;
            return;
        }
        query += " ";
        query += kOps[std::clamp(op, 0, 2)];
        query += " " + word;
    };
    append(w2, op1);
    append(w3, op2);
    return query;
}

void CWebSearchPanel::Search() {
    CWaitCursor wait;
    CString w1, w2, w3;
    m_word1.GetSearchWord(w1);
    m_word2.GetSearchWord(w2);
    m_word3.GetSearchWord(w3);
    if (w1.IsEmpty() && w2.IsEmpty() && w3.IsEmpty()) {
        ::MessageBeep(MB_ICONASTERISK);
        return;
    }
    const CString query = BuildQuery(w1, m_op1.GetCurSel(), w2, m_op2.GetCurSel(), w3);
    try {
        COVDatabase* db = MainDatabase();
        // Ends the search without a message, as the handler for user exceptions only deletes it.
        if (!db)
            AfxThrowUserException();
        CFlagSet flags(db);
        flags.SetKeywordFilter(query);
        // Opened before the list is emptied, so a query that fails here leaves the earlier results
        // in place.
        flags.Open(nullptr, TRUE);
        m_list.RemoveAll();
        for (; !flags.IsEOF(); flags.MoveNext()) {
            const CRin rin(flags.m_RIT, FALSE);
            m_list.AddSite(rin.GetNumber(), flags.m_Title, flags.m_Description);
        }
        flags.Close();
        if (m_bCollapsed) {
            // Cleared before the resize, or OnWindowPosChanging would cut the height again.
            m_bCollapsed = FALSE;
            SetWindowPos(nullptr, 0, 0, m_fullSize.cx, m_fullSize.cy,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW);
        }
    } catch (CDaoException* e) {
        e->ReportError();
        e->Delete();
    } catch (CUserException* e) {
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
        AfxMessageBox("Insufficient memory available to load Topic list box", MB_ICONEXCLAMATION);
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox("An unexpected error occured.  Unable to complete operation.",
                      MB_ICONEXCLAMATION);
    }
}

// Asks for the size the panel already has: with the flag set first, OnWindowPosChanging stores
// that size as the full one and cuts the height. A panel that is folded already skips this,
// because its present height would replace the full one.
void CWebSearchPanel::Reset() {
    if (!m_bCollapsed) {
        m_bCollapsed = TRUE;
        CRect r;
        GetWindowRect(&r);
        SetWindowPos(nullptr, 0, 0, r.Width(), r.Height(), SWP_NOMOVE | SWP_NOZORDER);
    }
    m_list.RemoveAll();
}

// The list hands over just the number, so the record is read again; it may have gone since the
// search. The record set is closed before the notice or a message box waits for the reader. The
// browser is asked for only when the parent is a web sites pane and the reader answers the notice
// with OK.
LRESULT CWebSearchPanel::OnSiteSelected(WPARAM, LPARAM lParam) {
    try {
        COVDatabase* db = MainDatabase();
        if (!db)
            AfxThrowUserException();
        const CString code = CRin(static_cast<long>(lParam)).GetCode();
        CFlagSet flags(db);
        flags.m_strFilter.Format("RIT='%s'", static_cast<LPCTSTR>(code));
        flags.Open(nullptr, TRUE);
        if (flags.IsEOF()) {
            flags.Close();
            AfxMessageBox("The selected web site is no longer available.", MB_ICONINFORMATION);
            return 0;
        }
        const CString url = flags.m_URL;
        flags.Close();
        CWnd* parent = GetParent();
        auto* pane = parent && parent->IsKindOf(RUNTIME_CLASS(CWebSitesWnd))
                         ? static_cast<CWebSitesWnd*>(parent)
                         : nullptr;
        if (pane && pane->AskLeave() == IDOK)
            pane->OpenSiteUrl(url);
    } catch (CDaoException* e) {
        e->ReportError();
        e->Delete();
    } catch (CUserException* e) {
        e->Delete();
    } catch (CMemoryException* e) {
        e->Delete();
        AfxMessageBox("Insufficient memory available to display selected website",
                      MB_ICONEXCLAMATION);
    } catch (CException* e) {
        e->Delete();
        AfxMessageBox("An unexpected error occured.  Unable to display selected website.",
                      MB_ICONEXCLAMATION);
    }
    return 0;
}

// ---- CWebSitesWnd ----

IMPLEMENT_DYNAMIC(CWebSitesWnd, COnlinePaneWnd)

BEGIN_MESSAGE_MAP(CWebSitesWnd, COnlinePaneWnd)
ON_WM_CREATE()
ON_WM_SIZE()
ON_REGISTERED_MESSAGE(g_nWebSitesLoadMsg, OnLoadData)
END_MESSAGE_MAP()

CWebSitesWnd::CWebSitesWnd() = default;

CWebSitesWnd::~CWebSitesWnd() {
    if (m_hWnd)
        DestroyWindow();
}

BOOL CWebSitesWnd::Create(const RECT& rect, CWnd* pParent, UINT nID) {
    // The panel's own message map needs these numbers too, so they are filled before either window
    // exists.
    OVRegisterMonthMessages();
    return COnlinePaneWnd::Create("What's Online -- Web Sites", rect, pParent, nID);
}

const CString& CWebSitesWnd::GetDescription() {
    static const CString text =
        "Search for sites on the Web by typing in a word or words.  For example, to learn more "
        "about Talbridge's Gettysburg Address, you would type in 'Gettysburg' in the first box "
        "and 'Address' in the second box.  You could also type 'Talbridge' in the third box.";
    return text;
}

int CWebSitesWnd::OnCreate(LPCREATESTRUCT lpcs) {
    if (COnlinePaneWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!m_panel.Create("SEARCH THE ORVALEN SELECTED WEB SITES", CRect(159, 205, 631, 453), this,
                        kPanelId))
        return -1;
    m_panel.ShowWindow(SW_SHOW);
    return 0;
}

void CWebSitesWnd::OnSize(UINT nType, int cx, int cy) {
    COnlinePaneWnd::OnSize(nType, cx, cy);
    if (!m_panel.m_hWnd)
        return;
    const CRect& d = GetTextRect();
    const int left = d.left, top = d.bottom + 10;
    // The least width of 470 holds the row of boxes, whose GO button is created to end at 459.
    // With a window width of 600 and left at 159, the right edge is 629 and not 590.
    const int right = std::max(cx - 10, left + 470), bottom = std::max(cy - 10, top + 145);
    m_panel.MoveWindow(left, top, right - left, bottom - top);
}

LRESULT CWebSitesWnd::OnLoadData(WPARAM, LPARAM) {
    m_panel.Reset();
    return 0;
}

int CWebSitesWnd::AskLeave() {
    CLeaveNoticeDlg notice;
    return notice.DoModal();
}

void CWebSitesWnd::OpenSiteUrl(const CString& strUrl) {
    if (m_pCloud)
        m_pCloud->LaunchBrowser(strUrl);
}
