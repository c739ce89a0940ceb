// CWinThread and CWinApp: the run loop with idle processing, the wait cursor, the profile.
#include "platform/afx/win/afx_menu.h"
#include "platform/afx/win/afx_winapp.h"
#include "platform/afx/win/src/afx_internal.h"
#include "platform/fs/fileapi.h"
#include "platform/kernel/environment.h"
#include "platform/profile/profile.h"
#include "platform/res/string_table.h"
#include "platform/user/desktop.h"

#include <cstdio>

// Drives the program from start to exit. AfxWinMain takes the one registered CWinApp, fills in its
// handles and names, initialises it and enters the run loop, which alternates idle work with
// pumping messages until WM_QUIT. Each message is offered to the windows for pre-translation
// before it is dispatched. The application object must be constructed before AfxWinMain runs,
// since its constructor registers it in g_app, which the global Afx functions read.
IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

namespace {
CWinApp* g_app = nullptr;

int ReportThroughMessageBox(const char* text, UINT nType) {
    return AfxMessageBox(text, nType);
}
} // namespace

CWinThread::CWinThread() = default;
CWinThread::~CWinThread() = default;

BOOL CWinThread::InitInstance() {
    return FALSE;
}
CWnd* CWinThread::GetMainWnd() {
    return m_pActiveWnd ? m_pActiveWnd : m_pMainWnd;
}
// When the loop ends, m_msgCur holds WM_QUIT, whose wParam is the code given to PostQuitMessage.
int CWinThread::ExitInstance() {
    return static_cast<int>(m_msgCur.wParam);
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    // From the window the message is for up to its top-level window.
    HWND stop = m_pMainWnd ? AfxHwndOf(m_pMainWnd) : nullptr;
    for (HWND h = pMsg->hwnd; h; h = ::GetParent(h)) {
        if (CWnd* w = CWnd::FromHandlePermanent(h))
            if (w->PreTranslateMessage(pMsg))
                return TRUE;
        // The walk ends at the main window or at the first window that is not a child. GetParent
        // would otherwise go on from a popup to its owner.
        if (h == stop || !(::GetWindowLong(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    // The main window sees what its owned windows get.
    if (stop && pMsg->hwnd && stop != ::GetAncestor(pMsg->hwnd, GA_ROOT))
        if (CWnd* m = CWnd::FromHandlePermanent(stop))
            if (m->PreTranslateMessage(pMsg))
                return TRUE;
    return FALSE;
}

BOOL CWinThread::PumpMessage() {
    // GetMessage returns 0 for WM_QUIT, and that FALSE ends Run.
    if (!::GetMessage(&m_msgCur, nullptr, 0, 0))
        return FALSE;
    if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessage(&m_msgCur);
    }
    return TRUE;
}

// Answers whether the message just pumped should start a new idle round. A mouse message repeated
// at the same place would otherwise keep idle work running while nothing changes.
BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
    // Mouse moves that do not move and the paint and caret-blink messages are no reason to idle
    // again.
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        if (m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y &&
            pMsg->message == m_nMsgLast)
            return FALSE;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118;
}

// Count 0 refreshes the command states of a visible main window and its descendants; later counts
// delete the temporary wrappers. Pointers from FromHandle therefore must not be kept across idle
// time.
BOOL CWinThread::OnIdle(LONG lCount) {
    if (lCount <= 0) {
        if (m_pMainWnd && AfxHwndOf(m_pMainWnd) && ::IsWindowVisible(m_pMainWnd->m_hWnd)) {
            AfxCallWndProc(m_pMainWnd, m_pMainWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
            m_pMainWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        }
    } else {
        CWnd::DeleteTempMap();
        CMenu::DeleteTempMap();
        pl::afx::DeleteTempGdiObjects();
    }
    return lCount < 0;
}

// A CUserException means the user has already been told, so it is not reported again. The
// exception object is deleted here and must not be used afterwards.
void pl::afx::ReportHandlerException(CException* e) {
    if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
        e->ReportError();
    e->Delete();
}

void CWinThread::ProcessWndProcException(CException* e, const MSG*) {
    pl::afx::ReportHandlerException(e);
}

// Idle calls get rising counts while the queue is empty, until OnIdle returns FALSE. With CWinApp,
// count 0 returns TRUE and count 1 returns FALSE, so two calls are made before the loop blocks in
// PumpMessage. A message that IsIdleMessage accepts starts the count at 0 again.
int CWinThread::Run() {
    BOOL idle = TRUE;
    LONG idleCount = 0;
    for (;;) {
        while (idle && !::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(idleCount++))
                idle = FALSE;
        }
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage(&m_msgCur)) {
                idle = TRUE;
                idleCount = 0;
            }
        } while (::PeekMessage(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

CWinApp::CWinApp(LPCSTR lpszAppName) {
    if (lpszAppName) {
        m_strAppName = lpszAppName;
        m_pszAppName = m_strAppName;
    }
    g_app = this;
    pl::afx::SetErrorReporter(ReportThroughMessageBox);
}

// The global state is cleared if it still belongs to this object, so destroying an older
// application object does not unregister a newer one.
CWinApp::~CWinApp() {
    FreePrinterSelection();
    if (g_app == this) {
        g_app = nullptr;
        pl::afx::SetErrorReporter(nullptr);
    }
}

// Fills in the names that are not yet set. The order matters: the title falls back on the
// executable name, and the profile path is built from it. For C:\APPS\NOTE.EXE the name is NOTE,
// and with C:\WINDOWS as the Windows directory the profile is C:\WINDOWS\NOTE.INI.
void CWinApp::SetCurrentHandles() {
    char path[MAX_PATH] = {};
    CString module(::GetModuleFileName(nullptr, path, sizeof path) ? path : "");
    // With no backslash ReverseFind gives -1, so Mid starts at 0 and keeps the whole text.
    CString name = module.Mid(module.ReverseFind('\\') + 1);
    if (int dot = name.ReverseFind('.'); dot > 0)
        name = name.Left(dot);
    if (!m_pszExeName) {
        m_strExeName = name;
        m_pszExeName = m_strExeName;
    }
    if (!m_pszAppName) {
        auto title = pl::res::LoadStringText(AfxGetResourceHandle(), AFX_IDS_APP_TITLE);
        m_strAppName = title ? CString(title->c_str()) : CString(m_pszExeName);
        m_pszAppName = m_strAppName;
    }
    // A bare name would lie in the program folder beside the program's own profile.
    if (!m_pszProfileName && !m_pszRegistryKey) {
        char windows[MAX_PATH] = {};
        ::GetWindowsDirectory(windows, sizeof windows);
        m_strProfileName = CString(windows) + "\\" + m_pszExeName + ".INI";
        m_pszProfileName = m_strProfileName;
    }
}

BOOL CWinApp::InitApplication() {
    return TRUE;
}
BOOL CWinApp::InitInstance() {
    return TRUE;
}
int CWinApp::Run() {
    // Without a main window there is nothing to run.
    if (!m_pMainWnd)
        AfxPostQuitMessage(0);
    return CWinThread::Run();
}

// Returning TRUE at count 0 asks for the next call, in which the base class frees the temporary
// wrappers.
BOOL CWinApp::OnIdle(LONG lCount) {
    if (lCount <= 0) {
        CWinThread::OnIdle(lCount);
        return TRUE;
    }
    return CWinThread::OnIdle(lCount);
}

int CWinApp::ExitInstance() {
    return CWinThread::ExitInstance();
}

// The calls nest through a counter, and nCode is added to it. Codes 1, 1, -1, -1 give counts 1, 2,
// 1, 0: the old cursor is saved at the first and restored at the last. A surplus -1 is clamped to
// 0, so it cannot upset the next pair. Code 0 sets the hourglass again while the count is above 0.
void CWinApp::DoWaitCursor(int nCode) {
    m_nWaitCursorCount += nCode;
    if (m_nWaitCursorCount > 0) {
        HCURSOR old = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        if (nCode > 0 && m_nWaitCursorCount == 1)
            m_hcurWaitCursorRestore = old;
    } else {
        m_nWaitCursorCount = 0;
        ::SetCursor(m_hcurWaitCursorRestore ? m_hcurWaitCursorRestore
                                            : ::LoadCursor(nullptr, IDC_ARROW));
    }
}

int CWinApp::DoMessageBox(LPCSTR prompt, UINT nType, UINT) {
    CWnd* main = GetMainWnd();
    HWND owner = main ? AfxHwndOf(main) : nullptr;
    if (owner)
        owner = ::GetLastActivePopup(owner);
    // A disabled window cannot serve as owner here, so the box is then shown without one.
    if (owner && !::IsWindowEnabled(owner))
        owner = nullptr;
    return ::MessageBox(owner, prompt, m_pszAppName ? m_pszAppName : "", nType);
}

HCURSOR CWinApp::LoadCursor(LPCSTR name) const {
    return ::LoadCursor(m_hInstance ? m_hInstance : AfxGetResourceHandle(), name);
}
HCURSOR CWinApp::LoadCursor(UINT id) const {
    return LoadCursor(MAKEINTRESOURCE(id));
}
HICON CWinApp::LoadIcon(LPCSTR name) const {
    return ::LoadIcon(m_hInstance ? m_hInstance : AfxGetResourceHandle(), name);
}
HICON CWinApp::LoadIcon(UINT id) const {
    return LoadIcon(MAKEINTRESOURCE(id));
}

UINT CWinApp::GetProfileInt(LPCSTR section, LPCSTR entry, int def) {
    if (m_pszProfileName)
        return ::GetPrivateProfileInt(section, entry, def, m_pszProfileName);
    return ::GetProfileInt(section, entry, def);
}

BOOL CWinApp::WriteProfileInt(LPCSTR section, LPCSTR entry, int value) {
    // The longest int, -2147483648, needs 11 characters and the terminator, so 16 bytes are
    // enough.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    return WriteProfileString(section, entry, buf);
}

CString CWinApp::GetProfileString(LPCSTR section, LPCSTR entry, LPCSTR def) {
    if (!def)
        def = "";
    // Values longer than 4095 characters are cut.
    char buf[4096];
    if (m_pszProfileName)
        ::GetPrivateProfileString(section, entry, def, buf, sizeof buf, m_pszProfileName);
    else
        ::GetProfileString(section, entry, def, buf, sizeof buf);
    return CString(buf);
}

BOOL CWinApp::WriteProfileString(LPCSTR section, LPCSTR entry, LPCSTR value) {
    if (m_pszProfileName)
        return ::WritePrivateProfileString(section, entry, value, m_pszProfileName);
    return ::WriteProfileString(section, entry, value);
}

CWinApp* AfxGetApp() {
    return g_app;
}
CWinThread* AfxGetThread() {
    return g_app;
}
CWnd* AfxGetMainWnd() {
    return g_app ? g_app->GetMainWnd() : nullptr;
}
HINSTANCE AfxGetInstanceHandle() {
    return g_app ? g_app->m_hInstance : nullptr;
}

int AfxMessageBox(LPCSTR text, UINT nType, UINT nIDHelp) {
    if (g_app)
        return g_app->DoMessageBox(text, nType, nIDHelp);
    return ::MessageBox(nullptr, text, "", nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) {
    CString s;
    // A missing string shows no box and returns 0, which is none of the button ids.
    if (!s.LoadString(nIDPrompt))
        return 0;
    // A help id of -1 means that none was given, and the prompt's own id takes its place.
    return AfxMessageBox(s, nType, nIDHelp == static_cast<UINT>(-1) ? nIDPrompt : nIDHelp);
}

void AfxPostQuitMessage(int code) {
    ::PostQuitMessage(code);
}

namespace {
// While the program runs, Ctrl-C and SIGTERM close its windows in order.
struct TerminationSignalsClose {
    TerminationSignalsClose() { pl::user::CloseOnTerminationSignals(); }
    ~TerminationSignalsClose() { pl::user::DefaultTerminationSignals(); }
    TerminationSignalsClose(const TerminationSignalsClose&) = delete;
    TerminationSignalsClose& operator=(const TerminationSignalsClose&) = delete;
};
} // namespace

int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow) {
    CWinApp* app = AfxGetApp();
    if (!app)
        return -1;
    // The object restores the default signal handling on each return below, including the paths
    // where initialisation fails.
    TerminationSignalsClose signals;
    app->m_hInstance = hInstance;
    app->m_hPrevInstance = hPrevInstance;
    app->m_lpCmdLine = lpCmdLine;
    app->m_nCmdShow = nCmdShow;
    app->SetCurrentHandles();
    int code;
    if (!app->InitApplication()) {
        code = app->ExitInstance();
    } else if (!app->InitInstance()) {
        // InitInstance may have made the main window before it failed, so the window is destroyed
        // before ExitInstance runs. On the normal path Run calls ExitInstance itself.
        if (app->m_pMainWnd)
            app->m_pMainWnd->DestroyWindow();
        code = app->ExitInstance();
    } else {
        code = app->Run();
    }
    // As the thread's end does: the temporary wrappers that the last
    // messages handed out, after the last idle time.
    CWnd::DeleteTempMap();
    CMenu::DeleteTempMap();
    pl::afx::DeleteTempGdiObjects();
    return code;
}
