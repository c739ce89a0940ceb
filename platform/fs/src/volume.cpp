#include "platform/fs/volume.h"

#include "platform/fs/drive_table.h"
#include "platform/fs/ini_text.h"
#include "platform/fs/path.h"
#include "platform/fs/path_watch.h"
#include "platform/fs/src/host_file.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace pl {

std::optional<std::string> ReadIsoVolumeLabel(const std::string& hostPath, DWORD* error) {
    auto fail = [&](DWORD e) -> std::optional<std::string> {
        if (error)
            *error = e;
        return std::nullopt;
    };
    int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return fail(host::ErrnoToWin32(errno));
    constexpr size_t kSector = 2048;
    unsigned char sector[kSector];
    std::optional<std::string> label;
    // Descriptors follow one another from sector 16 until the set terminator (255).
    for (off_t s = 16; s < 16 + 32; ++s) {
        ssize_t n = ::pread(fd, sector, kSector, s * static_cast<off_t>(kSector));
        if (n != static_cast<ssize_t>(kSector) || std::memcmp(sector + 1, "CD001", 5) != 0)
            break;
        if (sector[0] == 1) {
            std::string id(reinterpret_cast<const char*>(sector + 40), 32);
            while (!id.empty() && (id.back() == ' ' || id.back() == '\0'))
                id.pop_back();
            label = id;
            break;
        }
        if (sector[0] == 255)
            break;
    }
    ::close(fd);
    if (!label)
        return fail(ERROR_UNRECOGNIZED_VOLUME);
    return label;
}

// The drive letter a root argument names; the current drive for NULL.
static std::optional<char> DriveOf(LPCSTR root) {
    if (!root) {
        std::string cwd = CurrentFolder();
        return UpperCp1252(cwd[0]);
    }
    auto parts = SplitWindowsPath(root);
    if (!parts)
        return std::nullopt;
    return parts->drive;
}

namespace {

// What stands behind a drive when GetVolumeInformation looks: the table, the
// folder or image and the label. Another of any of them is another volume.
struct VolumeSeen {
    std::shared_ptr<const DriveTable> table;
    bool ready = false;
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtime = 0;
    std::string label;

    bool Same(const VolumeSeen& o) const {
        return table == o.table && ready == o.ready && dev == o.dev && ino == o.ino &&
               size == o.size && mtime == o.mtime && label == o.label;
    }
};

std::mutex g_volumesMutex;
VolumeSeen g_volumes[26];
unsigned long long g_volumeGenerations[26];
// What VolumeGeneration reads without the lock (asked before every article):
// the generation, cleared while the table beside it changes.
std::atomic<unsigned long long> g_generationSeen[26];
std::atomic<const void*> g_tableSeen[26];
unsigned long long g_volumeCounter = 0;

} // namespace

static void NoteVolume(char letter, VolumeSeen seen) {
    const int i = letter - 'A';
    if (i < 0 || i >= 26)
        return;
    std::lock_guard lock(g_volumesMutex);
    if (g_volumeGenerations[i] != 0 && g_volumes[i].Same(seen))
        return;
    g_volumes[i] = std::move(seen);
    g_volumeGenerations[i] = ++g_volumeCounter;
    g_generationSeen[i].store(0, std::memory_order_relaxed);
    g_tableSeen[i].store(g_volumes[i].table.get(), std::memory_order_release);
    g_generationSeen[i].store(g_volumeGenerations[i], std::memory_order_release);
}

static VolumeSeen FileSeen(const std::string& path, bool folder) {
    VolumeSeen v;
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && (!folder || S_ISDIR(st.st_mode))) {
        v.ready = true;
        v.dev = st.st_dev;
        v.ino = st.st_ino;
        // A folder's times change with its entries, not with the disc.
        if (!folder) {
            v.size = st.st_size;
            v.mtime = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
        }
    }
    return v;
}

// What a drive's folder or image showed at the last look, kept while its
// watch says nothing there has changed: the disc check made before every
// article then costs no look at the file system.
namespace {
struct Sight {
    VolumeSeen seen;
    std::optional<std::string> iso; // an image's label
    DWORD error = 0;
};
struct LastLook {
    std::string path;
    std::unique_ptr<PathWatch> watch;
    uint64_t stamp = 0;
    bool valid = false;
    Sight sight;
};
std::mutex g_looksMutex;
LastLook g_looks[26];
} // namespace

static Sight LookAt(char letter, const std::string& path, bool image) {
    auto look = [&] {
        Sight s;
        s.seen = FileSeen(path, !image);
        if (image) {
            s.iso = ReadIsoVolumeLabel(path, &s.error);
            s.seen.ready = s.seen.ready && s.iso;
            s.seen.label = s.iso.value_or("");
        }
        return s;
    };
    const int i = letter - 'A';
    if (i < 0 || i >= 26)
        return look();
    std::lock_guard lock(g_looksMutex);
    LastLook& l = g_looks[i];
    if (!l.watch || l.path != path) {
        l.watch = std::make_unique<PathWatch>(path);
        l.path = path;
        l.valid = false;
    }
    const uint64_t stamp = l.watch->Stamp();
    if (!l.valid || l.stamp != stamp) {
        l.sight = look();
        l.stamp = stamp;
        l.valid = true;
    }
    return l.sight;
}

unsigned long long VolumeGeneration(char driveLetter) {
    const int i = UpperCp1252(driveLetter) - 'A';
    if (i < 0 || i >= 26)
        return 0;
    // Generations are never reused: the same one on both sides of the table
    // read means the table is the one noted with it.
    const unsigned long long before = g_generationSeen[i].load(std::memory_order_acquire);
    const void* table = g_tableSeen[i].load(std::memory_order_acquire);
    if (before != 0 && g_generationSeen[i].load(std::memory_order_acquire) == before)
        return IsDriveTableInForce(table) ? before : 0;
    std::lock_guard lock(g_volumesMutex);
    // A look under another drive table says nothing of this one.
    return IsDriveTableInForce(g_volumes[i].table.get()) ? g_volumeGenerations[i] : 0;
}

std::optional<std::string> VolumeHostPath(const char* rootPathName) {
    auto letter = DriveOf(rootPathName);
    auto table = CurrentDrives();
    const DriveEntry* d = letter ? table->Find(*letter) : nullptr;
    if (!d)
        return std::nullopt;
    return d->label.empty() && !d->image.empty() ? d->image : d->hostRoot;
}

} // namespace pl

using namespace pl;

DWORD GetLogicalDriveStrings(DWORD nBufferLength, LPSTR lpBuffer) {
    auto t = CurrentDrives();
    std::string all;
    for (const auto& d : t->drives) {
        all += d.letter;
        all += ":\\";
        all += '\0';
    }
    if (all.size() + 1 > nBufferLength || !lpBuffer)
        return static_cast<DWORD>(all.size() + 1);
    std::memcpy(lpBuffer, all.data(), all.size());
    lpBuffer[all.size()] = '\0';
    return static_cast<DWORD>(all.size());
}

DWORD GetLogicalDrives() {
    DWORD mask = 0;
    auto t = CurrentDrives();
    for (const auto& d : t->drives)
        mask |= 1u << (d.letter - 'A');
    return mask;
}

UINT GetDriveType(LPCSTR lpRootPathName) {
    auto letter = DriveOf(lpRootPathName);
    if (!letter)
        return DRIVE_NO_ROOT_DIR;
    auto t = CurrentDrives();
    const DriveEntry* d = t->Find(*letter);
    if (!d)
        return DRIVE_NO_ROOT_DIR;
    switch (d->kind) {
    case DriveKind::CdRom:
        return DRIVE_CDROM;
    case DriveKind::Remote:
        return DRIVE_REMOTE;
    default:
        return DRIVE_FIXED;
    }
}

static BOOL CopyOut(const std::string& s, LPSTR buf, DWORD size) {
    if (!buf)
        return TRUE;
    if (s.size() + 1 > size) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    std::memcpy(buf, s.c_str(), s.size() + 1);
    return TRUE;
}

BOOL GetVolumeInformation(LPCSTR lpRootPathName, LPSTR lpVolumeNameBuffer, DWORD nVolumeNameSize,
                          LPDWORD lpVolumeSerialNumber, LPDWORD lpMaximumComponentLength,
                          LPDWORD lpFileSystemFlags, LPSTR lpFileSystemNameBuffer,
                          DWORD nFileSystemNameSize) {
    auto letter = DriveOf(lpRootPathName);
    auto table = CurrentDrives();
    const DriveEntry* d = letter ? table->Find(*letter) : nullptr;
    if (!d) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::string label = d->label;
    if (label.empty() && !d->image.empty()) {
        Sight sight = LookAt(d->letter, d->image, true);
        sight.seen.table = table;
        NoteVolume(d->letter, std::move(sight.seen));
        if (!sight.iso) {
            // A drive whose image is absent has no disc in it.
            const DWORD err = sight.error;
            SetLastError(err == ERROR_FILE_NOT_FOUND ? ERROR_NOT_READY : err);
            return FALSE;
        }
        label = *sight.iso;
    } else {
        VolumeSeen seen = LookAt(d->letter, d->hostRoot, false).seen;
        seen.table = table;
        seen.label = label;
        const bool ready = seen.ready;
        NoteVolume(d->letter, std::move(seen));
        if (!ready) {
            SetLastError(ERROR_NOT_READY);
            return FALSE;
        }
    }
    if (!CopyOut(label, lpVolumeNameBuffer, nVolumeNameSize))
        return FALSE;
    if (lpVolumeSerialNumber) {
        // A stable number per label and drive, as a disc's serial would be.
        DWORD h = 2166136261u;
        for (char c : label + std::string(1, d->letter))
            h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
        *lpVolumeSerialNumber = h;
    }
    if (lpMaximumComponentLength)
        *lpMaximumComponentLength = 255;
    bool cd = d->kind == DriveKind::CdRom;
    if (lpFileSystemFlags)
        *lpFileSystemFlags = cd ? (FS_CASE_SENSITIVE | FILE_READ_ONLY_VOLUME)
                                : (FS_CASE_SENSITIVE | FS_CASE_IS_PRESERVED);
    return CopyOut(cd ? "CDFS" : "NTFS", lpFileSystemNameBuffer, nFileSystemNameSize);
}

static bool FreeSpace(LPCSTR root, ULONGLONG& avail, ULONGLONG& total, ULONGLONG& free) {
    std::string path = root ? root : CurrentFolder();
    auto host = ToHostPath(path);
    if (!host) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    // A path inside the drive may name a file or a folder yet to be made.
    std::string probe = *host;
    struct statvfs vfs {};
    while (::statvfs(probe.c_str(), &vfs) != 0) {
        size_t slash = probe.rfind('/');
        if (slash == std::string::npos || probe == "/") {
            SetLastError(ERROR_PATH_NOT_FOUND);
            return false;
        }
        probe = slash == 0 ? "/" : probe.substr(0, slash);
    }
    avail = static_cast<ULONGLONG>(vfs.f_bavail) * vfs.f_frsize;
    total = static_cast<ULONGLONG>(vfs.f_blocks) * vfs.f_frsize;
    free = static_cast<ULONGLONG>(vfs.f_bfree) * vfs.f_frsize;
    return true;
}

BOOL GetDiskFreeSpace(LPCSTR lpRootPathName, LPDWORD lpSectorsPerCluster, LPDWORD lpBytesPerSector,
                      LPDWORD lpNumberOfFreeClusters, LPDWORD lpTotalNumberOfClusters) {
    ULONGLONG avail, total, free;
    if (!FreeSpace(lpRootPathName, avail, total, free))
        return FALSE;
    constexpr ULONGLONG kCluster = 8 * 512;
    constexpr ULONGLONG kCap = 0x7FFFFFFFull / kCluster; // clusters below 2 GiB
    if (lpSectorsPerCluster)
        *lpSectorsPerCluster = 8;
    if (lpBytesPerSector)
        *lpBytesPerSector = 512;
    if (lpNumberOfFreeClusters)
        *lpNumberOfFreeClusters = static_cast<DWORD>(std::min(avail / kCluster, kCap));
    if (lpTotalNumberOfClusters)
        *lpTotalNumberOfClusters = static_cast<DWORD>(std::min(total / kCluster, kCap));
    return TRUE;
}

BOOL GetDiskFreeSpaceEx(LPCSTR lpDirectoryName, PULARGE_INTEGER lpFreeBytesAvailableToCaller,
                        PULARGE_INTEGER lpTotalNumberOfBytes,
                        PULARGE_INTEGER lpTotalNumberOfFreeBytes) {
    ULONGLONG avail, total, free;
    if (!FreeSpace(lpDirectoryName, avail, total, free))
        return FALSE;
    if (lpFreeBytesAvailableToCaller)
        lpFreeBytesAvailableToCaller->QuadPart = avail;
    if (lpTotalNumberOfBytes)
        lpTotalNumberOfBytes->QuadPart = total;
    if (lpTotalNumberOfFreeBytes)
        lpTotalNumberOfFreeBytes->QuadPart = free;
    return TRUE;
}
