// The system's own window classes: the dialog class and the standard controls.
#include "platform/user/src/system_classes.h"

#include "platform/user/src/controls.h"
#include "platform/user/src/menu.h"

namespace pl::user {

namespace {
// Makes repeated calls of EnsureSystemClasses cheap and keeps each class from being registered
// twice.
bool g_registered = false;

// A nonzero atom takes the place of the name, which is then ignored. CS_GLOBALCLASS is added for
// all, so that the classes can be found from any module.
void Add(LPCSTR name, WNDPROC proc, UINT style, int extra, LPCSTR cursor, ATOM atom = 0) {
    WNDCLASSEX wc{};
    wc.cbSize = sizeof wc;
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.hCursor = LoadCursor(nullptr, cursor);
    wc.lpszClassName = atom ? MAKEINTRESOURCE(atom) : name;
    Register(wc, true);
}
} // namespace

void EnsureSystemClasses() {
    if (g_registered)
        return;
    g_registered = true;
    // 0x8002 is 32770, the well-known atom of the dialog class. The extra bytes hold the dialog's
    // own window words.
    Add(nullptr, DefDlgProc, CS_DBLCLKS | CS_SAVEBITS, DLGWINDOWEXTRA, IDC_ARROW, 0x8002);
    Add("BUTTON", ButtonProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, 0, IDC_ARROW);
    Add("STATIC", StaticProc, CS_DBLCLKS | CS_PARENTDC, 0, IDC_ARROW);
    Add("EDIT", EditProc, CS_DBLCLKS | CS_PARENTDC, 0, IDC_IBEAM);
    Add("LISTBOX", ListBoxProc, CS_DBLCLKS | CS_PARENTDC, 0, IDC_ARROW);
    Add("SCROLLBAR", ScrollBarProc, CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW, 0,
        IDC_ARROW);
    Add("COMBOBOX", ComboBoxProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, sizeof(void*), IDC_ARROW);
    Add("SysListView32", ListViewProc, CS_DBLCLKS, 0, IDC_ARROW);
    Add("SysTreeView32", TreeViewProc, CS_DBLCLKS, 0, IDC_ARROW);
    Add("RichEdit20A", RichEditProc, CS_DBLCLKS, 0, IDC_IBEAM);
    Add("RICHEDIT", RichEditProc, CS_DBLCLKS, 0, IDC_IBEAM);
    Add("msctls_updown32", UpDownProc, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, 0, IDC_ARROW);
    // 32768 is the well-known atom of the menu class.
    Add(nullptr, PopupMenuProc, CS_SAVEBITS | CS_DBLCLKS, 0, IDC_ARROW, 32768);
}

// Clears just the flag, so that the next EnsureSystemClasses registers everything again. It
// removes no class itself.
void ResetSystemClasses() {
    g_registered = false;
}

} // namespace pl::user
