/*
 * Draws the browse window's small child controls and passes what the user does in them up to the
 * parent. A press on the label and a key in the edit are posted, so the parent acts after the
 * control's own handler has returned, while a new category is sent and is dealt with before the
 * list box gets its answer. The list frame makes its list box during its own WM_CREATE, so nothing
 * can be added before Create has succeeded. The content list leaves drawing to its base and works
 * out row heights itself.
 */
#include "browse/wanderlane/WanderlaneControls.h"

#include "browse/wanderlane/WanderlaneMessages.h"
#include "core/mainwin/PaletteSelector.h"
#include "ui/dib/Dib.h"

#include <algorithm>

namespace {
const UINT kArrowBitmap = 440;
// A palette index colour names an entry of the palette selected in the device context, so OnPaint
// sets up the palette before it fills.
const COLORREF kCloseBarColour = PALETTEINDEX(56);
} // namespace

// --- CWanderlaneChoiceWnd

BEGIN_MESSAGE_MAP(CWanderlaneChoiceWnd, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CWanderlaneChoiceWnd::Create(const RECT& rect, CWnd* pParent, UINT nID) {
    return CWnd::Create(nullptr, "CWanderlaneChoiceWnd", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                        rect, pParent, nID);
}

// Null counts as empty text. It may be called before the window exists: the text is kept and drawn
// by the first paint.
void CWanderlaneChoiceWnd::SetText(LPCTSTR pszText) {
    m_strText = pszText ? pszText : "";
    if (m_hWnd)
        Invalidate(TRUE);
}

BOOL CWanderlaneChoiceWnd::OnEraseBkgnd(CDC* pDC) {
    CRect rc;
    GetClientRect(&rc);
    pDC->FillSolidRect(&rc, RGB(255, 255, 255));
    return TRUE;
}

void CWanderlaneChoiceWnd::OnPaint() {
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CDib arrow;
    if (arrow.LoadResourceBitmap(kArrowBitmap)) {
        const int h = static_cast<int>(arrow.GetHeight());
        // Flush right and centred in height: a bitmap 10 high in a client 16 high starts at y = 3.
        arrow.Draw(&dc, rc.right - static_cast<int>(arrow.GetWidth()), (rc.Height() - h) / 2);
    }
    CFont font;
    font.CreatePointFont(85, "Arial", &dc);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText(m_strText, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The local font must leave the device context before its destructor deletes it.
    dc.SelectObject(old);
}

void CWanderlaneChoiceWnd::OnLButtonDown(UINT, CPoint) {
    // With a notification code of 0 and no control handle this looks like a menu command, so a
    // plain ON_COMMAND entry in the parent catches it.
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

// --- WanderlaneListContainer

BEGIN_MESSAGE_MAP(WanderlaneListContainer, CWnd)
ON_WM_CREATE()
END_MESSAGE_MAP()

WanderlaneListContainer::WanderlaneListContainer() : m_pList(std::make_unique<CListBox>()) {}

WanderlaneListContainer::~WanderlaneListContainer() {
    // The list box window goes first, then its object, then the frame that was its parent.
    if (m_pList && m_pList->m_hWnd)
        m_pList->DestroyWindow();
    m_pList.reset();
    if (m_hWnd)
        DestroyWindow();
}

BOOL WanderlaneListContainer::Create(const RECT& rect, CWnd* pParent, UINT nID) {
    // Must be stored first: WM_CREATE arrives inside the call below, and OnCreate gives this
    // identifier to the list box. The frame itself gets 0.
    m_nListId = nID;
    return CWnd::Create(nullptr, "WanderlaneListContainer", WS_CHILD | WS_VISIBLE | WS_BORDER, rect,
                        pParent, 0);
}

int WanderlaneListContainer::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect rc;
    GetClientRect(&rc);
    if (!m_pList->Create(WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, rc, this,
                         m_nListId))
        return -1;
    m_pList->ShowWindow(SW_SHOW);
    return 0;
}

// The list box has no sort style, so rows keep the order of the calls and a row number can serve
// as a category number.
int WanderlaneListContainer::AddString(LPCTSTR pszText) {
    return m_pList->AddString(pszText);
}

BOOL WanderlaneListContainer::OnCommand(WPARAM wParam, LPARAM lParam) {
    if (LOWORD(wParam) == m_nListId) {
        switch (HIWORD(wParam)) {
        case LBN_SETFOCUS:
            SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            return TRUE;
        case LBN_SELCHANGE:
            // The message carries no row; the parent reads the selection from the list box itself.
            if (CWnd* parent = GetParent())
                parent->SendMessage(WM_WL_CATEGORY_CHOSEN, 0, 0);
            return TRUE;
        default:
            break;
        }
    }
    return CWnd::OnCommand(wParam, lParam);
}

// --- CWanderlaneListWin

IMPLEMENT_DYNCREATE(CWanderlaneListWin, COVListWindow)

BEGIN_MESSAGE_MAP(CWanderlaneListWin, COVListWindow)
ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

void CWanderlaneListWin::DrawItem(LPDRAWITEMSTRUCT lpDIS) {
    CDC* pDC = CDC::FromHandle(lpDIS->hDC);
    CAppPaletteSelector palette(pDC, FALSE);
    // The base draws a selected line white on black and reports a new
    // selection once, when it is first drawn.
    COVListWindow::DrawItem(lpDIS);
}

void CWanderlaneListWin::MeasureItem(LPMEASUREITEMSTRUCT lpMIS) {
    CRect client;
    GetClientRect(&client);
    // The rectangle starts with no height and the row height is read back from it after
    // DrawTreeItem. One pixel is added, so 14 gives a row of 15, and an empty or negative result
    // still gives 1.
    CRect r(0, 0, client.Width() - GetScrollBarWidth(), 0);
    CClientDC dc(this);
    DrawTreeItem(&dc, reinterpret_cast<HTREEITEM>(lpMIS->itemData), &r, FALSE, FALSE);
    lpMIS->itemHeight = static_cast<UINT>(std::max(0, static_cast<int>(r.Height())) + 1);
    lpMIS->itemWidth = static_cast<UINT>(std::max(0, client.Width() - GetScrollBarWidth()));
}

// Handled here with no action, so a double click does not reach the base class.
void CWanderlaneListWin::OnLButtonDblClk(UINT, CPoint) {}

// --- CWanderlaneCloseWnd

BEGIN_MESSAGE_MAP(CWanderlaneCloseWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CWanderlaneCloseWnd::OnPaint() {
    CPaintDC dc(this);
    CAppPaletteSelector palette(&dc, FALSE);
    CRect rc;
    GetClientRect(&rc);
    CBrush fill(kCloseBarColour);
    dc.FillRect(&rc, &fill);
}

// --- CWanderlaneEditListSearch

IMPLEMENT_DYNAMIC(CWanderlaneEditListSearch, CEdit)

LRESULT CWanderlaneEditListSearch::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The edit handles the message first; the handle is tested afterwards because that handling
    // could have ended the window.
    const LRESULT r = CEdit::WindowProc(message, wParam, lParam);
    if (message == WM_KEYDOWN && m_hWnd)
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_KEYDOWN, wParam, 0);
    return r;
}
