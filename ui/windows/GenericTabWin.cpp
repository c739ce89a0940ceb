/*
 * Implements a child pane that paints its own frame, caption and close button in the non-client
 * area. OnNcCreate measures the close picture, and OnNcCalcSize then places it and reserves the
 * caption's room, so the two depend on that order. The button's rectangle is kept in window
 * coordinates, and the mouse handlers convert screen points before testing it. RedrawCaption
 * compares a snapshot of everything the caption shows with the last one drawn and paints only on a
 * difference. Closing hides the pane rather than destroying it.
 */
#include "ui/windows/GenericTabWin.h"
#include "core/mainwin/Messages.h"

#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/PaletteSelector.h"
#include "ui/dib/Dib.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CGenericTabWin, CWnd)

BEGIN_MESSAGE_MAP(CGenericTabWin, CWnd)
ON_WM_CLOSE()
ON_WM_CREATE()
ON_WM_NCCREATE()
ON_WM_NCCALCSIZE()
ON_WM_NCHITTEST()
ON_WM_NCPAINT()
ON_WM_NCLBUTTONDOWN()
ON_WM_NCLBUTTONUP()
ON_WM_NCLBUTTONDBLCLK()
ON_WM_LBUTTONDOWN()
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

namespace {
// The frame is a raised edge, a one-pixel line and a sunken edge, so two-pixel system edges give 2
// * 2 + 1 = 5. RedrawCaption draws the same layers and has to stay in step with this.
int EdgeX() {
    return 2 * ::GetSystemMetrics(SM_CXEDGE) + 1;
}
int EdgeY() {
    return 2 * ::GetSystemMetrics(SM_CYEDGE) + 1;
}
} // namespace

LPCTSTR CGenericTabWin::TabClass() {
    return AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr, nullptr, nullptr);
}

BOOL CGenericTabWin::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                            const RECT& rect, CWnd* pParentWnd, UINT nID, UINT nIconID) {
    // Stored before CreateEx, because messages sent during creation can already draw the caption.
    m_nIconID = nIconID;
    if (!lpszClassName || !*lpszClassName)
        lpszClassName = TabClass();
    return CreateEx(0, lpszClassName, lpszWindowName,
                    dwStyle | WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_THICKFRAME, rect,
                    pParentWnd, nID);
}

BOOL CGenericTabWin::HasFocusInside() const {
    HWND f = ::GetFocus();
    return f && (f == m_hWnd || ::IsChild(m_hWnd, f));
}

void CGenericTabWin::OnClose() {
    // Default handling of WM_CLOSE would destroy the window; hiding it lets the pane be shown
    // again.
    ShowWindow(SW_HIDE);
}

int CGenericTabWin::OnCreate(LPCREATESTRUCT) {
    Default();
    return 0;
}

BOOL CGenericTabWin::OnNcCreate(LPCREATESTRUCT) {
    // A close button missing from the library leaves the pane uncreated.
    try {
        CDib close(m_nCloseID);
        // Only the size counts yet; OnNcCalcSize moves the rectangle into place and keeps this
        // size.
        m_rectClose = CRect(0, 0, close.GetWidth(), close.GetHeight());
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return static_cast<BOOL>(Default());
}

void CGenericTabWin::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* p) {
    const int ex = EdgeX(), ey = EdgeY();
    RECT& r = p->rgrc[0];
    const int w = r.right - r.left;
    const CSize button = m_rectClose.Size();
    // Two pixels stay free between the button and the right frame. With a width of 200, an edge of
    // 5 and a button 16 wide, left is 200 - 5 - 2 - 16 = 177. Being relative to the window, it
    // holds when the pane moves.
    const int left = (w - ex) - 2 - button.cx;
    const int top = ey + (kCaptionHeight - button.cy) / 2 - 1;
    m_rectClose = CRect(CPoint(left, top), button);
    RECT c;
    // The clamps keep the client rectangle from turning inside out in a tiny pane. At a width of 3
    // with an edge of 5, both left and right end up at the old right side, giving zero width.
    c.left = std::min<LONG>(r.left + ex, r.right);
    c.top = std::min<LONG>(r.top + ey + kCaptionHeight, r.bottom);
    c.right = std::max<LONG>(r.right - ex, c.left);
    c.bottom = std::max<LONG>(r.bottom - ey, c.top);
    r = c;
}

LRESULT CGenericTabWin::OnNcHitTest(CPoint point) {
    // The whole caption bar moves the pane: the system's caption is lower.
    CRect wr;
    GetWindowRect(&wr);
    const CPoint p(point.x - wr.left, point.y - wr.top);
    // This area includes the close button, so presses on it also arrive as caption presses, and
    // OnNcLButtonDown has to test the button first.
    const CRect caption(EdgeX(), EdgeY(), wr.Width() - EdgeX(), EdgeY() + kCaptionHeight);
    if (caption.PtInRect(p))
        return HTCAPTION;
    return CWnd::OnNcHitTest(point);
}

// Measures the upper-case text, since that is what gets drawn, and keeps two pixels free before
// nRoom. When it is too wide, ATLAS is tried as ATLA..., ATL... and AT..., and the last is
// returned even if it does not fit.
CString CGenericTabWin::FitTitle(CDC* pDC, const CString& title, int x, int nRoom) {
    CString shown = title;
    shown.MakeUpper();
    if (shown.GetLength() <= 2 || x + pDC->GetTextExtent(shown).cx + 2 <= nRoom)
        return shown;
    const CString upper = shown;
    for (int n = upper.GetLength() - 1; n >= 2; --n) {
        shown = upper.Left(n) + "...";
        if (x + pDC->GetTextExtent(shown).cx + 2 <= nRoom)
            return shown;
    }
    return shown; // the two-character form when none fits
}

void CGenericTabWin::DrawCloseButton(CDC* pDC, int x, int y, BOOL bPressed) {
    try {
        CDib button(bPressed ? m_nClosePressedID : m_nCloseID);
        button.Draw(pDC, x, y);
    } catch (CException* e) {
        e->Delete();
    }
}

void CGenericTabWin::OnNcPaint() {
    // The pixels on screen may be gone although the state is the same, so the comparison in
    // RedrawCaption must not skip this drawing.
    m_bCaptionShown = FALSE;
    RedrawCaption();
}

CGenericTabWin::CaptionState CGenericTabWin::CurrentCaption() {
    CaptionState s;
    CRect wr;
    GetWindowRect(&wr);
    s.cx = wr.Width();
    s.cy = wr.Height();
    GetWindowText(s.title);
    s.focused = HasFocusInside();
    s.pressed = m_bClosePressed;
    s.fill = GetCaptionColor();
    s.text = s.focused ? GetCaptionTextColor() : GetInactiveCaptionTextColor();
    return s;
}

void CGenericTabWin::RedrawCaption() {
    if (!m_hWnd)
        return;
    // The owners ask again on every refresh; drawing the frame costs more
    // than the rest of the pane's paint.
    CaptionState state = CurrentCaption();
    if (m_bCaptionShown && state == m_shownCaption)
        return;
    m_shownCaption = std::move(state);
    m_bCaptionShown = TRUE;
    const int cx = ::GetSystemMetrics(SM_CXEDGE), cy = ::GetSystemMetrics(SM_CYEDGE);
    CWindowDC dc(this);
    CAppPaletteSelector sel(&dc, FALSE);
    CRect wr;
    GetWindowRect(&wr);
    CRect r(0, 0, wr.Width(), wr.Height());
    dc.DrawEdge(&r, EDGE_RAISED, BF_RECT);
    r.DeflateRect(cx, cy);
    {
        CPen pen(PS_SOLID, 1, PALETTEINDEX(56));
        CPen* oldPen = dc.SelectObject(&pen);
        CGdiObject* oldBrush = dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(&r);
        // The old pen goes back before the local one is destroyed, as GDI does not delete an
        // object that is still selected.
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
    }
    r.DeflateRect(1, 1);
    dc.DrawEdge(&r, EDGE_SUNKEN, BF_RECT);

    // The caption is 27 rows high whatever the edge size, (2 * cy + 28) - (2 * cy + 1), so the
    // black line at row 26 is its last. A short pane cuts it off, and one with no room returns
    // before a bitmap is made.
    const CRect c(2 * cx + 1, 2 * cy + 1, wr.Width() - (2 * cx + 1),
                  std::min(2 * cy + 28, wr.Height() - (2 * cy + 1)));
    if (c.Width() <= 0 || c.Height() <= 0)
        return;
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, c.Width(), c.Height());
    CBitmap* oldBmp = mem.SelectObject(&bmp);
    {
        CAppPaletteSelector memSel(&mem, FALSE);
        const CRect all(0, 0, c.Width(), c.Height());
        CBrush fill(m_shownCaption.fill);
        mem.FillRect(&all, &fill);
        CPen black(PS_SOLID, 1, PALETTERGB(0, 0, 0));
        CPen* oldPen = mem.SelectObject(&black);
        mem.MoveTo(0, 26);
        mem.LineTo(c.Width() - 1, 26);
        mem.SelectObject(oldPen);

        int x = c.left + 5;
        if (m_nIconID) {
            try {
                CDib icon(m_nIconID);
                icon.Draw(&mem, x, (kCaptionHeight - icon.GetHeight()) / 2);
            } catch (CException* e) {
                e->Delete();
            }
            x += 28;
        }
        CFont font;
        font.CreatePointFont(100, "Arial Bold");
        CFont* oldFont = mem.SelectObject(&font);
        mem.SetTextColor(m_shownCaption.text);
        mem.SetBkMode(TRANSPARENT);
        // The bitmap starts at the caption's corner, so the button's window coordinates are
        // shifted by c; its left side is also where the title's room ends.
        const CString shown = FitTitle(&mem, m_shownCaption.title, x, m_rectClose.left - c.left);
        mem.TextOut(x, 5, shown);
        mem.SelectObject(oldFont);
        DrawCloseButton(&mem, m_rectClose.left - c.left, m_rectClose.top - c.top, m_bClosePressed);
        dc.BitBlt(c.left, c.top, c.Width(), c.Height(), &mem, 0, 0, SRCCOPY);
    }
    mem.SelectObject(oldBmp);
}

void CGenericTabWin::Activate() {
    SetWindowPos(&wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Focus already on a child of the pane stays there instead of jumping to the pane itself.
    if (!HasFocusInside())
        SetFocus();
    RedrawCaption();
}

void CGenericTabWin::OnNcLButtonDown(UINT, CPoint point) {
    Activate();
    CRect wr;
    GetWindowRect(&wr);
    const CPoint p(point.x - wr.left, point.y - wr.top);
    if (m_rectClose.PtInRect(p)) {
        m_bClosePressed = TRUE;
        CWindowDC dc(this);
        CAppPaletteSelector sel(&dc, FALSE);
        DrawCloseButton(&dc, m_rectClose.left, m_rectClose.top, TRUE);
        // Keeps the snapshot equal to what was just painted directly, so RedrawCaption sees a
        // difference once the press is over.
        m_shownCaption.pressed = TRUE;
        return;
    }
    // Default handling starts the system's move loop for a caption press. The close button returns
    // before this, because that loop would take the mouse release that OnNcLButtonUp waits for.
    Default();
}

void CGenericTabWin::OnNcLButtonDblClk(UINT nHitTest, CPoint point) {
    // A quick second press is a press all the same.
    OnNcLButtonDown(nHitTest, point);
}

void CGenericTabWin::OnNcLButtonUp(UINT, CPoint point) {
    if (!m_bClosePressed)
        return; // a release that no press on the button began closes nothing
    m_bClosePressed = FALSE;
    CRect wr;
    GetWindowRect(&wr);
    const CPoint p(point.x - wr.left, point.y - wr.top);
    if (m_rectClose.PtInRect(p)) {
        // The main window is told synchronously, before the posted WM_CLOSE hides the pane through
        // OnClose.
        if (CWnd* main = AfxGetMainWnd())
            main->SendMessage(WM_OV_BUTTON_RELEASED, 0, 3);
        PostMessage(WM_CLOSE);
    }
}

void CGenericTabWin::OnLButtonDown(UINT, CPoint) {
    Activate();
}

void CGenericTabWin::OnShowWindow(BOOL bShow, UINT) {
    // A press begun before the pane was hidden or shown must not close it on a later release, and
    // the caption has to be drawn afresh.
    m_bClosePressed = FALSE;
    m_bCaptionShown = FALSE;
    IFeatureFrame* frame = OVGetFrame();
    if (bShow && frame)
        frame->CollapseToolkit();
    // A tab that goes with the focus hands it to the feature window under it,
    // which would otherwise draw as though another window had it.
    if (!bShow && frame && HasFocusInside())
        if (CWnd* main = frame->GetCurrentMainWin(); main && main->IsWindowVisible())
            main->SetFocus();
    Default();
}
