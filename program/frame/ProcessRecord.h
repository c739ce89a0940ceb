#pragma once
// The last start of one program the frame starts (notepad, the word
// processor, a wizard, the timeline viewer, the millennium program): its
// process and thread, so that a second request finds it running and brings
// it forward instead of starting another.
#include "platform/afx/win/afxwin.h"
#include "platform/kernel/process.h"

#include <vector>

class CProcessRecord {
public:
    CProcessRecord() = default;
    ~CProcessRecord();
    CProcessRecord(const CProcessRecord&) = delete;
    CProcessRecord& operator=(const CProcessRecord&) = delete;

    // Starts the program with normal priority; the record then names it
    // (the handles of the start before are closed). An application name of
    // NULL takes the program from the command line's first word.
    BOOL Start(LPCSTR lpszApplication, LPCSTR lpszCommandLine, LPCSTR lpszFolder);
    BOOL WasStarted() const { return m_info.hProcess != nullptr; }
    // FALSE when the exit code cannot be read.
    BOOL GetExitCode(DWORD* pCode) const;
    BOOL IsRunning() const;
    // The top-level windows of its first thread, or of its whole process.
    std::vector<HWND> ThreadWindows() const;
    std::vector<HWND> ProcessWindows() const;
    // Restores a minimised window (SW_SHOWNORMAL), else brings it to the front.
    static void BringForward(HWND hWnd);
    const PROCESS_INFORMATION& Info() const { return m_info; }

private:
    void Close();
    PROCESS_INFORMATION m_info{};
};
