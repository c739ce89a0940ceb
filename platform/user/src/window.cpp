// Windows: the handle table, creation and destruction, the tree and its queries.
#include "platform/base/errors.h"
#include "platform/user/desktop.h"
#include "platform/user/src/screen_link.h"
#include "platform/user/src/system_classes.h"
#include "platform/user/src/winpos.h"
#include "platform/user/src/wnd.h"
#include "platform/user/src/xproc.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <strings.h>
#include <unistd.h>

namespace pl::user {

namespace {
// Handles are small integers, never reused, so a stale handle stays invalid.
std::map<uintptr_t, std::unique_ptr<Window>>& Table() {
    // The table owns every Window; other Window pointers are borrowed and die when the entry is
    // erased. Code that sends a message therefore keeps the HWND and looks it up again afterwards.
    // Being ordered by handle, the map lists windows in creation order.
    static std::map<uintptr_t, std::unique_ptr<Window>> table;
    return table;
}
// Goes up by 4 for each window: 0x00010000, 0x00010004 and so on.
uintptr_t g_nextHandle = 0x00010000;
std::unique_ptr<WindowClass> g_desktopClass;
// Borrowed from the table, so it must be reset whenever the table is cleared.
Window* g_desktop = nullptr;
CreationHook g_creationHook = nullptr;

LRESULT CALLBACK DesktopProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_ERASEBKGND || m == WM_NCPAINT)
        return DefWindowProc(h, m, w, l);
    return DefWindowProc(h, m, w, l);
}

// Gives the window a handle and enters it in the table, nothing more. The caller fills in the
// class, procedure and parent, and links it among its siblings.
Window* NewWindow() {
    auto w = std::make_unique<Window>();
    w->hwnd = MakeHandle<HWND>(g_nextHandle);
    g_nextHandle += 4;
    Window* raw = w.get();
    Table()[HandleValue(raw->hwnd)] = std::move(w);
    return raw;
}

// Takes the window out of its parent's list but leaves w->parent set; SetParent overwrites it and
// FreeWindow is about to erase the window.
void Unlink(Window* w) {
    if (!w->parent)
        return;
    auto& c = w->parent->children;
    c.erase(std::remove(c.begin(), c.end(), w), c.end());
}

void SendParentNotify(Window* w, UINT event) {
    // Children tell their parents, up to the first that does not want to hear.
    Window* c = w;
    while ((c->style & WS_CHILD) && !(c->exStyle & WS_EX_NOPARENTNOTIFY) && c->parent &&
           c->parent != Desktop()) {
        Window* p = c->parent;
        // The id and handle stay those of the window it began with at each level; only the
        // receiver changes.
        Call(p, WM_PARENTNOTIFY, MAKEWPARAM(event, static_cast<WORD>(w->id)),
             reinterpret_cast<LPARAM>(w->hwnd));
        // The handler may have destroyed either window, and the climb needs both.
        if (!Get(w->hwnd) || !Get(p->hwnd))
            return;
        c = p;
    }
}

void SendDestroy(Window* w) {
    // WM_DESTROY goes to a window before its children.
    HWND h = w->hwnd;
    // Set before the message, so a handler that calls DestroyWindow on the same window gets TRUE
    // back at once instead of starting over.
    w->destroying = true;
    Call(w, WM_DESTROY, 0, 0);
    if (!Get(h))
        return;
    // Handles are copied first because handlers may destroy or reorder siblings, which would
    // invalidate an iterator over the live list.
    std::vector<HWND> kids;
    for (Window* c : w->children)
        kids.push_back(c->hwnd);
    for (HWND k : kids)
        if (Window* c = Get(k))
            SendDestroy(c);
}

// Frees the subtree from the leaves up. Each child unlinks itself from w->children, so the loop
// walks copied handles here too.
void FreeWindow(Window* w) {
    // WM_NCDESTROY goes to the children first; the handle dies with it.
    std::vector<HWND> kids;
    for (Window* c : w->children)
        kids.push_back(c->hwnd);
    for (HWND k : kids)
        if (Window* c = Get(k))
            FreeWindow(c);
    HWND h = w->hwnd;
    OnWindowDestroyed(w);
    Call(w, WM_NCDESTROY, 0, 0);
    // The WM_NCDESTROY handler could have removed the window itself, so the old pointer is not
    // used again until it is looked up.
    w = Get(h);
    if (!w)
        return;
    Unlink(w);
    // Other windows may still name this one as owner or last popup. The owner is a raw pointer and
    // would dangle once the entry is erased.
    for (Window* other : AllWindows()) {
        if (other->owner == w)
            other->owner = nullptr;
        if (other->lastActivePopup == h)
            other->lastActivePopup = nullptr;
    }
    // Erasing the entry deletes the Window, so this comes last and uses the handle saved above.
    Table().erase(HandleValue(h));
}
} // namespace

// The hook runs in CreateWindowEx before the first message to the new window. Passing null turns
// it off.
void SetCreationHook(CreationHook hook) {
    g_creationHook = hook;
}

// Returns null for a null, destroyed or unknown handle, which makes it the test for whether a
// window survived a message.
Window* Get(HWND hwnd) {
    if (!hwnd)
        return nullptr;
    auto it = Table().find(HandleValue(hwnd));
    return it == Table().end() ? nullptr : it->second.get();
}

// Built on first use. Its parent is not set, so walks up the tree stop here, and it is not in any
// child list.
Window* Desktop() {
    if (!g_desktop) {
        g_desktopClass = std::make_unique<WindowClass>();
        g_desktopClass->name = "#32769";
        g_desktopClass->atom = 32769;
        g_desktopClass->proc = DesktopProc;
        g_desktopClass->system = true;
        g_desktop = NewWindow();
        g_desktop->cls = g_desktopClass.get();
        g_desktop->proc = DesktopProc;
        g_desktop->style = WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
        SIZE s = ScreenSize();
        g_desktop->rcWindow = g_desktop->rcClient = RECT{0, 0, s.cx, s.cy};
        g_desktop->created = true;
    }
    return g_desktop;
}

// Only the rectangles change; no window is sent a message from here.
void ResizeDesktop(SIZE s) {
    Window* d = Desktop();
    d->rcWindow = d->rcClient = RECT{0, 0, s.cx, s.cy};
}

HWND Handle(const Window* w) {
    return w ? w->hwnd : nullptr;
}

// A snapshot of borrowed pointers, good only until a window is freed. Callers that send messages
// while looping should hold handles instead.
std::vector<Window*> AllWindows() {
    std::vector<Window*> v;
    for (auto& [k, w] : Table())
        v.push_back(w.get());
    return v;
}

// The desktop itself does not count, as it is not its own child.
bool IsTopLevel(const Window* w) {
    return w && w->parent == Desktop();
}

// rcWindow is relative to the parent's client area. If that area starts at (103, 122) on the
// screen, a child at (10, 20) starts at (113, 142).
POINT ScreenOrigin(const Window* w) {
    POINT p{w->rcWindow.left, w->rcWindow.top};
    if (w->parent) {
        POINT o = ClientScreenOrigin(w->parent);
        p.x += o.x;
        p.y += o.y;
    }
    return p;
}

// rcClient is also in the parent's client coordinates, not relative to the window's own corner, so
// adding the client origins of the ancestors is enough.
POINT ClientScreenOrigin(const Window* w) {
    POINT p{w->rcClient.left, w->rcClient.top};
    if (w->parent) {
        POINT o = ClientScreenOrigin(w->parent);
        p.x += o.x;
        p.y += o.y;
    }
    return p;
}

// One hidden ancestor hides the whole branch. A null window passes the loop and yields true, so
// callers check for null first.
bool IsVisibleOnScreen(const Window* w) {
    for (; w; w = w->parent)
        if (!(w->style & WS_VISIBLE))
            return false;
    return true;
}

// Calls the procedure directly, without going through SendMessage. The procedure may destroy the
// window, so w must be looked up again before further use.
LRESULT Call(Window* w, UINT msg, WPARAM wp, LPARAM lp) {
    if (!w || !w->proc)
        return 0;
    return w->proc(w->hwnd, msg, wp, lp);
}

void ResetAll() {
    // DestroyWindow edits the desktop's child list, so the handles are copied. One that already
    // went with its owner simply fails the lookup.
    std::vector<HWND> tops;
    if (g_desktop)
        for (Window* c : g_desktop->children)
            tops.push_back(c->hwnd);
    for (HWND h : tops)
        DestroyWindow(h);
    // Windows go before the classes, because each holds a raw pointer to its class.
    Table().clear();
    g_desktop = nullptr;
    g_desktopClass.reset();
    ResetClasses();
}

} // namespace pl::user

using namespace pl::user;

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                    int cx, int cy, HWND hParent, HMENU hMenu, HINSTANCE inst, LPVOID param) {
    AttachToScreen();
    const WindowClass* cc = FindClass(className, inst);
    if (!cc) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    auto* cls = const_cast<WindowClass*>(cc);
    Window* parent = nullptr;
    Window* owner = nullptr;
    if (style & WS_CHILD) {
        parent = (hParent == GetDesktopWindow()) ? Desktop() : Get(hParent);
        if (!parent) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
    } else {
        // For a window that is not a child, hParent names the owner: null means none, but a dead
        // handle is an error.
        if (hParent && !Get(hParent)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        parent = Desktop();
        // A top-level window is owned by its owner's top-level window.
        if (Window* o = Get(hParent)) {
            // A button given as hParent makes the dialog around it the owner. The desktop's handle
            // walks off the top to null, which leaves the window unowned.
            while (o && o->parent != Desktop())
                o = o->parent;
            if (o != Desktop())
                owner = o;
        }
    }
    // Overlapped windows always have a caption and clip their siblings.
    if (!(style & (WS_CHILD | WS_POPUP)))
        style |= WS_CAPTION | WS_CLIPSIBLINGS;
    // The edge bit follows from the frame style, whatever the caller passed. WS_CAPTION contains
    // WS_DLGFRAME, so windows with a caption get it.
    if ((exStyle & WS_EX_DLGMODALFRAME) || (style & (WS_DLGFRAME | WS_THICKFRAME)))
        exStyle |= WS_EX_WINDOWEDGE;
    else
        exStyle &= ~static_cast<DWORD>(WS_EX_WINDOWEDGE);

    SIZE scr = ScreenSize();
    if (!(style & WS_CHILD)) {
        // A popup with a default x keeps an explicit y; an overlapped window has its y replaced as
        // well.
        if (x == CW_USEDEFAULT) {
            x = 0;
            if (y == CW_USEDEFAULT || !(style & WS_POPUP))
                y = 0;
        }
        // A default width sets the height too, even if one was given: on a 1024 by 768 screen the
        // window becomes 768 by 576.
        if (cx == CW_USEDEFAULT) {
            cx = scr.cx * 3 / 4;
            cy = scr.cy * 3 / 4;
        }
    } else {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (cx == CW_USEDEFAULT)
            cx = cy = 0;
    }
    if (cx < 0)
        cx = 0;
    // This also catches CW_USEDEFAULT passed as the height alone, since that value is a large
    // negative number.
    if (cy < 0)
        cy = 0;

    // A top-level window without a menu of its own gets its class's.
    if (!(style & WS_CHILD) && !hMenu && !cls->menuName.empty())
        hMenu = LoadMenu(inst ? inst : cls->instance, cls->menuName.c_str());
    Window* w = NewWindow();
    HWND hwnd = w->hwnd;
    w->cls = cls;
    w->proc = cls->proc;
    // Visibility is held back until the window is fully created; ShowWindow at the end grants it.
    // The CREATESTRUCT still shows the style that was asked for.
    w->style = style & ~static_cast<DWORD>(WS_VISIBLE);
    w->exStyle = exStyle;
    w->parent = parent;
    w->owner = owner;
    w->instance = inst;
    // The menu argument doubles as the control id of a child window, which GetDlgItem compares.
    w->id = reinterpret_cast<UINT_PTR>(hMenu);
    // The extra bytes start at zero, and their count is the limit that ReadExtra and SetLong check
    // against.
    w->extra.assign(static_cast<size_t>(cls->wndExtra), 0);
    w->rcWindow = w->rcClient = RECT{x, y, x + cx, y + cy};
    w->vscroll.shown = (style & WS_VSCROLL) != 0;
    w->hscroll.shown = (style & WS_HSCROLL) != 0;
    // Top-level windows come up on top; children go below their older siblings,
    // so creation order is the tab order.
    if (parent == Desktop()) {
        auto& c = parent->children;
        // The list runs from top to bottom. A normal window goes just below the leading topmost
        // ones: T1, T2, A becomes T1, T2, B, A. A topmost window goes to the very front.
        auto it = c.begin();
        if (!(exStyle & WS_EX_TOPMOST))
            while (it != c.end() && ((*it)->exStyle & WS_EX_TOPMOST))
                ++it;
        c.insert(it, w);
    } else {
        parent->children.push_back(w);
    }

    // CREATESTRUCT lists height before width and y before x, so the order here is deliberate.
    CREATESTRUCT cs{param,      inst,      hMenu,  hParent, cy, cx, y, x, static_cast<LONG>(style),
                    windowName, className, exStyle};
    if (g_creationHook) {
        g_creationHook(hwnd, &cs);
        // The hook may destroy the window, and so may each message below; after each one the
        // handle is looked up again and creation ends with null if it is gone.
        if (!(w = Get(hwnd)))
            return nullptr;
    }

    if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
        // Windows with a sizing frame, and all overlapped ones, must respect the track limits from
        // the start.
        MINMAXINFO mmi = DefaultMinMaxInfo(w);
        Call(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
        if (!(w = Get(hwnd)))
            return nullptr;
        // With a minimum of 112 a width of 50 becomes 112. The inner max keeps the upper limit
        // from falling below the lower one, which std::clamp does not allow.
        cx = std::clamp(cx, static_cast<int>(mmi.ptMinTrackSize.x),
                        std::max(static_cast<int>(mmi.ptMinTrackSize.x),
                                 static_cast<int>(mmi.ptMaxTrackSize.x)));
        cy = std::clamp(cy, static_cast<int>(mmi.ptMinTrackSize.y),
                        std::max(static_cast<int>(mmi.ptMinTrackSize.y),
                                 static_cast<int>(mmi.ptMaxTrackSize.y)));
        // The create messages below must report the adjusted size, not the requested one.
        cs.cx = cx;
        cs.cy = cy;
        w->rcWindow = w->rcClient = RECT{x, y, x + cx, y + cy};
    }

    if (!Call(w, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        // Refused before it was created: it only hears WM_NCDESTROY.
        if ((w = Get(hwnd)))
            FreeWindow(w);
        return nullptr;
    }
    if (!(w = Get(hwnd)))
        return nullptr;
    w->created = true;
    // The client area is worked out before WM_CREATE, so a handler that lays out its children sees
    // the real size.
    RecalcClient(w);
    if (Call(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        // By now the window counts as created, so a refusal goes through the full destruction with
        // WM_DESTROY, unlike a refused WM_NCCREATE.
        if (Get(hwnd))
            DestroyWindow(hwnd);
        return nullptr;
    }
    if (!(w = Get(hwnd)))
        return nullptr;
    // A window shown at once gets its first WM_SIZE and WM_MOVE after it is shown.
    if (!w->sentSizeMove && !(style & WS_VISIBLE)) {
        // Marked before sending, so that anything the handlers do already sees the pair as sent.
        w->sentSizeMove = true;
        RECT& c = w->rcClient;
        Call(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right - c.left, c.bottom - c.top));
        if (!(w = Get(hwnd)))
            return nullptr;
        // The position is read afresh, because the WM_SIZE handler may have moved the window.
        Call(w, WM_MOVE, 0, MAKELPARAM(w->rcClient.left, w->rcClient.top));
        if (!(w = Get(hwnd)))
            return nullptr;
    }
    // Parents hear of the child only after its own WM_CREATE succeeded. A top-level window falls
    // straight through the loop there.
    SendParentNotify(w, WM_CREATE);
    if (!(w = Get(hwnd)))
        return nullptr;
    if (style & WS_VISIBLE) {
        int cmd = SW_SHOW;
        if (style & WS_MAXIMIZE)
            cmd = SW_SHOWMAXIMIZED;
        else if (style & WS_MINIMIZE)
            cmd = SW_SHOWMINIMIZED;
        // The state bits are cleared so that ShowWindow makes the change itself. If both were
        // given, maximize wins.
        w->style &= ~static_cast<DWORD>(WS_MAXIMIZE | WS_MINIMIZE);
        ShowWindow(hwnd, cmd);
    }
    return Get(hwnd) ? hwnd : nullptr;
}

HWND CreateWindow(LPCSTR cls, LPCSTR name, DWORD style, int x, int y, int cx, int cy, HWND parent,
                  HMENU menu, HINSTANCE inst, LPVOID param) {
    return CreateWindowEx(0, cls, name, style, x, y, cx, cy, parent, menu, inst, param);
}

// Tells the parents, hides the window, destroys what it owns, then sends WM_DESTROY down the tree
// and frees it from the leaves up. Handlers run between the steps, so the window is looked up
// again after each. A window that vanished on the way still counts as success.
BOOL DestroyWindow(HWND hwnd) {
    Window* w = Get(hwnd);
    if (!w || w == Desktop()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->destroying)
        return TRUE;
    // The parents are told while the child is still whole and can be queried.
    if (w->style & WS_CHILD)
        SendParentNotify(w, WM_DESTROY);
    if (!(w = Get(hwnd)))
        return TRUE;
    if (w->style & WS_VISIBLE) {
        if (w->style & WS_CHILD)
            ShowWindow(hwnd, SW_HIDE);
        else
            SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                         SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
    }
    // Hiding sends messages, and one of their handlers may have destroyed the window or be in the
    // middle of doing so.
    if (!(w = Get(hwnd)) || w->destroying)
        return TRUE;
    // Owned windows go first.
    if (IsTopLevel(w)) {
        // The search starts over after each owned window, since destroying one can change the
        // desktop's list in any way.
        for (;;) {
            HWND ownedWnd = nullptr;
            for (Window* o : Desktop()->children)
                if (o->owner == w && !o->destroying) {
                    ownedWnd = o->hwnd;
                    break;
                }
            if (!ownedWnd)
                break;
            DestroyWindow(ownedWnd);
            // An owned window that survived is cut loose; otherwise the search would keep finding
            // it and not end.
            if (Window* o = Get(ownedWnd))
                o->owner = nullptr;
        }
    }
    if (!(w = Get(hwnd)))
        return TRUE;
    SendDestroy(w);
    if ((w = Get(hwnd)))
        FreeWindow(w);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    // Handles of other programs' windows are not in this table and must be asked about remotely.
    if (IsRemote(hwnd))
        return RemoteIsWindow(hwnd);
    return Get(hwnd) != nullptr;
}

BOOL IsWindowVisible(HWND hwnd) {
    if (IsRemote(hwnd))
        return RemoteIsWindowVisible(hwnd);
    Window* w = Get(hwnd);
    return w && IsVisibleOnScreen(w);
}

// Looks at the window's own style only; a disabled parent does not count.
BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = Get(hwnd);
    return w && !(w->style & WS_DISABLED);
}

// The result says whether the window was disabled before, not whether the call worked.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = Get(hwnd);
    if (!w)
        return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        // The bit changes before WM_ENABLE goes out, so a handler that asks IsWindowEnabled gets
        // the new state.
        w->style &= ~static_cast<DWORD>(WS_DISABLED);
        SendMessage(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        // Sent while the window is still enabled, so it can end a drag or capture first.
        SendMessage(hwnd, WM_CANCELMODE, 0, 0);
        if (!(w = Get(hwnd)))
            return FALSE;
        w->style |= WS_DISABLED;
        HWND focus = GetFocus();
        // The focus may not stay on a disabled window or on anything inside it.
        if (focus && (focus == hwnd || IsChild(hwnd, focus)))
            SetFocus(nullptr);
        SendMessage(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

BOOL IsChild(HWND hParent, HWND hwnd) {
    Window* p = Get(hParent);
    Window* w = Get(hwnd);
    if (!p || !w)
        return FALSE;
    // The climb ends at the first window without WS_CHILD, so an owned popup is not a child of its
    // owner. A window is not its own child either.
    while ((w->style & WS_CHILD) && w->parent) {
        w = w->parent;
        if (w == p)
            return TRUE;
    }
    return FALSE;
}

BOOL IsIconic(HWND hwnd) {
    if (IsRemote(hwnd))
        return RemoteIsIconic(hwnd);
    Window* w = Get(hwnd);
    return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = Get(hwnd);
    return w && (w->style & WS_MAXIMIZE);
}

HWND GetDesktopWindow() {
    return Desktop()->hwnd;
}

HWND GetParent(HWND hwnd) {
    Window* w = Get(hwnd);
    if (!w)
        return nullptr;
    // A child reports its parent and a popup its owner. An overlapped window gets null even when
    // it has an owner.
    if (w->style & WS_CHILD)
        return w->parent == Desktop() ? nullptr : Handle(w->parent);
    if (w->style & WS_POPUP)
        return Handle(w->owner);
    return nullptr;
}

HWND SetParent(HWND hwnd, HWND hNew) {
    Window* w = Get(hwnd);
    Window* np = hNew ? Get(hNew) : Desktop();
    if (!w || !np || w == Desktop()) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    // Refuses a new parent that is the window itself or lies beneath it, as that would close the
    // tree into a loop.
    for (Window* a = np; a; a = a->parent)
        if (a == w)
            return nullptr;
    HWND old = Handle(w->parent);
    bool visible = (w->style & WS_VISIBLE) != 0;
    // Hidden in its old place and shown in the new one, so both areas can be repainted. The style
    // bits, WS_CHILD included, are left as they were.
    if (visible)
        ShowWindow(hwnd, SW_HIDE);
    if (!(w = Get(hwnd)))
        return nullptr;
    Unlink(w);
    w->parent = np;
    // The window comes in on top of its new siblings.
    np->children.insert(np->children.begin(), w);
    if (visible)
        ShowWindow(hwnd, SW_SHOWNA);
    return old;
}

HWND GetWindow(HWND hwnd, UINT cmd) {
    Window* w = Get(hwnd);
    if (!w)
        return nullptr;
    if (cmd == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front()->hwnd;
    if (cmd == GW_OWNER)
        return Handle(w->owner);
    // The answer is the highest owned window that is visible and enabled.
    if (cmd == GW_ENABLEDPOPUP) {
        for (Window* o : Desktop()->children)
            if (o->owner == w && (o->style & WS_VISIBLE) && !(o->style & WS_DISABLED))
                return o->hwnd;
        return nullptr;
    }
    if (!w->parent)
        return nullptr;
    // Siblings are stored from top to bottom, so next means the one below and previous the one
    // above.
    auto& s = w->parent->children;
    auto it = std::find(s.begin(), s.end(), w);
    switch (cmd) {
    case GW_HWNDFIRST:
        return s.front()->hwnd;
    case GW_HWNDLAST:
        return s.back()->hwnd;
    case GW_HWNDNEXT:
        return (it + 1 == s.end()) ? nullptr : (*(it + 1))->hwnd;
    case GW_HWNDPREV:
        return (it == s.begin()) ? nullptr : (*(it - 1))->hwnd;
    default:
        return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) {
    return GetWindow(hwnd ? hwnd : GetDesktopWindow(), GW_CHILD);
}
HWND GetNextWindow(HWND hwnd, UINT cmd) {
    return GetWindow(hwnd, cmd);
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    Window* w = Get(hwnd);
    if (!w || w == Desktop())
        return nullptr;
    if (flags == GA_PARENT)
        return Handle(w->parent);
    // Flags other than GA_PARENT climb to the top-level window first; GA_ROOTOWNER then goes on
    // along the owners.
    while (w->parent && w->parent != Desktop())
        w = w->parent;
    if (flags == GA_ROOTOWNER)
        while (w->owner)
            w = w->owner;
    return w->hwnd;
}

HWND GetLastActivePopup(HWND hwnd) {
    if (IsRemote(hwnd))
        return RemoteGetLastActivePopup(hwnd);
    Window* w = Get(hwnd);
    if (!w)
        return nullptr;
    Window* p = Get(w->lastActivePopup);
    // The recorded popup counts only while it is alive, owned by this window, visible and enabled.
    // Otherwise the window itself is the answer.
    if (p && p->owner == w && (p->style & WS_VISIBLE) && !(p->style & WS_DISABLED))
        return p->hwnd;
    return hwnd;
}

// A null class or title matches anything. The class is compared by atom or by name regardless of
// case, the title exactly.
static bool NameMatches(const Window* w, LPCSTR cls, LPCSTR title) {
    if (cls) {
        if (IS_INTRESOURCE(cls)) {
            if (w->cls->atom != static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(cls)))
                return false;
        } else if (::strcasecmp(w->cls->name.c_str(), cls) != 0) {
            return false;
        }
    }
    return !title || w->text == title;
}

HWND FindWindowEx(HWND hParent, HWND hAfter, LPCSTR cls, LPCSTR title) {
    Window* p = hParent ? Get(hParent) : Desktop();
    if (!p)
        return nullptr;
    // The search begins just after hAfter. If that is not a direct child of the parent, nothing is
    // found.
    bool seen = hAfter == nullptr;
    for (Window* c : p->children) {
        if (!seen) {
            seen = c->hwnd == hAfter;
            continue;
        }
        if (NameMatches(c, cls, title))
            return c->hwnd;
    }
    return nullptr;
}

HWND FindWindow(LPCSTR cls, LPCSTR title) {
    // This program's windows first, then the user's other programs'.
    if (HWND h = FindWindowEx(nullptr, nullptr, cls, title))
        return h;
    return RemoteFindWindow(cls, title);
}

BOOL EnumWindows(WNDENUMPROC fn, LPARAM lp) {
    std::vector<HWND> v;
    for (Window* c : Desktop()->children)
        v.push_back(c->hwnd);
    // The callback may destroy windows further down the list, so each handle is tested before its
    // turn.
    for (HWND h : v)
        if (IsWindow(h) && !fn(h, lp))
            return FALSE;
    // Then the user's other programs' windows.
    for (HWND h : RemoteTopLevelWindows())
        if (!fn(h, lp))
            return FALSE;
    return TRUE;
}

// Each child is reported before its own children: for B holding C, then D, the order is B, C, D. A
// callback that returns zero stops all levels.
static bool EnumChildren(Window* p, WNDENUMPROC fn, LPARAM lp) {
    std::vector<HWND> v;
    for (Window* c : p->children)
        v.push_back(c->hwnd);
    for (HWND h : v) {
        Window* c = Get(h);
        if (!c)
            continue;
        if (!fn(h, lp))
            return false;
        // The callback may have destroyed the child it was just given, so it is looked up again
        // before going deeper.
        if ((c = Get(h)) && !EnumChildren(c, fn, lp))
            return false;
    }
    return true;
}

BOOL EnumChildWindows(HWND hParent, WNDENUMPROC fn, LPARAM lp) {
    Window* p = hParent ? Get(hParent) : Desktop();
    if (!p || !fn)
        return FALSE;
    return EnumChildren(p, fn, lp) ? TRUE : FALSE;
}

static LONG_PTR ReadExtra(Window* w, int index, size_t size) {
    // The whole value must fit: with 8 extra bytes, index 4 is fine for 4 bytes but not for 8.
    if (index < 0 || static_cast<size_t>(index) + size > w->extra.size()) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    if (size == sizeof(LONG_PTR)) {
        LONG_PTR v = 0;
        // Copied bytewise because the index need not be aligned for the type.
        std::memcpy(&v, w->extra.data() + index, size);
        return v;
    }
    LONG v = 0;
    std::memcpy(&v, w->extra.data() + index, sizeof(v));
    return v;
}

static LONG_PTR GetLong(HWND hwnd, int index, size_t size) {
    Window* w = Get(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Zero and up address the class's extra bytes; the named fields have negative indexes.
    if (index >= 0)
        return ReadExtra(w, index, size);
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(GetParent(hwnd));
    case GWL_STYLE:
        // The cast makes a style with its top bit set, such as WS_POPUP, read as a negative
        // number.
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->exStyle);
    case GWLP_USERDATA:
        return w->userData;
    case GWLP_ID:
        return static_cast<LONG_PTR>(w->id);
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

static LONG_PTR SetLong(HWND hwnd, int index, LONG_PTR v, size_t size) {
    Window* w = Get(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Reading the old value first also sets the error code for a bad index, so the range check
    // below can just return.
    LONG_PTR old = GetLong(hwnd, index, size);
    if (index >= 0) {
        if (static_cast<size_t>(index) + size > w->extra.size())
            return 0;
        if (size == sizeof(LONG_PTR)) {
            std::memcpy(w->extra.data() + index, &v, size);
        } else {
            LONG l = static_cast<LONG>(v);
            std::memcpy(w->extra.data() + index, &l, sizeof(l));
        }
        return old;
    }
    switch (index) {
    case GWLP_WNDPROC:
        // Takes effect with the next message, as Call reads the procedure each time.
        w->proc = reinterpret_cast<WNDPROC>(v);
        break;
    case GWLP_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(v);
        break;
    case GWLP_USERDATA:
        w->userData = v;
        break;
    case GWLP_ID:
        w->id = static_cast<UINT_PTR>(v);
        break;
    case GWLP_HWNDPARENT:
        // For a child this moves it in the tree; for any other window it only changes the owner.
        if (w->style & WS_CHILD)
            SetParent(hwnd, reinterpret_cast<HWND>(v));
        else
            w->owner = Get(reinterpret_cast<HWND>(v));
        break;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
        struct tagSTYLESTRUCT {
            DWORD oldStyle, newStyle;
        } ss{static_cast<DWORD>(old), static_cast<DWORD>(v)};
        WPARAM which =
            index == GWL_STYLE ? static_cast<WPARAM>(GWL_STYLE) : static_cast<WPARAM>(GWL_EXSTYLE);
        // The handler gets the struct by pointer and may alter newStyle; whatever it leaves there
        // is what gets stored.
        Call(w, WM_STYLECHANGING, which, reinterpret_cast<LPARAM>(&ss));
        if (!(w = Get(hwnd)))
            return 0;
        if (index == GWL_STYLE)
            w->style = ss.newStyle;
        else
            w->exStyle = ss.newStyle;
        // The scroll bars follow the style bits and are updated before WM_STYLECHANGED, so its
        // handler sees both in step.
        w->vscroll.shown = (w->style & WS_VSCROLL) != 0;
        w->hscroll.shown = (w->style & WS_HSCROLL) != 0;
        Call(w, WM_STYLECHANGED, which, reinterpret_cast<LPARAM>(&ss));
        break;
    }
    default:
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return old;
}

LONG GetWindowLong(HWND h, int i) {
    // Cuts the value to 32 bits; pointers on a 64-bit platform need the Ptr forms.
    return static_cast<LONG>(GetLong(h, i, sizeof(LONG)));
}
LONG SetWindowLong(HWND h, int i, LONG v) {
    return static_cast<LONG>(SetLong(h, i, v, sizeof(LONG)));
}
LONG_PTR GetWindowLongPtr(HWND h, int i) {
    return GetLong(h, i, sizeof(LONG_PTR));
}
LONG_PTR SetWindowLongPtr(HWND h, int i, LONG_PTR v) {
    return SetLong(h, i, v, sizeof(LONG_PTR));
}

int GetWindowText(HWND hwnd, LPSTR buf, int max) {
    if (IsRemote(hwnd))
        return RemoteGetWindowText(hwnd, buf, max);
    if (!buf || max <= 0)
        return 0;
    // Emptied first, so a window that does not answer WM_GETTEXT leaves an empty string behind.
    buf[0] = 0;
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(buf)));
}

int GetWindowTextLength(HWND hwnd) {
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    if (!IsWindow(hwnd))
        return FALSE;
    return static_cast<BOOL>(SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)));
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = Get(hwnd);
    // Only a child keeps a control id in this field; a top-level window keeps its menu there.
    return w && (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0;
}

HWND GetDlgItem(HWND hDlg, int id) {
    Window* d = Get(hDlg);
    if (!d)
        return nullptr;
    // Looks at direct children only; if two share an id, the first in the sibling order is
    // returned.
    for (Window* c : d->children)
        if (static_cast<int>(c->id) == id)
            return c->hwnd;
    return nullptr;
}

BOOL GetWindowRect(HWND hwnd, LPRECT r) {
    Window* w = Get(hwnd);
    if (!w || !r)
        return FALSE;
    // The origin comes from the parent chain, while the size is the same in any coordinates.
    POINT o = ScreenOrigin(w);
    *r = RECT{o.x, o.y, o.x + (w->rcWindow.right - w->rcWindow.left),
              o.y + (w->rcWindow.bottom - w->rcWindow.top)};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT r) {
    Window* w = Get(hwnd);
    if (!w || !r)
        return FALSE;
    *r = RECT{0, 0, w->rcClient.right - w->rcClient.left, w->rcClient.bottom - w->rcClient.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, LPPOINT p) {
    Window* w = Get(hwnd);
    if (!w || !p)
        return FALSE;
    POINT o = ClientScreenOrigin(w);
    p->x += o.x;
    p->y += o.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, LPPOINT p) {
    Window* w = Get(hwnd);
    if (!w || !p)
        return FALSE;
    POINT o = ClientScreenOrigin(w);
    p->x -= o.x;
    p->y -= o.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, LPPOINT pts, UINT n) {
    // A null window stands for the screen, whose origin is (0, 0).
    POINT a{0, 0}, b{0, 0};
    if (from) {
        Window* w = Get(from);
        if (!w)
            return 0;
        a = ClientScreenOrigin(w);
    }
    // Both windows are checked before any point is touched, so a failed call leaves the array as
    // it was.
    if (to) {
        Window* w = Get(to);
        if (!w)
            return 0;
        b = ClientScreenOrigin(w);
    }
    // From an origin of (100, 50) to one of (30, 20) the shift is (70, 30), so (5, 5) becomes (75,
    // 35).
    LONG dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; i < n; ++i) {
        pts[i].x += dx;
        pts[i].y += dy;
    }
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL SetProp(HWND hwnd, LPCSTR name, HANDLE data) {
    Window* w = Get(hwnd);
    if (!w || !name)
        return FALSE;
    // An integer atom is stored as text, so atom 123 and the string "#123" name the same property.
    std::string key =
        IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name;
    // Names match regardless of case, and setting an existing one replaces its value, so a name
    // appears once in the list.
    for (auto& [k, v] : w->props)
        if (::strcasecmp(k.c_str(), key.c_str()) == 0) {
            v = data;
            return TRUE;
        }
    w->props.emplace_back(key, data);
    return TRUE;
}

HANDLE GetProp(HWND hwnd, LPCSTR name) {
    Window* w = Get(hwnd);
    if (!w || !name)
        return nullptr;
    std::string key =
        IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name;
    for (auto& [k, v] : w->props)
        if (::strcasecmp(k.c_str(), key.c_str()) == 0)
            return v;
    // A missing property and one stored as null look the same to the caller.
    return nullptr;
}

HANDLE RemoveProp(HWND hwnd, LPCSTR name) {
    Window* w = Get(hwnd);
    if (!w || !name)
        return nullptr;
    std::string key =
        IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name)) : name;
    for (auto it = w->props.begin(); it != w->props.end(); ++it)
        if (::strcasecmp(it->first.c_str(), key.c_str()) == 0) {
            // Saved before the entry goes, because the caller gets the value back; it is not freed
            // here.
            HANDLE v = it->second;
            w->props.erase(it);
            return v;
        }
    return nullptr;
}

DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD pid) {
    if (IsRemote(hwnd))
        return RemoteGetWindowThreadProcessId(hwnd, pid);
    if (!IsWindow(hwnd))
        return 0;
    // The process id is optional. Windows in this table all report the same UI thread.
    if (pid)
        *pid = static_cast<DWORD>(::getpid());
    return UiThreadId();
}
