#pragma once
// Read-only access to one index file by its host path.
#include <cstddef>
#include <cstdint>
#include <string>

class KwFile {
public:
    KwFile() = default;
    ~KwFile() { Close(); }
    KwFile(const KwFile&) = delete;
    KwFile& operator=(const KwFile&) = delete;

    bool Open(const std::string& hostPath);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    uint64_t Size() const { return m_size; }
    // Bytes read at offset (fewer at the end of the file or on an error).
    size_t ReadAt(uint64_t offset, void* buf, size_t n) const;
    // Bytes read at offset into buf, then on into more (one call for both).
    size_t ReadAt(uint64_t offset, void* buf, size_t n, void* more, size_t moreBytes) const;

private:
    int m_fd = -1;
    uint64_t m_size = 0;
};

// The host path of a data folder as the locator gives it (a Windows path, or
// a host folder in tests and tools) joined with a file name.
std::string kw_host_path(const std::string& folder, const std::string& name);
