/*
 * Starts the program and keeps its recent-file list. InitInstance ties the document and the frame
 * together with callbacks, so a file opened or saved comes back to AddRecentFile, which updates
 * the list, the profile and the frame. The frame deletes itself with its window, so its onGone
 * callback clears the pointers kept here.
 */
#include "companions/notepad/PadApp.h"

#include <algorithm>

namespace {
constexpr char kRecentSection[] = "Recent File List";
} // namespace

CPadApp::CPadApp(IPadPrompts* prompts)
    : CWinApp(kPadTitle), m_doc(prompts ? *prompts : m_docManager) {}

void CPadApp::LoadRecentFiles() {
    m_recent.clear();
    for (int i = 1; i <= kRecentFiles; ++i) {
        CString key;
        key.Format("File%d", i);
        const CString path = GetProfileString(kRecentSection, key, "");
        // Blank entries are skipped, so gaps among File1 to File4 close up.
        if (!path.IsEmpty())
            m_recent.push_back(path);
    }
}

// With A, B, C, D listed, using c gives c, A, B, D. The path must not refer into m_recent, whose
// elements move before it is inserted.
void CPadApp::AddRecentFile(const CString& path) {
    m_recent.erase(std::remove_if(m_recent.begin(), m_recent.end(),
                                  [&](const CString& p) { return p.CompareNoCase(path) == 0; }),
                   m_recent.end());
    m_recent.insert(m_recent.begin(), path);
    if (m_recent.size() > static_cast<size_t>(kRecentFiles))
        m_recent.resize(kRecentFiles);
    for (int i = 0; i < kRecentFiles; ++i) {
        CString key;
        key.Format("File%d", i + 1);
        // A null value deletes the key, so slots past the end of a short list keep no old path.
        WriteProfileString(kRecentSection, key,
                           i < static_cast<int>(m_recent.size())
                               ? LPCTSTR(m_recent[static_cast<size_t>(i)])
                               : nullptr);
    }
    if (m_pFrame)
        m_pFrame->SetRecentFiles(m_recent);
}

BOOL CPadApp::InitInstance() {
    LoadRecentFiles();
    m_doc.onFileUsed = [this](const CString& path) { AddRecentFile(path); };
    m_pFrame = new CMainFrame(m_doc);
    m_pFrame->SetRecentFiles(m_recent);
    // Set before LoadFrame, so m_pFrame is cleared if the window goes during a failed start.
    m_pFrame->onGone = [this] { m_pFrame = nullptr; };
    if (!m_pFrame->LoadFrame())
        return FALSE;
    m_pMainWnd = m_pFrame;
    m_pFrame->onGone = [this] {
        if (m_pMainWnd == m_pFrame)
            m_pMainWnd = nullptr;
        m_pFrame = nullptr;
    };
    m_pFrame->onRecentFile = [this](int index) {
        // OpenFile gets a copy, because a successful open runs AddRecentFile, which reorders
        // m_recent.
        if (index >= 0 && index < static_cast<int>(m_recent.size()))
            m_doc.OpenFile(CString(m_recent[static_cast<size_t>(index)]));
    };
    CCommandLineInfo command;
    ParseCommandLine(command);
    const BOOL started = command.m_nShellCommand == CCommandLineInfo::FileOpen
                             ? m_doc.OnOpenDocument(command.m_strFileName)
                             : m_doc.OnNewDocument();
    if (!started) {
        m_pFrame->DestroyWindow();
        return FALSE;
    }
    m_pFrame->ShowWindow(m_nCmdShow);
    m_pFrame->UpdateWindow();
    m_pFrame->View().SetFocus();
    return TRUE;
}
