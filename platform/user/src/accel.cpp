// Accelerator tables: keys that stand for menu commands.
#include "platform/base/errors.h"
#include "platform/res/accelerator_table.h"
#include "platform/user/src/menu.h"

#include <map>
#include <memory>
#include <vector>

namespace pl::user {

namespace {
constexpr DWORD kErrorInvalidAccelHandle = 1403;

std::map<uintptr_t, std::vector<ACCEL>>& Tables() {
    static std::map<uintptr_t, std::vector<ACCEL>> tables;
    return tables;
}
uintptr_t g_nextTable = 0x00040000;

HACCEL NewTable(std::vector<ACCEL> entries) {
    HACCEL h = MakeHandle<HACCEL>(g_nextTable);
    g_nextTable += 4;
    Tables()[HandleValue(h)] = std::move(entries);
    return h;
}

bool Down(int vk) {
    return (GetKeyState(vk) & 0x8000) != 0;
}

// A key press or character that an entry names, with the same Shift, Ctrl and Alt.
bool Matches(const ACCEL& a, const MSG& m) {
    bool alt = (m.lParam & (1 << 29)) != 0;
    bool keyMsg = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
    bool charMsg = m.message == WM_CHAR || m.message == WM_SYSCHAR;
    if (a.fVirt & FVIRTKEY) {
        if (!keyMsg || a.key != (m.wParam & 0xFFFF))
            return false;
        return ((a.fVirt & FSHIFT) != 0) == Down(VK_SHIFT) &&
               ((a.fVirt & FCONTROL) != 0) == Down(VK_CONTROL) && ((a.fVirt & FALT) != 0) == alt;
    }
    if (!charMsg || a.key != (m.wParam & 0xFFFF))
        return false;
    return ((a.fVirt & FALT) != 0) == alt;
}

// Whether the window's menu shows the command as unavailable.
bool DisabledInMenu(HWND hwnd, UINT cmd) {
    HMENU bar = GetMenu(GetAncestor(hwnd, GA_ROOT));
    if (!bar)
        return false;
    UINT state = GetMenuState(bar, cmd, MF_BYCOMMAND);
    return state != 0xFFFFFFFF && (state & (MF_GRAYED | MF_DISABLED));
}
// The pop-up that holds a command directly and its place in the menu above it,
// searched through the nested pop-ups; NULL when no item gives the command.
HMENU PopupHolding(HMENU menu, UINT cmd, int* place) {
    Menu* m = GetMenuObject(menu);
    if (!m)
        return nullptr;
    for (size_t i = 0; i < m->items.size(); ++i) {
        HMENU sub = SubmenuOf(m->items[i]);
        Menu* s = sub ? GetMenuObject(sub) : nullptr;
        if (!s)
            continue;
        for (const MenuItem& item : s->items)
            if (!SubmenuOf(item) && !IsSeparator(item) && item.id == cmd) {
                *place = static_cast<int>(i);
                return sub;
            }
        if (HMENU deeper = PopupHolding(sub, cmd, place))
            return deeper;
    }
    return nullptr;
}
} // namespace

void ResetAccelerators() {
    Tables().clear();
}

} // namespace pl::user

using namespace pl::user;

HACCEL LoadAccelerators(HINSTANCE inst, LPCSTR name) {
    auto table = pl::res::LoadAcceleratorTable(inst, name);
    if (!table) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::vector<ACCEL> entries;
    for (const pl::res::AcceleratorEntry& e : *table)
        entries.push_back(ACCEL{e.flags, e.key, e.command});
    return NewTable(std::move(entries));
}

HACCEL CreateAcceleratorTable(LPACCEL entries, int count) {
    if (!entries || count <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return NewTable(std::vector<ACCEL>(entries, entries + count));
}

BOOL DestroyAcceleratorTable(HACCEL h) {
    if (!Tables().erase(HandleValue(h))) {
        SetLastError(kErrorInvalidAccelHandle);
        return FALSE;
    }
    return TRUE;
}

int TranslateAccelerator(HWND hwnd, HACCEL h, LPMSG m) {
    auto it = Tables().find(HandleValue(h));
    if (it == Tables().end() || !m || !IsWindow(hwnd)) {
        SetLastError(kErrorInvalidAccelHandle);
        return 0;
    }
    for (const ACCEL& a : it->second) {
        if (!Matches(a, *m))
            continue;
        // The menu is asked first, as when it opens, so that it shows the
        // command's state: the bar, then the pop-up that holds the command.
        if (HMENU bar = GetMenu(hwnd)) {
            SendMessage(hwnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar), 0);
            int place = 0;
            if (HMENU popup = IsWindow(hwnd) ? PopupHolding(bar, a.cmd, &place) : nullptr)
                SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup),
                            MAKELPARAM(place, FALSE));
        }
        if (IsWindow(hwnd) && !DisabledInMenu(hwnd, a.cmd))
            SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
        return 1;
    }
    return 0;
}
