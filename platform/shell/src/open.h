#pragma once
// What ShellExecute and WinHelp share: a host path as a file address, and the hand-over.
#include <string>

namespace pl::shell {

// "file:///..." with every byte outside the unreserved set escaped.
std::string FileUri(const std::string& hostPath);
// The desktop's program for it (through the screen); false when it cannot start.
bool OpenOnDesktop(const std::string& pathOrUri);

} // namespace pl::shell
