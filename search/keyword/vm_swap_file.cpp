#include "search/keyword/vm_swap_file.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/drive_table.h"
#include "platform/fs/host_file.h"
#include "platform/fs/path.h"
#include "search/keyword/kw_message.h"

namespace {

const char kOwnFolder[] = "ov01k7ms-vm";

// A folder we made or that is ours alone: a real directory, owned by us,
// closed to others.
bool OwnFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    return false;
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
    return false;
  if ((st.st_mode & 077) != 0 && ::chmod(path.c_str(), 0700) != 0)
    return false;
  return true;
}

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

std::string ProgramTemp() {
  if (auto drives = pl::DrivesInForce())
    if (auto host = pl::ToHostPath(drives->tempFolder))
      return *host;
  std::string t = Env("TMPDIR");
  return t.empty() ? "/tmp" : t;
}

std::string WithOwnFolder(std::string base) {
  while (base.size() > 1 && (base.back() == '/' || base.back() == '\\'))
    base.pop_back();
  return base + "/" + kOwnFolder;
}

} // namespace

size_t SwapFile::Read(long long offset, void* buf, size_t n) {
  return pl::host::ReadAt(m_fd, static_cast<uint64_t>(offset), buf, n);
}

size_t SwapFile::Write(long long offset, const void* data, size_t n) {
  return pl::host::WriteAt(m_fd, static_cast<uint64_t>(offset), data, n);
}

void SwapFile::Close() {
  if (m_fd >= 0)
    ::close(m_fd);
  m_fd = -1;
}

bool SwapFile::CloseAndRemove() {
  Close();
  bool ok = m_path.empty() || ::unlink(m_path.c_str()) == 0 || errno == ENOENT;
  m_path.clear();
  return ok;
}

std::string SwapFolder(const std::string& windowsSetting, bool report) {
  std::string base;
  if (!windowsSetting.empty())
    if (auto host = pl::ToHostPath(windowsSetting))
      base = *host;
  if (base.empty())
    base = Env("VMPATH");
  if (base.empty())
    base = Env("TEMP");
  if (!base.empty()) {
    if (::mkdir(base.c_str(), 0700) != 0 && errno == ENOENT) {
      if (report)
        kw_show_box("Failed to create this directory for the virtual memory file.\n" + base +
                    "\n Please specify a valid directory path in the Preferences box. \nWill Try to continue.");
      base.clear();
    }
  }
  if (!base.empty()) {
    std::string own = WithOwnFolder(base);
    if (OwnFolder(own))
      return own;
  }
  std::string own = WithOwnFolder(ProgramTemp());
  return OwnFolder(own) ? own : std::string();
}

int MakeSwapFile(const std::string& windowsSetting, SwapFile& file) {
  std::string folder = SwapFolder(windowsSetting, true);
  if (folder.empty())
    return 2;
  static std::minstd_rand rng{std::random_device{}()};
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = "vm" + std::to_string(::getpid()) + "-";
    for (int i = 0; i < 6; ++i)
      name += kChars[rng() % 36];
    std::string path = folder + "/" + name;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      file.Adopt(fd, path);
      return 0;
    }
    if (errno != EEXIST)
      return 2;
  }
  return 1;
}

void RemoveStaleSwapFiles(const std::string& windowsSetting) {
  std::string folder = SwapFolder(windowsSetting, false);
  if (folder.empty())
    return;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir)
    return;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name.size() < 10 || name.compare(0, 2, "vm") != 0)
      continue;
    size_t dash = name.find('-');
    if (dash == std::string::npos || dash == 2 || name.size() - dash != 7)
      continue;
    char* end = nullptr;
    long pid = std::strtol(name.c_str() + 2, &end, 10);
    if (end != name.c_str() + dash || pid <= 0)
      continue;
    if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
      continue;
    ::unlink((folder + "/" + name).c_str());
  }
  ::closedir(dir);
}
