/*
 * Keeps a heap string and draws it in one line under a black rule. WM_OV_STATUS_TEXT replaces the
 * string and invalidates the window; OnPaint then shortens it with FitText to the current width,
 * so the stored text stays whole.
 */
#include "ui/windows/StatusWnd.h"
#include "core/mainwin/Messages.h"

#include "core/app/OVAppServices.h"
#include "core/mainwin/FeatureHost.h"

BEGIN_MESSAGE_MAP(CStatusWnd, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_MESSAGE(WM_OV_STATUS_TEXT, OnSetStatus)
END_MESSAGE_MAP()

CStatusWnd::CStatusWnd() : m_pText(new CString) {}

CStatusWnd::~CStatusWnd() {
    delete m_pText;
    m_pText = nullptr;
    DestroyWindow();
}

BOOL CStatusWnd::Create(CWnd* pParentWnd) {
    LPCTSTR cls =
        AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                            static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    COVAppServices* app = OVGetAppServices();
    // The screen width serves when there is no application object or it reports a width of zero.
    const int cx =
        app && app->GetScreenWidth() ? app->GetScreenWidth() : ::GetSystemMetrics(SM_CXSCREEN);
    return CreateEx(0, cls, "Status Window", WS_CHILD | WS_CLIPSIBLINGS, CRect(0, 0, cx, 16),
                    pParentWnd, 0);
}

int CStatusWnd::OnCreate(LPCREATESTRUCT) {
    return 0;
}

// The string must come from new, because this window deletes it. Null becomes an empty string, so
// m_pText can be dereferenced without a check.
LRESULT CStatusWnd::OnSetStatus(WPARAM, LPARAM lParam) {
    // The sender gave the string up; the old one goes first.
    CString* text = reinterpret_cast<CString*>(lParam);
    delete m_pText;
    m_pText = text ? text : new CString;
    Invalidate(TRUE);
    return 0;
}

// Drops one character at a time until the text and its dots fit in cx - 10 pixels, but keeps at
// least one. At cx 20 there are 10 pixels of room, and "Wanderlane" ends as "W..." even if that is
// wider.
CString CStatusWnd::FitText(CDC* pDC, const CString& text, int cx) {
    CRect r(5, 2, cx - 5, 16);
    CString shown = text;
    pDC->DrawText(shown, &r, DT_CALCRECT | DT_SINGLELINE);
    int n = text.GetLength();
    while (r.Width() > cx - 10 && n > 1) {
        --n;
        shown = text.Left(n) + "...";
        r = CRect(5, 2, cx - 5, 16);
        pDC->DrawText(shown, &r, DT_CALCRECT | DT_SINGLELINE);
    }
    return shown;
}

void CStatusWnd::OnPaint() {
    CPaintDC dc(this);
    CFont font;
    CFont* old = nullptr;
    // The font goes in before FitText, which measures with whatever the DC holds. If it cannot be
    // made, the DC's own font is used for both steps.
    if (font.CreatePointFont(90, "MS Sans Serif", &dc))
        old = dc.SelectObject(&font);
    dc.SetTextColor(PALETTERGB(0, 0, 0));
    dc.SetBkColor(PALETTERGB(255, 255, 255));
    dc.SetBkMode(OPAQUE);
    CRect client;
    GetClientRect(&client);
    CRect r = client;
    r.DeflateRect(5, 2, 5, 2);
    const CString shown = FitText(&dc, *m_pText, client.Width());
    dc.DrawText(shown, &r, DT_CALCRECT | DT_SINGLELINE);
    dc.DrawText(shown, &r, DT_SINGLELINE);
    CPen pen(PS_SOLID, 1, PALETTERGB(0, 0, 0));
    CPen* oldPen = dc.SelectObject(&pen);
    dc.MoveTo(client.left, 0);
    dc.LineTo(client.right, 0);
    dc.SelectObject(oldPen);
    if (old)
        dc.SelectObject(old);
}
