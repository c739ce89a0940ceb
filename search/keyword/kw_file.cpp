#include "search/keyword/kw_file.h"

#include "platform/fs/host_io.h"
#include "platform/fs/path.h"

bool KwFile::Open(const std::string& hostPath) {
    Close();
    uint64_t size = 0;
    int fd = pl::host::OpenRegularFile(hostPath, size);
    if (fd < 0)
        return false;
    m_fd = fd;
    m_size = size;
    return true;
}

void KwFile::Close() {
    pl::host::CloseFile(m_fd);
    m_fd = -1;
    m_size = 0;
}

size_t KwFile::ReadAt(uint64_t offset, void* buf, size_t n) const {
    return pl::host::ReadAt(m_fd, offset, buf, n);
}

size_t KwFile::ReadAt(uint64_t offset, void* buf, size_t n, void* more, size_t moreBytes) const {
    return pl::host::ReadAt(m_fd, offset, buf, n, more, moreBytes);
}

std::string kw_host_path(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder[0] == '/') {
        std::string p = folder;
        if (p.back() != '/')
            p += '/';
        return p + name;
    }
    std::string w = folder;
    if (!w.empty() && w.back() != '\\')
        w += '\\';
    auto host = pl::ToHostPath(w + name);
    return host ? *host : std::string();
}
