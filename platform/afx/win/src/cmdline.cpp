// The framework's standard command-line parser.
#include "platform/afx/win/afx_cmdline.h"

#include "platform/afx/win/afx_winapp.h"
#include "platform/kernel/command_line.h"

#include <cstring>
#include <strings.h>

// ParseLast is called for each word but acts only on the final one, after that word has been
// stored.
void CCommandLineInfo::ParseParam(LPCSTR param, BOOL flag, BOOL last) {
    if (flag)
        ParseParamFlag(param);
    else
        ParseParamNotFlag(param);
    ParseLast(last);
}

// The short print and dde flags must match in case, the longer ones need not. An unknown flag
// changes nothing.
void CCommandLineInfo::ParseParamFlag(LPCSTR param) {
    if (std::strcmp(param, "pt") == 0) {
        m_nShellCommand = FilePrintTo;
    } else if (std::strcmp(param, "p") == 0) {
        m_nShellCommand = FilePrint;
    } else if (::strcasecmp(param, "Unregister") == 0 || ::strcasecmp(param, "Unregserver") == 0) {
        m_nShellCommand = AppUnregister;
    } else if (std::strcmp(param, "dde") == 0) {
        m_nShellCommand = FileDDE;
    } else if (::strcasecmp(param, "Embedding") == 0) {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    } else if (::strcasecmp(param, "Automation") == 0) {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    }
}

// Fills the first empty field. After "/pt", the words a.txt, P1, D1 and LPT1: become file,
// printer, driver and port. Without FilePrintTo in force, plain words after the file name are
// dropped.
void CCommandLineInfo::ParseParamNotFlag(LPCSTR param) {
    if (m_strFileName.IsEmpty())
        m_strFileName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.IsEmpty())
        m_strPrinterName = param;
    else if (m_nShellCommand == FilePrintTo && m_strDriverName.IsEmpty())
        m_strDriverName = param;
    else if (m_nShellCommand == FilePrintTo && m_strPortName.IsEmpty())
        m_strPortName = param;
}

void CCommandLineInfo::ParseLast(BOOL last) {
    if (!last)
        return;
    // Only FileNew turns into FileOpen: "/p a.txt" keeps FilePrint.
    if (m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
        m_nShellCommand = FileOpen;
    m_bShowSplash = !m_bRunEmbedded && !m_bRunAutomated;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) {
    // m_lpCmdLine is what follows the program's name.
    std::vector<std::string> words =
        pl::SplitCommandLine(std::string("program ") + (m_lpCmdLine ? m_lpCmdLine : ""));
    // Word 0 is the "program" put in front above. An empty command line gives no further words, so
    // ParseParam and ParseLast are not called at all.
    for (size_t i = 1; i < words.size(); ++i) {
        const char* p = words[i].c_str();
        BOOL flag = p[0] == '-' || p[0] == '/';
        // Strips one character only: "/p" is passed as "p", "--x" as "-x".
        info.ParseParam(flag ? p + 1 : p, flag, i + 1 == words.size());
    }
}
