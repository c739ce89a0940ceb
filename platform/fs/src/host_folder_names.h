#pragma once
// The names of host folders, kept between lookups so that matching a name
// without regard to case does not read the folder every time. A folder's
// names are trusted only while its inode and change times are those seen when
// it was read, so a name added or removed by another program is still seen.
#include <optional>
#include <string>
#include <vector>

namespace pl {

// The entry of host folder `dir` that is `name` (Windows-1252) without regard
// to case: the name as given when it exists, else of the names that differ
// from it only in case the first in byte order. Nothing when there is none or
// `dir` is not a folder.
std::optional<std::string> MatchHostFolderEntry(const std::string& dir, const std::string& name);

// The host path of the names under host folder `root`, matched as
// MatchHostFolderEntry does one by one (names that do not exist kept as
// given), from folders' names kept by earlier lookups and still current.
// Nothing when a folder on the way is not kept or has changed.
std::optional<std::string> MatchKeptHostPath(const std::string& root,
                                             const std::vector<std::string>& names);

// Passes on the result of a call that may have changed a folder, after
// forgetting the names kept (errno is left as the call set it).
int AfterFolderChange(int result);

} // namespace pl
