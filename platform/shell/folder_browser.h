#pragma once
// The folder browser as tests see it: each browser's title, and answers for
// the next ones. An answer is a folder the browser opens its tree to and
// chooses, then presses OK, as a user would; an empty answer, or one that is
// no folder, presses Cancel. Without an answer the browser waits for the user.
#include "platform/base/windef.h"

#include <functional>
#include <string>
#include <vector>

namespace pl::shell {

struct FolderBrowserRecord {
    std::string title;
    UINT flags;
};
void AnswerNextFolderBrowser(const std::string& folder);
const std::vector<FolderBrowserRecord>& FolderBrowserLog();
void ClearFolderBrowserLog();
// Called with the browser's window before a queued answer is acted on.
void OnFolderBrowserShown(std::function<void(HWND)> f);

} // namespace pl::shell
