// Cursors: the standard shapes, the current cursor and its show count.
#include "platform/user/src/wnd.h"

namespace pl::user {

namespace {
HCURSOR g_cursor = nullptr;
int g_showCount = 0;
constexpr uintptr_t kStockBase = 0x00030000;
} // namespace

// Standard cursors are handles whose value carries the IDC_ number.
HCURSOR StockCursor(LPCSTR id) {
    return MakeHandle<HCURSOR>(kStockBase + (reinterpret_cast<uintptr_t>(id) & 0xFFFF));
}

int StockCursorId(HCURSOR c) {
    uintptr_t v = HandleValue(c);
    if (v >= kStockBase + 32512 && v <= kStockBase + 32650)
        return static_cast<int>(v - kStockBase);
    return 0;
}

void ResetCursor() {
    g_cursor = nullptr;
    g_showCount = 0;
}

} // namespace pl::user

using namespace pl::user;

HCURSOR LoadCursor(HINSTANCE inst, LPCSTR name) {
    if (!inst && IS_INTRESOURCE(name)) {
        auto id = reinterpret_cast<uintptr_t>(name);
        if ((id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32650))
            return StockCursor(name);
    }
    return nullptr;
}

HICON LoadIcon(HINSTANCE inst, LPCSTR name) {
    if (!inst && IS_INTRESOURCE(name)) {
        auto id = reinterpret_cast<uintptr_t>(name);
        if (id >= 32512 && id <= 32516)
            return MakeHandle<HICON>(0x00031000 + id);
    }
    return nullptr;
}

HCURSOR SetCursor(HCURSOR c) {
    HCURSOR old = g_cursor;
    g_cursor = c;
    return old;
}

HCURSOR GetCursor() { return g_cursor; }

int ShowCursor(BOOL show) {
    g_showCount += show ? 1 : -1;
    return g_showCount;
}

BOOL ClipCursor(const RECT*) { return TRUE; }
BOOL DestroyCursor(HCURSOR) { return TRUE; }
BOOL DestroyIcon(HICON) { return TRUE; }
