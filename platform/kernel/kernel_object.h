#pragma once
// Kernel objects behind HANDLEs: CloseHandle releases one and
// WaitForSingleObject waits on it. Other modules of the layer may hand out
// their own waitable objects through NewHandle.
#include "platform/base/windef.h"

#include <cstdint>
#include <memory>

#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_ABANDONED 0x00000080L
#define WAIT_TIMEOUT 0x00000102L
#define WAIT_FAILED ((DWORD)0xFFFFFFFF)

namespace pl {

class KernelObject {
public:
    virtual ~KernelObject() = default;
    // WAIT_OBJECT_0 when signalled within timeoutMs (INFINITE: no limit),
    // else WAIT_TIMEOUT; objects that cannot be waited on give WAIT_FAILED.
    virtual DWORD Wait(DWORD timeoutMs) = 0;

    // For a wait beside other things (a message loop's): a descriptor of the
    // waiter's own that becomes readable when the object may have changed (-1:
    // none), then BeginWait, then TakeSignal after each wake-up, which takes
    // the signal (an automatic-reset event's) when there is one. A pulse
    // counts only for waits begun before it.
    virtual int OpenWaitFd() { return -1; }
    virtual void CloseWaitFd(int fd);
    virtual uint64_t BeginWait() { return 0; }
    virtual bool TakeSignal(uint64_t /*since*/) { return Wait(0) == WAIT_OBJECT_0; }
};

// Reads away what woke a (non-blocking) wait descriptor.
void DrainWaitFd(int fd);
// Wait through the descriptor interface above, in real time.
DWORD WaitThroughFd(KernelObject& object, DWORD timeoutMs);

HANDLE NewHandle(std::shared_ptr<KernelObject> object);
// The object of a handle, or null (ERROR_INVALID_HANDLE).
std::shared_ptr<KernelObject> ObjectOf(HANDLE h);

} // namespace pl

// Closes the handle; the object lives on while other handles or waits hold it.
BOOL CloseHandle(HANDLE hObject);
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
