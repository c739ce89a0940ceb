#pragma once
// Windows paths of the program and the host paths behind them.
//
// A Windows path ("D:\info_dat\OV.DAT", "c:/ov01k7ms/x.ini", "..\x", "\temp")
// is made absolute against the current folder, its drive letter looked up in
// the drive table and each existing component matched against the host
// folder without regard to case (the disc's files are upper case, the program
// asks for them in mixed case). Components that do not exist are kept as
// given, so a file about to be created gets the case the program chose.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pl {

// The host path, or nothing when the drive is not in the table or the path is
// not a Windows path this view can hold (UNC names, device names).
std::optional<std::string> ToHostPath(std::string_view windowsPath);

// Forgets the host folders' names kept between lookups; the layer calls it
// after it creates, renames or removes an entry (changes made by others are
// seen from the folders' times).
void ForgetHostFolderNames();

// An absolute, normalised Windows path: "X:\a\b", backslashes, no "." or ".."
// components; a trailing backslash is kept. Nothing for unusable input.
std::optional<std::string> FullWindowsPath(std::string_view windowsPath);

// The components of a full Windows path: drive letter (upper case) and names.
struct WindowsPathParts {
    char drive = 0;
    std::vector<std::string> names;
    bool trailingSlash = false;
};
std::optional<WindowsPathParts> SplitWindowsPath(std::string_view windowsPath);

// The program's current folder as a Windows path ending in a backslash.
std::string CurrentFolder();
// Sets it without checking (the callers check that the folder exists).
void SetCurrentFolder(std::string fullWindowsPath);

} // namespace pl
