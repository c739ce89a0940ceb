/*
 * Shows one line of text above an OK button and leaves the modal run to the base class.
 * OnInitDialog gives the window its place and size and sets up the button, whose IDOK command ends
 * the run; OnPaint draws the text.
 */
#include "ui/windows/MessageBoxWin.h"

#include "core/mainwin/PaletteSelector.h"

BEGIN_MESSAGE_MAP(CMessageBoxWin, CGenericTabWinDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

CMessageBoxWin::CMessageBoxWin(LPCTSTR lpszText, LPCTSTR lpszTitle, POINT ptTopLeft)
    : CGenericTabWinDialog(lpszTitle), m_strText(lpszText), m_ptTopLeft(ptTopLeft) {}

BOOL CMessageBoxWin::OnInitDialog() {
    CGenericTabWinDialog::OnInitDialog();
    SetWindowPos(nullptr, m_ptTopLeft.x, m_ptTopLeft.y, kWidth, kHeight, SWP_NOZORDER);
    // Without its button the box still shows its text; the close button ends it.
    if (!m_btnOK.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), this, IDOK) ||
        !m_btnOK.LoadImages(551, 550, 0, 0)) {
        if (m_btnOK.m_hWnd)
            m_btnOK.ShowWindow(SW_HIDE);
        return TRUE;
    }
    m_btnOK.SizeToContent();
    CRect r;
    m_btnOK.GetWindowRect(&r);
    // Centres the button by its measured width: a 60-pixel one starts at (220 - 60) / 2 = 80.
    m_btnOK.SetWindowPos(nullptr, (kWidth - r.Width()) / 2, 80, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    return TRUE;
}

void CMessageBoxWin::OnPaint() {
    CPaintDC dc(this);
    if (m_strText.IsEmpty())
        return;
    CAppPaletteSelector sel(&dc, FALSE);
    dc.SetBkMode(TRANSPARENT);
    CRect client;
    GetClientRect(&client);
    // The text is centred between rows 10 and 70, which ends above the button at row 80.
    CRect r(0, 10, client.Width(), 70);
    dc.DrawText(m_strText, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
