/*
 * Keeps the process-wide table from handle values to shared kernel objects, and waits on them. The
 * table holds one reference and ObjectOf hands out another, so an object that is being waited on
 * outlives the closing of its handle. WaitForSingleObject leaves the waiting to the object itself;
 * WaitThroughFd is a ready loop for objects that are woken through a descriptor.
 */
#include "platform/kernel/kernel_object.h"

#include "platform/kernel/src/session.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <map>
#include <mutex>
#include <poll.h>
#include <unistd.h>

namespace pl {

namespace {
std::mutex g_mutex;
std::map<uintptr_t, std::shared_ptr<KernelObject>> g_objects;
uintptr_t g_next = 0x1004;
} // namespace

// The counter only goes up (0x1004, 0x1008, ...), so a closed handle's value does not come to mean
// a newer object.
HANDLE NewHandle(std::shared_ptr<KernelObject> object) {
    std::lock_guard lock(g_mutex);
    uintptr_t h = g_next;
    g_next += 4;
    g_objects[h] = std::move(object);
    return MakeHandle<HANDLE>(h);
}

std::shared_ptr<KernelObject> ObjectOf(HANDLE h) {
    std::lock_guard lock(g_mutex);
    auto it = g_objects.find(HandleValue(h));
    if (it == g_objects.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return it->second;
}

void KernelObject::CloseWaitFd(int fd) {
    if (fd >= 0)
        ::close(fd);
}

// The descriptor must be non-blocking, or the read after the last byte would hang.
void DrainWaitFd(int fd) {
    char buf[4096];
    while (::read(fd, buf, sizeof buf) > 0) {
    }
}

// The descriptor is opened before the first check, so a wake-up that arrives between the check and
// the poll is still waiting in it.
DWORD WaitThroughFd(KernelObject& object, DWORD timeoutMs) {
    int fd = object.OpenWaitFd();
    uint64_t since = object.BeginWait();
    uint64_t start = session::HostMs();
    DWORD result = WAIT_TIMEOUT;
    for (;;) {
        // Checked before the time limit, so a timeout of 0 still takes a signal that is already
        // there.
        if (object.TakeSignal(since)) {
            result = WAIT_OBJECT_0;
            break;
        }
        uint64_t spent = session::HostMs() - start;
        if (timeoutMs != INFINITE && spent >= timeoutMs)
            break;
        int wait = timeoutMs == INFINITE ? -1
                                         : static_cast<int>(std::min<uint64_t>(
                                               timeoutMs - spent, static_cast<uint64_t>(INT_MAX)));
        if (fd < 0) {
            result = WAIT_FAILED;
            break;
        }
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, wait) < 0 && errno != EINTR) {
            result = WAIT_FAILED;
            break;
        }
        // Old bytes would make the next poll return at once. A wake-up alone proves nothing, so
        // the loop goes back to TakeSignal.
        DrainWaitFd(fd);
    }
    object.CloseWaitFd(fd);
    return result;
}

} // namespace pl

BOOL CloseHandle(HANDLE hObject) {
    std::shared_ptr<pl::KernelObject> object; // released outside the lock
    {
        std::lock_guard lock(pl::g_mutex);
        auto it = pl::g_objects.find(HandleValue(hObject));
        if (it == pl::g_objects.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        // Moved out so that a destructor runs after the lock is gone; one that used the handle
        // table would otherwise deadlock on g_mutex.
        object = std::move(it->second);
        pl::g_objects.erase(it);
    }
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds) {
    auto object = pl::ObjectOf(hHandle);
    if (!object)
        return WAIT_FAILED;
    return object->Wait(dwMilliseconds);
}
