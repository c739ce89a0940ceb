// ShellExecute: documents, folders and addresses to the desktop, programs started.
#include "platform/shell/shellapi.h"

#include "platform/fs/path.h"
#include "platform/kernel/process.h"
#include "platform/shell/src/open.h"

#include <cstring>
#include <string>
#include <strings.h>
#include <sys/stat.h>

namespace {

// Callers read the handle as a number; the 42 used below is simply above 32, the limit for
// success.
HINSTANCE Result(int code) {
    return reinterpret_cast<HINSTANCE>(static_cast<intptr_t>(code));
}

// Schemes match in any case, and only at the start of the name.
bool IsAddress(const char* s) {
    for (const char* scheme : {"http://", "https://", "mailto:"})
        if (::strncasecmp(s, scheme, std::strlen(scheme)) == 0)
            return true;
    return false;
}

// Any one of the three execute bits is enough; folders, which carry them too, are ruled out.
bool IsExecutable(const std::string& host) {
    struct stat st {};
    return ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && (st.st_mode & 0111);
}

} // namespace

HINSTANCE ShellExecute(HWND, LPCSTR verb, LPCSTR file, LPCSTR params, LPCSTR dir, INT) {
    // A quote is refused because the name is put between quotes in the command line below.
    if (!file || !*file || std::strchr(file, '"'))
        return Result(SE_ERR_FNF);
    bool open = !verb || ::strcasecmp(verb, "open") == 0;
    if (!open && ::strcasecmp(verb, "explore") != 0)
        return Result(SE_ERR_NOASSOC);
    if (IsAddress(file))
        return Result(open && pl::shell::OpenOnDesktop(file) ? 42 : SE_ERR_NOASSOC);
    if (open) {
        // A file found here without an execute bit falls through and is opened as a document.
        if (auto program = pl::FindProgram(file); program && IsExecutable(*program)) {
            // A program: started with the parameters, as its own name and arguments.
            std::string line = std::string("\"") + file + "\"";
            if (params && *params)
                line += std::string(" ") + params;
            STARTUPINFO si{};
            si.cb = sizeof si;
            PROCESS_INFORMATION pi{};
            if (!CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, dir, &si,
                               &pi))
                return Result(SE_ERR_FNF);
            // Nobody waits for the program; closing the handles leaves it running.
            CloseHandle(pi.hThread);
            CloseHandle(pi.hProcess);
            return Result(42);
        }
    }
    auto host = pl::ToHostPath(file);
    struct stat st {};
    if (!host || ::stat(host->c_str(), &st) != 0)
        return Result(SE_ERR_FNF);
    // Only a folder can be explored; a file would need "open".
    if (!open && !S_ISDIR(st.st_mode))
        return Result(SE_ERR_NOASSOC);
    return Result(pl::shell::OpenOnDesktop(*host) ? 42 : SE_ERR_NOASSOC);
}
