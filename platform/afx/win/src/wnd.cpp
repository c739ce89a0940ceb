// CWnd: the handle map, the framework's window procedure, message-map dispatch,
// creation and destruction.
#include "platform/afx/win/afx_menu.h"
#include "platform/afx/win/afx_winapp.h"
#include "platform/afx/win/src/afx_internal.h"
#include "platform/kernel/clock.h"
#include "platform/user/desktop.h"

#include <cstdio>
#include <unordered_map>
#include <vector>

// Ties CWnd objects to window handles and turns window messages into calls of their handlers. A
// creation hook attaches the waiting object to its new window and points the window at AfxWndProc,
// which finds the object in the permanent map and calls WindowProc through AfxCallWndProc.
// OnWndMsg then tries commands, notifications, the child control itself and the message map; what
// nobody handles goes to the earlier window procedure or the system default. A stack of current
// messages lets Default and reflection reuse the original parameters. OnNcDestroy undoes the
// attachment as the window's last act.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

namespace {
// Holds the objects that own or subclass a window; entries do not own the objects. A static inside
// a function is built on first use, so the map exists even when a global object's constructor asks
// for it.
std::unordered_map<HWND, CWnd*>& Permanent() {
    static std::unordered_map<HWND, CWnd*> m;
    return m;
}
// Holds the wrappers that FromHandle makes for windows without an object. These are owned by the
// map and deleted by DeleteTempMap.
std::unordered_map<HWND, CWnd*>& Temporary() {
    static std::unordered_map<HWND, CWnd*> m;
    return m;
}
// The object waiting for its window between AfxHookWindowCreate and the first window created after
// it.
CWnd* g_pWndInit = nullptr;
// One entry for each message in progress, the innermost last, since handlers can send further
// messages.
std::vector<MSG> g_msgStack;

void CreationHook(HWND hwnd, const CREATESTRUCT*) {
    if (!g_pWndInit)
        return;
    CWnd* w = g_pWndInit;
    // Cleared before anything else, so that a window created from within this one's creation is
    // not attached to the same object.
    g_pWndInit = nullptr;
    w->Attach(hwnd);
    // Windows of other classes are subclassed: the framework sees their messages first.
    WNDPROC proc = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hwnd, GWLP_WNDPROC));
    // A window whose class already uses AfxWndProc keeps no earlier procedure. Storing AfxWndProc
    // as its own predecessor would make default handling call itself without end.
    if (proc != AfxWndProc) {
        *w->GetSuperWndProcAddr() = proc;
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc));
    }
}
} // namespace

// Must be followed by the creation call and then AfxUnhookWindowCreate, or the next unrelated
// window would be taken for pWnd's.
void AfxHookWindowCreate(CWnd* pWnd) {
    pl::user::SetCreationHook(CreationHook);
    g_pWndInit = pWnd;
}

// Returns TRUE if a window took the waiting object; otherwise the object is withdrawn here.
BOOL AfxUnhookWindowCreate() {
    bool wasUsed = g_pWndInit == nullptr;
    g_pWndInit = nullptr;
    return wasUsed;
}

CWnd::CWnd() = default;
CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd) {}

CWnd::~CWnd() {
    // Temporary wrappers fail this test and leave their window alone. The derived parts of the
    // object are already gone at this point, so messages sent by DestroyWindow do not reach
    // overrides in derived classes.
    if (m_hWnd && Permanent().count(m_hWnd) && Permanent()[m_hWnd] == this) {
        // A window object that goes before its window takes the window with it.
        HWND h = m_hWnd;
        ::DestroyWindow(h);
        // OnNcDestroy has normally removed the entry already, and erasing a missing key does
        // nothing.
        Permanent().erase(h);
        m_hWnd = nullptr;
    }
}

HWND CWnd::GetSafeHwnd() const {
    const volatile void* self = this;
    return self ? m_hWnd : nullptr;
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) {
    auto it = Permanent().find(hWnd);
    return it == Permanent().end() ? nullptr : it->second;
}

// Prefers the permanent object, then an existing wrapper, and makes a new wrapper last, so
// repeated calls in one idle period return the same pointer. The wrapper lasts until
// DeleteTempMap; code that needs it longer must keep the handle instead.
CWnd* PASCAL CWnd::FromHandle(HWND hWnd) {
    if (!hWnd)
        return nullptr;
    if (CWnd* p = FromHandlePermanent(hWnd))
        return p;
    auto& t = Temporary();
    auto it = t.find(hWnd);
    if (it != t.end())
        return it->second;
    CWnd* w = new CWnd;
    w->m_hWnd = hWnd;
    t[hWnd] = w;
    return w;
}

void PASCAL CWnd::DeleteTempMap() {
    auto& t = Temporary();
    for (auto& [h, w] : t) {
        // Without a handle the destructor does not touch the window, which belongs to somebody
        // else.
        w->m_hWnd = nullptr;
        delete w;
    }
    t.clear();
}

// Refuses a null handle and an object that already has a window. It changes the map but not the
// window's procedure, so messages do not reach the object until the window is subclassed or was
// created with AfxWndProc.
BOOL CWnd::Attach(HWND hWndNew) {
    if (!hWndNew || m_hWnd)
        return FALSE;
    m_hWnd = hWndNew;
    Permanent()[hWndNew] = this;
    return TRUE;
}

HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (h) {
        auto it = Permanent().find(h);
        // The entry is removed if it is this object's own; a temporary wrapper must not unregister
        // the real object of the same window.
        if (it != Permanent().end() && it->second == this)
            Permanent().erase(it);
    }
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    // Attaching comes first, so AfxWndProc finds the object from the first message after the
    // procedure is changed.
    if (!Attach(hWnd))
        return FALSE;
    WNDPROC old = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(AfxWndProc)));
    if (old != AfxWndProc)
        m_pfnSuper = old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    HWND h = ::GetDlgItem(AfxHwndOf(pParent), static_cast<int>(nID));
    return h ? SubclassWindow(h) : FALSE;
}

// Puts the earlier procedure back and lets go of the window, which lives on. The caller gets the
// handle.
HWND CWnd::UnsubclassWindow() {
    if (m_pfnSuper)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    m_pfnSuper = nullptr;
    return Detach();
}

// Outside message handling this returns an all-zero message, not null. The pointer refers to the
// stack's storage, so a nested message can make it stale.
const MSG* PASCAL CWnd::GetCurrentMessage() {
    static MSG empty{};
    return g_msgStack.empty() ? &empty : &g_msgStack.back();
}

// Records the message for GetCurrentMessage while WindowProc runs. The object may delete itself
// during the call, so pWnd is not used once WindowProc has returned.
LRESULT AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    g_msgStack.push_back(MSG{hWnd, nMsg, wParam, lParam, GetTickCount(), {}});
    LRESULT result = 0;
    try {
        result = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (CException* e) {
        // A handler's failure is shown to the user, not let loose on the caller.
        if (CWinThread* t = AfxGetThread())
            t->ProcessWndProcException(e, &g_msgStack.back());
        else
            pl::afx::ReportHandlerException(e);
        // An answer of -1 to WM_CREATE makes the window's creation fail; for other messages 0 is
        // returned.
        result = nMsg == WM_CREATE ? -1 : 0;
    }
    g_msgStack.pop_back();
    return result;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (!pWnd) {
        // A message can arrive before the window has an object. If one is waiting, it is attached
        // here and receives this message too.
        if (g_pWndInit) {
            CreationHook(hWnd, nullptr);
            pWnd = CWnd::FromHandlePermanent(hWnd);
        }
        if (!pWnd)
            return ::DefWindowProc(hWnd, nMsg, wParam, lParam);
    }
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult))
        lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper)
        return ::CallWindowProc(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

// Passes on the message as it first arrived, not as the handler may have changed its arguments. It
// works while a message is being handled, because it reads the top of the message stack.
LRESULT CWnd::Default() {
    const MSG* m = GetCurrentMessage();
    return DefWindowProc(m->message, m->wParam, m->lParam);
}

// A map entry stores its handler as a generic pointer. Dispatch writes it to pfn and calls it
// through the member that has the handler's real signature, chosen by nSig, so a member and its
// AfxSig code must agree in arguments and return type.
union AfxWndMMF {
    AFX_PMSG pfn;
    void (CWnd::*vv)();
    BOOL (CWnd::*bv)();
    LRESULT (CWnd::*lwl)(WPARAM, LPARAM);
    int (CWnd::*is)(LPCREATESTRUCT);
    BOOL (CWnd::*bs)(LPCREATESTRUCT);
    void (CWnd::*vwii)(UINT, int, int);
    void (CWnd::*vii)(int, int);
    BOOL (CWnd::*bD)(CDC*);
    void (CWnd::*vt)(UINT_PTR);
    void (CWnd::*vwp)(UINT, CPoint);
    void (CWnd::*vwww)(UINT, UINT, UINT);
    void (CWnd::*vwwx)(UINT, UINT, CScrollBar*);
    void (CWnd::*vbw)(BOOL, UINT);
    void (CWnd::*vW)(CWnd*);
    BOOL (CWnd::*bWww)(CWnd*, UINT, UINT);
    void (CWnd::*vwWb)(UINT, CWnd*, BOOL);
    void (CWnd::*vbh)(BOOL, DWORD);
    void (CWnd::*vbNCCALC)(BOOL, NCCALCSIZE_PARAMS*);
    void (CWnd::*vwl)(UINT, LPARAM);
    void (CWnd::*vPOS)(WINDOWPOS*);
    HBRUSH (CWnd::*hDWw)(CDC*, CWnd*, UINT);
    HBRUSH (CWnd::*hDw)(CDC*, UINT);
    void (CWnd::*vb)(BOOL);
    void (CWnd::*vMMI)(MINMAXINFO*);
    // This member and the next share the code AfxSig_vOWNER, and OnWndMsg picks between them by
    // message.
    void (CWnd::*vOWNERd)(int, LPDRAWITEMSTRUCT);
    void (CWnd::*vOWNERm)(int, LPMEASUREITEMSTRUCT);
    int (CWnd::*iCOMP)(int, LPCOMPAREITEMSTRUCT);
    LRESULT (CWnd::*wp)(CPoint);
    int (CWnd::*iWww)(CWnd*, UINT, UINT);
    BOOL (CWnd::*bb)(BOOL);
    UINT (CWnd::*wv)();
    void (CWnd::*vDRAW)(LPDRAWITEMSTRUCT);
    void (CWnd::*vMEASURE)(LPMEASUREITEMSTRUCT);
    int (CWnd::*iCOMPARE)(LPCOMPAREITEMSTRUCT);
    void (CWnd::*vM)(CMenu*);
    void (CWnd::*vMwb)(CMenu*, UINT, BOOL);
    void (CWnd::*vwwh)(UINT, UINT, HMENU);
};

// Searches the most derived map first and then its bases, so a derived class's entry hides the
// base's entry for the same message. Returns null if no map has one.
static const AFX_MSGMAP_ENTRY* FindWindowMessage(const AFX_MSGMAP* map, UINT message) {
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSig_end; ++e) {
            // Registered messages get their numbers at run time, from 0xC000 up. Their entries
            // carry 0xC000 as the message and, in nSig, the address of the variable that holds the
            // number, which is compared here.
            if (message >= 0xC000 && e->nMessage == 0xC000) {
                if (*reinterpret_cast<const UINT*>(e->nSig) == message)
                    return e;
                continue;
            }
            // Commands and notifications route by id, not here.
            if (e->nMessage == message && e->nMessage != WM_COMMAND && e->nMessage != WM_NOTIFY &&
                e->nCode == 0 && e->nID == 0)
                return e;
        }
    }
    return nullptr;
}

// Returns TRUE when the message was handled, with the answer in pResult; FALSE sends it to
// DefWindowProc. Commands and notifications end in their own routes and do not reach the table
// search below.
BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT lResult = 0;
    // While the program is busy the hourglass stays, wherever the mouse goes.
    if (message == WM_SETCURSOR) {
        CWinApp* app = AfxGetApp();
        if (app && app->m_nWaitCursorCount > 0) {
            app->RestoreWaitCursor();
            if (pResult)
                *pResult = TRUE;
            return TRUE;
        }
    }
    if (message == WM_COMMAND) {
        if (OnCommand(wParam, lParam)) {
            if (pResult)
                *pResult = 1;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        if (nm && nm->hwndFrom && OnNotify(wParam, lParam, &lResult)) {
            if (pResult)
                *pResult = lResult;
            return TRUE;
        }
        return FALSE;
    }
    // Owner-draw and colour messages go to the control first.
    HWND child = nullptr;
    switch (message) {
    case WM_DRAWITEM:
        child = reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)->hwndItem;
        break;
    case WM_MEASUREITEM:
    case WM_DELETEITEM:
    case WM_COMPAREITEM: {
        // MEASUREITEMSTRUCT has no window handle, so the control is looked up by its id. Id 0
        // means a menu, which has no control to ask. The other two messages carry the handle in
        // their structures, and it replaces the looked-up one.
        int id = static_cast<int>(wParam);
        child = id ? ::GetDlgItem(m_hWnd, id) : nullptr;
        if (message == WM_COMPAREITEM)
            child = reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam)->hwndItem;
        if (message == WM_DELETEITEM)
            child = reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)->hwndItem;
        break;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        child = reinterpret_cast<HWND>(lParam);
        break;
    case WM_VSCROLL:
    case WM_HSCROLL:
        // For the window's own scroll bars lParam is null, so no child is asked and the window's
        // map handles the message.
        child = reinterpret_cast<HWND>(lParam);
        break;
    case WM_PARENTNOTIFY:
        // In these two cases lParam is the child's handle; for mouse buttons it holds coordinates
        // and must not be read as a window.
        if (LOWORD(wParam) == WM_CREATE || LOWORD(wParam) == WM_DESTROY)
            child = reinterpret_cast<HWND>(lParam);
        break;
    default:
        break;
    }
    // The comparison with m_hWnd keeps a window from reflecting a message to itself.
    if (child && child != m_hWnd) {
        if (CWnd* c = FromHandlePermanent(child))
            if (c->OnChildNotify(message, wParam, lParam, &lResult)) {
                if (pResult)
                    *pResult = lResult;
                return TRUE;
            }
    }

    UINT lookup = message;
    // WM_CTLCOLOR* messages meet the one ON_WM_CTLCOLOR entry.
    UINT ctlType = 0;
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        lookup = WM_CTLCOLOR;
        // The distance from the first colour message is the control type: WM_CTLCOLOREDIT is one
        // above WM_CTLCOLORMSGBOX and gives 1, which is CTLCOLOR_EDIT.
        ctlType = message - WM_CTLCOLORMSGBOX;
    }
    const AFX_MSGMAP_ENTRY* e = FindWindowMessage(GetMessageMap(), lookup);
    // Without a general colour entry, one for the exact message, such as WM_CTLCOLOREDIT, is tried
    // as well.
    if (!e && lookup != message)
        e = FindWindowMessage(GetMessageMap(), message);
    if (!e)
        return FALSE;
    AfxWndMMF mmf;
    mmf.pfn = e->pfn;
    // For a registered message nSig holds an address, so the signature is fixed as the one taking
    // both parameters and returning a result.
    UINT_PTR sig = e->nMessage == 0xC000 ? static_cast<UINT_PTR>(AfxSig_lwl) : e->nSig;
    // Unpacks wParam and lParam into the arguments that each signature expects. Handlers that
    // return nothing leave the result at 0, apart from the owner-draw pair below.
    switch (sig) {
    case AfxSig_vv:
        (this->*mmf.vv)();
        break;
    case AfxSig_bv:
        lResult = (this->*mmf.bv)();
        break;
    case AfxSig_lwl:
        lResult = (this->*mmf.lwl)(wParam, lParam);
        break;
    case AfxSig_is:
        lResult = (this->*mmf.is)(reinterpret_cast<LPCREATESTRUCT>(lParam));
        break;
    case AfxSig_bs:
        lResult = (this->*mmf.bs)(reinterpret_cast<LPCREATESTRUCT>(lParam));
        break;
    case AfxSig_vwii:
        (this->*mmf.vwii)(static_cast<UINT>(wParam), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        break;
    case AfxSig_vii:
        (this->*mmf.vii)(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        break;
    case AfxSig_bD:
        lResult = (this->*mmf.bD)(pl::afx::DCFromHandle(reinterpret_cast<HDC>(wParam)));
        break;
    case AfxSig_vt:
        (this->*mmf.vt)(static_cast<UINT_PTR>(wParam));
        break;
    case AfxSig_vwp:
        (this->*mmf.vwp)(static_cast<UINT>(wParam),
                         CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        break;
    case AfxSig_vwww:
        (this->*mmf.vwww)(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
        break;
    case AfxSig_vwwx:
        (this->*mmf.vwwx)(
            LOWORD(wParam), static_cast<UINT>(static_cast<short>(HIWORD(wParam))),
            reinterpret_cast<CScrollBar*>(FromHandle(reinterpret_cast<HWND>(lParam))));
        break;
    case AfxSig_vbw:
        (this->*mmf.vbw)(static_cast<BOOL>(wParam), static_cast<UINT>(lParam));
        break;
    case AfxSig_vW: {
        // WM_CAPTURECHANGED names the other window in lParam; the remaining messages of this
        // signature have it in wParam.
        HWND other = message == WM_PALETTECHANGED || message == WM_CAPTURECHANGED
                         ? reinterpret_cast<HWND>(
                               message == WM_CAPTURECHANGED ? lParam : static_cast<LPARAM>(wParam))
                         : reinterpret_cast<HWND>(wParam);
        (this->*mmf.vW)(FromHandle(other));
        break;
    }
    case AfxSig_bWww:
        lResult = (this->*mmf.bWww)(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam),
                                    HIWORD(lParam));
        break;
    case AfxSig_vwWb:
        (this->*mmf.vwWb)(LOWORD(wParam), FromHandle(reinterpret_cast<HWND>(lParam)),
                          HIWORD(wParam));
        break;
    case AfxSig_vbh:
        (this->*mmf.vbh)(static_cast<BOOL>(wParam), static_cast<DWORD>(lParam));
        break;
    case AfxSig_vbNCCALC:
        (this->*mmf.vbNCCALC)(static_cast<BOOL>(wParam),
                              reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam));
        break;
    case AfxSig_vwl:
        (this->*mmf.vwl)(static_cast<UINT>(wParam), lParam);
        break;
    case AfxSig_vPOS:
        (this->*mmf.vPOS)(reinterpret_cast<WINDOWPOS*>(lParam));
        break;
    case AfxSig_hDWw:
        lResult = reinterpret_cast<LRESULT>(
            (this->*mmf.hDWw)(pl::afx::DCFromHandle(reinterpret_cast<HDC>(wParam)),
                              FromHandle(reinterpret_cast<HWND>(lParam)), ctlType));
        break;
    case AfxSig_vb:
        (this->*mmf.vb)(static_cast<BOOL>(wParam));
        break;
    case AfxSig_vMMI:
        (this->*mmf.vMMI)(reinterpret_cast<MINMAXINFO*>(lParam));
        break;
    case AfxSig_vOWNER:
        // Both structures arrive under one signature code, so the message decides which member is
        // called.
        if (message == WM_DRAWITEM)
            (this->*mmf.vOWNERd)(static_cast<int>(wParam),
                                 reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        else
            (this->*mmf.vOWNERm)(static_cast<int>(wParam),
                                 reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        lResult = TRUE;
        break;
    case AfxSig_iCOMP:
        lResult = (this->*mmf.iCOMP)(static_cast<int>(wParam),
                                     reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        break;
    case AfxSig_wp:
        lResult = (this->*mmf.wp)(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        break;
    case AfxSig_iWww:
        lResult = (this->*mmf.iWww)(FromHandle(reinterpret_cast<HWND>(wParam)), LOWORD(lParam),
                                    HIWORD(lParam));
        break;
    case AfxSig_bb:
        lResult = (this->*mmf.bb)(static_cast<BOOL>(wParam));
        break;
    case AfxSig_wv:
        lResult = (this->*mmf.wv)();
        break;
    case AfxSig_vM:
        (this->*mmf.vM)(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)));
        break;
    case AfxSig_vMwb:
        (this->*mmf.vMwb)(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)), LOWORD(lParam),
                          HIWORD(lParam));
        break;
    case AfxSig_vwwh:
        (this->*mmf.vwwh)(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
        break;
    default:
        // An unknown signature counts as not handled, and the message gets its default treatment.
        return FALSE;
    }
    if (pResult)
        *pResult = lResult;
    return TRUE;
}

namespace {
// Asks a command's update handler only whether the command is enabled.
class CommandEnabledProbe : public CCmdUI {
public:
    // Starts as TRUE, so a command without an update handler counts as enabled.
    BOOL m_bEnabled = TRUE;
    void Enable(BOOL bOn) override {
        m_bEnabled = bOn;
        m_bEnableChanged = TRUE;
    }
    // Check marks, radio marks and texts are ignored, as there is no menu item or button behind
    // the probe.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(LPCSTR) override {}
};
} // namespace

// A non-null lParam names the control that sent a notification; null means a menu or an
// accelerator. The first kind is offered to the control itself and then routed with its
// notification code, the second is routed as CN_COMMAND.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);
    if (hWndCtrl) {
        // The control may handle its own notification first.
        if (ReflectLastMsg(hWndCtrl))
            return TRUE;
    } else {
        // A menu or accelerator command that its update handler disables is not run.
        CommandEnabledProbe state;
        state.m_nID = nID;
        OnCmdMsg(nID, static_cast<int>(CN_UPDATE_COMMAND_UI), &state, nullptr);
        // TRUE marks the command as dealt with, so it goes no further.
        if (!state.m_bEnabled)
            return TRUE;
        // The high word is 1 for an accelerator and 0 for a menu; setting one code lets the same
        // entry serve both.
        nCode = CN_COMMAND;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

// Carries the result pointer and the notification header through the single extra pointer that
// AfxDispatchCmdMsg takes.
struct AFX_NOTIFY_PARAMS {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// The sending control has the first chance through its reflected entries. After that this window's
// maps are searched, derived class first, for the notification code and the control's id. The
// header must not be null, which OnWndMsg checks before calling.
BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    auto* nm = reinterpret_cast<NMHDR*>(lParam);
    HWND from = nm->hwndFrom;
    if (CWnd* c = FromHandlePermanent(from))
        if (c->OnChildNotify(WM_NOTIFY, 0, lParam, pResult))
            return TRUE;
    AFX_NOTIFY_PARAMS n{pResult, nm};
    UINT nID = static_cast<UINT>(nm->idFrom);
    int nCode = static_cast<int>(MAKELONG(static_cast<WORD>(nm->code), WM_NOTIFY));
    // The notification code and the message travel together, as in the command route.
    for (const AFX_MSGMAP* map = GetMessageMap(); map;
         map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        const AFX_MSGMAP_ENTRY* e = AfxFindMessageEntry(map->lpEntries, WM_NOTIFY, nm->code, nID);
        if (e)
            return AfxDispatchCmdMsg(this, nID, nCode, e->pfn, &n, e->nSig);
    }
    return FALSE;
}

BOOL CWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    return CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Offers the message now being handled to the child, reading it from the message stack, so it must
// be called from within that message's handling. A child without a permanent object returns FALSE.
BOOL PASCAL CWnd::ReflectLastMsg(HWND hWndChild, LRESULT* pResult) {
    CWnd* c = FromHandlePermanent(hWndChild);
    if (!c)
        return FALSE;
    const MSG* m = GetCurrentMessage();
    return c->OnChildNotify(m->message, m->wParam, m->lParam, pResult);
}

// Runs on the control, not on its parent, and looks in the control's own maps for the message
// number raised by WM_REFLECT_BASE. The offset keeps a control's reflected entries apart from
// those for messages sent to it directly. FALSE lets the parent handle the message.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT r = 0;
    switch (message) {
    case WM_COMMAND: {
        // ON_CONTROL_REFLECT entries of this control.
        UINT code = HIWORD(wParam);
        for (const AFX_MSGMAP* map = GetMessageMap(); map;
             map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
            // Reflected entries are searched with id 0, because a control answers for itself
            // whatever id its parent gave it.
            const AFX_MSGMAP_ENTRY* e =
                AfxFindMessageEntry(map->lpEntries, WM_COMMAND + WM_REFLECT_BASE, code, 0);
            if (e)
                return AfxDispatchCmdMsg(this, 0, 0, e->pfn, nullptr, e->nSig);
        }
        return FALSE;
    }
    case WM_NOTIFY: {
        auto* nm = reinterpret_cast<NMHDR*>(lParam);
        // The local result stands in when the caller passed no pointer, so a handler always has
        // somewhere to write.
        AFX_NOTIFY_PARAMS n{pResult ? pResult : &r, nm};
        for (const AFX_MSGMAP* map = GetMessageMap(); map;
             map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
            const AFX_MSGMAP_ENTRY* e =
                AfxFindMessageEntry(map->lpEntries, WM_NOTIFY + WM_REFLECT_BASE, nm->code, 0);
            if (e)
                return AfxDispatchCmdMsg(this, 0, 0, e->pfn, &n, e->nSig);
        }
        return FALSE;
    }
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    case WM_COMPAREITEM:
    case WM_DELETEITEM:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_PARENTNOTIFY: {
        const AFX_MSGMAP_ENTRY* e = FindWindowMessage(GetMessageMap(), message + WM_REFLECT_BASE);
        if (!e)
            return FALSE;
        AfxWndMMF mmf;
        mmf.pfn = e->pfn;
        if (e->nSig == AfxSig_vDRAW)
            (this->*mmf.vDRAW)(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        else if (e->nSig == AfxSig_vMEASURE)
            (this->*mmf.vMEASURE)(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        else if (e->nSig == AfxSig_iCOMPARE)
            r = (this->*mmf.iCOMPARE)(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        else if (e->nSig == AfxSig_vwwx)
            (this->*mmf.vwwx)(LOWORD(wParam), HIWORD(wParam), nullptr);
        else if (e->nSig == AfxSig_lwl)
            r = (this->*mmf.lwl)(wParam, lParam);
        else
            return FALSE;
        // For WM_COMPAREITEM the result is the sort order and must be kept; the other messages
        // answer TRUE.
        if (message != WM_COMPAREITEM)
            r = TRUE;
        if (pResult)
            *pResult = r;
        return TRUE;
    }
    default:
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
            const AFX_MSGMAP_ENTRY* e =
                FindWindowMessage(GetMessageMap(), WM_CTLCOLOR + WM_REFLECT_BASE);
            if (!e)
                return FALSE;
            AfxWndMMF mmf;
            mmf.pfn = e->pfn;
            HBRUSH b = (this->*mmf.hDw)(pl::afx::DCFromHandle(reinterpret_cast<HDC>(wParam)),
                                        message - WM_CTLCOLORMSGBOX);
            // A null brush means that the control declines, and the parent's colour handler is
            // asked next.
            if (!b)
                return FALSE;
            if (pResult)
                *pResult = reinterpret_cast<LRESULT>(b);
            return TRUE;
        }
        return FALSE;
    }
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

// Overrides can change cs before the window is made, and returning FALSE cancels the creation. A
// missing class name is replaced by the framework's own class, which is registered first.
BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) {
        pl::afx::RegisterFrameworkClasses();
        cs.lpszClass = AFX_WND;
    }
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu,
                    LPVOID lpParam) {
    CREATESTRUCT cs{
        lpParam, AfxGetInstanceHandle(),     nIDorHMenu,     hWndParent,    nHeight,  nWidth, y,
        x,       static_cast<LONG>(dwStyle), lpszWindowName, lpszClassName, dwExStyle};
    if (!PreCreateWindow(cs)) {
        // No window exists to send WM_NCDESTROY, so the final cleanup is called directly. An
        // override may delete the object, hence nothing of it is used afterwards.
        PostNcDestroy();
        return FALSE;
    }
    // The hook is set just before the call, after PreCreateWindow, so a window made by an override
    // of that method is not taken for this one.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName,
                                 static_cast<DWORD>(cs.style), cs.x, cs.y, cs.cx, cs.cy,
                                 cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    AfxUnhookWindowCreate();
    if (!hWnd) {
        // The window may have been attached and lost on the way.
        if (m_hWnd && !::IsWindow(m_hWnd))
            Detach();
        return FALSE;
    }
    return TRUE;
}

// Turns the rectangle's corners into position and size: (10, 20, 110, 60) becomes 100 by 40 at 10,
// 20. For a child window the menu parameter carries the control id.
BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle,
                    const RECT& rect, CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top,
                    rect.right - rect.left, rect.bottom - rect.top, AfxHwndOf(pParentWnd),
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)), lpParam);
}

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID, void*) {
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect, pParentWnd, nID,
                    nullptr);
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    HWND h = m_hWnd;
    // Noted before the call, because the object may no longer exist after it. From then on the
    // address is compared with the map's entry, without reading the object.
    bool mapped = FromHandlePermanent(h) == this;
    BOOL r = ::DestroyWindow(h);
    // The object may be gone (PostNcDestroy deleted it): only the map is safe to ask.
    if (mapped) {
        if (FromHandlePermanent(h) == this)
            Detach();
    } else if (!::IsWindow(h)) {
        // A wrapper outside the permanent map gets no OnNcDestroy, so its handle is cleared here
        // once the window is really gone.
        m_hWnd = nullptr;
    }
    return r;
}

void CWnd::PostNcDestroy() {}

void CWnd::OnNcDestroy() {
    // The main window going ends the program.
    if (CWinThread* t = AfxGetThread()) {
        if (t->m_pMainWnd == this) {
            AfxPostQuitMessage(0);
            t->m_pMainWnd = nullptr;
        }
        if (t->m_pActiveWnd == this)
            t->m_pActiveWnd = nullptr;
    }
    // Default handling runs while m_pfnSuper is still set, so the earlier procedure sees
    // WM_NCDESTROY and can free its own data.
    Default();
    WNDPROC super = m_pfnSuper;
    if (super)
        ::SetWindowLongPtr(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(super));
    m_pfnSuper = nullptr;
    Detach();
    // Must stay last: an override may delete the object, and its handle and map entry are already
    // cleared.
    PostNcDestroy();
}

// Classes whose maps chain to this one inherit the entry. A derived handler for WM_NCDESTROY hides
// it and has to call OnNcDestroy, or the object stays in the map after its window is gone.
BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
END_MESSAGE_MAP()
