#pragma once
// Where the copy of the screen-size library writes its bytes. Without one the
// copy writes to the file itself; tests put one in that fails part way, as a
// full disk would.
#include "platform/base/windef.h"

class ICopyWriter {
public:
    virtual ~ICopyWriter() = default;
    // Writes nCount bytes to the open file fd (a C runtime descriptor); the
    // number written, fewer (or -1) when the write failed.
    virtual int Write(int fd, const void* pData, unsigned nCount) = 0;
};
