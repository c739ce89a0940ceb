#pragma once
// The notepad program: one document in one main window, the recent-file list
// of its profile and the command line (nothing, or a file to open).
#include "companions/notepad/MainFrm.h"
#include "companions/notepad/PadDoc.h"
#include "platform/afx/win/afxwin.h"

#include <vector>

class CPadApp : public CWinApp {
public:
    // prompts: NULL for the program's document manager.
    explicit CPadApp(IPadPrompts* prompts = nullptr);
    BOOL InitInstance() override;
    CMainFrame* Frame() const { return m_pFrame; }
    CPadDoc& Document() { return m_doc; }
    const std::vector<CString>& RecentFiles() const { return m_recent; }

    static constexpr int kRecentFiles = 4;

private:
    void LoadRecentFiles();
    void AddRecentFile(const CString& path);

    CPadDocManager m_docManager;
    CPadDoc m_doc;
    CMainFrame* m_pFrame = nullptr; // deletes itself with its window
    std::vector<CString> m_recent;
};
