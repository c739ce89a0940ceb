#pragma once
// CCommandLineInfo: what the framework's standard parser makes of the
// program's command line (CWinApp::ParseCommandLine): a file to open or print,
// printing to a named printer, DDE, unregistering, and the embedding and
// automation flags an automation server is started with.
#include "platform/afx/afx_object.h"
#include "platform/afx/afx_string.h"

class CCommandLineInfo : public CObject {
public:
    CCommandLineInfo() = default;
    ~CCommandLineInfo() override = default;

    // One word of the command line: bFlag when it began with '-' or '/' (which
    // pszParam no longer holds), bLast for the final word.
    virtual void ParseParam(LPCSTR pszParam, BOOL bFlag, BOOL bLast);

    enum {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppUnregister,
        FileNothing = -1
    } m_nShellCommand = FileNew;

    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;
    CString m_strFileName;
    CString m_strPrinterName;
    CString m_strDriverName;
    CString m_strPortName;

protected:
    void ParseParamFlag(LPCSTR pszParam);
    void ParseParamNotFlag(LPCSTR pszParam);
    void ParseLast(BOOL bLast);
};
