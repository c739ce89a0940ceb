// Cursors: the standard shapes, cursor resources, the current cursor and its
// show count, and the host pointer that shows them.
#include "platform/user/src/cursor_image.h"
#include "platform/user/src/screen_link.h"
#include "platform/user/src/wnd.h"

#include <map>
#include <string>
#include <utility>

namespace pl::user {

int StockCursorId(HCURSOR c);

namespace {
HCURSOR g_cursor = nullptr;
int g_showCount = 0;
constexpr uintptr_t kStockBase = 0x00030000;
constexpr uintptr_t kCustomBase = 0x00034000;
// Loaded cursor resources by handle, and the handle each (module, name) got:
// loading the same resource again gives the same shared cursor.
std::map<uintptr_t, std::shared_ptr<const pl::PointerImage>> g_custom;
std::map<std::pair<uintptr_t, std::string>, uintptr_t> g_loaded;
uintptr_t g_nextCustom = kCustomBase;

pl::PointerShape ShapeOf(HCURSOR c) {
    pl::PointerShape shape;
    if (auto it = g_custom.find(HandleValue(c)); it != g_custom.end())
        shape.image = it->second;
    else if (c)
        shape.standard = StockCursorId(c) ? StockCursorId(c) : 32512;
    return shape;
}
} // namespace

std::string NameKey(LPCSTR name) {
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
    std::string s(name);
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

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

// Tells the screen what the pointer looks like; nothing happens before a
// screen is attached, which calls this once it is.
void ApplyPointer() {
    pl::Screen* s = AttachedScreen();
    if (!s)
        return;
    s->SetPointer(ShapeOf(g_cursor));
    s->ShowPointer(g_showCount >= 0);
}

void ResetCursor() {
    g_cursor = nullptr;
    g_showCount = 0;
    g_custom.clear();
    g_loaded.clear();
    g_nextCustom = kCustomBase;
}

} // namespace pl::user

using namespace pl::user;

HCURSOR LoadCursor(HINSTANCE inst, LPCSTR name) {
    if (!inst && IS_INTRESOURCE(name)) {
        auto id = reinterpret_cast<uintptr_t>(name);
        if ((id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32650))
            return StockCursor(name);
        return nullptr;
    }
    if (!name)
        return nullptr;
    const auto key = std::make_pair(HandleValue(inst), NameKey(name));
    if (auto it = g_loaded.find(key); it != g_loaded.end())
        return MakeHandle<HCURSOR>(it->second);
    auto image = pl::res::FindIconImage(inst, name, true);
    std::shared_ptr<pl::PointerImage> picture = image ? DecodeCursorImage(*image) : nullptr;
    if (!picture) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const uintptr_t h = g_nextCustom++;
    g_custom[h] = std::move(picture);
    g_loaded[key] = h;
    return MakeHandle<HCURSOR>(h);
}

HICON LoadIcon(HINSTANCE inst, LPCSTR name) {
    if (!inst && IS_INTRESOURCE(name)) {
        auto id = reinterpret_cast<uintptr_t>(name);
        if (id >= 32512 && id <= 32516)
            return MakeHandle<HICON>(0x00031000 + id);
    }
    // An icon resource at the system size, shared as LoadIcon's always are.
    return static_cast<HICON>(LoadImage(inst, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED));
}

HCURSOR SetCursor(HCURSOR c) {
    HCURSOR old = g_cursor;
    g_cursor = c;
    if (c != old)
        ApplyPointer();
    return old;
}

HCURSOR GetCursor() {
    return g_cursor;
}

int ShowCursor(BOOL show) {
    g_showCount += show ? 1 : -1;
    // The pointer shows while the count is zero or more.
    if (g_showCount == 0 || g_showCount == -1)
        ApplyPointer();
    return g_showCount;
}
