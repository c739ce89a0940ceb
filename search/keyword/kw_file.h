#pragma once
// Read-only access to one index file by its Windows path.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/fs/file_view.h"

class KwFile {
public:
    KwFile() = default;
    ~KwFile() { Close(); }
    KwFile(const KwFile&) = delete;
    KwFile& operator=(const KwFile&) = delete;

    // With `view`, the file is also viewed in place where the host allows it.
    bool Open(const std::string& windowsPath, bool view = false);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    uint64_t Size() const { return m_size; }
    // Bytes read at offset (fewer at the end of the file or on an error).
    size_t ReadAt(uint64_t offset, void* buf, size_t n) const;
    // The whole file in place (Size() bytes), null when it is not viewed.
    const unsigned char* View() const { return m_view.Data(); }

private:
    pl::FileView m_view;
    int m_fd = -1;
    uint64_t m_size = 0;
};

// A file in a data folder as the locator gives it: a backslash between them
// when the folder has none at its end.
std::string kw_data_path(const std::string& folder, const std::string& name);
