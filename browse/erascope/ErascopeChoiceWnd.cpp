/*
 * Paints a white field holding a centred caption and an arrow picture, and turns a press into a
 * command for the parent window. It keeps no record of whether a list is open; the parent decides
 * what a press means. The text is read at paint time, so a new caption shows after the next
 * repaint.
 */
#include "browse/erascope/ErascopeChoiceWnd.h"

#include <algorithm>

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
        // Loading the picture can throw; the pointer then stays null and OnPaint gives the arrow's
        // room to the text.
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
    // Posted rather than sent, so this handler has returned before the parent acts on the press.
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
    CRect text = client;
    text.right = std::max(client.left + 1, client.right - m_nCovered);
    if (m_pArrow && m_pArrow->GetWidth() > 0) {
        const int w = m_pArrow->GetWidth(), h = m_pArrow->GetHeight();
        // The arrow ends where the uncovered part ends: with a client width of 100, 20 covered and
        // an arrow 12 wide, text.right goes from 80 to 68 and the arrow fills 68 to 80.
        text.right = std::max(client.left, text.right - w);
        m_pArrow->Draw(&dc, text.right, (client.Height() - h) / 2);
    }
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    // A caption with a line break shows on two lines; one line too long for
    // the field ends in "...".
    if (m_strText.Find('\n') >= 0)
        dc.DrawText(m_strText, &text, DT_CENTER | DT_VCENTER);
    else
        dc.DrawText(m_strText, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
    dc.SelectObject(old);
}
