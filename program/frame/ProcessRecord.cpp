/*
 * Starts one program and keeps its process and thread handles and identifiers, so that later calls
 * can ask whether it still runs and find its windows. Start replaces the record once the new
 * process exists, and Close, which the destructor also uses, releases both handles and zeroes the
 * record. The two window searches share one EnumWindows callback and differ in which identifier
 * they compare.
 */
#include "program/frame/ProcessRecord.h"

#include <string>

CProcessRecord::~CProcessRecord() {
    Close();
}

void CProcessRecord::Close() {
    if (m_info.hThread)
        ::CloseHandle(m_info.hThread);
    if (m_info.hProcess)
        ::CloseHandle(m_info.hProcess);
    m_info = PROCESS_INFORMATION{};
}

BOOL CProcessRecord::Start(LPCSTR lpszApplication, LPCSTR lpszCommandLine, LPCSTR lpszFolder) {
    std::string line = lpszCommandLine ? lpszCommandLine : "";
    STARTUPINFO si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // CreateProcess takes a writable command line, hence the local copy; an empty one goes as
    // null.
    if (!::CreateProcess(lpszApplication, line.empty() ? nullptr : line.data(), nullptr, nullptr,
                         FALSE, NORMAL_PRIORITY_CLASS, nullptr, lpszFolder, &si, &pi))
        return FALSE;
    // Not before this point: a failed start leaves the earlier process on record.
    Close();
    m_info = pi;
    return TRUE;
}

BOOL CProcessRecord::GetExitCode(DWORD* pCode) const {
    return m_info.hProcess && ::GetExitCodeProcess(m_info.hProcess, pCode);
}

BOOL CProcessRecord::IsRunning() const {
    DWORD code = 0;
    return GetExitCode(&code) && code == static_cast<DWORD>(STILL_ACTIVE);
}

namespace {

struct Walk {
    DWORD id;
    bool byThread;
    std::vector<HWND> found;
};

BOOL CALLBACK Collect(HWND hWnd, LPARAM lParam) {
    auto* walk = reinterpret_cast<Walk*>(lParam);
    DWORD process = 0;
    const DWORD thread = ::GetWindowThreadProcessId(hWnd, &process);
    if ((walk->byThread ? thread : process) == walk->id)
        walk->found.push_back(hWnd);
    return TRUE;
}

} // namespace

std::vector<HWND> CProcessRecord::ThreadWindows() const {
    Walk walk{m_info.dwThreadId, true, {}};
    // With nothing started the identifier is 0, and the list stays empty without a walk.
    if (m_info.dwThreadId)
        ::EnumWindows(&Collect, reinterpret_cast<LPARAM>(&walk));
    return walk.found;
}

std::vector<HWND> CProcessRecord::ProcessWindows() const {
    Walk walk{m_info.dwProcessId, false, {}};
    if (m_info.dwProcessId)
        ::EnumWindows(&Collect, reinterpret_cast<LPARAM>(&walk));
    return walk.found;
}

void CProcessRecord::BringForward(HWND hWnd) {
    if (::IsIconic(hWnd))
        ::ShowWindow(hWnd, SW_SHOWNORMAL);
    else
        ::SetForegroundWindow(hWnd);
}
