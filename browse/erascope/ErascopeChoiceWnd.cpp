#include "browse/erascope/ErascopeChoiceWnd.h"

#include "ui/controls/PointFont.h"
#include "ui/dib/Dib.h"

BEGIN_MESSAGE_MAP(CErascopeChoiceWnd, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {
constexpr UINT kArrow = 313;
}

CErascopeChoiceWnd::CErascopeChoiceWnd() {
    try {
        m_pArrow = std::make_unique<CDib>(kArrow);
    } catch (CException* e) {
        e->Delete();
    }
}

CErascopeChoiceWnd::~CErascopeChoiceWnd() {
    if (m_hWnd)
        DestroyWindow();
}

BOOL CErascopeChoiceWnd::Create(const RECT& rect, CWnd* pParent, UINT nID) {
    LPCTSTR cls = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW));
    return CWnd::Create(cls, "CErascopeChoiceWnd", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, rect,
                        pParent, nID);
}

void CErascopeChoiceWnd::OnLButtonDown(UINT, CPoint) {
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

void CErascopeChoiceWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CFont font;
    MakePointFont(font, this, FW_NORMAL);
    CFont* old = dc.SelectObject(&font);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    if (m_pArrow && m_pArrow->GetWidth() > 0) {
        const int w = m_pArrow->GetWidth(), h = m_pArrow->GetHeight();
        m_pArrow->Draw(&dc, client.Width() - w, (client.Height() - h) / 2);
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    // No single-line flag: a caption with a line break shows on two lines.
    dc.DrawText(m_strText, &client, DT_CENTER | DT_VCENTER);
    dc.SelectObject(old);
}
