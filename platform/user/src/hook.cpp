// The thread mouse hook: called for every mouse message before the program sees it.
#include "platform/base/errors.h"
#include "platform/user/src/queue.h"

#include <algorithm>

namespace pl::user {

namespace {
// Keeps a chain of mouse hooks in which the newest runs first. CallMouseHook calls just the front
// one; an older hook runs only when a newer one passes the call on through CallNextHookEx, using
// its own handle to mark its place.
struct Hook {
    HHOOK handle;
    HOOKPROC proc;
};
std::vector<Hook> g_hooks; // newest first
uintptr_t g_nextHook = 0x00020000;
} // namespace

bool CallMouseHook(const MSG& m, UINT hit, bool remove) {
    if (g_hooks.empty())
        return false;
    MOUSEHOOKSTRUCT mh{m.pt, m.hwnd, hit, 0};
    return g_hooks.front().proc(remove ? HC_ACTION : HC_NOREMOVE, m.message,
                                reinterpret_cast<LPARAM>(&mh)) != 0;
}

// g_nextHook keeps counting, so a handle from before the reset does not match a newer hook.
void ResetHooks() {
    g_hooks.clear();
}

} // namespace pl::user

using namespace pl::user;

HHOOK SetWindowsHookEx(int id, HOOKPROC proc, HINSTANCE, DWORD) {
    if (id != WH_MOUSE) {
        SetLastError(ERROR_INVALID_HOOK_FILTER);
        return nullptr;
    }
    if (!proc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HHOOK h = MakeHandle<HHOOK>(g_nextHook);
    g_nextHook += 4;
    g_hooks.insert(g_hooks.begin(), Hook{h, proc});
    return h;
}

BOOL UnhookWindowsHookEx(HHOOK h) {
    auto it =
        std::find_if(g_hooks.begin(), g_hooks.end(), [h](const Hook& k) { return k.handle == h; });
    if (it == g_hooks.end()) {
        SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    g_hooks.erase(it);
    return TRUE;
}

// Runs the hook installed before h. After installing A and then B the list is B, A: B's handle
// leads to A, while A's handle or an unknown one gives 0.
LRESULT CallNextHookEx(HHOOK h, int code, WPARAM wp, LPARAM lp) {
    auto it =
        std::find_if(g_hooks.begin(), g_hooks.end(), [h](const Hook& k) { return k.handle == h; });
    if (it == g_hooks.end() || ++it == g_hooks.end())
        return 0;
    return it->proc(code, wp, lp);
}
