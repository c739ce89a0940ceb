// ALFile: a read-only file on a Windows path (the store is opened read-only).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/arch/arch.h"
#include "platform/fs/drive_table.h"
#include "platform/fs/path.h"
#include "platform/fs/volume.h"

ALFile::ALFile(const char* fileName, int bufferSize, ALCase)
    : ALStorage(fileName), mBufferSize(bufferSize) {}

ALFile::~ALFile() {
    Close();
}

ALFile::Identity ALFile::IdentityOf(const struct stat& st) {
    Identity id;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    id.size = st.st_size;
    id.modifiedSec = st.st_mtim.tv_sec;
    id.modifiedNsec = st.st_mtim.tv_nsec;
    id.changedSec = st.st_ctim.tv_sec;
    id.changedNsec = st.st_ctim.tv_nsec;
    return id;
}

int ALFile::Open() {
    Close();
    // The table first: a table put in force while the name is resolved makes
    // the next IsCurrent fail rather than pass on a stale host path.
    std::shared_ptr<const pl::DriveTable> drives = pl::CurrentDrives();
    // The volume before the name is resolved, for the same reason.
    const std::optional<pl::WindowsPathParts> parts = pl::SplitWindowsPath(mName);
    const pl::DriveEntry* drive = parts ? drives->Find(parts->drive) : nullptr;
    const unsigned long long volume =
        drive && drive->kind == pl::DriveKind::CdRom ? pl::VolumeGeneration(drive->letter) : 0;
    std::optional<std::string> host = pl::ToHostPath(mName);
    if (host)
        mFd = ::open(host->c_str(), O_RDONLY | O_CLOEXEC);
    if (mFd < 0)
        return mStatus = AL_CANT_OPEN_FILE;
    struct stat st;
    if (fstat(mFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        Close();
        return mStatus = AL_CANT_OPEN_FILE;
    }
    mHostPath = std::move(*host);
    mDrives = std::move(drives);
    mIdentity = IdentityOf(st);
    mDrive = drive ? drive->letter : 0;
    mVolume = volume;
    return mStatus = AL_SUCCESS;
}

int ALFile::Close() {
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
    mPos = 0;
    mHostPath.clear();
    mDrives.reset();
    mDrive = 0;
    mVolume = 0;
    return AL_SUCCESS;
}

bool ALFile::IsCurrent() const {
    if (mFd < 0 || !pl::IsDriveTableInForce(mDrives.get()))
        return false;
    if (mVolume != 0)
        return pl::VolumeGeneration(mDrive) == mVolume;
    struct stat st;
    return ::stat(mHostPath.c_str(), &st) == 0 && IdentityOf(st) == mIdentity;
}

int ALFile::Seek(long address) {
    if (mFd < 0)
        return mStatus = AL_NOT_OPEN;
    if (address < 0)
        return mStatus = AL_SEEK_ERROR;
    mPos = address; // reads say where they read: one call less per article
    return AL_SUCCESS;
}

long ALFile::ReadBuffer(BYTE* buffer, long n) {
    if (mFd < 0)
        return mStatus = AL_NOT_OPEN;
    long total = 0;
    while (total < n) {
        ssize_t got = ::pread(mFd, buffer + total, (size_t)(n - total), (off_t)mPos);
        if (got < 0)
            return mStatus = AL_READ_ERROR;
        if (got == 0)
            break;
        total += got;
        mPos += got;
    }
    return total;
}

int ALFile::WriteBuffer(const BYTE*, long) {
    return mStatus = AL_WRITE_ERROR;
}

long ALFile::GetSize() const {
    struct stat st;
    return mFd >= 0 && fstat(mFd, &st) == 0 ? (long)st.st_size : -1;
}
