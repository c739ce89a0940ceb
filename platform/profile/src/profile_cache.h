#pragma once
// Parsed copies of the profile and registry files, shared by every reader.
// A copy is used while the file is the one it was made from (same device,
// inode, size and modification time to the nanosecond); a file changed within
// the file system's timestamp granularity of the read is read again, so an
// outside write in the same tick is not missed. Our own writes replace the
// copy with what they wrote. The host path of a file's Windows name is kept
// too while the file exists under exactly that name, so that the usual read
// costs one stat().
#include "platform/fs/ini_text.h"

#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

namespace pl::profile {

struct ProfileRead {
    enum State { Ok, Missing, Failed } state = Missing;
    int error = 0;                       // errno when Failed (ENOENT when Missing)
    std::shared_ptr<const IniText> text; // never null; empty unless Ok
    std::string host;                    // the host path of the file
    // Names this copy of the file (or its absence): a later read gives the
    // same number only while the file has not changed.
    unsigned long long generation = 0;
};

// Reads the file of a full Windows path through the cache; nothing when the
// path lies outside the drives.
std::optional<ProfileRead> ReadProfileFile(const std::string& windowsPath);

// The host path a full Windows path reads while that file exists: nothing when
// it is missing or unreadable, or found only in another case.
std::optional<std::string> StableProfileHostPath(const std::string& windowsPath);

// Replaces the file with ini (temporary file and rename) and keeps ini as its
// parsed copy; false with errno set when the write failed (the copy is then dropped).
bool WriteProfileFile(const std::string& hostPath, const IniText& ini, mode_t mode);

} // namespace pl::profile
