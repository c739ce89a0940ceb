/*
 * Draws a box with the chosen text and a drop button, and runs the list that opens below it. A
 * press on the button toggles the list; a choice in the list is handed to the box through
 * TakeListSelection, after which the list hides itself. The box keeps its own copy of the text and
 * index, so painting and GetCurSel do not ask the list. Create has to succeed before items are
 * added. The free functions at the top also serve CEditCombo.
 */
#include "ui/combo/DropDownCombo.h"

#include "core/mainwin/PaletteSelector.h"
#include "ui/controls/PointFont.h"
#include "ui/dib/Dib.h"

// Reflection brings the list's own LBN_SELCHANGE back to the list, so the parent needs no handler
// for it.
BEGIN_MESSAGE_MAP(CDropDownList, CListBox)
ON_WM_CREATE()
ON_CONTROL_REFLECT(LBN_SELCHANGE, OnSelChange)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDropDownCombo, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_SIZE()
ON_WM_MOVE()
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

BOOL OVCreateComboFont(CFont* pFont, CWnd* pWnd) {
    return MakePointFont(*pFont, pWnd, 700);
}

// A failed load may show as an exception or as a bitmap without a header; both end as null. The
// caller owns the result and takes the button width as 0 when there is none.
CDib* OVLoadComboButton() {
    try {
        auto* dib = new CDib(static_cast<UINT>(CDropDownCombo::ButtonBitmap));
        if (dib->GetHeader())
            return dib;
        delete dib;
    } catch (CException* e) {
        e->Delete();
    }
    return nullptr;
}

// With a client width of 120 and a 16-pixel button, x from 104 to 119 hits, as PtInRect leaves out
// the right edge. A width of 0 never hits, so a box without its picture cannot be opened by mouse.
BOOL OVOnComboButton(CWnd* pBox, int nButtonWidth, CPoint point) {
    CRect r;
    pBox->GetClientRect(&r);
    r.left = r.right - nButtonWidth;
    return nButtonWidth > 0 && r.PtInRect(point);
}

// The list is a child of the box's parent, so the area it covered is the parent's to repaint, in
// the parent's client coordinates.
void OVHideComboListAndUncover(CWnd* pBox, CWnd& list) {
    CRect r;
    list.GetWindowRect(&r);
    list.ShowWindow(SW_HIDE);
    if (CWnd* parent = pBox->GetParent()) {
        parent->ScreenToClient(&r);
        parent->InvalidateRect(&r, TRUE);
    }
}

// WM_MOVE can arrive while the box is still being created, before there is a list, hence the
// handle check. A box of height 20 and width 120 with a 16-pixel button, moved to (40, 100), puts
// the list at (40, 120), 104 wide.
void OVMoveComboList(CWnd* pBox, CWnd& list, int x, int y, int nBoxHeight, int nButtonWidth) {
    if (!list.GetSafeHwnd())
        return;
    CRect client, r;
    pBox->GetClientRect(&client);
    list.GetWindowRect(&r);
    list.MoveWindow(x, y + nBoxHeight, client.Width() - nButtonWidth, r.Height(), TRUE);
}

// Returning -1 makes the creation of the list fail, and with it CDropDownCombo::Create.
int CDropDownList::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CListBox::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (!OVCreateComboFont(&m_font, this))
        return -1;
    SetFont(&m_font, FALSE);
    return 0;
}

// Runs for choices made by the user. LB_SETCURSEL sends no LBN_SELCHANGE, so
// CDropDownCombo::SetCurSel does not come back through here.
void CDropDownList::OnSelChange() {
    if (m_pBox)
        m_pBox->TakeListSelection();
    if (IsWindowVisible())
        ShowWindow(SW_HIDE);
}

CDropDownCombo::CDropDownCombo() = default;

CDropDownCombo::~CDropDownCombo() {
    delete m_pImage;
    // Cleared before the window is destroyed, because OnPaint tests this pointer.
    m_pImage = nullptr;
    DestroyWindow();
}

// The rectangle covers the box and the opened list together. With (10, 10, 130, 110) and a
// 16-pixel button, the box is (10, 10, 130, 30) and the list (10, 30, 114, 110). After FALSE the
// box window may already exist; the destructor destroys it.
BOOL CDropDownCombo::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    const CRect box(rect.left, rect.top, rect.right, rect.top + BoxHeight);
    if (!CWnd::Create(cls, "", dwStyle | WS_VISIBLE | WS_CHILD | WS_CLIPSIBLINGS, box, pParentWnd,
                      nID))
        return FALSE;
    m_pImage = OVLoadComboButton();
    m_nButtonWidth = m_pImage ? static_cast<int>(m_pImage->GetWidth()) : 0;
    if (!OVCreateComboFont(&m_font, this))
        return FALSE;
    const int width = (rect.right - rect.left) - m_nButtonWidth;
    m_list.SetBox(this);
    if (!m_list.Create(WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER | LBS_NOTIFY,
                       CRect(rect.left, rect.top + BoxHeight, rect.left + width, rect.bottom),
                       pParentWnd, ListId))
        return FALSE;
    m_list.SetOwner(this);
    return TRUE;
}

int CDropDownCombo::LineHeight() {
    CClientDC dc(this);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    return tm.tmHeight + tm.tmExternalLeading;
}

int CDropDownCombo::AddString(LPCTSTR pszText) {
    const int at = m_list.AddString(pszText);
    CRect r;
    m_list.GetWindowRect(&r);
    // The list grows to fit all its items, replacing the height given in Create: 5 items of 16
    // pixels make 80.
    m_list.SetWindowPos(nullptr, 0, 0, r.Width(), m_list.GetCount() * LineHeight(),
                        SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return at;
}

CRect CDropDownCombo::TextArea() {
    CRect r;
    GetClientRect(&r);
    r.right -= m_nButtonWidth;
    return r;
}

int CDropDownCombo::SetCurSel(int nIndex) {
    if (nIndex == -1) {
        m_strText.Empty();
        return -1;
    }
    m_strText.Empty();
    // An index out of range leaves the text empty, so it ends in the same -1 as an item without
    // text, before the list's selection or m_nSelected is touched.
    if (nIndex >= 0 && nIndex < m_list.GetCount())
        m_list.GetText(nIndex, m_strText);
    if (m_strText.IsEmpty())
        return -1;
    const CRect area = TextArea();
    InvalidateRect(&area, TRUE);
    m_list.SetCurSel(nIndex);
    m_nSelected = nIndex;
    if (m_list.IsWindowVisible())
        HideListAndUncover();
    return 1;
}

void CDropDownCombo::TakeListSelection() {
    const int sel = m_list.GetCurSel();
    if (sel < 0)
        return;
    m_nSelected = sel;
    m_list.GetText(sel, m_strText);
    const CRect area = TextArea();
    InvalidateRect(&area, TRUE);
}

void CDropDownCombo::HideList() {
    if (m_list.GetSafeHwnd())
        m_list.ShowWindow(SW_HIDE);
}

void CDropDownCombo::HideListAndUncover() {
    OVHideComboListAndUncover(this, m_list);
}

void CDropDownCombo::ToggleList() {
    if (m_list.IsWindowVisible())
        HideListAndUncover();
    else
        m_list.ShowWindow(SW_SHOW);
}

BOOL CDropDownCombo::OnButton(CPoint point) {
    return OVOnComboButton(this, m_nButtonWidth, point);
}

void CDropDownCombo::OnLButtonDown(UINT nFlags, CPoint point) {
    if (!OnButton(point)) {
        CWnd::OnLButtonDown(nFlags, point);
        return;
    }
    // The list is toggled before the parent is told, so the parent finds it in its new state. The
    // message is sent, not posted, because nm lives on this stack frame.
    ToggleList();
    NMHDR nm{m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), NM_CLICK};
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()),
                            reinterpret_cast<LPARAM>(&nm));
}

// With CS_DBLCLKS the second of two quick presses arrives as a double-click; treating it as a
// press makes each one toggle the list.
void CDropDownCombo::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (OnButton(point))
        OnLButtonDown(nFlags, point);
    else
        CWnd::OnLButtonDblClk(nFlags, point);
}

void CDropDownCombo::OnPaint() {
    CPaintDC dc(this);
    CAppPaletteSelector palette(&dc, FALSE);
    CRect client;
    GetClientRect(&client);
    if (m_pImage)
        m_pImage->Draw(&dc, client.right - m_nButtonWidth, 0);
    CRect area = TextArea();
    CBrush black(RGB(0, 0, 0));
    dc.FrameRect(&area, &black);
    if (!m_strText.IsEmpty()) {
        // Keeps the fill and text clear of the one-pixel frame: an area 104 by 20 becomes (2, 2,
        // 102, 18).
        area.DeflateRect(2, 2);
        dc.FillSolidRect(&area, RGB(255, 255, 255));
        CFont* old = dc.SelectObject(&m_font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.DrawText(m_strText, &area, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        dc.SelectObject(old);
    }
}

void CDropDownCombo::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // WM_SIZE also arrives during the box's own creation, before the list exists.
    if (!m_list.GetSafeHwnd())
        return;
    m_list.SetWindowPos(nullptr, 0, 0, cx - m_nButtonWidth, m_list.GetCount() * LineHeight(),
                        SWP_NOMOVE | SWP_NOREDRAW | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
}

void CDropDownCombo::OnMove(int x, int y) {
    OVMoveComboList(this, m_list, x, y, BoxHeight, m_nButtonWidth);
    CWnd::OnMove(x, y);
}

// The list is a sibling, so hiding the box would not hide it. It is closed on showing too, so the
// box always reappears with its list shut.
void CDropDownCombo::OnShowWindow(BOOL bShow, UINT nStatus) {
    CWnd::OnShowWindow(bShow, nStatus);
    HideList();
}
