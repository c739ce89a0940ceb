// Window classes: registration, look-up and the class words.
#include "platform/base/errors.h"
#include "platform/user/src/system_classes.h"
#include "platform/user/src/wnd.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace pl::user {

namespace {
// Keeps the registered classes in one list, newest first, and answers look-ups by scanning from
// the front. This order lets a program's class hide a system class of the same name, provided the
// system classes are registered first. Windows point directly at their class record, so each
// record sits in its own allocation and does not move when the list grows. The class words read
// and write that shared record.
std::vector<std::unique_ptr<WindowClass>>& Classes() {
    static std::vector<std::unique_ptr<WindowClass>> classes;
    return classes;
}
// Generated atoms start where the integer atoms end, so a generated one cannot equal a name passed
// as a number below 0xC000.
ATOM g_nextAtom = 0xC000;

std::string NameOf(LPCSTR name) {
    // A numeric name becomes text with a hash sign: 100 is stored as "#100".
    if (IS_INTRESOURCE(name))
        return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
    return name;
}

WindowClass* Lookup(LPCSTR name) {
    // A null name would also pass IS_INTRESOURCE, as the number 0, so it is turned away first.
    if (!name)
        return nullptr;
    EnsureSystemClasses();
    // Numeric names are matched by atom, strings by name without regard to case. The first match
    // from the front wins.
    for (auto& c : Classes()) {
        if (IS_INTRESOURCE(name)) {
            if (c->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name)))
                return c.get();
        } else if (::strcasecmp(c->name.c_str(), name) == 0) {
            return c.get();
        }
    }
    return nullptr;
}
} // namespace

const WindowClass* FindClass(LPCSTR name, HINSTANCE) {
    return Lookup(name);
}

// Returns the class atom, or 0 with the last error set. It does not set up the system classes
// itself; RegisterClass does that before calling here.
ATOM Register(const WNDCLASSEX& wc, bool system) {
    if (!wc.lpszClassName || !wc.lpfnWndProc || wc.cbClsExtra < 0 || wc.cbWndExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!IS_INTRESOURCE(wc.lpszClassName)) {
        for (auto& c : Classes())
            if (::strcasecmp(c->name.c_str(), wc.lpszClassName) == 0 && !c->system) {
                SetLastError(ERROR_CLASS_ALREADY_EXISTS);
                return 0;
            }
    }
    auto c = std::make_unique<WindowClass>();
    c->name = NameOf(wc.lpszClassName);
    c->atom = IS_INTRESOURCE(wc.lpszClassName)
                  ? static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(wc.lpszClassName))
                  : g_nextAtom++;
    c->style = wc.style;
    c->proc = wc.lpfnWndProc;
    c->clsExtra = wc.cbClsExtra;
    c->wndExtra = wc.cbWndExtra;
    c->instance = wc.hInstance;
    c->icon = wc.hIcon;
    c->iconSm = wc.hIconSm;
    c->cursor = wc.hCursor;
    c->background = wc.hbrBackground;
    if (wc.lpszMenuName)
        c->menuName = NameOf(wc.lpszMenuName);
    // The extra class bytes start as zeros, and their size is what bounds the offsets in
    // GetClassLongPtr and SetClassLongPtr.
    c->extra.assign(static_cast<size_t>(wc.cbClsExtra), 0);
    c->system = system;
    // Read now, because c is empty once it has been moved into the list.
    ATOM atom = c->atom;
    // A program's class of the same name as a system class takes its place.
    Classes().insert(Classes().begin(), std::move(c));
    return atom;
}

void ResetClasses() {
    // This frees the class records, so windows that still point at one must be gone by then.
    Classes().clear();
    ResetSystemClasses();
}

} // namespace pl::user

using namespace pl::user;

ATOM RegisterClass(const WNDCLASS* wc) {
    if (!wc) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The fields are given by position in WNDCLASSEX order. The closing nullptr is the small icon,
    // which WNDCLASS does not have.
    WNDCLASSEX ex{sizeof(WNDCLASSEX), wc->style,        wc->lpfnWndProc,   wc->cbClsExtra,
                  wc->cbWndExtra,     wc->hInstance,    wc->hIcon,         wc->hCursor,
                  wc->hbrBackground,  wc->lpszMenuName, wc->lpszClassName, nullptr};
    // The order matters: system classes registered after the program's class would go in front of
    // it and hide it.
    EnsureSystemClasses();
    return Register(ex, false);
}

// The instance is ignored; classes are found by name or atom alone.
BOOL GetClassInfoEx(HINSTANCE, LPCSTR name, LPWNDCLASSEX out) {
    WindowClass* c = Lookup(name);
    if (!c || !out) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    out->cbSize = sizeof(WNDCLASSEX);
    out->style = c->style;
    out->lpfnWndProc = c->proc;
    out->cbClsExtra = c->clsExtra;
    out->cbWndExtra = c->wndExtra;
    out->hInstance = c->instance;
    out->hIcon = c->icon;
    out->hCursor = c->cursor;
    out->hbrBackground = c->background;
    // The name pointers lead into the class record itself, so they are good only while the class
    // stays registered and unchanged. The caller must not free them.
    out->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
    out->lpszClassName = c->name.c_str();
    out->hIconSm = c->iconSm;
    return TRUE;
}

BOOL GetClassInfo(HINSTANCE inst, LPCSTR name, LPWNDCLASS out) {
    WNDCLASSEX ex{};
    if (!out || !GetClassInfoEx(inst, name, &ex))
        return FALSE;
    *out = WNDCLASS{ex.style, ex.lpfnWndProc, ex.cbClsExtra,    ex.cbWndExtra,   ex.hInstance,
                    ex.hIcon, ex.hCursor,     ex.hbrBackground, ex.lpszMenuName, ex.lpszClassName};
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buf, int max) {
    Window* w = Get(hwnd);
    if (!w || !buf || max <= 0)
        return 0;
    // One byte is kept for the terminator: with max 4, "Button" gives "But" and the result is 3.
    size_t n = std::min(w->cls->name.size(), static_cast<size_t>(max - 1));
    std::memcpy(buf, w->cls->name.data(), n);
    buf[n] = 0;
    return static_cast<int>(n);
}

ULONG_PTR GetClassLongPtr(HWND hwnd, int index) {
    Window* w = Get(hwnd);
    if (!w)
        return 0;
    WindowClass* c = w->cls;
    // Indexes from zero up are byte offsets into the extra class memory. A LONG is read, and the
    // whole of it must lie inside.
    if (index >= 0) {
        if (index + static_cast<int>(sizeof(LONG_PTR)) > c->clsExtra &&
            index + static_cast<int>(sizeof(LONG)) > c->clsExtra)
            return 0;
        LONG v = 0;
        // Copied rather than read through a pointer, because the offset need not be aligned.
        std::memcpy(&v, c->extra.data() + index, sizeof(v));
        return static_cast<ULONG>(v);
    }
    switch (index) {
    case GCL_STYLE:
        return c->style;
    case GCLP_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(c->proc);
    case GCLP_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(c->cursor);
    case GCLP_HICON:
        return reinterpret_cast<ULONG_PTR>(c->icon);
    case GCLP_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(c->background);
    case GCLP_HMODULE:
        return reinterpret_cast<ULONG_PTR>(c->instance);
    case GCL_CBWNDEXTRA:
        return static_cast<ULONG_PTR>(c->wndExtra);
    case GCL_CBCLSEXTRA:
        return static_cast<ULONG_PTR>(c->clsExtra);
    case GCW_ATOM:
        return c->atom;
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

ULONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR v) {
    Window* w = Get(hwnd);
    if (!w)
        return 0;
    WindowClass* c = w->cls;
    // The old value is fetched before the switch overwrites it, using the same index rules.
    ULONG_PTR old = GetClassLongPtr(hwnd, index);
    switch (index) {
    case GCL_STYLE:
        c->style = static_cast<UINT>(v);
        break;
    case GCLP_WNDPROC:
        c->proc = reinterpret_cast<WNDPROC>(v);
        break;
    case GCLP_HCURSOR:
        c->cursor = reinterpret_cast<HCURSOR>(v);
        break;
    case GCLP_HICON:
        c->icon = reinterpret_cast<HICON>(v);
        break;
    case GCLP_HBRBACKGROUND:
        c->background = reinterpret_cast<HBRUSH>(v);
        break;
    default:
        // Extra memory is written only if the whole LONG fits. The negative indexes without a case
        // above, such as GCW_ATOM, end up in the error branch and so are read-only.
        if (index >= 0 && index + static_cast<int>(sizeof(LONG)) <= c->clsExtra) {
            LONG l = static_cast<LONG>(v);
            std::memcpy(c->extra.data() + index, &l, sizeof(l));
        } else {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
    }
    return old;
}
