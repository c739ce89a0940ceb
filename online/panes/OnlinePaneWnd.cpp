/*
 * Lays out and paints a content page in two steps that share one rectangle, m_rcText. A resize
 * measures the description under the title picture and stores its wrapped rectangle; a paint draws
 * the pictures, puts the text into that stored rectangle and hands the area below it to the
 * derived class. Sizing therefore has to come before painting, and both must agree on font, text
 * flags and offsets.
 */
#include "online/panes/OnlinePaneWnd.h"

#include "core/mainwin/PaletteSelector.h"
#include "ui/dib/Dib.h"

#include <algorithm>

namespace {

constexpr COLORREF kBackground = PALETTEINDEX(30);
// Our palette's page colour is dark: the description takes the light ink of
// the caption entry rather than the context's black.
constexpr COLORREF kInk = PALETTEINDEX(10);
// Measuring and drawing pass the same flags, so the height OnSize finds is the height OnPaint
// fills.
constexpr UINT kTextFormat = DT_WORDBREAK | DT_EXTERNALLEADING;
// Descriptions wrap at this right edge at least, so a narrow pane keeps the
// line breaks of a normal one and lets the text run past its edge.
constexpr int kMinTextRight = 580;

BOOL MakeDescriptionFont(CFont& font, CDC* pDC) {
    return font.CreatePointFont(100, "Arial Bold", pDC);
}

} // namespace

IMPLEMENT_DYNAMIC(COnlinePaneWnd, CWnd)

BEGIN_MESSAGE_MAP(COnlinePaneWnd, CWnd)
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

LPCTSTR OnlinePaneClass() {
    // Without a class brush Windows fills nothing by itself: a window of this class has to paint
    // its own background.
    return AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
}

COnlinePaneWnd::~COnlinePaneWnd() {
    if (m_hWnd)
        DestroyWindow();
}

BOOL COnlinePaneWnd::Create(LPCTSTR lpszTitle, const RECT& rect, CWnd* pParent, UINT nID) {
    return CWnd::Create(OnlinePaneClass(), lpszTitle, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                        rect, pParent, nID);
}

void COnlinePaneWnd::OnUpdateCopy(CCmdUI* pCmdUI) {
    pCmdUI->Enable(FALSE);
}

void COnlinePaneWnd::OnUpdateSelectAll(CCmdUI* pCmdUI) {
    pCmdUI->Enable(FALSE);
}

void COnlinePaneWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    try {
        const CPoint pt = GetPicturePos();
        CDib title(GetTitleBitmapId());
        const int top = pt.y + title.GetHeight() + 3;
        CClientDC dc(this);
        CFont font;
        if (!MakeDescriptionFont(font, &dc)) {
            InvalidateRect(&m_rcText);
            m_rcText.SetRect(pt.x, top, pt.x, top);
            return;
        }
        // The right limit is 580 until the pane is wider than 620: a width of 1000 gives 960, one
        // of 400 still gives 580. DT_CALCRECT replaces the bottom, so 10000 is only a placeholder.
        CRect r(pt.x, top, std::max(cx - 40, kMinTextRight), 10000);
        CFont* old = dc.SelectObject(&font);
        dc.DrawText(GetDescription(), &r, DT_CALCRECT | kTextFormat);
        dc.SelectObject(old);
        if (r != m_rcText) {
            // The old area is repainted to remove the former lines, the new one to show the text
            // as it now wraps.
            InvalidateRect(&m_rcText, TRUE);
            m_rcText = r;
            InvalidateRect(&m_rcText);
        }
    } catch (CException* e) {
        e->Delete();
    }
}

void COnlinePaneWnd::OnPaint() {
    CPaintDC dc(this);
    try {
        CFullPaletteSelector sel(&dc, FALSE);
        dc.RealizePalette();
        if (const UINT id = GetBackgroundBitmapId()) {
            CDib back(id);
            back.Draw(&dc, 0, 0);
        }
        const CPoint pt = GetPicturePos();
        CDib title(GetTitleBitmapId());
        title.Draw(&dc, pt.x - 5, pt.y);
        // Must stay the same sum as top in OnSize. When the font cannot be made, y keeps this
        // value and the contents start right under the title.
        int y = pt.y + title.GetHeight() + 3;
        CFont font;
        if (MakeDescriptionFont(font, &dc)) {
            CFont* old = dc.SelectObject(&font);
            const int oldMode = dc.SetBkMode(TRANSPARENT);
            const COLORREF oldInk = dc.SetTextColor(kInk);
            CRect r = m_rcText;
            y += dc.DrawText(GetDescription(), &r, kTextFormat);
            dc.SetTextColor(oldInk);
            dc.SetBkMode(oldMode);
            dc.SelectObject(old);
        }
        CRect client;
        GetClientRect(&client);
        DrawContents(&dc, CRect(pt.x, y, client.right, client.bottom));
    } catch (CMemoryException* e) {
        // CMemoryException derives from CException, so it has to be caught first to get its
        // message; other failures end the paint silently.
        e->Delete();
        AfxMessageBox("Insufficient memory to complete operation.");
    } catch (CException* e) {
        e->Delete();
    }
}

BOOL COnlinePaneWnd::OnEraseBkgnd(CDC* pDC) {
    CFullPaletteSelector sel(pDC, FALSE);
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, kBackground);
    return TRUE;
}
