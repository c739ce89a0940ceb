#pragma once
// A copy writer that writes the first bytes and then fails, as a disk that
// fills up part way through the copy.
#include "core/app/CopyWriter.h"
#include "platform/fs/crt_io.h"

class FailingCopyWriter : public ICopyWriter {
public:
    explicit FailingCopyWriter(long nFailAfter) : m_nLeft(nFailAfter) {}
    int Write(int fd, const void* pData, unsigned nCount) override {
        const unsigned n =
            m_nLeft < static_cast<long>(nCount) ? static_cast<unsigned>(m_nLeft) : nCount;
        const int written = n ? _write(fd, pData, n) : 0;
        m_nLeft -= written > 0 ? written : 0;
        return written;
    }

private:
    long m_nLeft;
};
