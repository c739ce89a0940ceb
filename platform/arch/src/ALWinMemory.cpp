/*
 * Keeps a write end and a read position over a buffer the caller owns; reads stop at what was
 * written, and Open rewinds both.
 */
#include <cstring>

#include "platform/arch/arch.h"

ALWinMemory::ALWinMemory(const char* bufferName, char* userBuffer, DWORD userBufferSize, ALCase)
    : ALStorage(bufferName), mBuffer(userBuffer), mCapacity(userBuffer ? userBufferSize : 0) {}

int ALWinMemory::Open() {
    mUsed = 0;
    mReadPos = 0;
    return mStatus = AL_SUCCESS;
}

long ALWinMemory::ReadBuffer(BYTE* buffer, long n) {
    const DWORD left = mUsed - mReadPos;
    const DWORD take = n < 0 ? 0 : ((DWORD)n < left ? (DWORD)n : left);
    memcpy(buffer, mBuffer + mReadPos, take);
    mReadPos += take;
    return (long)take;
}

int ALWinMemory::WriteBuffer(const BYTE* buffer, long n) {
    // A write that does not fit copies nothing. mUsed never exceeds mCapacity, so the subtraction
    // cannot wrap.
    if (n < 0 || (DWORD)n > mCapacity - mUsed)
        return mStatus = AL_BUFFER_FULL;
    memcpy(mBuffer + mUsed, buffer, (size_t)n);
    mUsed += (DWORD)n;
    return AL_SUCCESS;
}
