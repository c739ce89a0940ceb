#pragma once
// The decompression library's storage objects and its PK decompressor: a file
// on a Windows path, a caller's memory buffer, and raw deflate between them.
#include <memory>
#include <string>

#include "platform/base/windef.h"

struct stat;

typedef int ALCase; // name-case choice of a storage object's name; kept, not applied

#define AL_SUCCESS 0
#define AL_CANT_OPEN_FILE -1
#define AL_READ_ERROR -2
#define AL_SEEK_ERROR -3
#define AL_WRITE_ERROR -4
#define AL_COMPRESSION_ERROR -5 // damaged or truncated stream
#define AL_BUFFER_FULL -6       // the output would not fit
#define AL_NOT_OPEN -7

class ALStorage {
public:
    explicit ALStorage(const char* name) : mName(name ? name : "") {}
    virtual ~ALStorage() = default;
    ALStorage(const ALStorage&) = delete;
    ALStorage& operator=(const ALStorage&) = delete;

    virtual int Open() = 0;
    virtual int Close() = 0;
    // Reads up to n bytes at the current position; the count read, or a negative status.
    virtual long ReadBuffer(BYTE* buffer, long n) = 0;
    // Appends n bytes; AL_SUCCESS or a negative status.
    virtual int WriteBuffer(const BYTE* buffer, long n) = 0;
    virtual long GetSize() const = 0;
    // Storage that is plain memory offers its free space for writing in place
    // (the decompressor then needs no copy); others return NULL.
    virtual BYTE* GetWriteSpace(DWORD& room) {
        room = 0;
        return nullptr;
    }
    virtual void CommitWrite(DWORD) {}

    const std::string& GetName() const { return mName; }
    int mStatus = AL_SUCCESS;

protected:
    std::string mName;
};

// A file named by a Windows path, read through a buffer of the given size.
class ALFile : public ALStorage {
public:
    ALFile(const char* fileName, int bufferSize = 4096, ALCase nameCase = 3);
    ~ALFile() override;
    int Open() override; // AL_SUCCESS when the file could be opened for reading
    int Close() override;
    // Whether the name still names the file that is open; a reader keeping the
    // file open between uses opens it again when it does not. FALSE once the
    // drive table changes. On a CD-ROM drive, whose files change only with the
    // disc, TRUE while GetVolumeInformation finds the volume it found before
    // the file was opened (a disc check, as the data-file locator makes before
    // each article, keeps this up to date). Elsewhere, and before any such
    // check, TRUE while the host file at the name is the open one, unchanged in
    // size and times.
    bool IsCurrent() const;
    int Seek(long address);
    long ReadBuffer(BYTE* buffer, long n) override;
    int WriteBuffer(const BYTE* buffer, long n) override;
    long GetSize() const override;

private:
    // What IsCurrent compares (a host file's identity and state at Open).
    struct Identity {
        unsigned long long device = 0, inode = 0;
        long long size = 0, modifiedSec = 0, modifiedNsec = 0, changedSec = 0, changedNsec = 0;
        bool operator==(const Identity&) const = default;
    };
    static Identity IdentityOf(const struct stat& st);
    int mFd = -1;
    long mPos = 0; // where the next read starts
    std::string mHostPath;
    std::shared_ptr<const void> mDrives; // the drive table in force at Open
    Identity mIdentity;
    char mDrive = 0;
    unsigned long long mVolume = 0;   // the CD-ROM volume seen at Open; 0: check the file
    [[maybe_unused]] int mBufferSize; // reads go straight to the file
};

// A caller's memory buffer of fixed size; written from its start.
class ALWinMemory : public ALStorage {
public:
    ALWinMemory(const char* bufferName, char* userBuffer, DWORD userBufferSize,
                ALCase nameCase = 2);
    int Open() override;
    int Close() override { return AL_SUCCESS; }
    long ReadBuffer(BYTE* buffer, long n) override;
    int WriteBuffer(const BYTE* buffer, long n) override;
    long GetSize() const override { return (long)mUsed; }
    BYTE* GetWriteSpace(DWORD& room) override {
        room = mCapacity - mUsed;
        return (BYTE*)mBuffer + mUsed;
    }
    void CommitWrite(DWORD n) override { mUsed += n <= mCapacity - mUsed ? n : mCapacity - mUsed; }

private:
    char* mBuffer;
    DWORD mCapacity;
    DWORD mUsed = 0;
    DWORD mReadPos = 0;
};

class ALPkDecompressor {
public:
    // Inflates one raw deflate stream, reading at most compressedLength bytes
    // (all when negative) and stopping at the stream's end; bytes after it are
    // padding. Never writes past the output object. AL_SUCCESS, or
    // AL_COMPRESSION_ERROR for a damaged or truncated stream, AL_BUFFER_FULL when
    // the output does not fit, AL_READ_ERROR when the input cannot be read.
    int Decompress(ALStorage& input, ALStorage& output, long compressedLength = -1);
};
