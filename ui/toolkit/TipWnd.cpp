/*
 * Makes, places and paints tip windows that share one window class, one font and one common size.
 * Create measures the text, raises the common size and counts the tip; Place sets it against the
 * owner's screen rectangle, and OnPaint draws it. The count governs the font's life: the first
 * creation makes it and the last counted tip's destructor frees it.
 */
#include "ui/toolkit/TipWnd.h"

#include <algorithm>
#include <cstring>

#include "core/mainwin/PaletteSelector.h"

CFont* CTipWnd::s_pFont = nullptr;
int CTipWnd::s_nCount = 0;
CSize CTipWnd::s_sizeLargest{0, 0};
CString CTipWnd::s_strClass;

BEGIN_MESSAGE_MAP(CTipWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CTipWnd::CTipWnd(LPCTSTR pszText) : m_strText(pszText) {
    WNDCLASS wc{};
    if (s_strClass.IsEmpty() || !::GetClassInfo(AfxGetInstanceHandle(), s_strClass, &wc))
        s_strClass = AfxRegisterWndClass(CS_SAVEBITS | CS_PARENTDC,
                                         ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
}

CTipWnd::~CTipWnd() {
    DestroyWindow();
    // Only a tip that was counted gives its share of the font back: one whose
    // creation failed must not take the font from the others.
    if (m_bCounted && --s_nCount == 0) {
        delete s_pFont;
        s_pFont = nullptr;
    }
}

CFont* CTipWnd::MakeFont() {
    auto* font = new CFont;
    LOGFONT lf{};
    // A positive height means the height of the character cell.
    lf.lfHeight = 16;
    lf.lfWeight = FW_NORMAL;
    lf.lfPitchAndFamily = FF_SWISS;
    std::strncpy(lf.lfFaceName, "Arial", sizeof lf.lfFaceName - 1);
    if (!font->CreateFontIndirect(&lf)) {
        delete font;
        return nullptr;
    }
    return font;
}

BOOL CTipWnd::Create(CWnd* pOwner, int) {
    m_pOwner = pOwner;
    // If no font can be made, measuring and painting use the one already in the DC.
    if (s_nCount == 0 && !s_pFont)
        s_pFont = MakeFont();
    CSize size(4, 4);
    {
        CClientDC dc(nullptr);
        CFont* old = s_pFont ? dc.SelectObject(s_pFont) : nullptr;
        const CSize text = dc.GetTextExtent(m_strText);
        TEXTMETRIC tm{};
        dc.GetTextMetrics(&tm);
        size.cx = text.cx + 4;
        // A text of 50 by 16 with a line height of 16 gives 54 by 20.
        size.cy = std::max<LONG>(text.cy, tm.tmHeight + tm.tmExternalLeading) + 4;
        if (old)
            dc.SelectObject(old);
    }
    s_sizeLargest.cx = std::max(s_sizeLargest.cx, size.cx);
    s_sizeLargest.cy = std::max(s_sizeLargest.cy, size.cy);
    if (!CreateEx(0, s_strClass, "Tip Window", WS_POPUP | WS_CLIPSIBLINGS,
                  CRect(0, 0, size.cx, size.cy), pOwner, 0)) {
        // No counted tip exists whose destructor would free the font.
        if (s_nCount == 0) {
            delete s_pFont;
            s_pFont = nullptr;
        }
        return FALSE;
    }
    ++s_nCount;
    m_bCounted = TRUE;
    return TRUE;
}

void CTipWnd::MoveTo(const CRect& rect) {
    m_rect = rect;
    if (m_hWnd)
        MoveWindow(&m_rect, TRUE);
}

void CTipWnd::Place(int dy, int x) {
    if (!m_pOwner || !m_pOwner->m_hWnd)
        return;
    CRect owner;
    m_pOwner->GetWindowRect(&owner);
    CRect r;
    if (dy == 0 && x == 0) {
        // An owner with right 100, top 200 and height 40, and a tip 20 high, give left 96 and top
        // 210, so the tip overlaps the owner by 4 pixels.
        r.left = owner.right - 4;
        r.top = owner.top + (owner.Height() - m_rect.Height()) / 2;
    } else {
        r.top = owner.top + dy;
        r.left = x - 4;
    }
    // The common size, not this tip's own, sets the far edges: with a largest width of 60, an
    // owner ending at 100 gives 160.
    r.right = owner.right + s_sizeLargest.cx;
    r.bottom = r.top + s_sizeLargest.cy;
    MoveTo(r);
}

void CTipWnd::OnPaint() {
    CPaintDC dc(this);
    CAppPaletteSelector sel(&dc, TRUE);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, PALETTEINDEX(42));
    CFont* old = s_pFont ? dc.SelectObject(s_pFont) : nullptr;
    dc.SetBkMode(TRANSPARENT);
    client.DeflateRect(3, 3);
    dc.DrawText(m_strText, &client, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    if (old)
        dc.SelectObject(old);
}
