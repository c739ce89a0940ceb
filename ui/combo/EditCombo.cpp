/*
 * Runs a box with a text field that can be typed in, a drop button and a scrolling list below. The
 * field is a child of the box, while the list is a child of the box's parent with the box as its
 * owner. A choice in the list comes to OnListSelChanged, which copies the text into the field,
 * selects it and closes the list. Key messages that reach the box itself go on to the parent.
 * Button picture, font, hit test and list placement are shared with CDropDownCombo.
 */
#include "ui/combo/EditCombo.h"

#include "core/mainwin/PaletteSelector.h"
#include "ui/combo/DropDownCombo.h"
#include "ui/dib/Dib.h"

BEGIN_MESSAGE_MAP(CEditCombo, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_SIZE()
ON_WM_MOVE()
ON_WM_SHOWWINDOW()
ON_NOTIFY(TVN_SELCHANGED, CEditCombo::ListId, OnListSelChanged)
END_MESSAGE_MAP()

CEditCombo::CEditCombo() = default;

CEditCombo::~CEditCombo() {
    delete m_pImage;
    m_pImage = nullptr;
    DestroyWindow();
}

// As in the plain drop-down, the rectangle covers the box and the opened list, and FALSE may leave
// a box window for the destructor to destroy.
BOOL CEditCombo::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    LPCSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    const int width = rect.right - rect.left;
    if (!CWnd::Create(cls, "", dwStyle | WS_VISIBLE | WS_CHILD | WS_CLIPSIBLINGS,
                      CRect(rect.left, rect.top, rect.right, rect.top + BoxHeight), pParentWnd,
                      nID))
        return FALSE;
    // Loaded before the field and the list are made, since both are narrowed by the button's
    // width.
    m_pImage = OVLoadComboButton();
    m_nButtonWidth = m_pImage ? static_cast<int>(m_pImage->GetWidth()) : 0;
    if (!m_edit.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | ES_AUTOHSCROLL,
                       CRect(0, 0, width - m_nButtonWidth, BoxHeight), this, EditId))
        return FALSE;
    // Limits what the user types; Windows does not apply this limit to text set by SetWindowText.
    m_edit.LimitText(MaxText);
    if (!OVCreateComboFont(&m_font, this))
        return FALSE;
    m_edit.SetFont(&m_font, FALSE);
    if (!m_list.Create(
            WS_CHILD | WS_CLIPSIBLINGS | WS_VSCROLL | WS_BORDER | LBS_NOTIFY,
            CRect(rect.left, rect.top + BoxHeight, rect.left + width - m_nButtonWidth, rect.bottom),
            pParentWnd, ListId))
        return FALSE;
    // Makes TVN_SELCHANGED come to the box's message map, although the list's parent is the box's
    // parent.
    m_list.SetOwner(this);
    m_list.SetFrame(0);
    return TRUE;
}

int CEditCombo::AddString(LPCTSTR pszText) {
    return m_list.AddString(pszText);
}

// Null and empty text are ignored and the old text stays; Clear is the way to empty the field.
void CEditCombo::SetText(LPCTSTR pszText) {
    if (!pszText || !*pszText)
        return;
    m_strText = pszText;
    m_edit.SetWindowText(m_strText);
    m_edit.Invalidate();
    m_edit.UpdateWindow();
}

void CEditCombo::Clear() {
    m_nSelected = 0;
    m_strText.Empty();
    m_edit.SetWindowText("");
    m_edit.Invalidate();
    m_edit.UpdateWindow();
}

// The low word is the start and the high word the end, which is not included: 0x00050002 selects
// the characters at 2, 3 and 4.
void CEditCombo::SetEditSel(DWORD dwSelection, BOOL bNoScroll) {
    m_edit.SendMessage(EM_SETSEL, LOWORD(dwSelection), HIWORD(dwSelection));
    if (!bNoScroll)
        m_edit.SendMessage(EM_SCROLLCARET);
}

void CEditCombo::HideList() {
    if (m_list.GetSafeHwnd())
        m_list.ShowWindow(SW_HIDE);
}

BOOL CEditCombo::OnButton(CPoint point) {
    return OVOnComboButton(this, m_nButtonWidth, point);
}

// Only opens or closes the list; unlike CDropDownCombo, it sends the parent no NM_CLICK.
void CEditCombo::OnLButtonDown(UINT nFlags, CPoint point) {
    if (!OnButton(point)) {
        CWnd::OnLButtonDown(nFlags, point);
        return;
    }
    if (m_list.IsWindowVisible())
        OVHideComboListAndUncover(this, m_list);
    else
        m_list.ShowWindow(SW_SHOW);
}

void CEditCombo::OnLButtonDblClk(UINT nFlags, CPoint point) {
    if (OnButton(point))
        OnLButtonDown(nFlags, point);
    else
        CWnd::OnLButtonDblClk(nFlags, point);
}

// Paints just the button, as the field is a window of its own and draws itself.
void CEditCombo::OnPaint() {
    CPaintDC dc(this);
    CAppPaletteSelector palette(&dc, FALSE);
    CRect client;
    GetClientRect(&client);
    if (m_pImage)
        m_pImage->Draw(&dc, client.right - m_nButtonWidth, 0);
}

// Either child may be missing while the box is being created, so each handle is checked. At a
// width of 150 with a 16-pixel button both become 134 wide; the list keeps its height.
void CEditCombo::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (m_edit.GetSafeHwnd())
        m_edit.SetWindowPos(nullptr, 0, 0, cx - m_nButtonWidth, cy,
                            SWP_NOREDRAW | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_list.GetSafeHwnd()) {
        CRect r;
        m_list.GetWindowRect(&r);
        m_list.SetWindowPos(nullptr, 0, 0, cx - m_nButtonWidth, r.Height(),
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Invalidate();
}

void CEditCombo::OnMove(int x, int y) {
    OVMoveComboList(this, m_list, x, y, BoxHeight, m_nButtonWidth);
    CWnd::OnMove(x, y);
}

void CEditCombo::OnShowWindow(BOOL bShow, UINT nStatus) {
    CWnd::OnShowWindow(bShow, nStatus);
    // The field follows the box, but the list is closed whether the box is shown or hidden.
    if (m_edit.GetSafeHwnd())
        m_edit.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    HideList();
}

void CEditCombo::OnListSelChanged(NMHDR* pNMHDR, LRESULT* pResult) {
    *pResult = 0;
    const auto* nm = reinterpret_cast<const NM_TREEVIEW*>(pNMHDR);
    // A change that names no item leaves nothing to take.
    if (!nm->itemNew.hItem)
        return;
    m_strText = m_list.GetItemText(nm->itemNew.hItem);
    CRect area;
    GetClientRect(&area);
    area.right -= m_nButtonWidth;
    InvalidateRect(&area, TRUE);
    m_edit.SetWindowText(m_strText);
    // The field gets the focus with its whole text selected, so the next typed character replaces
    // the choice. The list is hidden only after the text and index have been taken from it.
    m_edit.SetFocus();
    m_edit.SetSel(0, 0xFFFF, FALSE);
    m_nSelected = m_list.GetCurSel();
    HideList();
}

// Messages are posted, so the parent handles them after the box has returned. WM_CHAR is not
// filtered, while key messages must pass IsPassedKey.
LRESULT CEditCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The box passes the ten keys and every character on to its parent.
    switch (message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (CEditComboEdit::IsPassedKey(static_cast<UINT>(wParam)))
            if (CWnd* parent = GetParent())
                parent->PostMessage(message, wParam, lParam);
        // Other keys end here: they reach neither the parent nor CWnd.
        return 0;
    case WM_CHAR:
        if (CWnd* parent = GetParent())
            parent->PostMessage(message, wParam, lParam);
        return 0;
    default:
        return CWnd::WindowProc(message, wParam, lParam);
    }
}
