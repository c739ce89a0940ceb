#pragma once
// A read-only view of the start of an open file, shared with the host's file
// cache, so that reading through it copies nothing. Where the host cannot map
// the file (an empty file, a pipe) the view stays empty and the caller reads
// the file as before. A viewed file must not shrink while the view lasts.
#include <cstddef>

namespace pl {

class FileView {
public:
    FileView() = default;
    ~FileView() { Unmap(); }
    FileView(const FileView&) = delete;
    FileView& operator=(const FileView&) = delete;

    // Views the first `size` bytes of descriptor fd, which is open for
    // reading; false, with the view empty, when the host refuses.
    bool Map(int fd, size_t size);
    void Unmap();
    // The viewed bytes, null when nothing is viewed.
    const unsigned char* Data() const { return m_data; }
    size_t Size() const { return m_size; }

private:
    const unsigned char* m_data = nullptr;
    size_t m_size = 0;
};

} // namespace pl
