/*
 * Gives a child window a one-pixel frame and a coloured title band outside its client area.
 * OnNcCalcSize reserves that space, OnNcPaint draws the frame, band and window text into it, and
 * OnEraseBkgnd fills what is left. The first two must agree on kCaptionHeight, or children would
 * cover the band or leave a gap below it.
 */
#include "online/panes/CaptionPanelWnd.h"

#include "core/mainwin/PaletteSelector.h"
#include "online/panes/OnlinePaneWnd.h"

#include <algorithm>

namespace {

constexpr COLORREF kBand = PALETTERGB(96, 95, 172);
constexpr COLORREF kBandRule = PALETTERGB(133, 133, 153);
constexpr COLORREF kPanel = PALETTERGB(206, 206, 231);

} // namespace

IMPLEMENT_DYNAMIC(CCaptionPanelWnd, CWnd)

BEGIN_MESSAGE_MAP(CCaptionPanelWnd, CWnd)
ON_WM_NCCALCSIZE()
ON_WM_NCPAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CCaptionPanelWnd::~CCaptionPanelWnd() {
    // Destroying the window here lets its last messages still reach this class's handlers.
    if (m_hWnd)
        DestroyWindow();
}

BOOL CCaptionPanelWnd::Create(LPCTSTR lpszCaption, const RECT& rect, CWnd* pParent, UINT nID) {
    return CWnd::Create(OnlinePaneClass(), lpszCaption,
                        WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, pParent, nID);
}

// A 200 by 100 window at the origin gets the client area 1, 24, 199, 99. The limits keep the
// client at least one pixel wide and kCaptionHeight high when the window is very small.
void CCaptionPanelWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* p) {
    RECT& r = p->rgrc[0];
    RECT c;
    c.left = std::min<LONG>(r.left + 1, r.right - 1);
    c.top = std::min<LONG>(r.top + kCaptionHeight, r.bottom - 1);
    c.right = std::max<LONG>(r.right - 1, c.left + 1);
    c.bottom = std::max<LONG>(r.bottom - 1, c.top + kCaptionHeight);
    r = c;
}

void CCaptionPanelWnd::OnNcPaint() {
    CWindowDC dc(this);
    CFullPaletteSelector sel(&dc, FALSE);
    CRect wr;
    GetWindowRect(&wr);
    const int w = wr.Width(), h = wr.Height();
    dc.MoveTo(0, 0);
    dc.LineTo(0, h - 1);
    dc.LineTo(w - 1, h - 1);
    dc.LineTo(w - 1, 0);
    dc.LineTo(0, 0);
    dc.FillSolidRect(CRect(1, 1, w - 1, kCaptionHeight), kBand);
    {
        CPen pen(PS_SOLID, 1, kBandRule);
        CPen* oldPen = dc.SelectObject(&pen);
        // LineTo leaves out its end point, so the rule stops just short of the right frame line.
        dc.MoveTo(1, kCaptionHeight - 1);
        dc.LineTo(w - 1, kCaptionHeight - 1);
        dc.SelectObject(oldPen);
    }
    CFont font;
    font.CreateFont(-12, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_TT_PRECIS,
                    CLIP_TT_ALWAYS, PROOF_QUALITY, 0x26, "Arial");
    CFont* oldFont = font.GetSafeHandle() ? dc.SelectObject(&font) : nullptr;
    const COLORREF oldText = dc.SetTextColor(RGB(255, 255, 255));
    const COLORREF oldBack = dc.SetBkColor(kBand);
    CString text;
    GetWindowText(text);
    dc.TextOut(14, 4, text);
    dc.SetBkColor(oldBack);
    dc.SetTextColor(oldText);
    if (oldFont)
        dc.SelectObject(oldFont);
}

BOOL CCaptionPanelWnd::OnEraseBkgnd(CDC* pDC) {
    CFullPaletteSelector sel(pDC, FALSE);
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, kPanel);
    return TRUE;
}
