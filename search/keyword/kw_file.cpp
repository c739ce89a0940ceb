#include "search/keyword/kw_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include "platform/fs/host_file.h"
#include "platform/fs/path.h"

bool KwFile::Open(const std::string& hostPath) {
  Close();
  int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return false;
  }
  m_fd = fd;
  m_size = uint64_t(st.st_size);
  return true;
}

void KwFile::Close() {
  if (m_fd >= 0)
    ::close(m_fd);
  m_fd = -1;
  m_size = 0;
}

size_t KwFile::ReadAt(uint64_t offset, void* buf, size_t n) const {
  return pl::host::ReadAt(m_fd, offset, buf, n);
}

size_t KwFile::ReadAt(uint64_t offset, void* buf, size_t n, void* more, size_t moreBytes) const {
  iovec v[2] = {{buf, n}, {more, moreBytes}};
  ssize_t r;
  do
    r = ::preadv(m_fd, v, 2, off_t(offset));
  while (r < 0 && errno == EINTR);
  size_t got = r > 0 ? size_t(r) : 0;
  if (got < n) // a short read: finish the first part the ordinary way
    return got + ReadAt(offset + got, static_cast<char*>(buf) + got, n - got);
  if (got < n + moreBytes)
    got += ReadAt(offset + got, static_cast<char*>(more) + (got - n), n + moreBytes - got);
  return got;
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
