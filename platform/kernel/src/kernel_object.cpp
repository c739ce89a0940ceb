#include "platform/kernel/kernel_object.h"

#include <map>
#include <mutex>

namespace pl {

namespace {
std::mutex g_mutex;
std::map<uintptr_t, std::shared_ptr<KernelObject>> g_objects;
uintptr_t g_next = 0x1004;
} // namespace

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
