// Menus: the objects behind HMENU, made empty or from a menu template, and the
// calls that read and change their items; menu bars of top-level windows.
#include "platform/user/src/menu.h"

#include "platform/base/errors.h"
#include "platform/res/menu_template.h"
#include "platform/user/src/paint.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>

namespace pl::user {

namespace {
// Owns every menu in a table keyed by handle and implements the menu calls on top of it. A popup
// item stores its submenu's handle in id, so menus refer to each other by handle and each step
// down goes through GetMenuObject, which returns null for a destroyed menu. Calls that name an
// item find its menu and index through Find or FindByCommand, then read or edit that menu's item
// list. Structural changes call Dirty, which marks the layout stale. A top-level window keeps its
// bar's handle in its own id field.
constexpr DWORD kErrorInvalidMenuHandle = 1401;
// Doubles as the error result of several calls and as a position past any end for AppendMenu.
constexpr UINT kNoItem = 0xFFFFFFFF;
// What an item keeps of the flags a caller passes.
constexpr UINT kItemBits = MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_BITMAP | MF_OWNERDRAW |
                           MF_POPUP | MF_MENUBARBREAK | MF_MENUBREAK | MF_SEPARATOR | MF_DEFAULT |
                           MF_HELP | MF_HILITE;

// Handles are never reused, so a stale one stays invalid.
std::map<uintptr_t, std::unique_ptr<Menu>>& Menus() {
    // The map owns the menus through unique_ptr, so a Menu pointer stays valid while other menus
    // are added; Fill relies on that.
    static std::map<uintptr_t, std::unique_ptr<Menu>> menus;
    return menus;
}
uintptr_t g_nextMenu = 0x00030000;

HMENU NewMenu(bool popup) {
    auto m = std::make_unique<Menu>();
    m->handle = MakeHandle<HMENU>(g_nextMenu);
    g_nextMenu += 4;
    m->popup = popup;
    // The handle is copied out before m is moved into the table, after which m is null.
    HMENU h = m->handle;
    Menus()[HandleValue(h)] = std::move(m);
    return h;
}

// For calls that must report a bad handle; GetMenuObject does the same lookup without touching the
// last error.
Menu* Checked(HMENU h) {
    Menu* m = GetMenuObject(h);
    if (!m)
        SetLastError(kErrorInvalidMenuHandle);
    return m;
}

// The item a call names, by position or by command (searched through the submenus too).
struct Found {
    Menu* menu = nullptr;
    size_t index = 0;
};

// Searches depth first in item order, looking inside a submenu before comparing the popup item
// itself, which is matched by its submenu's handle. The first match wins.
Found FindByCommand(Menu* m, UINT id, int depth) {
    // MakeItem accepts any existing menu as a submenu, even an ancestor, so the depth limit is
    // what ends the recursion in a ring of menus.
    if (depth > 16)
        return {};
    for (size_t i = 0; i < m->items.size(); ++i) {
        MenuItem& it = m->items[i];
        if (it.flags & MF_POPUP) {
            if (Menu* sub = GetMenuObject(SubmenuOf(it)))
                if (Found f = FindByCommand(sub, id, depth + 1); f.menu)
                    return f;
            if (HandleValue(SubmenuOf(it)) == id)
                return {m, i};
        } else if (static_cast<UINT>(it.id) == id) {
            return {m, i};
        }
    }
    return {};
}

// The meaning of pos depends on flags: an index into this menu alone with MF_BYPOSITION, otherwise
// a command looked up in the submenus too.
Found Find(HMENU h, UINT pos, UINT flags) {
    Menu* m = Checked(h);
    if (!m)
        return {};
    if (flags & MF_BYPOSITION) {
        if (pos >= m->items.size())
            return {};
        return {m, pos};
    }
    return FindByCommand(m, pos, 0);
}

void DestroyTree(HMENU h, int depth) {
    auto it = Menus().find(HandleValue(h));
    if (it == Menus().end() || depth > 16)
        return;
    // The menu leaves the table before its submenus are visited, so a ring of menus or a submenu
    // used twice finds nothing the second time. The local pointer keeps the items alive for the
    // loop.
    std::unique_ptr<Menu> m = std::move(it->second);
    Menus().erase(it);
    for (const MenuItem& item : m->items)
        if (item.flags & MF_POPUP)
            DestroyTree(SubmenuOf(item), depth + 1);
}

void Dirty(Menu* m) {
    m->laidOutFor = -1;
}

// Builds an item without attaching it. For a popup, id must be the handle of an existing menu,
// which is then marked as a popup. On failure out is unchanged and the last error is set.
bool MakeItem(UINT flags, UINT_PTR id, LPCSTR text, MenuItem* out) {
    if (flags & MF_POPUP) {
        if (!GetMenuObject(reinterpret_cast<HMENU>(id))) {
            SetLastError(kErrorInvalidMenuHandle);
            return false;
        }
        GetMenuObject(reinterpret_cast<HMENU>(id))->popup = true;
    }
    out->flags = flags & kItemBits;
    out->id = id;
    out->text.clear();
    // With MF_BITMAP or MF_OWNERDRAW the text argument carries a bitmap handle or the
    // application's data, not a string, so it must not be copied as one.
    if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text)
        out->text = text;
    return true;
}

// Turns template items into menu items, creating a submenu for each popup. On failure the
// unfinished submenu is destroyed here; those already attached to m are left for the caller, who
// destroys m as a whole.
bool Fill(Menu* m, const std::vector<pl::res::MenuTemplateItem>& items, int depth) {
    if (depth > 16)
        return false;
    for (const auto& t : items) {
        MenuItem it;
        if (t.flags & MF_POPUP) {
            HMENU sub = NewMenu(true);
            if (!Fill(GetMenuObject(sub), t.items, depth + 1)) {
                DestroyTree(sub, 0);
                return false;
            }
            it.id = reinterpret_cast<UINT_PTR>(sub);
        } else {
            it.id = t.id;
        }
        it.flags = t.flags & kItemBits;
        it.text = t.text;
        // A plain item with id 0 and no text is how a template writes a separator.
        if (!(t.flags & MF_POPUP) && t.id == 0 && t.text.empty())
            it.flags |= MF_SEPARATOR;
        m->items.push_back(std::move(it));
    }
    return true;
}

} // namespace

Menu* GetMenuObject(HMENU h) {
    if (!h)
        return nullptr;
    auto it = Menus().find(HandleValue(h));
    return it == Menus().end() ? nullptr : it->second.get();
}

// The id is a handle just for popup items; for others it is a command and must not be looked up as
// a menu.
HMENU SubmenuOf(const MenuItem& item) {
    return (item.flags & MF_POPUP) ? reinterpret_cast<HMENU>(item.id) : nullptr;
}

bool IsSeparator(const MenuItem& item) {
    return (item.flags & MF_SEPARATOR) != 0;
}

// Returns the letter after the first single ampersand, in upper case, or 0 if there is none. A
// doubled one stands for a literal ampersand and is skipped: "Cut && &Paste" gives 'P'. An
// ampersand at the very end is ignored.
BYTE MnemonicOf(const std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<BYTE>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

// In a child window id is the control's number, not a menu handle, so children are turned away
// before the lookup.
Menu* MenuBarOf(const Window* w) {
    if (!w || (w->style & WS_CHILD) || w == Desktop())
        return nullptr;
    return GetMenuObject(reinterpret_cast<HMENU>(w->id));
}

// The handle counter is not reset, so handles from before stay invalid afterwards.
void ResetMenus() {
    Menus().clear();
}

} // namespace pl::user

using namespace pl::user;

HMENU CreateMenu() {
    return NewMenu(false);
}

HMENU CreatePopupMenu() {
    return NewMenu(true);
}

BOOL IsMenu(HMENU h) {
    return GetMenuObject(h) != nullptr;
}

BOOL DestroyMenu(HMENU h) {
    if (!Checked(h))
        return FALSE;
    DestroyTree(h, 0);
    return TRUE;
}

HMENU LoadMenu(HINSTANCE inst, LPCSTR name) {
    auto t = pl::res::LoadMenuTemplate(inst, name);
    if (!t) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    HMENU h = NewMenu(false);
    // A template that nests too deeply fails as a whole: the partly built tree is destroyed and
    // the same error is reported as for a missing one.
    if (!Fill(GetMenuObject(h), *t, 0)) {
        DestroyTree(h, 0);
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return h;
}

HMENU GetMenu(HWND hwnd) {
    Menu* m = MenuBarOf(Get(hwnd));
    return m ? m->handle : nullptr;
}

// A null menu takes the bar away. The previous menu is not destroyed, so its owner can use it
// again or must destroy it.
BOOL SetMenu(HWND hwnd, HMENU menu) {
    Window* w = Get(hwnd);
    if (!w || (w->style & WS_CHILD)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (menu && !Checked(menu))
        return FALSE;
    w->id = reinterpret_cast<UINT_PTR>(menu);
    if (Menu* m = GetMenuObject(menu)) {
        m->popup = false;
        Dirty(m);
    }
    // SWP_FRAMECHANGED makes the window work out its frame anew, since a bar added or removed
    // changes the client area. The new handle must be stored before this.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    return TRUE;
}

BOOL DrawMenuBar(HWND hwnd) {
    Window* w = Get(hwnd);
    Menu* m = MenuBarOf(w);
    if (!m) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The old height has to be read before the new layout is made, or there would be nothing to
    // compare with.
    int before = m->height;
    Dirty(m);
    // A bar that now takes more or fewer rows gives the client area a new size.
    if (MenuBarHeight(w) != before)
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    else
        RedrawFrame(w);
    return TRUE;
}

HMENU GetSubMenu(HMENU h, int pos) {
    Menu* m = GetMenuObject(h);
    if (!m || pos < 0 || static_cast<size_t>(pos) >= m->items.size())
        return nullptr;
    return SubmenuOf(m->items[static_cast<size_t>(pos)]);
}

int GetMenuItemCount(HMENU h) {
    Menu* m = Checked(h);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU h, int pos) {
    Menu* m = GetMenuObject(h);
    if (!m || pos < 0 || static_cast<size_t>(pos) >= m->items.size())
        return kNoItem;
    const MenuItem& it = m->items[static_cast<size_t>(pos)];
    if (it.flags & MF_POPUP)
        return kNoItem;
    return static_cast<UINT>(it.id);
}

// A null buffer asks for the length. Otherwise the text is cut to fit with its terminator, and the
// count copied is returned: "Paste" with cchMax 4 gives "Pas" and 3.
int GetMenuString(HMENU h, UINT item, LPSTR out, int cchMax, UINT flags) {
    Found f = Find(h, item, flags);
    if (!f.menu)
        return 0;
    const std::string& s = f.menu->items[f.index].text;
    if (!out)
        return static_cast<int>(s.size());
    if (cchMax <= 0)
        return 0;
    size_t n = std::min(s.size(), static_cast<size_t>(cchMax - 1));
    std::memcpy(out, s.data(), n);
    out[n] = 0;
    return static_cast<int>(n);
}

UINT GetMenuState(HMENU h, UINT item, UINT flags) {
    Found f = Find(h, item, flags);
    if (!f.menu)
        return kNoItem;
    const MenuItem& it = f.menu->items[f.index];
    if (it.flags & MF_POPUP) {
        Menu* sub = GetMenuObject(SubmenuOf(it));
        UINT count = sub ? static_cast<UINT>(sub->items.size()) : 0;
        // For a popup the item count sits above the low eight flag bits: five items and MF_POPUP
        // alone give 0x510.
        return (count << 8) | (it.flags & 0xFF);
    }
    return it.flags;
}

// The enable argument carries both the lookup mode and the new state; with neither MF_GRAYED nor
// MF_DISABLED the item becomes enabled. Returns the old bits. Nothing is redrawn, so a visible bar
// needs DrawMenuBar.
UINT EnableMenuItem(HMENU h, UINT item, UINT enable) {
    Found f = Find(h, item, enable);
    if (!f.menu)
        return kNoItem;
    MenuItem& it = f.menu->items[f.index];
    UINT old = it.flags & (MF_GRAYED | MF_DISABLED);
    it.flags = (it.flags & ~static_cast<UINT>(MF_GRAYED | MF_DISABLED)) |
               (enable & (MF_GRAYED | MF_DISABLED));
    return old;
}

// Works like EnableMenuItem, with the check mark as the bit that is set or cleared.
DWORD CheckMenuItem(HMENU h, UINT item, UINT check) {
    Found f = Find(h, item, check);
    if (!f.menu)
        return kNoItem;
    MenuItem& it = f.menu->items[f.index];
    DWORD old = it.flags & MF_CHECKED;
    it.flags = (it.flags & ~static_cast<UINT>(MF_CHECKED)) | (check & MF_CHECKED);
    return old;
}

BOOL InsertMenu(HMENU h, UINT pos, UINT flags, UINT_PTR id, LPCSTR text) {
    Menu* m = Checked(h);
    if (!m)
        return FALSE;
    Menu* into = m;
    size_t at = m->items.size();
    if (flags & MF_BYPOSITION) {
        // A position past the end is no error here but means append, which is why Find, which
        // rejects it, is not used.
        if (pos < m->items.size())
            at = pos;
    } else {
        Found f = FindByCommand(m, pos, 0);
        if (!f.menu)
            return FALSE;
        // By command, the new item goes in front of the one found, possibly inside a submenu.
        into = f.menu;
        at = f.index;
    }
    MenuItem it;
    if (!MakeItem(flags, id, text, &it))
        return FALSE;
    into->items.insert(into->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(it));
    Dirty(into);
    return TRUE;
}

BOOL AppendMenu(HMENU h, UINT flags, UINT_PTR id, LPCSTR text) {
    // The position is larger than any real one, so InsertMenu puts the item at the end.
    return InsertMenu(h, kNoItem, (flags & ~static_cast<UINT>(MF_BYCOMMAND)) | MF_BYPOSITION, id,
                      text);
}

BOOL ModifyMenu(HMENU h, UINT pos, UINT flags, UINT_PTR id, LPCSTR text) {
    Found f = Find(h, pos, flags);
    if (!f.menu)
        return FALSE;
    MenuItem it;
    // The new item is built first, so a bad submenu handle leaves the old item as it was. Its
    // flags replace the old ones entirely; a check mark not passed again is lost.
    if (!MakeItem(flags, id, text, &it))
        return FALSE;
    MenuItem& old = f.menu->items[f.index];
    // A submenu that the item no longer opens goes with it.
    HMENU oldSub = SubmenuOf(old);
    if (oldSub && oldSub != SubmenuOf(it))
        DestroyTree(oldSub, 0);
    it.rect = old.rect;
    old = std::move(it);
    Dirty(f.menu);
    return TRUE;
}

// Detaches the item but leaves its submenu alive, so that handle can be attached elsewhere;
// DeleteMenu destroys it too.
BOOL RemoveMenu(HMENU h, UINT pos, UINT flags) {
    Found f = Find(h, pos, flags);
    if (!f.menu)
        return FALSE;
    f.menu->items.erase(f.menu->items.begin() + static_cast<std::ptrdiff_t>(f.index));
    Dirty(f.menu);
    return TRUE;
}

BOOL DeleteMenu(HMENU h, UINT pos, UINT flags) {
    Found f = Find(h, pos, flags);
    if (!f.menu)
        return FALSE;
    // The submenu's handle must be read before the erase removes the item that holds it.
    HMENU sub = SubmenuOf(f.menu->items[f.index]);
    f.menu->items.erase(f.menu->items.begin() + static_cast<std::ptrdiff_t>(f.index));
    Dirty(f.menu);
    if (sub)
        DestroyTree(sub, 0);
    return TRUE;
}

// Takes a screen point. For the window's own bar it is made relative to the window's corner, not
// the client area: a window at (100, 50) turns (130, 60) into (30, 10). Otherwise the open menu
// windows are searched; -1 means no such menu is open.
int MenuItemFromPoint(HWND hwnd, HMENU h, POINT pt) {
    Window* w = Get(hwnd);
    Menu* bar = MenuBarOf(w);
    if (bar && bar->handle == h) {
        RECT wr;
        GetWindowRect(hwnd, &wr);
        // The result is dropped; the call is there to have the bar laid out before its items are
        // tested.
        MenuBarHeight(w);
        return MenuBarItemAt(w, POINT{pt.x - wr.left, pt.y - wr.top});
    }
    // An open menu answers for its window.
    for (Window* c : Desktop()->children) {
        // 32768 is the class atom of menu windows; their userData holds the handle of the menu
        // they show.
        if (c->cls->atom != 32768 || !(c->style & WS_VISIBLE))
            continue;
        if (reinterpret_cast<HMENU>(c->userData) != h)
            continue;
        POINT local = pt;
        ScreenToClient(c->hwnd, &local);
        return PopupItemAt(GetMenuObject(h), local);
    }
    return -1;
}

// Takes the item by position and gives its rectangle in screen coordinates, the reverse of
// MenuItemFromPoint. Bar items are offset by the window's corner, popup items by the client origin
// of the menu window. It fails if the menu is neither this window's bar nor shown in a menu
// window.
BOOL GetMenuItemRect(HWND hwnd, HMENU h, UINT item, LPRECT out) {
    Menu* m = GetMenuObject(h);
    if (!m || !out || item >= m->items.size())
        return FALSE;
    Window* w = Get(hwnd);
    Menu* bar = MenuBarOf(w);
    if (bar == m) {
        MenuBarHeight(w);
        RECT wr;
        GetWindowRect(hwnd, &wr);
        *out = m->items[item].rect;
        OffsetRect(out, wr.left, wr.top);
        return TRUE;
    }
    for (Window* c : Desktop()->children) {
        if (c->cls->atom != 32768 || reinterpret_cast<HMENU>(c->userData) != h)
            continue;
        *out = m->items[item].rect;
        POINT o = ClientScreenOrigin(c);
        OffsetRect(out, o.x, o.y);
        return TRUE;
    }
    return FALSE;
}
