// ALFile: a read-only file on a Windows path (the store is opened read-only).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/arch/arch.h"
#include "platform/fs/path.h"

ALFile::ALFile(const char* fileName, int bufferSize, ALCase)
    : ALStorage(fileName), mBufferSize(bufferSize) {}

ALFile::~ALFile() {
    Close();
}

int ALFile::Open() {
    Close();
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
    return mStatus = AL_SUCCESS;
}

int ALFile::Close() {
    if (mFd >= 0)
        ::close(mFd);
    mFd = -1;
    mPos = 0;
    return AL_SUCCESS;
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
