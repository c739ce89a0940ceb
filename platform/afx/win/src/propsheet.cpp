// The property sheet: a dialog of its own that draws the tabs, makes each
// page when first shown and passes OK, Apply and Cancel to the pages made.
#include "platform/afx/win/afx_propsheet.h"

#include "platform/font/wintext.h"
#include "platform/gdi/wingdi.h"

#include <algorithm>

// Runs a set of pages behind tabs in one modal dialog built in memory. DoModal sizes the sheet to
// the largest page, writes a template holding the four buttons and starts the dialog, whose
// OnInitDialog shows the first page. SetActivePage creates a page's window the first time it is
// needed, so a null m_hWnd marks a page never shown, and Apply and Cancel skip such pages.
// Painting and mouse clicks share TabRect, which keeps the drawn tabs and the clickable areas the
// same. Each page must have its template written before it is shown.
IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

namespace {
constexpr WORD kButton = 0x0080;
constexpr short kTabTop = 4;
constexpr short kTabHeight = 13;
constexpr short kMargin = 7;
constexpr short kButtonWidth = 50;
constexpr short kButtonHeight = 14;
} // namespace

// Starts the template afresh, dropping items added before; call it ahead of Item, which appends to
// the same buffer. The size given here is also what DoModal reads to size the sheet.
void CPropertyPage::BeginTemplate(LPCSTR caption, short cx, short cy) {
    m_strCaption = caption;
    m_cx = cx;
    m_cy = cy;
    m_nItems = 0;
    m_template.data_.clear();
    m_template.Header(WS_CHILD | DS_CONTROL | DS_3DLOOK, 0, 0, cx, cy, caption, 8, "MS Sans Serif");
}

void CPropertyPage::Item(DWORD style, short x, short y, short cx, short cy, UINT id,
                         LPCSTR className, LPCSTR text) {
    pl::user::TemplateWriter& t = m_template;
    // Each item of a dialog template must begin on a DWORD boundary.
    t.Align();
    t.Dword(style | WS_CHILD | WS_VISIBLE);
    t.Dword(0);
    for (short v : {x, y, cx, cy})
        t.Word(static_cast<WORD>(v));
    t.Word(static_cast<WORD>(id));
    t.Text(className);
    t.Text(text ? text : "");
    // A zero length says that no creation data follows the item.
    t.Word(0);
    // The style and extended style fill the template's words 0 to 3, so word 4 is its item count.
    // It is kept current after each item, which leaves the template usable at any point.
    t.data_[4] = ++m_nItems;
}

BOOL CPropertyPage::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Enter and Escape in a page are the sheet's.
    const UINT id = LOWORD(wParam);
    // A zero lParam means that no control sent the command. A page's own button that uses one of
    // these ids has its handle there and goes on to CDialog.
    if ((id == IDOK || id == IDCANCEL) && lParam == 0 && m_pSheet) {
        m_pSheet->SendMessage(WM_COMMAND, wParam, 0);
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

CPropertySheet::CPropertySheet(LPCSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
    : m_strCaption(pszCaption), m_pParent(pParentWnd), m_nFirst(iSelectPage) {}

// Stores the bare pointer, so the page object must outlive its use by the sheet. DoModal destroys
// page windows but does not delete the objects.
void CPropertySheet::AddPage(CPropertyPage* pPage) {
    pPage->m_pSheet = this;
    m_pages.push_back(pPage);
}

CPropertyPage* CPropertySheet::GetActivePage() const {
    return m_nActive >= 0 ? m_pages[static_cast<size_t>(m_nActive)] : nullptr;
}

INT_PTR CPropertySheet::DoModal() {
    short cx = 200, cy = 100;
    for (CPropertyPage* p : m_pages) {
        cx = std::max(cx, p->Width());
        cy = std::max(cy, p->Height());
    }
    // The pages sit inside the frame drawn round them, two units in from it.
    const short width = static_cast<short>(cx + 2 * kMargin + 4);
    const short buttons = static_cast<short>(kTabTop + kTabHeight + cy + 2 * kMargin + 4);
    pl::user::TemplateWriter& t = m_template;
    t.data_.clear();
    t.Header(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 4, width,
             static_cast<short>(buttons + kButtonHeight + kMargin),
             static_cast<LPCSTR>(m_strCaption), 8, "MS Sans Serif");
    struct B {
        UINT id;
        const char* text;
        DWORD style;
    };
    const B row[] = {{IDOK, "OK", BS_DEFPUSHBUTTON},
                     {IDCANCEL, "Cancel", BS_PUSHBUTTON},
                     {ID_APPLY_NOW, "&Apply", BS_PUSHBUTTON},
                     {ID_PSHELP, "Help", BS_PUSHBUTTON}};
    // Places the row so that it ends at the right margin: with width 228 the buttons start at 9,
    // 63, 117 and 171, and the last one ends at 221.
    short x = static_cast<short>(width - kMargin - 4 * kButtonWidth - 3 * 4);
    for (const B& b : row) {
        t.Item(b.style | WS_TABSTOP, x, buttons, kButtonWidth, kButtonHeight,
               static_cast<WORD>(b.id), kButton, b.text);
        x = static_cast<short>(x + kButtonWidth + 4);
    }
    InitModalIndirect(t.Get(), m_pParent);
    const INT_PTR result = CDialog::DoModal();
    for (CPropertyPage* p : m_pages)
        if (p->m_hWnd)
            p->DestroyWindow();
    // Without this reset a second DoModal would take the first page for already active and never
    // create its window.
    m_nActive = -1;
    return result;
}

BOOL CPropertySheet::OnInitDialog() {
    CDialog::OnInitDialog();
    if (!m_pages.empty())
        SetActivePage(static_cast<int>(std::min<size_t>(m_nFirst, m_pages.size() - 1)));
    return TRUE;
}

// Tabs are laid from left to right, each as wide as its caption plus 12 pixels, so the loop must
// measure the tabs before nPage too. A 4 by 8 unit box mapped to pixels gives the scale: if it
// maps to 6 by 13, the first tab starts at x = 10 and spans y = 6 to 27.
CRect CPropertySheet::TabRect(int nPage) const {
    CRect unit(0, 0, 4, 8);
    MapDialogRect(&unit);
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)));
    int left = unit.Width() * kMargin / 4;
    CRect r;
    for (int i = 0; i <= nPage && i < GetPageCount(); ++i) {
        SIZE size{};
        const CString text = m_pages[static_cast<size_t>(i)]->GetCaption();
        ::GetTextExtentPoint32(dc, text, text.GetLength(), &size);
        r = CRect(left, unit.Height() * kTabTop / 8, left + size.cx + 12,
                  unit.Height() * (kTabTop + kTabHeight) / 8);
        left = r.right;
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(m_hWnd, dc);
    return r;
}

// The order lets a failure leave the old page on view: the active page may refuse to go, then the
// new window is created, and the old page is hidden after both have succeeded. Asking for the page
// already active returns TRUE and calls nothing on it.
BOOL CPropertySheet::SetActivePage(int nPage) {
    if (nPage < 0 || nPage >= GetPageCount() || nPage == m_nActive)
        return nPage == m_nActive;
    if (CPropertyPage* now = GetActivePage())
        if (!now->OnKillActive())
            return FALSE;
    CPropertyPage* page = m_pages[static_cast<size_t>(nPage)];
    if (!page->m_hWnd) {
        if (!page->CreateIndirect(page->m_template.Get(), this))
            return FALSE;
        CRect r(kMargin + 2, kTabTop + kTabHeight + 4, kMargin + 2 + page->Width(),
                kTabTop + kTabHeight + 4 + page->Height());
        // The position is in the sheet's dialog units and must be mapped to pixels before the
        // window is moved.
        MapDialogRect(&r);
        page->SetWindowPos(nullptr, r.left, r.top, r.Width(), r.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (CPropertyPage* now = GetActivePage())
        now->ShowWindow(SW_HIDE);
    m_nActive = nPage;
    page->ShowWindow(SW_SHOW);
    page->OnSetActive();
    Invalidate();
    return TRUE;
}

// The active page is asked first through OnKillActive, then the created pages apply in the order
// they were added. The first refusal stops the loop, and pages before it have already applied.
BOOL CPropertySheet::Apply() {
    if (CPropertyPage* now = GetActivePage())
        if (!now->OnKillActive())
            return FALSE;
    for (CPropertyPage* p : m_pages)
        if (p->m_hWnd && !p->OnApply())
            return FALSE;
    return TRUE;
}

void CPropertySheet::OnOK() {
    if (Apply())
        EndDialog(IDOK);
}

void CPropertySheet::OnCancel() {
    for (CPropertyPage* p : m_pages)
        if (p->m_hWnd)
            p->OnCancel();
    EndDialog(IDCANCEL);
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == ID_APPLY_NOW && HIWORD(wParam) == BN_CLICKED) {
        // The click counts as handled even when a page refuses; the sheet stays open in both
        // cases.
        Apply();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CPropertySheet::PaintTabs() {
    PAINTSTRUCT ps;
    HDC dc = ::BeginPaint(m_hWnd, &ps);
    HGDIOBJ old =
        ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)));
    ::SetBkMode(dc, TRANSPARENT);
    CRect client;
    GetClientRect(&client);
    CRect unit(0, 0, 4, 8);
    MapDialogRect(&unit);
    // The frame of the page area, under the tabs.
    const int margin = unit.Width() * kMargin / 4;
    CRect body(margin, TabRect(0).bottom, client.right - margin,
               client.bottom - unit.Height() * (kButtonHeight + kMargin + 4) / 8);
    ::DrawEdge(dc, &body, EDGE_RAISED, BF_RECT);
    // The tabs are drawn over the frame. An inactive tab starts 2 pixels lower, while the active
    // one reaches 1 pixel further down and covers the frame's top edge, so it looks joined to its
    // page.
    for (int i = 0; i < GetPageCount(); ++i) {
        CRect r = TabRect(i);
        const bool active = i == m_nActive;
        if (!active)
            r.top += 2;
        else
            r.bottom += 1;
        ::FillRect(dc, &r, ::GetSysColorBrush(COLOR_BTNFACE));
        ::DrawEdge(dc, &r, EDGE_RAISED, BF_LEFT | BF_TOP | BF_RIGHT);
        ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
        const CString text = m_pages[static_cast<size_t>(i)]->GetCaption();
        ::DrawText(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    ::SelectObject(dc, old);
    ::EndPaint(m_hWnd, &ps);
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PaintTabs();
        return 0;
    }
    if (message == WM_LBUTTONDOWN) {
        // The casts through short keep negative coordinates negative.
        const CPoint at(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        for (int i = 0; i < GetPageCount(); ++i)
            if (TabRect(i).PtInRect(at)) {
                SetActivePage(i);
                return 0;
            }
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
