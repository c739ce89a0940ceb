// CMenu and the menu side of CCmdUI and CWnd.
#include "platform/afx/win/afx_extension.h"
#include "platform/afx/win/afx_menu.h"

#include "platform/res/resource.h"

#include <unordered_map>

// Ties menu handles to CMenu objects through two maps. Attach enters an owner in the permanent map
// and Detach takes it out; FromHandle looks there first and otherwise makes a temporary, kept
// until DeleteTempMap. GetSubMenu and CWnd::GetMenu return their results through FromHandle, so
// these may be temporaries. The CCmdUI methods act on a menu item by position if there is a menu,
// else on a control's window.
IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {
std::unordered_map<HMENU, CMenu*>& Permanent() {
    static std::unordered_map<HMENU, CMenu*> m;
    return m;
}
std::unordered_map<HMENU, CMenu*>& Temporary() {
    static std::unordered_map<HMENU, CMenu*> m;
    return m;
}
} // namespace

CMenu::~CMenu() {
    // A menu object owns the menu it holds, as its window object owns a window.
    DestroyMenu();
}

HMENU CMenu::GetSafeHmenu() const {
    const volatile void* self = this;
    return self ? m_hMenu : nullptr;
}

CMenu* PASCAL CMenu::FromHandlePermanent(HMENU h) {
    auto it = Permanent().find(h);
    return it == Permanent().end() ? nullptr : it->second;
}

CMenu* PASCAL CMenu::FromHandle(HMENU h) {
    if (!h)
        return nullptr;
    // An owner wins over a temporary made earlier for the same handle.
    if (CMenu* p = FromHandlePermanent(h))
        return p;
    CMenu*& t = Temporary()[h];
    if (!t) {
        t = new CMenu;
        t->m_hMenu = h;
    }
    return t;
}

void PASCAL CMenu::DeleteTempMap() {
    // Pointers to temporaries handed out by FromHandle, GetSubMenu or GetMenu dangle after this
    // loop, so callers must not store them.
    for (auto& [h, m] : Temporary()) {
        m->m_hMenu = nullptr; // a temporary object never destroys the menu
        delete m;
    }
    Temporary().clear();
}

BOOL CMenu::Attach(HMENU h) {
    // An object that already holds a menu refuses another; detach or destroy the first one before
    // reusing it.
    if (!h || m_hMenu)
        return FALSE;
    m_hMenu = h;
    Permanent()[h] = this;
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    if (h) {
        auto it = Permanent().find(h);
        // Another object may have attached the same handle since and taken over the entry, which
        // must then stay.
        if (it != Permanent().end() && it->second == this)
            Permanent().erase(it);
    }
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::CreateMenu() {
    return Attach(::CreateMenu());
}
BOOL CMenu::CreatePopupMenu() {
    return Attach(::CreatePopupMenu());
}
BOOL CMenu::LoadMenu(LPCSTR name) {
    return Attach(::LoadMenu(AfxFindResourceHandle(name, RT_MENU), name));
}
BOOL CMenu::LoadMenu(UINT id) {
    return LoadMenu(MAKEINTRESOURCE(id));
}

BOOL CMenu::DestroyMenu() {
    if (!m_hMenu)
        return FALSE;
    // Detached first, so the permanent map does not keep an entry for a handle that no longer
    // exists.
    HMENU h = Detach();
    return ::DestroyMenu(h);
}

CMenu* CMenu::GetSubMenu(int pos) const {
    // An item without a submenu gives a null handle, which FromHandle returns as a null pointer.
    return FromHandle(::GetSubMenu(m_hMenu, pos));
}
UINT CMenu::GetMenuItemCount() const {
    // The -1 of a failed call comes out as 0xFFFFFFFF, not as 0.
    return static_cast<UINT>(::GetMenuItemCount(m_hMenu));
}
UINT CMenu::GetMenuItemID(int pos) const {
    return ::GetMenuItemID(m_hMenu, pos);
}
UINT CMenu::GetMenuState(UINT id, UINT flags) const {
    return ::GetMenuState(m_hMenu, id, flags);
}
int CMenu::GetMenuString(UINT id, LPSTR s, int n, UINT flags) const {
    return ::GetMenuString(m_hMenu, id, s, n, flags);
}
int CMenu::GetMenuString(UINT id, CString& s, UINT flags) const {
    // Without a buffer the call only reports the length. For "Open" that is 4, so 5 characters are
    // reserved to fit the terminator, and ReleaseBuffer then sets the length actually copied.
    int n = ::GetMenuString(m_hMenu, id, nullptr, 0, flags);
    char* buf = s.GetBuffer(n + 1);
    int got = ::GetMenuString(m_hMenu, id, buf, n + 1, flags);
    s.ReleaseBuffer(got);
    return got;
}
UINT CMenu::EnableMenuItem(UINT id, UINT enable) {
    return ::EnableMenuItem(m_hMenu, id, enable);
}
UINT CMenu::CheckMenuItem(UINT id, UINT check) {
    return ::CheckMenuItem(m_hMenu, id, check);
}
BOOL CMenu::DeleteMenu(UINT pos, UINT flags) {
    return ::DeleteMenu(m_hMenu, pos, flags);
}
BOOL CMenu::RemoveMenu(UINT pos, UINT flags) {
    // Unlike DeleteMenu, this leaves a submenu opened by the item alive, for reuse or for the
    // caller to destroy.
    return ::RemoveMenu(m_hMenu, pos, flags);
}
BOOL CMenu::AppendMenu(UINT flags, UINT_PTR id, LPCSTR text) {
    // With MF_POPUP in flags, id carries the submenu's handle, hence its pointer-sized type.
    return ::AppendMenu(m_hMenu, flags, id, text);
}
BOOL CMenu::InsertMenu(UINT pos, UINT flags, UINT_PTR id, LPCSTR text) {
    return ::InsertMenu(m_hMenu, pos, flags, id, text);
}
BOOL CMenu::ModifyMenu(UINT pos, UINT flags, UINT_PTR id, LPCSTR text) {
    return ::ModifyMenu(m_hMenu, pos, flags, id, text);
}

// ---- CWnd

CMenu* CWnd::GetMenu() const {
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}
BOOL CWnd::SetMenu(CMenu* pMenu) {
    // Null takes the menu off the window. The previous menu is not destroyed here.
    return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr);
}
void CWnd::DrawMenuBar() {
    ::DrawMenuBar(m_hWnd);
}
void CWnd::OnInitMenu(CMenu*) {
    Default();
}
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) {
    Default();
}
void CWnd::OnMenuSelect(UINT, UINT, HMENU) {
    Default();
}
void CWnd::OnEnterMenuLoop(BOOL) {
    Default();
}
void CWnd::OnExitMenuLoop(BOOL) {
    Default();
}

// ---- CCmdUI on a menu item: the item at m_nIndex of m_pMenu

void CCmdUI::Enable(BOOL bOn) {
    if (m_pMenu) {
        m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
    } else if (m_pOther) {
        HWND h = AfxHwndOf(m_pOther);
        // Focus moves to the parent before the control is disabled; otherwise it would stay on a
        // window that takes no keyboard input.
        if (!bOn && ::GetFocus() == h)
            ::SetFocus(::GetParent(h));
        ::EnableWindow(h, bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
    if (m_pMenu)
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    else if (m_pOther)
        ::SendMessage(AfxHwndOf(m_pOther), BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
}

void CCmdUI::SetText(LPCSTR text) {
    if (m_pMenu) {
        // A submenu's item is named by its own menu, not through its first command.
        if (m_pSubMenu)
            return;
        // ModifyMenu replaces the item's flags along with its text, so the current state is read
        // and passed back in. Without it a greyed, checked item would come back enabled and
        // unchecked.
        UINT keep = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION) &
                    (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_HELP);
        m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | MF_STRING | keep, m_nID, text);
    } else if (m_pOther) {
        ::SetWindowText(AfxHwndOf(m_pOther), text);
    }
}

void CCmdUI::SetRadio(BOOL bOn) {
    // Marks this item alone; the others of its group need their own call to lose their mark.
    SetCheck(bOn ? 1 : 0);
}
