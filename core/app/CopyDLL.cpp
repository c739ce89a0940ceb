/*
 * Shows a fixed notice while one library file is copied and ends the dialog with the outcome.
 * Creation posts WM_OV_COPY_NOW; its handler paints the window, has the application services copy
 * the file and sends WM_OV_COPY_DONE, whose wParam turns into IDOK or IDCANCEL for the caller of
 * DoModal.
 */
#include "core/app/CopyDLL.h"
#include "core/mainwin/Messages.h"

#include "core/app/OVAppServices.h"

namespace {} // namespace

BEGIN_MESSAGE_MAP(CCopyDLL, CDialog)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_SIZE()
ON_MESSAGE(WM_OV_COPY_NOW, OnCopyNow)
ON_MESSAGE(WM_OV_COPY_DONE, OnCopyDone)
END_MESSAGE_MAP()

CCopyDLL::CCopyDLL(LPCTSTR pszName, LPCTSTR pszSource, LPCTSTR pszDest, CWnd* pParent,
                   COVAppServices& app)
    : CDialog(IDD, pParent), m_pParent(pParent), m_strName(pszName), m_strSource(pszSource),
      m_strDest(pszDest), m_app(app) {}

BOOL CCopyDLL::OnInitDialog() {
    // The caption, system menu and frame all come from the template.
    return FALSE;
}

int CCopyDLL::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CDialog::OnCreate(lpCreateStruct) == -1)
        return -1;
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 445, 150, SWP_HIDEWINDOW);
    CenterWindow();
    // Posted, not sent: the copy has to wait until creation has returned and the message loop
    // runs, or EndDialog could be reached while the dialog was still being built.
    PostMessage(WM_OV_COPY_NOW);
    ShowWindow(SW_SHOW);
    return 0;
}

void CCopyDLL::OnPaint() {
    CPaintDC dc(this);
    HPALETTE old = nullptr;
    // The palette is selected before any drawing, so that the PALETTERGB colours are matched
    // against it; the old one goes back before the paint DC is released.
    if (m_app.GetPaletteHandle()) {
        old = ::SelectPalette(dc.GetSafeHdc(), m_app.GetPaletteHandle(), TRUE);
        ::RealizePalette(dc.GetSafeHdc());
    }
    CRect client;
    GetClientRect(&client);
    CBrush back;
    back.CreateSolidBrush(PALETTERGB(198, 198, 222));
    dc.FillRect(&client, &back);
    CFont font;
    font.CreateFont(15, 0, 0, 0, FW_DONTCARE, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS,
                    "Arial Bold");
    HGDIOBJ oldFont = ::SelectObject(dc.GetSafeHdc(), static_cast<HFONT>(font));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(PALETTERGB(0, 0, 0));
    dc.TextOut(10, 45,
               CString("Orvalen is updating its settings to match your new screen resolution."));
    dc.TextOut(10, 60, CString("This will take a few seconds to complete. Please wait."));
    ::SelectObject(dc.GetSafeHdc(), oldFont);
    if (old)
        ::SelectPalette(dc.GetSafeHdc(), old, TRUE);
}

void CCopyDLL::OnSize(UINT, int, int) {}

LRESULT CCopyDLL::OnCopyNow(WPARAM, LPARAM) {
    // The notice is painted at once, because a queued paint message would wait until this handler
    // had returned to the message loop.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    BeginWaitCursor();
    if (m_app.CopyResourceLibrary(m_strSource, m_strDest)) {
        SendMessage(WM_OV_COPY_DONE, 1, 0);
    } else {
        CString text;
        text.Format("Copy file failed:  %s", static_cast<LPCTSTR>(m_strSource));
        AfxMessageBox(text);
        SendMessage(WM_OV_COPY_DONE, 0, 0);
    }
    EndWaitCursor();
    return 0;
}

LRESULT CCopyDLL::OnCopyDone(WPARAM wParam, LPARAM) {
    EndDialog(wParam ? IDOK : IDCANCEL);
    return 0;
}
