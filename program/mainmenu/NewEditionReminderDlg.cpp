/*
 * Decides from a date kept in the profile whether the new-edition reminder is due, and shows it as
 * a modal window. CheckAndShow reads the date and calls RunModal, which creates the window,
 * disables the owner and loops until OnOK ends it. OnOK passes the check box on through
 * m_bShowAgain, from which CheckAndShow writes either the next date or "OFF".
 */
#include "program/mainmenu/NewEditionReminderDlg.h"

#include <cstdio>

#include "core/app/OVAppServices.h"
#include "core/mainwin/FeatureHost.h"

namespace {

constexpr LPCTSTR kEdition = "Orvalen 2001";
constexpr LPCTSTR kKey = "Next Prompt";
constexpr UINT kCheckId = 100;

// Padded with zeros, as in 2001/09/01, in the form that CheckAndShow scans back.
CString DateText(const CTime& t) {
    CString s;
    s.Format("%04d/%02d/%02d", t.GetYear(), t.GetMonth(), t.GetDay());
    return s;
}

CTime Midnight(const CTime& t) {
    return CTime(t.GetYear(), t.GetMonth(), t.GetDay(), 0, 0, 0);
}

} // namespace

const char* const CNewEditionReminderDlg::kWebAddress = "www.orvalen.example/edition";
const char* const CNewEditionReminderDlg::kPhoneNorthAmerica = "1-800-555-0120";
const char* const CNewEditionReminderDlg::kPhoneUnitedKingdom = "0800 555 0130";
const char* const CNewEditionReminderDlg::kPhoneElsewhere = "+1 425 555 0140";

BEGIN_MESSAGE_MAP(CNewEditionReminderDlg, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(kCheckId, OnCheck)
END_MESSAGE_MAP()

CNewEditionReminderDlg::CNewEditionReminderDlg(CWnd* pOwner) : m_pOwner(pOwner) {}

CNewEditionReminderDlg::~CNewEditionReminderDlg() {
    DestroyWindow();
}

// Errors are reported here and not passed on. If RunModal throws, the profile is not written, so
// the reminder stays due, and the result is -1.
int CNewEditionReminderDlg::CheckAndShow() {
    int result = -1;
    COVAppServices* app = OVGetAppServices();
    if (!app)
        return result;
    try {
        const CTime now = CTime::GetCurrentTime();
        CString value;
        app->GetProfileString(&value, kEdition, kKey, "");
        if (value.IsEmpty()) {
            // The first call only sets a date. Before 1 May 2001 that is 1 September 2001; later
            // it is 120 days on, so 10 June 2001 gives 2001/10/08.
            const CTime next = now < CTime(2001, 5, 1, 0, 0, 0)
                                   ? CTime(2001, 9, 1, 0, 0, 0)
                                   : Midnight(now) + CTimeSpan(120, 0, 0, 0);
            app->WriteProfileString(kEdition, kKey, DateText(next));
            return 0;
        }
        if (value.CompareNoCase("OFF") == 0)
            return -1;
        int year = 0, month = 0, day = 0;
        if (std::sscanf(value, "%4d/%2d/%2d", &year, &month, &day) != 3)
            return -1;
        // Compared with the start of the stored day, so the reminder is due from that midnight on.
        if (now < CTime(year, month, day, 0, 0, 0))
            return 0;
        result = RunModal();
        // Shown on 10 June and not switched off, it is next due on 10 July.
        if (!m_bShowAgain)
            app->WriteProfileString(kEdition, kKey, "OFF");
        else
            app->WriteProfileString(kEdition, kKey,
                                    DateText(Midnight(now) + CTimeSpan(30, 0, 0, 0)));
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
    }
    return result;
}

int CNewEditionReminderDlg::RunModal() {
    LPCTSTR cls =
        AfxRegisterWndClass(0, nullptr, static_cast<HBRUSH>(::GetStockObject(LTGRAY_BRUSH)));
    CWinApp* app = AfxGetApp();
    const DWORD style = WS_POPUP | WS_CAPTION;
    // This is the client size, which the control positions and OnPaint rely on; the frame and
    // caption are added around it before centring.
    CRect r(0, 0, 450, 275);
    ::AdjustWindowRect(&r, style, FALSE);
    const int cx = r.Width(), cy = r.Height();
    const int x = (::GetSystemMetrics(SM_CXSCREEN) - cx) / 2;
    const int y = (::GetSystemMetrics(SM_CYSCREEN) - cy) / 2;
    if (!CreateEx(0, cls, app && app->m_pszAppName ? app->m_pszAppName : "", style, x, y, cx, cy,
                  m_pOwner ? m_pOwner->m_hWnd : nullptr, nullptr))
        AfxThrowUserException();
    ShowWindow(SW_SHOW);
    m_ok.SetFocus();
    // Disabled only after the window was created, so a failed creation cannot leave the owner
    // disabled.
    if (m_pOwner)
        m_pOwner->EnableWindow(FALSE);
    const int result = RunModalLoop(0);
    // Enabled before the window is destroyed; otherwise Windows could not activate the owner and
    // might bring another program to the front.
    if (m_pOwner)
        m_pOwner->EnableWindow(TRUE);
    DestroyWindow();
    if (m_pOwner && m_pOwner->m_hWnd)
        m_pOwner->UpdateWindow();
    return result;
}

// Both controls are centred in the 450 wide client area: (450 - 76) / 2 is 187 and (450 - 256) / 2
// is 97. If either fails, -1 stops the creation.
int CNewEditionReminderDlg::OnCreate(LPCREATESTRUCT) {
    if (Default() == -1)
        return -1;
    try {
        if (!m_ok.Create("OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON,
                         CRect(187, 198, 187 + 76, 198 + 32), this, IDOK) ||
            !m_check.Create("Don't display this message again.",
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX,
                            CRect(97, 243, 97 + 256, 243 + 24), this, kCheckId))
            AfxThrowUserException();
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        return -1;
    }
    return 0;
}

// A plain window lacks dialog keyboard handling; IsDialogMessage supplies Tab, and Enter for the
// default button.
BOOL CNewEditionReminderDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST && m_hWnd)
        return ::IsDialogMessage(m_hWnd, pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

// BS_CHECKBOX does not change its own mark, so it is toggled here. With an automatic style it
// would flip twice.
void CNewEditionReminderDlg::OnCheck() {
    m_check.SetCheck(m_check.GetCheck() ? 0 : 1);
}

void CNewEditionReminderDlg::OnOK() {
    // Read now, because RunModal destroys the check box before it returns.
    m_bShowAgain = m_check.GetCheck() ? FALSE : TRUE;
    EndModalLoop(1);
}

void CNewEditionReminderDlg::OnPaint() {
    CPaintDC dc(this);
    CFont font;
    font.CreateFont(16, 0, 0, 0, 100, FALSE, FALSE, FALSE, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    const int h = dc.GetTextExtent("A more recent version of Orvalen is available.  If you ").cy;
    int y = 15;
    // Draws the parts side by side from x 20, each starting where the last ended, then moves down
    // one line. With h at 16 the lines begin at 15, 31, 47 and so on.
    auto line = [&](std::initializer_list<CString> parts) {
        int x = 20;
        for (const CString& p : parts) {
            dc.TextOut(x, y, p);
            x += dc.GetTextExtent(p).cx;
        }
        y += h;
    };
    line({"A more recent version of Orvalen is available.  If you "});
    line({"would like to order the latest version of Orvalen, please "});
    line({"visit our website at ", kWebAddress, " or call "});
    line({"Customer Service at one of the following numbers:"});
    y += h;
    line({"In North America, call ", kPhoneNorthAmerica});
    line({"In the United Kingdom, call ", kPhoneUnitedKingdom});
    line({"Outside North America and the United Kindgom, call ", kPhoneElsewhere});
    y += h;
    // Has to agree with the 30 days added in CheckAndShow.
    line({"This message will appear every 30 days."});
    dc.SelectObject(old);
}
