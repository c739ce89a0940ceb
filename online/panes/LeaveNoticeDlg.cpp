/*
 * Shows a picture with two buttons as a modal question and returns IDOK or IDCANCEL. DoModal
 * centres the window, disables the main window and runs the loop; the buttons, the keys and the
 * close box each end that loop with their answer. The window is destroyed only after the loop has
 * returned.
 */
#include "online/panes/LeaveNoticeDlg.h"

#include "core/app/OVAppServices.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/PaletteSelector.h"
#include "ui/dib/Dib.h"

BEGIN_MESSAGE_MAP(CLeaveNoticeDlg, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_CLOSE()
END_MESSAGE_MAP()

CLeaveNoticeDlg::~CLeaveNoticeDlg() {
    if (m_hWnd)
        DestroyWindow();
}

int CLeaveNoticeDlg::DoModal() {
    const int fx = ::GetSystemMetrics(SM_CXDLGFRAME), fy = ::GetSystemMetrics(SM_CYDLGFRAME);
    const CSize picture = CDib::GetResourceSize(kPicture);
    int cxScreen = ::GetSystemMetrics(SM_CXSCREEN), cyScreen = ::GetSystemMetrics(SM_CYSCREEN);
    if (COVAppServices* app = OVGetAppServices(); app && app->GetScreenWidth() > 0) {
        cxScreen = app->GetScreenWidth();
        cyScreen = app->GetScreenHeight();
    }
    CRect r(CPoint((cxScreen - picture.cx) / 2, (cyScreen - picture.cy) / 2), picture);
    // Grows the rectangle by the frame and the title bar, so that the client area keeps the
    // picture's size.
    r.InflateRect(fx, fy + ::GetSystemMetrics(SM_CYCAPTION), fx, fy);

    CWnd* main = AfxGetMainWnd();
    if (main)
        main->EnableWindow(FALSE);
    CString title;
    title.LoadString(AFX_IDS_APP_TITLE);
    LPCTSTR cls = AfxRegisterWndClass(CS_BYTEALIGNCLIENT, ::LoadCursor(nullptr, IDC_ARROW),
                                      static_cast<HBRUSH>(::GetStockObject(GRAY_BRUSH)));
    int result = IDCANCEL;
    if (CreateEx(WS_EX_DLGMODALFRAME, cls, title, WS_POPUP | WS_CAPTION, r.left, r.top, r.Width(),
                 r.Height(), AfxHwndOf(main), nullptr)) {
        result = RunModalLoop(MLF_SHOWONIDLE);
        // A window destroyed under the loop counts as closed.
        if (result != IDOK)
            result = IDCANCEL;
        if (m_hWnd)
            ShowWindow(SW_HIDE);
    }
    // This also runs when the window could not be created, since the main window was disabled
    // before that. It is enabled first, because a disabled window takes no input.
    if (main) {
        main->EnableWindow(TRUE);
        main->SetActiveWindow();
    }
    if (m_hWnd)
        DestroyWindow();
    return result;
}

int CLeaveNoticeDlg::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1)
        return -1;
    // Cancel spans 146 to 247 and OK starts at 285, both on the picture's row 193. If either
    // button fails, -1 stops the creation and DoModal returns IDCANCEL.
    const struct {
        CDibButton& button;
        LPCTSTR text;
        UINT id, up, pressed;
        int x;
    } buttons[] = {{m_btnOK, "OK", IDOK, 305, 304, 285},
                   {m_btnCancel, "Cancel", IDCANCEL, 303, 302, 146}};
    for (const auto& b : buttons) {
        if (!b.button.Create(b.text, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW,
                             CRect(CPoint(b.x, 193), CSize(101, 19)), this, b.id))
            return -1;
        b.button.LoadImages(b.up, b.pressed, 0, 0);
    }
    return 0;
}

void CLeaveNoticeDlg::OnPaint() {
    CPaintDC dc(this);
    try {
        CAppPaletteSelector sel(&dc, FALSE);
        dc.RealizePalette();
        CDib picture(static_cast<UINT>(kPicture));
        picture.Draw(&dc, 0, 0);
    } catch (CException* e) {
        e->Delete();
    }
}

void CLeaveNoticeDlg::OnClose() {
    // Ends the loop instead of destroying the window, which is left to DoModal.
    EndModalLoop(IDCANCEL);
}

BOOL CLeaveNoticeDlg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    // Either button's click is the answer.
    if (nCode == CN_COMMAND && !pHandlerInfo) {
        EndModalLoop(static_cast<int>(nID));
        return TRUE;
    }
    return CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CLeaveNoticeDlg::PreTranslateMessage(MSG* pMsg) {
    // Enter agrees and Escape declines, as in any dialog.
    if (pMsg->message == WM_KEYDOWN && m_hWnd &&
        (pMsg->hwnd == m_hWnd || ::IsChild(m_hWnd, pMsg->hwnd)) &&
        (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        EndModalLoop(pMsg->wParam == VK_RETURN ? IDOK : IDCANCEL);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(pMsg);
}
