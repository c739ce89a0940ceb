#include "search/keyword/vm_swap_file.h"

#include <cerrno>
#include <cstdlib>
#include <random>
#include <vector>

#include "platform/fs/drive_table.h"
#include "platform/fs/host_io.h"
#include "platform/fs/path.h"
#include "platform/kernel/process.h"
#include "search/keyword/kw_message.h"

namespace {

const char kOwnFolder[] = "ov01k7ms-vm";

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
    pl::host::CloseFile(m_fd);
    m_fd = -1;
}

bool SwapFile::CloseAndRemove() {
    Close();
    bool ok = m_path.empty() || pl::host::RemoveFile(m_path);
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
        if (!pl::host::MakeFolder(base, 0700) && errno == ENOENT) {
            if (report)
                kw_show_box("Failed to create this directory for the virtual memory file.\n" +
                            base +
                            "\n Please specify a valid directory path in the Preferences box. "
                            "\nWill Try to continue.");
            base.clear();
        }
    }
    if (!base.empty()) {
        std::string own = WithOwnFolder(base);
        if (pl::host::MakePrivateFolder(own))
            return own;
    }
    std::string own = WithOwnFolder(ProgramTemp());
    return pl::host::MakePrivateFolder(own) ? own : std::string();
}

int MakeSwapFile(const std::string& windowsSetting, SwapFile& file) {
    std::string folder = SwapFolder(windowsSetting, true);
    if (folder.empty())
        return 2;
    static std::minstd_rand rng{std::random_device{}()};
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "vm" + std::to_string(GetCurrentProcessId()) + "-";
        for (int i = 0; i < 6; ++i)
            name += kChars[rng() % 36];
        std::string path = folder + "/" + name;
        int fd = pl::host::CreatePrivateFile(path);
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
    std::vector<std::string> names;
    if (!pl::host::FolderEntries(folder, names))
        return;
    for (const std::string& name : names) {
        if (name.size() < 10 || name.compare(0, 2, "vm") != 0)
            continue;
        size_t dash = name.find('-');
        if (dash == std::string::npos || dash == 2 || name.size() - dash != 7)
            continue;
        char* end = nullptr;
        long pid = std::strtol(name.c_str() + 2, &end, 10);
        if (end != name.c_str() + dash || pid <= 0 || pid > 0x7fffffffL)
            continue;
        if (pl::ProcessRunning(static_cast<DWORD>(pid)))
            continue;
        pl::host::RemoveFile(folder + "/" + name);
    }
}
