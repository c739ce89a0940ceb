#pragma once
// Small host-file helpers for the layer's own files (settings, profiles):
// whole-file reads and writes that replace a file so a crash loses nothing.
#include <cerrno>
#include <functional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace pl::host {

// Reads a whole file; false (errno set) when it cannot be read. With `info`,
// the file's status as it was opened.
bool ReadWholeFile(const std::string& path, std::string& out, struct stat* info = nullptr);

// Replaces path with content: a temporary file in the same folder (created
// exclusively), written, flushed to disk, renamed over the old file, and the
// folder flushed. On any failure the old file is untouched, the temporary
// file removed and errno tells why. A new file gets `mode`; an existing one
// keeps its permissions.
bool ReplaceFile(const std::string& path, std::string_view content, mode_t mode = 0644);
// The same with the content written by `write` into the temporary file's
// descriptor (false with errno set on failure).
bool ReplaceFileWith(const std::string& path, const std::function<bool(int fd)>& write,
                     mode_t mode);

// Creates a folder and its missing parents.
bool MakeFolders(const std::string& path, mode_t mode = 0755);

// The steps of ReplaceFile at which a test can make it fail.
enum class ReplaceStep { None, CreateTemp, Write, Sync, Rename };
// Makes the next ReplaceFile fail at `step` as if the disk had refused it
// (tests only); it fails once, then the hook clears itself.
void FailNextReplaceAt(ReplaceStep step);

// Converts errno into the Win32 error the Windows calls report.
unsigned long ErrnoToWin32(int err);

} // namespace pl::host
