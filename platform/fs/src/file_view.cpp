/*
 * Maps a host file's first size bytes read-only and remembers the range for Unmap. Map drops the
 * earlier view first, so after a failure there is none.
 */
#include "platform/fs/file_view.h"

#include <sys/mman.h>

namespace pl {

bool FileView::Map(int fd, size_t size) {
    Unmap();
    if (fd < 0 || size == 0)
        return false;
    void* p = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    if (p == MAP_FAILED)
        return false;
    m_data = static_cast<const unsigned char*>(p);
    m_size = size;
    return true;
}

void FileView::Unmap() {
    if (m_data)
        ::munmap(const_cast<unsigned char*>(m_data), m_size);
    m_data = nullptr;
    m_size = 0;
}

} // namespace pl
