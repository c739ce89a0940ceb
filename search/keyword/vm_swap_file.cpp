/*
 * Finds a folder for the swap file, creates the file under a name that carries the process id, and
 * clears away files left by processes that no longer run. MakeSwapFile asks SwapFolder for the
 * folder, makes the file and hands the descriptor to a SwapFile, which owns it until it is closed.
 * RemoveStaleSwapFiles uses the same folder search, so both work in one place as long as the
 * setting and the environment stay the same.
 */
#include "search/keyword/vm_swap_file.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/fs/crt_io.h"
#include "platform/fs/fileapi.h"
#include "platform/kernel/environment.h"
#include "platform/kernel/process.h"
#include "search/keyword/kw_message.h"

namespace {

const char kOwnFolder[] = "ov01k7ms-vm";

std::string Variable(const char* name) {
    char buf[MAX_PATH + 1];
    DWORD n = GetEnvironmentVariable(name, buf, sizeof buf);
    // When the buffer is too small, the call returns the size it needs, so a value that does not
    // fit counts as unset.
    return n > 0 && n < sizeof buf ? std::string(buf, n) : std::string();
}

std::string Joined(std::string folder, const std::string& name) {
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/')
        folder += '\\';
    return folder + name;
}

std::string OwnFolderIn(const std::string& base) {
    std::string own = Joined(base, kOwnFolder);
    return ov_mkdir_private(own.c_str()) == 0 ? own : std::string();
}

} // namespace

size_t SwapFile::Read(long long offset, void* buf, size_t n) {
    // An error comes back as zero bytes, so callers find failures and short transfers alike by
    // comparing the result with n.
    int got = ov_pread(m_fd, buf, static_cast<unsigned>(n), offset);
    return got > 0 ? static_cast<size_t>(got) : 0;
}

size_t SwapFile::Write(long long offset, const void* data, size_t n) {
    int put = ov_pwrite(m_fd, data, static_cast<unsigned>(n), offset);
    return put > 0 ? static_cast<size_t>(put) : 0;
}

size_t SwapFile::WritePieces(long long offset, const OvPiece* pieces, int count) {
    long long put = ov_pwrite_pieces(m_fd, pieces, count, offset);
    return put > 0 ? static_cast<size_t>(put) : 0;
}

void SwapFile::Close() {
    if (m_fd >= 0)
        _close(m_fd);
    m_fd = -1;
}

bool SwapFile::CloseAndRemove() {
    Close();
    // A file that is already gone counts as removed. The path is forgotten even when the deletion
    // fails, so a second call has nothing to delete.
    bool ok = m_path.empty() || _unlink(m_path.c_str()) == 0 || errno == ENOENT;
    m_path.clear();
    return ok;
}

std::string SwapFolder(const std::string& windowsSetting, bool report) {
    std::string base = windowsSetting;
    if (base.empty())
        base = Variable("VMPATH");
    if (base.empty())
        base = Variable("TEMP");
    // Only a missing parent rules this base out. For a folder that exists, _mkdir fails with
    // another error and the base is used.
    if (!base.empty() && _mkdir(base.c_str()) != 0 && errno == ENOENT) {
        if (report)
            kw_show_box("Failed to create this directory for the virtual memory file.\n" + base +
                        "\n Please specify a valid directory path in the Preferences box. "
                        "\nWill Try to continue.");
        base.clear();
    }
    if (!base.empty())
        if (std::string own = OwnFolderIn(base); !own.empty())
            return own;
    char temp[MAX_PATH + 1];
    DWORD n = GetTempPath(sizeof temp, temp);
    return n > 0 && n < sizeof temp ? OwnFolderIn(std::string(temp, n)) : std::string();
}

int MakeSwapFile(const std::string& windowsSetting, SwapFile& file) {
    std::string folder = SwapFolder(windowsSetting, true);
    if (folder.empty())
        return 2;
    std::string name = Joined(folder, "vm" + std::to_string(GetCurrentProcessId()) + "-XXXXXX");
    std::vector<char> path(name.begin(), name.end());
    path.push_back('\0');
    int fd = ov_mkstemp(path.data());
    if (fd < 0)
        return errno == EEXIST ? 1 : 2;
    file.Adopt(fd, path.data());
    return 0;
}

void RemoveStaleSwapFiles(const std::string& windowsSetting) {
    std::string folder = SwapFolder(windowsSetting, false);
    if (folder.empty())
        return;
    WIN32_FIND_DATA found;
    HANDLE find = FindFirstFile(Joined(folder, "vm*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return;
    std::vector<std::string> stale;
    do {
        std::string name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || name.size() < 10 ||
            name.compare(0, 2, "vm") != 0)
            continue;
        size_t dash = name.find('-');
        // The dash and what follows must be seven characters: in vm4194309-abcdef the dash is at 9
        // and the length is 16, so 16 - 9 = 7 passes.
        if (dash == std::string::npos || dash == 2 || name.size() - dash != 7)
            continue;
        char* end = nullptr;
        long pid = std::strtol(name.c_str() + 2, &end, 10);
        if (end != name.c_str() + dash || pid <= 0 || pid > 0x7fffffffL)
            continue;
        if (!pl::ProcessRunning(static_cast<DWORD>(pid)))
            stale.push_back(name);
    } while (FindNextFile(find, &found));
    FindClose(find);
    // Deleted only after the search handle is closed, so the folder does not change while it is
    // being listed.
    for (const std::string& name : stale)
        _unlink(Joined(folder, name).c_str());
}
