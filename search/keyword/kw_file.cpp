/*
 * Gives positioned reads of one read-only file. Open takes the descriptor and the size, and maps a
 * view on request; ReadAt copies from the view when there is one and otherwise reads through the
 * descriptor. Close clears all three, so an object can be opened again.
 */
#include "search/keyword/kw_file.h"

#include <algorithm>
#include <cstring>

#include "platform/fs/crt_io.h"

bool KwFile::Open(const std::string& windowsPath, bool view) {
    Close();
    int fd = _open(windowsPath.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0)
        return false;
    long size = _filelength(fd);
    if (size < 0) {
        _close(fd);
        return false;
    }
    m_fd = fd;
    m_size = static_cast<uint64_t>(size);
    if (view)
        m_view.Map(fd, static_cast<size_t>(m_size)); // else every read goes to the file
    return true;
}

void KwFile::Close() {
    m_view.Unmap();
    if (m_fd >= 0)
        _close(m_fd);
    m_fd = -1;
    m_size = 0;
}

size_t KwFile::ReadAt(uint64_t offset, void* buf, size_t n) const {
    // An offset equal to the size passes and yields 0 bytes; refusing larger ones keeps m_size -
    // offset from wrapping round.
    if (m_fd < 0 || offset > m_size)
        return 0;
    if (const unsigned char* v = View()) {
        size_t part = static_cast<size_t>(std::min<uint64_t>(n, m_size - offset));
        std::memcpy(buf, v + offset, part);
        return part;
    }
    // No index read is near the runtime's 2 GB transfer limit; larger asks go in pieces.
    size_t done = 0;
    while (done < n) {
        unsigned part = static_cast<unsigned>(std::min<size_t>(n - done, 1u << 30));
        int got = ov_pread(m_fd, static_cast<char*>(buf) + done, part,
                           static_cast<long long>(offset + done));
        if (got <= 0)
            break;
        done += static_cast<size_t>(got);
        // A short read is taken as the end of the file, so no further call is made.
        if (static_cast<unsigned>(got) < part)
            break;
    }
    return done;
}

std::string kw_data_path(const std::string& folder, const std::string& name) {
    // An empty folder gives the bare name, since a leading backslash would point at the root.
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/')
        return folder + name;
    return folder + "\\" + name;
}
