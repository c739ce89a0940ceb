#pragma once
// CWinThread and CWinApp: the message loop with idle processing, the main
// window, the wait cursor and the profile.
#include "platform/afx/win/afx_cmdline.h"
#include "platform/afx/win/afx_wnd.h"
#include "platform/print/winspool.h"

class CDC;
class CPrintDialog;

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    ~CWinThread() override;

    CWnd* m_pMainWnd = nullptr;
    CWnd* m_pActiveWnd = nullptr;
    BOOL m_bAutoDelete = TRUE;
    MSG m_msgCur{};

    virtual BOOL InitInstance();
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();
    // Called while the queue is empty with counts 0, 1, 2...; TRUE asks for more.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG* pMsg);
    virtual int ExitInstance();
    virtual CWnd* GetMainWnd();
    virtual void ProcessWndProcException(CException* e, const MSG* pMsg);

protected:
    POINT m_ptCursorLast{-1, -1};
    UINT m_nMsgLast = 0;
};

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    explicit CWinApp(LPCSTR lpszAppName = nullptr);
    ~CWinApp() override;

    LPCSTR m_pszAppName = nullptr;
    LPCSTR m_pszExeName = nullptr;
    LPCSTR m_pszProfileName = nullptr;
    LPCSTR m_pszRegistryKey = nullptr;
    LPCSTR m_pszHelpFilePath = nullptr;
    HINSTANCE m_hInstance = nullptr;
    HINSTANCE m_hPrevInstance = nullptr;
    LPSTR m_lpCmdLine = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;

    // From the program file, before InitApplication: the program's name, the title (string
    // AFX_IDS_APP_TITLE when the program gave none, else the name) and the default profile,
    // <name>.INI in the Windows folder.
    void SetCurrentHandles();

    virtual BOOL InitApplication();
    BOOL InitInstance() override;
    // Hands each word of m_lpCmdLine to rCmdInfo.ParseParam.
    void ParseCommandLine(CCommandLineInfo& rCmdInfo);
    int Run() override;
    BOOL OnIdle(LONG lCount) override;
    int ExitInstance() override;

    // The wait cursor: +1 shows it (counting), -1 takes one away, 0 shows it again.
    virtual void DoWaitCursor(int nCode);
    virtual int DoMessageBox(LPCSTR lpszPrompt, UINT nType, UINT nIDPrompt);

    HCURSOR LoadCursor(LPCSTR lpszResourceName) const;
    HCURSOR LoadCursor(UINT nIDResource) const;
    HICON LoadIcon(LPCSTR lpszResourceName) const;
    HICON LoadIcon(UINT nIDResource) const;

    // The profile: the file m_pszProfileName names (win.ini when none).
    UINT GetProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nDefault);
    BOOL WriteProfileInt(LPCSTR lpszSection, LPCSTR lpszEntry, int nValue);
    CString GetProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszDefault = nullptr);
    BOOL WriteProfileString(LPCSTR lpszSection, LPCSTR lpszEntry, LPCSTR lpszValue);

    // The printer the application prints on: DEVMODE and DEVNAMES blocks,
    // the default printer's until the user picks another (print dialog,
    // File Print Setup).
    HGLOBAL m_hDevMode = nullptr;
    HGLOBAL m_hDevNames = nullptr;
    int DoPrintDialog(CPrintDialog* pPD);
    BOOL GetPrinterDeviceDefaults(PRINTDLG* pPrintDlg);
    void UpdatePrinterSelection(BOOL bForceDefaults);
    void SelectPrinter(HANDLE hDevNames, HANDLE hDevMode, BOOL bFreeOld = TRUE);
    BOOL CreatePrinterDC(CDC& dc);
    void OnFilePrintSetup();

    int m_nWaitCursorCount = 0;
    HCURSOR m_hcurWaitCursorRestore = nullptr;

protected:
    CString m_strAppName;

private:
    void FreePrinterSelection();
    CString m_strExeName;
    CString m_strProfileName;
};

#define AFX_IDS_APP_TITLE 0xE000

CWinApp* AfxGetApp();
CWinThread* AfxGetThread();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
int AfxMessageBox(LPCSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = (UINT)-1);
void AfxPostQuitMessage(int nExitCode);
// The program's entry: InitInstance, then Run, then the exit code.
int AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
