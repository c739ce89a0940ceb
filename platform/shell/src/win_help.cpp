// WinHelp: the named help file in the desktop's browser.
#include "platform/shell/help.h"

#include "platform/base/errors.h"
#include "platform/fs/path.h"
#include "platform/shell/src/open.h"

#include <string>
#include <sys/stat.h>

BOOL WinHelp(HWND, LPCSTR helpFile, UINT command, ULONG_PTR data) {
    if (command == HELP_QUIT)
        return TRUE; // the browser is the user's to close
    auto host = helpFile ? pl::ToHostPath(helpFile) : std::nullopt;
    struct stat st {};
    if (!host || ::stat(host->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    std::string uri = pl::shell::FileUri(*host);
    if (command == HELP_CONTEXT || command == HELP_CONTEXTPOPUP) {
        uri += "#" + std::to_string(static_cast<unsigned long>(data));
    } else if ((command == HELP_KEY || command == HELP_PARTIALKEY) && data) {
        // The keyword is text: escaped like the path, it stays a fragment.
        std::string escaped = pl::shell::FileUri(reinterpret_cast<const char*>(data));
        uri += "#" + escaped.substr(7);
    }
    return pl::shell::OpenOnDesktop(uri) ? TRUE : FALSE;
}
