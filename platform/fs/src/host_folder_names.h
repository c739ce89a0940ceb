#pragma once
// The names of host folders, kept between lookups so that matching a name
// without regard to case does not read the folder every time. A folder's
// names are trusted only while its inode and change times are those seen when
// it was read, so a name added or removed by another program is still seen.
#include <memory>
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

// The layer's own change of one entry of a host folder (a file or folder
// made, removed, or one side of a rename), told to the kept names so that
// they are updated in place rather than read again: a run of saves into one
// folder then costs no reading of the folder per file. Made just before the
// change; End passes on the change's result (>= 0 for success) with errno
// untouched. The folder's names are updated only when they were current just
// before; else they are forgotten, as are the names kept below an entry that
// goes.
class FolderEntryChange {
public:
    FolderEntryChange(const std::string& entryHostPath, bool adds);
    int End(int result);

private:
    std::string m_dir, m_name;
    bool m_adds;
    std::shared_ptr<const void> m_listing; // the kept listing, when it was current
};

} // namespace pl
