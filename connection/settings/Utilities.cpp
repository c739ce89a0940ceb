// The platform answer, the default connection, and the file utilities the
// dialers share.
#include "connection/settings/SettingsStore.h"
#include "connection/settings/netvcmn.h"

#include "platform/fs/fileapi.h"
#include "platform/fs/find.h"
#include "platform/kernel/process.h"
#include "platform/kernel/version.h"
#include "platform/res/resource.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kMaxSearchDepth = 16; // a folder tree deeper than this is not searched on

std::string Joined(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '\\')
        return folder + name;
    return folder + "\\" + name;
}

std::string FindIn(const std::string& folder, const std::string& name, LPCSTR companion,
                   int depth) {
    WIN32_FIND_DATA fd{};
    HANDLE h = FindFirstFile(Joined(folder, name).c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        FindClose(h);
        if (!companion || dlrFileExist(Joined(folder, companion).c_str()))
            return Joined(folder, fd.cFileName);
    }
    if (depth >= kMaxSearchDepth)
        return "";
    h = FindFirstFile(Joined(folder, "*.*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE)
        return "";
    std::string found;
    do {
        const std::string entry = fd.cFileName;
        if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && entry != "." && entry != "..")
            found = FindIn(Joined(folder, entry), name, companion, depth + 1);
    } while (found.empty() && FindNextFile(h, &fd));
    FindClose(h);
    return found;
}

} // namespace

extern "C" {

int dlrGetOS() {
    OSVERSIONINFO info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (!GetVersionEx(&info))
        return NETVCMN_STATUS_UNKNOWN_ERROR;
    return static_cast<int>(info.dwPlatformId);
}

void dlrSetDefaultConnection() {
    dlrSetConfiguredIsp(NETVORA_NO_INTERNET_ACCESS);
    dlrSetSupportDll(NETVORA_NO_INTERNET_ACCESS, "ISPNULL.DLL");
    dlrSetDialerDll(NETVORA_NO_INTERNET_ACCESS, "QDLNONE.DLL");
}

BOOL dlrIsThisAConnection(LPCSTR isp) {
    return !isp || std::strcmp(isp, NETVORA_NO_INTERNET_ACCESS) != 0;
}

BOOL dlrFileExist(CString path) {
    // A file held open by another program exists all the same; a folder is no file.
    const DWORD attributes = GetFileAttributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

char* dlrSearchForFile(CString& name, CString& folder, LPCSTR companion) {
    // Searched by full paths, so the current folder is never moved.
    if (name.IsEmpty() || folder.IsEmpty())
        return nullptr;
    const std::string found = FindIn(folder.str(), name.str(), companion, 0);
    if (found.empty())
        return nullptr;
    char* copy = static_cast<char*>(std::malloc(found.size() + 1));
    if (copy)
        std::memcpy(copy, found.c_str(), found.size() + 1);
    return copy;
}

CString dlrFindDefaultBrowser() {
    // The desktop's own handler for addresses: no drive is walked for programs
    // that happen to carry a browser's name.
    return pl::FindProgram("xdg-open") ? CString("xdg-open") : CString();
}

int _dlrSetupWinsock(LPCSTR, int, int) {
    // Sockets need no library files beside the program here: nothing is
    // deleted, and no library named by the settings is copied in.
    return NETVCMN_STATUS_SUCCESS;
}

short dlrGetDialogHeight(unsigned short id) {
    HRSRC info = FindResource(nullptr, MAKEINTRESOURCE(id), RT_DIALOG);
    if (!info)
        return 0;
    HGLOBAL data = LoadResource(nullptr, info);
    const BYTE* p = data ? static_cast<const BYTE*>(LockResource(data)) : nullptr;
    const DWORD size = SizeofResource(nullptr, info);
    if (!p)
        return 0;
    // The extended template starts with version 1 and 0xFFFF; its height lies further on.
    const bool extended = size >= 4 && p[0] == 1 && p[1] == 0 && p[2] == 0xFF && p[3] == 0xFF;
    const DWORD at = extended ? 24 : 16;
    if (size < at + 2)
        return 0;
    return static_cast<short>(p[at] | (p[at + 1] << 8));
}

CString dlrFileAndPath(CString commandLine) {
    if (commandLine.Find('\\') < 0)
        return CString();
    CString lower = commandLine;
    lower.MakeLower();
    const int exe = lower.Find(".exe");
    if (exe < 0)
        return CString();
    return commandLine.Left(exe + 4);
}

} // extern "C"
