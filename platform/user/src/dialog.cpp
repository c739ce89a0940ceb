// The dialog manager: templates in memory, dialog units, the default dialog
// procedure, keyboard navigation and modal dialogs.
#include "platform/base/cp1252.h"
#include "platform/base/errors.h"
#include "platform/font/wintext.h"
#include "platform/gdi/wingdi.h"
#include "platform/kernel/global_memory.h"
#include "platform/res/dialog_template.h"
#include "platform/res/resource.h"
#include "platform/user/desktop.h"
#include "platform/user/src/controls.h"
#include "platform/user/src/dialog_internal.h"
#include "platform/user/src/queue.h"
#include "platform/user/src/system_classes.h"
#include "platform/user/src/wnd.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <strings.h>

namespace pl::user {

// Creates dialogs from templates and runs them. A template found by name or parsed from memory
// goes to CreateFromTemplate, which makes the window and its controls and sends WM_INITDIALOG. A
// DialogState is stored under the dialog's handle right after the window is created and dropped at
// WM_NCDESTROY. It joins the parts: DefDlgProc offers messages to the program's procedure first
// and then uses the state for focus, font and default button, while EndDialog marks it as ended.
// RunModal pumps messages through IsDialogMessage, which does the keyboard navigation, until it
// sees that mark or the window is gone.
struct DialogState {
    bool ended = false;
    // Stays 0 until EndDialog is called.
    INT_PTR result = 0;
    HFONT font = nullptr;
    // Makes ForgetDialog delete the font together with the state. It is set once CreateFont has
    // delivered one.
    bool ownFont = false;
    // Pixel size behind the dialog units. It stays at 6 x 13 when the template names no font or
    // the font can't be made.
    SIZE base{6, 13};
    // The control that had the focus when the dialog was deactivated. It may have been destroyed
    // since, so it is checked with IsWindow before use.
    HWND savedFocus = nullptr;
    // Id of the dialog's own default button. MoveDefaultButton may mark another button while that
    // one has the focus, but leaves this id unchanged.
    UINT defId = IDOK;
};

namespace {

LPCSTR ControlClass(WORD atom) {
    switch (atom) {
    case 0x0080:
        return "BUTTON";
    case 0x0081:
        return "EDIT";
    case 0x0082:
        return "STATIC";
    case 0x0083:
        return "LISTBOX";
    case 0x0084:
        return "SCROLLBAR";
    case 0x0085:
        return "COMBOBOX";
    default:
        // Null for any other ordinal. CreateFromTemplate then passes the number itself as a class
        // atom.
        return nullptr;
    }
}

// A template in memory carries no size; it is read through the resource
// reader's checks within its global memory block, or within the 64 KiB that
// a template can take.
std::span<const BYTE> TemplateBytes(LPCDLGTEMPLATE tpl) {
    const auto* p = reinterpret_cast<const BYTE*>(tpl);
    if (HGLOBAL block = GlobalHandle(tpl))
        if (SIZE_T size = GlobalSize(block))
            return {p, size};
    return {p, 0x10000};
}

bool WantsKeys(HWND ctl, LPMSG msg, LRESULT bits) {
    // The control sees the key and the message it is asked about, so it can claim some keys and
    // leave others to the dialog.
    LRESULT code =
        SendMessage(ctl, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
    return (code & bits) != 0;
}

bool IsTabStop(HWND h) {
    DWORD s = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
    // The control's own style bits are read, not IsWindowVisible, which also looks at the parents.
    // Tab stops are searched while the dialog is still hidden, and none would be found then.
    return (s & WS_TABSTOP) && (s & WS_VISIBLE) && !(s & WS_DISABLED);
}

// Compares the button type as a whole value, because it is a number in the low style bits and not
// a set of flags. When the result is true, styleOut has been filled; for a window of another class
// it is left untouched.
bool IsPushButton(HWND h, DWORD* styleOut = nullptr) {
    char cls[16];
    if (!GetClassName(h, cls, sizeof cls) || ::strcasecmp(cls, "BUTTON") != 0)
        return false;
    DWORD type = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)) & BS_TYPEMASK;
    if (styleOut)
        *styleOut = type;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

// The default button follows the focus among push buttons and returns to the
// dialog's own default elsewhere.
void MoveDefaultButton(HWND dlg, HWND newFocus) {
    DialogState* st = StateOf(dlg);
    if (!st)
        return;
    HWND def = GetDlgItem(dlg, static_cast<int>(st->defId));
    bool toButton = newFocus && IsPushButton(newFocus);
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        DWORD type;
        if (!IsPushButton(c, &type))
            continue;
        // Say OK is the dialog's default. With the focus on Cancel, Cancel is marked and OK
        // unmarked; once the focus goes to an edit field, the mark returns to OK. If no control
        // has the default id, def is null and no button is marked.
        bool shouldBeDefault = toButton ? c == newFocus : c == def;
        // Buttons that already have the right style are skipped, which spares them a needless
        // redraw.
        if (shouldBeDefault != (type == BS_DEFPUSHBUTTON))
            SendMessage(c, BM_SETSTYLE, shouldBeDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

void FocusControl(HWND dlg, HWND ctl) {
    if (!ctl)
        return;
    // Controls with selectable text get all of it selected, so that typing replaces the old
    // content.
    if (SendMessage(ctl, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessage(ctl, EM_SETSEL, 0, -1);
    SetFocus(ctl);
    MoveDefaultButton(dlg, ctl);
}

HWND FirstTabStop(HWND dlg) {
    // The order of the child windows is the tab order.
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsTabStop(c))
            return c;
    return nullptr;
}
} // namespace

// Null for a window without dialog state. That includes a dialog still inside its CreateWindowEx
// call, since the state is stored after it returns, so callers have to check.
DialogState* StateOf(HWND dlg) {
    return FindControlState<DialogState>(dlg);
}

bool IsDialogEnded(HWND dlg, INT_PTR* result) {
    DialogState* s = StateOf(dlg);
    // A dialog whose state is gone counts as ended, which stops the modal loop. The caller's
    // result is left as it was.
    if (!s)
        return true;
    // Written even while the dialog is still running, and then it is the initial 0. The value
    // counts as an answer just when true is returned.
    if (result)
        *result = s->result;
    return s->ended;
}

SIZE DialogBaseUnitsOf(HWND dlg) {
    DialogState* s = StateOf(dlg);
    return s ? s->base : SIZE{6, 13};
}

void ForgetDialog(HWND dlg) {
    DialogState* s = StateOf(dlg);
    if (!s)
        return;
    if (s->ownFont && s->font)
        DeleteObject(s->font);
    DropControlState(dlg);
}

// Base units of a dialog font: MS Sans Serif 8 gives the classic 6 x 13; other
// fonts their average width of the alphabet and their height.
SIZE BaseUnitsOfFont(HFONT font, const std::string& face, int points) {
    if (::strcasecmp(face.c_str(), "MS Sans Serif") == 0 && points == 8)
        return SIZE{6, 13};
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SIZE sz{0, 0};
    const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    GetTextExtentPoint32(dc, abc, 52, &sz);
    // The font must be out of the DC before the DC goes, since it lives on as the dialog's font.
    SelectObject(dc, old);
    DeleteDC(dc);
    // The 52 letters divided by 26 give twice the average width, and adding 1 before halving
    // rounds to the nearest pixel. A total of 390 gives 15 and then 8; 364 gives 14 and then 7.
    return SIZE{(sz.cx / 26 + 1) / 2, tm.tmHeight};
}

} // namespace pl::user

using namespace pl::user;

LONG GetDialogBaseUnits() {
    // A fixed pair that belongs to no dialog. For the units of a particular dialog, MapDialogRect
    // is the way.
    return MAKELONG(8, 16);
}

BOOL MapDialogRect(HWND dlg, LPRECT r) {
    if (!r || !StateOf(dlg))
        return FALSE;
    // A horizontal unit is a quarter of the base width, a vertical one an eighth of the base
    // height. With a base of 6 x 13, 50 units across are 75 pixels and 16 units down are 26.
    SIZE b = DialogBaseUnitsOf(dlg);
    r->left = MulDivRound(r->left, b.cx, 4);
    r->right = MulDivRound(r->right, b.cx, 4);
    r->top = MulDivRound(r->top, b.cy, 8);
    r->bottom = MulDivRound(r->bottom, b.cy, 8);
    return TRUE;
}

namespace pl::user {
HWND CreateFromTemplate(HINSTANCE inst, const pl::res::DialogTemplate& t, HWND parent, DLGPROC proc,
                        LPARAM init);
} // namespace pl::user

HWND CreateDialogIndirectParam(HINSTANCE inst, LPCDLGTEMPLATE tpl, HWND parent, DLGPROC proc,
                               LPARAM init) {
    if (!tpl) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The template is parsed completely before any window is made, so a malformed one leaves
    // nothing to undo.
    auto t = pl::res::ParseDialogTemplate(TemplateBytes(tpl));
    if (!t) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return CreateFromTemplate(inst, *t, parent, proc, init);
}

// The order of steps matters. The font comes first because its size turns dialog units into
// pixels, then the hidden window, its state and procedure, the controls, the default button,
// WM_INITDIALOG, and showing last. Returns null if the window or a required control can't be
// created, or if the dialog is destroyed on the way.
HWND pl::user::CreateFromTemplate(HINSTANCE inst, const pl::res::DialogTemplate& t, HWND parent,
                                  DLGPROC proc, LPARAM init) {
    EnsureSystemClasses();
    DialogState st;
    if (t.style & DS_SETFONT) {
        // Points become pixels at 96 per inch, so 9 points are 12 pixels. The negative sign asks
        // CreateFont for the height of the characters, not of the whole line cell.
        int height = -MulDivRound(t.pointSize, 96, 72);
        st.font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                             t.face.c_str());
        st.ownFont = st.font != nullptr;
        if (st.font)
            st.base = BaseUnitsOfFont(st.font, t.face, t.pointSize);
    }
    auto toPx = [&](int v, bool x) {
        return MulDivRound(v, x ? st.base.cx : st.base.cy, x ? 4 : 8);
    };
    RECT r{0, 0, toPx(t.cx, true), toPx(t.cy, false)};
    // The dialog is created hidden, so that the user doesn't watch it fill up. The template's own
    // WS_VISIBLE bit is looked at again at the end.
    DWORD style = t.style & ~static_cast<DWORD>(WS_VISIBLE);
    DWORD exStyle = t.exStyle;
    if (t.style & DS_MODALFRAME)
        exStyle |= WS_EX_DLGMODALFRAME;
    // The template gives the size of the client area. This grows r by the frame, so r.left and
    // r.top become zero or negative and later shift the window to the upper left of the client
    // position.
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    int x = toPx(t.x, true), y = toPx(t.y, false);
    // Without DS_ABSALIGN the position of a top-level dialog is relative to its owner's client
    // area. A child dialog keeps its parent's coordinates.
    if (!(style & WS_CHILD) && parent && !(t.style & DS_ABSALIGN)) {
        POINT o{x, y};
        ClientToScreen(parent, &o);
        x = o.x;
        y = o.y;
    }
    // A top-level dialog is kept on the desktop, its caption in sight.
    if (!(style & WS_CHILD)) {
        // With r.left at -3 and x at 0, x becomes 3 and the window's edge x + r.left lands on 0.
        // The same holds for y and the caption.
        x = std::max(x, -r.left);
        y = std::max(y, -r.top);
    }
    const pl::res::TemplateName& c = t.windowClass;
    LPCSTR cls =
        c.isOrdinal ? MAKEINTRESOURCE(c.ordinal) : (c.text.empty() ? WC_DIALOG : c.text.c_str());
    HWND dlg = CreateWindowEx(exStyle, cls, t.title.c_str(), style, x + r.left, y + r.top,
                              r.right - r.left, r.bottom - r.top, parent, nullptr, inst,
                              reinterpret_cast<LPVOID>(init));
    if (!dlg)
        return nullptr;
    // The window keeps its own copy from here on. Later changes have to go through StateOf, while
    // the local st just serves the rest of the construction.
    ControlState<DialogState>(dlg) = st;
    // Messages sent during CreateWindowEx, such as WM_CREATE, are over by now and so don't reach
    // the program's procedure.
    SetWindowLongPtr(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    if (t.style & DS_CENTER) {
        RECT me, area;
        GetWindowRect(dlg, &me);
        HWND on = (style & WS_CHILD) ? GetParent(dlg) : parent;
        // A hidden owner or parent is no use for centring, so the desktop takes its place.
        GetWindowRect(on && IsWindowVisible(on) ? on : GetDesktopWindow(), &area);
        int w = me.right - me.left, h = me.bottom - me.top;
        POINT p{(area.left + area.right - w) / 2, (area.top + area.bottom - h) / 2};
        if (style & WS_CHILD) {
            ScreenToClient(GetParent(dlg), &p);
        } else {
            // Over an owner partly off the desktop the box still stays on it.
            RECT desk;
            GetWindowRect(GetDesktopWindow(), &desk);
            // The maximum is taken last, so a box wider than the desktop lines up with its left
            // edge. With a desktop of 0 to 640 and a width of 700, the inner minimum is at most
            // -60 and the result is 0.
            p.x = std::max<LONG>(desk.left, std::min<LONG>(p.x, desk.right - w));
            p.y = std::max<LONG>(desk.top, std::min<LONG>(p.y, desk.bottom - h));
        }
        SetWindowPos(dlg, nullptr, p.x, p.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (const pl::res::DialogItemTemplate& it : t.items) {
        const pl::res::TemplateName& ic = it.windowClass;
        LPCSTR icls = ic.isOrdinal ? ControlClass(ic.ordinal) : ic.text.c_str();
        if (!icls)
            icls = MAKEINTRESOURCE(ic.ordinal);
        LPCSTR ititle =
            it.title.isOrdinal ? MAKEINTRESOURCE(it.title.ordinal) : it.title.text.c_str();
        // WS_CHILD is added whatever the item says, and WS_EX_NOPARENTNOTIFY keeps the control
        // from sending WM_PARENTNOTIFY to the dialog. Creation data reaches the control as its
        // creation parameter.
        HWND c = CreateWindowEx(
            it.exStyle | WS_EX_NOPARENTNOTIFY, icls, ititle, it.style | WS_CHILD, toPx(it.x, true),
            toPx(it.y, false), toPx(it.cx, true), toPx(it.cy, false), dlg,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(it.id)), inst,
            it.creationData.empty() ? nullptr : const_cast<BYTE*>(it.creationData.data()));
        if (!c) {
            // By default one control that can't be created fails the whole dialog. DS_NOFAILCREATE
            // carries on without it.
            if (!(t.style & DS_NOFAILCREATE)) {
                DestroyWindow(dlg);
                return nullptr;
            }
            continue;
        }
        if (st.font)
            SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(st.font), FALSE);
    }
    // Creating controls runs window procedures, and one of them may have destroyed the dialog.
    if (!IsWindow(dlg))
        return nullptr;
    if (st.font)
        SendMessage(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(st.font), FALSE);
    // The default button is the one that says so, else IDOK.
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        DWORD type;
        if (IsPushButton(c, &type) && type == BS_DEFPUSHBUTTON) {
            // Goes through StateOf because DefDlgProc reads the stored state, not the local st.
            if (DialogState* s = StateOf(dlg))
                s->defId = static_cast<UINT>(GetDlgCtrlID(c));
            break;
        }
    }
    HWND first = FirstTabStop(dlg);
    // A nonzero answer asks for the focus to be set here. Zero means the procedure has placed it
    // itself, and it is left alone.
    if (SendMessage(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), init) && IsWindow(dlg)) {
        // Searched afresh, because the program may have disabled or hidden the first control
        // during WM_INITDIALOG.
        HWND f = FirstTabStop(dlg);
        if (f)
            FocusControl(dlg, f);
    }
    if (!IsWindow(dlg))
        return nullptr;
    if (t.style & WS_VISIBLE)
        ShowWindow(dlg, SW_SHOWNORMAL);
    return dlg;
}

HWND CreateDialogParam(HINSTANCE inst, LPCSTR name, HWND parent, DLGPROC proc, LPARAM init) {
    auto t = pl::res::LoadDialogTemplate(inst, name);
    if (!t) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return CreateFromTemplate(inst, *t, parent, proc, init);
}

INT_PTR pl::user::RunModal(HWND dlg, HWND owner) {
    // Remembered so that an owner that was already disabled, say by another modal box, is not
    // enabled at the end.
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (ownerWasEnabled)
        EnableWindow(owner, FALSE);
    if (IsWindow(dlg) && !IsWindowVisible(dlg))
        ShowWindow(dlg, SW_SHOWNORMAL);
    INT_PTR result = -1;
    MSG m;
    ModalLoopScope modal;
    while (IsWindow(dlg) && !IsDialogEnded(dlg, &result)) {
        if (TerminationRequested()) {
            // The program is ending: the box is answered as cancelled.
            result = IDCANCEL;
            break;
        }
        // An empty queue means the loop is about to wait, so the owner gets WM_ENTERIDLE first.
        // Its handler may end or destroy the dialog, and without the check below GetMessage could
        // then wait for a message that never comes.
        if (!Peek(&m, nullptr, 0, 0, PM_NOREMOVE)) {
            if (owner)
                SendMessage(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dlg));
            if (!IsWindow(dlg) || IsDialogEnded(dlg, &result))
                break;
        }
        if (!GetMessage(&m, nullptr, 0, 0)) {
            // WM_QUIT is meant for the program's main loop. It is posted again so that outer loops
            // see it too.
            PostQuitMessage(static_cast<int>(m.wParam));
            break;
        }
        // TRUE means the message has been dealt with, dispatch included. Dispatching it again here
        // would deliver it twice.
        if (!IsDialogMessage(dlg, &m)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        }
    }
    // The result is fetched just when the dialog has ended. Otherwise the initial 0 of a running
    // dialog would overwrite the IDCANCEL set on termination.
    if (IsDialogEnded(dlg, nullptr))
        IsDialogEnded(dlg, &result);
    if (ownerWasEnabled && IsWindow(owner)) {
        // The owner is enabled before the dialog is destroyed. A disabled window can't take over
        // the activation, which would then go to some other window.
        EnableWindow(owner, TRUE);
        if (GetActiveWindow() == dlg || !GetActiveWindow())
            SetActiveWindow(owner);
    }
    if (IsWindow(dlg))
        DestroyWindow(dlg);
    return result;
}

INT_PTR DialogBoxIndirectParam(HINSTANCE inst, LPCDLGTEMPLATE tpl, HWND owner, DLGPROC proc,
                               LPARAM init) {
    // The whole top-level window has to be disabled. With just a child disabled, the rest of the
    // window would still take input.
    if (owner)
        owner = GetAncestor(owner, GA_ROOT);
    HWND dlg = CreateDialogIndirectParam(inst, tpl, owner, proc, init);
    if (!dlg)
        return -1;
    return RunModal(dlg, owner);
}

INT_PTR DialogBoxParam(HINSTANCE inst, LPCSTR name, HWND owner, DLGPROC proc, LPARAM init) {
    if (owner)
        owner = GetAncestor(owner, GA_ROOT);
    HWND dlg = CreateDialogParam(inst, name, owner, proc, init);
    if (!dlg)
        return -1;
    return RunModal(dlg, owner);
}

BOOL EndDialog(HWND dlg, INT_PTR result) {
    DialogState* s = StateOf(dlg);
    if (!s)
        return FALSE;
    // Ending just leaves a mark; the window stays until RunModal destroys it. A call during
    // WM_INITDIALOG works too, as the loop's condition is then false from the start.
    s->ended = true;
    s->result = result;
    // Wake the modal loop.
    PostMessage(dlg, WM_NULL, 0, 0);
    return TRUE;
}

LRESULT DefDlgProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dlg, DWLP_DLGPROC));
    if (proc) {
        // Cleared before the call, so that a procedure that sets no result answers 0 and not the
        // value left by an earlier message.
        SetWindowLongPtr(dlg, DWLP_MSGRESULT, 0);
        INT_PTR r = proc(dlg, msg, wp, lp);
        if (r) {
            switch (msg) {
            // For these messages the procedure's return value is itself the answer, such as a
            // brush or an item index. For the others it just says "handled", and the answer lies
            // in DWLP_MSGRESULT.
            case WM_CTLCOLORMSGBOX:
            case WM_CTLCOLOREDIT:
            case WM_CTLCOLORLISTBOX:
            case WM_CTLCOLORBTN:
            case WM_CTLCOLORDLG:
            case WM_CTLCOLORSCROLLBAR:
            case WM_CTLCOLORSTATIC:
            case WM_COMPAREITEM:
            case WM_VKEYTOITEM:
            case WM_CHARTOITEM:
            case WM_QUERYDRAGICON:
            case WM_INITDIALOG:
                return r;
            default:
                // The procedure may have destroyed the dialog, and its window data can't be read
                // after that.
                return IsWindow(dlg) ? GetWindowLongPtr(dlg, DWLP_MSGRESULT) : 0;
            }
        }
        if (!IsWindow(dlg))
            return 0;
    }
    DialogState* st = StateOf(dlg);
    switch (msg) {
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(dlg, &r);
        FillRect(reinterpret_cast<HDC>(wp), &r, GetSysColorBrush(COLOR_3DFACE));
        return TRUE;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        SetBkColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_3DFACE));
        SetTextColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE));
    case WM_ACTIVATE:
        if (st) {
            if (LOWORD(wp) == WA_INACTIVE) {
                HWND f = GetFocus();
                // A focus that is elsewhere, or on the dialog itself, does not replace the control
                // saved before.
                if (f && IsChild(dlg, f))
                    st->savedFocus = f;
            } else {
                HWND f = IsWindow(st->savedFocus) ? st->savedFocus : FirstTabStop(dlg);
                if (f)
                    FocusControl(dlg, f);
                else
                    SetFocus(dlg);
            }
        }
        return 0;
    case WM_SETFOCUS: {
        HWND f = st && IsWindow(st->savedFocus) ? st->savedFocus : FirstTabStop(dlg);
        if (f)
            FocusControl(dlg, f);
        return 0;
    }
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(dlg, IDCANCEL);
        // Closing is treated as a click on Cancel, so the program decides what happens. A disabled
        // Cancel button blocks it, while a dialog without one still gets the command, with a null
        // handle.
        if (!cancel || IsWindowEnabled(cancel))
            PostMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                        reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_SETFONT:
        if (st)
            st->font = reinterpret_cast<HFONT>(wp);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(st ? st->font : nullptr);
    case DM_GETDEFID:
        // The marker in the high word tells a real id from the 0 of a window that knows no
        // default. IsDialogMessage falls back to IDOK without it.
        return st ? MAKELRESULT(st->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (st) {
            st->defId = static_cast<UINT>(wp);
            MoveDefaultButton(dlg, GetFocus());
        }
        return TRUE;
    case WM_NEXTDLGCTL: {
        // With lp nonzero, wp is the handle of the control to go to. Otherwise wp is a direction,
        // nonzero for the previous control.
        HWND next = lp ? reinterpret_cast<HWND>(wp) : GetNextDlgTabItem(dlg, GetFocus(), wp != 0);
        FocusControl(dlg, next);
        return 0;
    }
    case WM_NCDESTROY: {
        LRESULT r = DefWindowProc(dlg, msg, wp, lp);
        // Comes last, because handlers before this point may still look up the state.
        ForgetDialog(dlg);
        return r;
    }
    case WM_INITDIALOG:
        // Reached when there is no procedure or it returned 0. CreateFromTemplate then leaves the
        // focus alone.
        return FALSE;
    default:
        return DefWindowProc(dlg, msg, wp, lp);
    }
}

HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL prev) {
    std::vector<HWND> stops;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (IsTabStop(c) || c == ctl)
            stops.push_back(c);
    if (stops.empty())
        return nullptr;
    size_t i = 0;
    while (i < stops.size() && stops[i] != ctl)
        ++i;
    size_t n = stops.size();
    // Without a known starting point the search enters the list from the end that fits the
    // direction.
    if (i == n)
        return prev ? stops.back() : stops.front();
    for (size_t k = 1; k <= n; ++k) {
        // The index wraps round. With three stops, going back from 0 gives (0 + 3 - 1) % 3 = 2,
        // the last one. Adding n first keeps the unsigned value from going below zero. At k = n it
        // is back at the start.
        HWND c = stops[(prev ? i + n - k : i + k) % n];
        if (IsTabStop(c))
            return c;
    }
    return ctl;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL prev) {
    // A group runs from a WS_GROUP control to the next one.
    std::vector<HWND> all;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        all.push_back(c);
    size_t i = 0;
    while (i < all.size() && all[i] != ctl)
        ++i;
    if (i == all.size())
        return nullptr;
    size_t start = i;
    // If no WS_GROUP is found on the way back, the group starts at the dialog's first control.
    while (start > 0 && !(GetWindowLong(all[start], GWL_STYLE) & WS_GROUP))
        --start;
    size_t end = i + 1;
    while (end < all.size() && !(GetWindowLong(all[end], GWL_STYLE) & WS_GROUP))
        ++end;
    size_t n = end - start;
    for (size_t k = 1; k <= n; ++k) {
        // The position is counted from the start of the group. In a group from 2 to 4, the next
        // after 4 is (2 + 1) % 3 = 0, so control 2, and the one before 2 is (0 + 3 - 1) % 3 = 2,
        // so control 4.
        size_t j = start + (prev ? (i - start + n - k) % n : (i - start + k) % n);
        DWORD s = static_cast<DWORD>(GetWindowLong(all[j], GWL_STYLE));
        // WS_TABSTOP is not asked for here: in a radio group often just one button has it, and the
        // arrows must reach the rest.
        if ((s & WS_VISIBLE) && !(s & WS_DISABLED))
            return all[j];
    }
    return ctl;
}

// Returns TRUE once it has taken care of the message, whether it was a navigation key or was
// simply dispatched. FALSE means the message belongs to no window of this dialog, and the caller
// must dispatch it.
BOOL IsDialogMessage(HWND dlg, LPMSG m) {
    if (!m || !IsWindow(dlg))
        return FALSE;
    if (m->hwnd != dlg && !IsChild(dlg, m->hwnd))
        return FALSE;
    HWND ctl = m->hwnd;
    if (m->message == WM_KEYDOWN) {
        switch (m->wParam) {
        case VK_TAB:
            if (!WantsKeys(ctl, m, DLGC_WANTTAB | DLGC_WANTALLKEYS)) {
                bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
                FocusControl(dlg, GetNextDlgTabItem(dlg, GetFocus(), back));
                return TRUE;
            }
            break;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (!WantsKeys(ctl, m, DLGC_WANTARROWS | DLGC_WANTALLKEYS)) {
                bool back = m->wParam == VK_LEFT || m->wParam == VK_UP;
                HWND next = GetNextDlgGroupItem(dlg, GetFocus(), back);
                if (next) {
                    FocusControl(dlg, next);
                    // In a radio group the arrow key selects as well as moves, so the button
                    // reached is clicked.
                    if (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
                        SendMessage(next, BM_CLICK, 0, 0);
                }
                return TRUE;
            }
            break;
        case VK_RETURN:
            if (!WantsKeys(ctl, m, DLGC_WANTALLKEYS)) {
                LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
                UINT id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
                HWND focus = GetFocus();
                // A push button with the focus takes Enter ahead of the dialog's default.
                if (focus && IsPushButton(focus))
                    id = static_cast<UINT>(GetDlgCtrlID(focus));
                HWND b = GetDlgItem(dlg, static_cast<int>(id));
                // A disabled button swallows the key. If the id has no control at all, the command
                // is still sent, with a null handle.
                if (!b || IsWindowEnabled(b))
                    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                                reinterpret_cast<LPARAM>(b));
                return TRUE;
            }
            break;
        case VK_ESCAPE:
            if (!WantsKeys(ctl, m, DLGC_WANTALLKEYS)) {
                HWND b = GetDlgItem(dlg, IDCANCEL);
                if (!b || IsWindowEnabled(b))
                    SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                reinterpret_cast<LPARAM>(b));
                return TRUE;
            }
            break;
        default:
            break;
        }
    }
    // A control that wants none of these characters would treat them as text, so they are dropped.
    // DLGC_WANTTAB counts just for the tab character.
    if (m->message == WM_CHAR && (m->wParam == '\t' || m->wParam == '\r' || m->wParam == 0x1B) &&
        !WantsKeys(ctl, m,
                   DLGC_WANTALLKEYS | DLGC_WANTCHARS | (m->wParam == '\t' ? DLGC_WANTTAB : 0)))
        return TRUE;
    TranslateMessage(m);
    DispatchMessage(m);
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp) {
    HWND c = GetDlgItem(dlg, id);
    return c ? SendMessage(c, msg, wp, lp) : 0;
}

UINT GetDlgItemText(HWND dlg, int id, LPSTR s, int n) {
    return static_cast<UINT>(GetWindowText(GetDlgItem(dlg, id), s, n));
}
BOOL SetDlgItemText(HWND dlg, int id, LPCSTR s) {
    return SetWindowText(GetDlgItem(dlg, id), s);
}

UINT GetDlgItemInt(HWND dlg, int id, BOOL* ok, BOOL bSigned) {
    char buf[64];
    if (ok)
        *ok = FALSE;
    if (!GetWindowText(GetDlgItem(dlg, id), buf, sizeof buf))
        return 0;
    const char* p = buf;
    while (*p == ' ')
        ++p;
    bool neg = bSigned && *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (*p < '0' || *p > '9')
        return 0;
    unsigned long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + static_cast<unsigned>(*p++ - '0');
        // Checked after each digit, so v is at most 32 bits wide before the next multiplication
        // and can't overflow its 64 bits.
        if (v > 0xFFFFFFFFull)
            return 0;
    }
    while (*p == ' ')
        ++p;
    if (*p)
        return 0;
    // The negative range reaches one further: -2147483648 is accepted, while 2147483648 without
    // the minus is refused.
    if (bSigned && v > (neg ? 0x80000000ull : 0x7FFFFFFFull))
        return 0;
    if (ok)
        *ok = TRUE;
    // Negated in 64 bits, where 2147483648 fits as well. -5 comes back as 0xFFFFFFFB, which the
    // caller casts to int.
    return neg ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

BOOL SetDlgItemInt(HWND dlg, int id, UINT v, BOOL bSigned) {
    char buf[32];
    // The same bits print differently: 0xFFFFFFFF gives "-1" when signed and "4294967295"
    // otherwise.
    if (bSigned)
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(v));
    else
        std::snprintf(buf, sizeof buf, "%u", v);
    return SetDlgItemText(dlg, id, buf);
}

BOOL CheckDlgButton(HWND dlg, int id, UINT check) {
    HWND b = GetDlgItem(dlg, id);
    if (!b)
        return FALSE;
    SendMessage(b, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dlg, int id) {
    return static_cast<UINT>(SendMessage(GetDlgItem(dlg, id), BM_GETCHECK, 0, 0));
}

BOOL CheckRadioButton(HWND dlg, int first, int last, int check) {
    // Each id from first to last is set or cleared, so at most one stays checked. A check outside
    // that range clears them all.
    for (int id = first; id <= last; ++id)
        SendMessage(GetDlgItem(dlg, id), BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}
