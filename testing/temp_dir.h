#pragma once
// A host folder of its own for one test, removed with everything in it.
#include <string>
#include <string_view>

namespace ov::testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // path() + "/" + relative
    std::string operator/(std::string_view relative) const;

private:
    std::string m_path;
};

// Whole-file helpers on host paths; the parents of a written file are made.
void WriteHostFile(const std::string& hostPath, std::string_view bytes);
std::string ReadHostFile(const std::string& hostPath);
bool HostFileExists(const std::string& hostPath);
void RemoveTree(const std::string& hostPath);

} // namespace ov::testing
