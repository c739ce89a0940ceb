#pragma once
// What the Windows calls report of a host file: attributes and times.
#include "platform/fs/find.h"

#include <string>
#include <sys/stat.h>

namespace pl {

// Attributes of a host entry: a folder, read-only when its owner may not
// write it (or it lies on a CD-ROM), hidden when its name begins with a dot,
// archive for plain files.
DWORD AttributesOf(const struct stat& st, const std::string& name, bool readOnlyDrive);
FILETIME ToFileTime(const struct timespec& ts);
void FillFileInfo(const struct stat& st, const std::string& name, bool readOnlyDrive,
                  WIN32_FIND_DATA& out);
// Whether the drive of a full Windows path is a CD-ROM drive.
bool IsReadOnlyDrive(const std::string& fullWindowsPath);

} // namespace pl
