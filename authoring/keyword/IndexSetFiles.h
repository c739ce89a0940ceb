#pragma once
// What putting a set of files in place does to the disk, one step at a time,
// on Windows paths through the runtime's file calls. A test supplies its own
// to stop the work at any step, as a kill would.
#include <string>
#include <string_view>
#include <vector>

namespace ov::authoring {

class IndexSetFiles {
public:
    virtual ~IndexSetFiles() = default;
    // A new folder; false when it cannot be made (it must not exist yet).
    virtual bool MakeFolder(const std::string& path);
    // Creates path (replacing a file of that name), writes bytes, flushes them to the disk.
    virtual bool WriteFile(const std::string& path, std::string_view bytes);
    // Moves a file over another of the same folder's, replacing it in one step.
    virtual bool Replace(const std::string& from, const std::string& to);
    virtual bool Remove(const std::string& path);
    virtual bool RemoveFolder(const std::string& path);
    virtual bool Exists(const std::string& path);
    virtual bool ReadFile(const std::string& path, std::string& bytes);
    // The names of the files in a folder.
    virtual std::vector<std::string> Files(const std::string& folder);
};

} // namespace ov::authoring
