/*
 * Keeps the current connection type as an index into a fixed table and starts browsers for the
 * plug-ins. LaunchBrowser checks the address, then either hands it to the desktop or passes the
 * configured program to StartBrowserProgram, which builds the command line and creates the
 * process. The process handles are closed at once or held in the module until the next recorded
 * start or its destruction. The status functions at the end are thin wrappers that accept null
 * pointers.
 */
#include "connection/dialers/common/DialerModule.h"

#include "connection/settings/netvcmn.h"
#include "platform/kernel/kernel_object.h"
#include "platform/kernel/process.h"
#include "platform/shell/shellapi.h"
#include "platform/user/winuser.h"

#include <cstring>
#include <strings.h>

CDialerModule::CDialerModule(const DIALER_TYPE_ENTRY* table, int count)
    : m_pTable(table), m_nCount(count) {}

// Gives back the handles only; the browser itself goes on running.
CDialerModule::~CDialerModule() {
    ForgetBrowser();
}

int CDialerModule::Information(CObArray* list, DWORD skipFlags) const {
    if (!list)
        return NETVORA_SUCCESS;
    INT_PTR slot = 0;
    // The slot advances just for entries that are kept, so skipped ones leave no gap. With two
    // entries and an array of size 1, only the first is delivered. The records are made with new
    // and not tracked here, so they pass to the caller.
    for (int i = 0; i < m_nCount && slot < list->GetSize(); ++i) {
        if (m_pTable[i].dwFlags & skipFlags)
            continue;
        list->SetAt(slot++, new CDialerInfo(m_pTable[i]));
    }
    return NETVORA_SUCCESS;
}

int CDialerModule::SetConnectionType(const CString& name) {
    // The comparison is case-sensitive: "compuserve" does not match "CompuServe" and so ends on
    // row 0, whatever type was current before.
    for (int i = 0; i < m_nCount; ++i)
        if (std::strcmp(m_pTable[i].szName, name) == 0) {
            m_nCurrent = i;
            return NETVORA_SUCCESS;
        }
    m_nCurrent = 0;
    return NETVORA_NOT_CONFIGURED;
}

BOOL CDialerModule::IsBrowsableUrl(const CString& url) {
    const char* s = url;
    if (::strncasecmp(s, "http://", 7) != 0 && ::strncasecmp(s, "https://", 8) != 0)
        return FALSE;
    // Bytes are compared unsigned, since as signed values those from 0x80 up would be negative and
    // fail the blank test. A quote is refused because StartBrowserProgram puts the address between
    // quotes.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p; ++p)
        if (*p <= 0x20 || *p == 0x7F || *p == '"')
            return FALSE;
    return TRUE;
}

// C:\APPS\B.EXE gives C:\APPS, and a bare B.EXE gives an empty string.
CString CDialerModule::FolderOf(const CString& path) {
    const int at = path.ReverseFind('\\');
    return at < 0 ? CString() : path.Left(at);
}

int CDialerModule::LaunchBrowser(const CString& url, LPCSTR settingsIsp, LPCSTR flagIsp) {
    CString address = url;
    address.TrimLeft();
    address.TrimRight();
    if (!address.IsEmpty() && !IsBrowsableUrl(address)) {
        logNetvora("dlrLaunchBrowser -- refused an address that is not http or https\n");
        return NETVORA_UNKNOWN_ERROR;
    }
    if (dlrGetUseDefaultBrowser(settingsIsp)) {
        // The desktop's own handler for the address, as one argument.
        HINSTANCE h = ShellExecute(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL);
        // ShellExecute reports success by a value above 32; smaller ones are error codes.
        if (reinterpret_cast<intptr_t>(h) <= 32)
            return NETVORA_UNKNOWN_ERROR;
        // This way of starting yields no process handle, so the handles of an earlier browser are
        // dropped rather than kept as if they were the latest.
        if (dlrGetBrowserInstanceFlag(flagIsp) == 1)
            ForgetBrowser();
        return NETVORA_SUCCESS;
    }
    const CString program = dlrGetBrowser(settingsIsp);
    if (program.IsEmpty())
        return NETVORA_NOT_CONFIGURED;
    return StartBrowserProgram(program, address, dlrGetBrowserParams(settingsIsp), flagIsp);
}

int CDialerModule::StartBrowserProgram(const CString& program, const CString& url,
                                       const CString& params, LPCSTR flagIsp) {
    // A quote inside the program path would end its quoting early and turn the rest into
    // arguments. The address is checked again here because plug-ins also call this method
    // directly.
    if (program.Find('"') >= 0 || (!url.IsEmpty() && !IsBrowsableUrl(url)))
        return NETVORA_UNKNOWN_ERROR;
    // Each argument quoted, so that the address stays one argument whatever it holds.
    CString line = "\"" + program + "\"";
    if (!url.IsEmpty())
        line += " \"" + url + "\"";
    // Parameters go last and unquoted, so a value such as -a -b arrives as two arguments.
    if (!params.IsEmpty())
        line += " " + params;
    const CString folder = FolderOf(program);
    STARTUPINFO si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi{};
    // CreateProcess wants a command line it may write to, hence the copy. An empty folder becomes
    // null, and the program then starts in the caller's current directory.
    std::string buffer(static_cast<LPCSTR>(line));
    if (!CreateProcess(nullptr, buffer.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                       nullptr, folder.IsEmpty() ? nullptr : static_cast<LPCSTR>(folder), &si, &pi))
        return NETVORA_UNKNOWN_ERROR;
    if (dlrGetBrowserInstanceFlag(flagIsp) == 1) {
        // The earlier browser is left running: it may hold the reader's work.
        ForgetBrowser();
        RecordBrowser(pi.hProcess, pi.hThread);
    } else {
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
    }
    return NETVORA_SUCCESS;
}

// Takes over both handles without closing earlier ones, so ForgetBrowser has to run first.
void CDialerModule::RecordBrowser(HANDLE process, HANDLE thread) {
    m_hBrowserProcess = process;
    m_hBrowserThread = thread;
}

// Closing a handle does not end the process. Resetting both to null lets this run again without
// closing anything twice.
void CDialerModule::ForgetBrowser() {
    if (m_hBrowserProcess)
        CloseHandle(m_hBrowserProcess);
    if (m_hBrowserThread)
        CloseHandle(m_hBrowserThread);
    m_hBrowserProcess = nullptr;
    m_hBrowserThread = nullptr;
}

void dlrStatusAssign(CStatus* to, const CStatus* from) {
    if (to && from)
        *to = *from;
}
// A null status gives 0, which the caller cannot tell from a real code of 0. The description
// functions leave the output string unchanged instead.
long dlrStatusGetMajorCode(const CStatus* status) {
    return status ? status->GetMajorCode() : 0;
}
void dlrStatusGetMajorDesc(const CStatus* status, CString* out) {
    if (status && out)
        *out = status->GetMajorDesc();
}
long dlrStatusGetMinorCode(const CStatus* status) {
    return status ? status->GetMinorCode() : 0;
}
void dlrStatusGetMinorDesc(const CStatus* status, CString* out) {
    if (status && out)
        *out = status->GetMinorDesc();
}
long dlrStatusGetRawStatusCode(const CStatus* status) {
    return status ? status->GetRawStatusCode() : 0;
}
void dlrStatusSetRawStatusCode(CStatus* status, long code) {
    if (status)
        status->SetRawStatusCode(code);
}
