// CDialog: modal and modeless dialogs from templates, nested modal loops, data exchange.
#include "platform/afx/win/afx_dialog.h"
#include "platform/afx/win/afx_extension.h"
#include "platform/afx/win/afx_winapp.h"
#include "platform/res/dialog_template.h"
#include "platform/res/resource.h"

#include <cstdio>
#include <cstdlib>

// Runs dialogs built from templates and exchanges data with their controls. DoModal disables the
// owner, creates the window, runs a message loop until EndDialog, then enables the owner and
// destroys the window. UpdateData drives the exchange: the DDX functions move values, the DDV
// functions check them, and CDataExchange remembers the last control so that Fail can return the
// user to it. Fail throws, which ends the pass, and UpdateData turns that into FALSE.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOKCommand)
ON_COMMAND(IDCANCEL, OnCancelCommand)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
END_MESSAGE_MAP()

INT_PTR CALLBACK AfxDlgProc(HWND, UINT, WPARAM, LPARAM) {
    // Everything reaches the dialog object through its window procedure first.
    return FALSE;
}

CDialog::CDialog() = default;
CDialog::CDialog(UINT id, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCE(id)), m_nIDHelp(id), m_pParentWnd(parent) {}
CDialog::CDialog(LPCSTR name, CWnd* parent) : m_lpszTemplateName(name), m_pParentWnd(parent) {}
CDialog::~CDialog() {
    if (m_hWnd)
        DestroyWindow();
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) {
    return OnInitDialog();
}

// Loads the controls from the variables, so an override should set its variables before calling
// this. TRUE lets the system choose the first focus.
BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    // If validation fails, the dialog stays open for the user to correct the entry.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE t, CWnd* parent) {
    // The hook must be in place before the create call, because the first messages, WM_INITDIALOG
    // among them, arrive inside it and have to reach this object.
    AfxHookWindowCreate(this);
    HWND h =
        ::CreateDialogIndirectParam(AfxGetInstanceHandle(), t, AfxHwndOf(parent), AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    // A creation that failed partway can leave m_hWnd naming a window that is already gone.
    // Detaching it keeps the destructor from destroying a dead handle.
    if (!h && m_hWnd && !::IsWindow(m_hWnd))
        Detach();
    return h != nullptr;
}

BOOL CDialog::Create(UINT id, CWnd* parent) {
    return Create(MAKEINTRESOURCE(id), parent);
}

BOOL CDialog::Create(LPCSTR name, CWnd* parent) {
    m_lpszTemplateName = name;
    AfxHookWindowCreate(this);
    HWND h = ::CreateDialogParam(AfxFindResourceHandle(name, RT_DIALOG), name, AfxHwndOf(parent),
                                 AfxDlgProc, 0);
    AfxUnhookWindowCreate();
    if (!h && m_hWnd && !::IsWindow(m_hWnd))
        Detach();
    return h != nullptr;
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE t, CWnd* parent) {
    // Only the pointer is kept, so the template must stay in memory until DoModal has created the
    // window.
    m_lpDialogTemplate = t;
    m_pParentWnd = parent;
    return TRUE;
}

HWND CDialog::PreModal() {
    // The owner is the top-level window the dialog comes from, as the framework chooses it.
    HWND owner = m_pParentWnd ? AfxHwndOf(m_pParentWnd) : nullptr;
    // Without a usable parent the main window serves; if there is none either, the dialog has no
    // owner.
    if (!owner) {
        CWnd* main = AfxGetMainWnd();
        owner = main ? AfxHwndOf(main) : nullptr;
    }
    if (owner)
        owner = ::GetLastActivePopup(::GetAncestor(owner, GA_ROOT));
    return owner;
}

void CDialog::PostModal() {}

INT_PTR CDialog::DoModal() {
    HWND owner = PreModal();
    // Only an owner that was enabled is disabled here and enabled again later, so a nested dialog
    // does not wake a window that an outer one disabled.
    bool enableOwner = owner && ::IsWindowEnabled(owner);
    if (enableOwner)
        ::EnableWindow(owner, FALSE);
    // This is the caller's result if nothing else sets one, as when the window cannot be created.
    m_nModalResult = -1;
    // Set before creation so that EndDialog works from within OnInitDialog. If the flag is already
    // down after creation, the loop is skipped.
    m_nFlags |= WF_CONTINUEMODAL;
    CWnd* ownerWnd = CWnd::FromHandle(owner);
    BOOL created = m_lpDialogTemplate ? CreateIndirect(m_lpDialogTemplate, ownerWnd)
                                      : Create(m_lpszTemplateName, ownerWnd);
    if (created && (m_nFlags & WF_CONTINUEMODAL)) {
        RunModalLoop(MLF_SHOWONIDLE);
    }
    // The owner is enabled before the dialog disappears; otherwise Windows would find it disabled
    // and might activate another application's window.
    if (enableOwner && ::IsWindow(owner))
        ::EnableWindow(owner, TRUE);
    if (m_hWnd) {
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        if (owner && ::IsWindow(owner) && ::GetActiveWindow() == m_hWnd)
            ::SetActiveWindow(owner);
        DestroyWindow();
    } else if (owner && ::IsWindow(owner) && !::GetActiveWindow()) {
        ::SetActiveWindow(owner);
    }
    PostModal();
    return m_nModalResult;
}

// A modeless dialog has neither flag set, so it takes only the system call.
void CDialog::EndDialog(int nResult) {
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    // Only keyboard messages are offered to IsDialogMessage, which handles Tab, arrows, Enter and
    // Escape.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST &&
        ::IsDialogMessage(m_hWnd, pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

BOOL CDialog::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    // Commands a dialog does not handle go to its owner's route only for the update pass.
    return FALSE;
}

void CDialog::NextDlgCtrl() const {
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}
void CDialog::PrevDlgCtrl() const {
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}
void CDialog::GotoDlgCtrl(CWnd* c) {
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(AfxHwndOf(c)), 1);
}
void CDialog::SetDefID(UINT id) {
    ::SendMessage(m_hWnd, DM_SETDEFID, id, 0);
}
DWORD CDialog::GetDefID() const {
    return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0));
}
void CDialog::MapDialogRect(LPRECT r) const {
    ::MapDialogRect(m_hWnd, r);
}

// ---- data exchange
HWND CDataExchange::PrepareCtrl(int id) {
    HWND h = ::GetDlgItem(AfxHwndOf(m_pDlgWnd), id);
    // Remembered for Fail and for the DDV checks, which therefore must directly follow the DDX
    // call for their control.
    m_hWndLastControl = h;
    m_bEditLastControl = FALSE;
    return h;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND h = PrepareCtrl(id);
    // Must come after PrepareCtrl, which clears the flag.
    m_bEditLastControl = TRUE;
    return h;
}

// Does not return. When saving, it first moves the focus to the last control and, for an edit,
// selects all its text for retyping.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_hWndLastControl) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    throw new CUserException;
}

BOOL CWnd::UpdateData(BOOL save) {
    CDataExchange dx(this, save);
    try {
        DoDataExchange(&dx);
    } catch (CException* e) {
        // The user has been told already; nothing more to say.
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void CWnd::DoDataExchange(CDataExchange*) {}

void DDX_Text(CDataExchange* dx, int id, CString& v) {
    HWND h = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        int n = ::GetWindowTextLength(h);
        ::GetWindowText(h, v.GetBufferSetLength(n), n + 1);
        v.ReleaseBuffer(n);
    } else {
        ::SetWindowText(h, v);
    }
}

// Works for every integer width through long long, with the caller's limits lo and hi inclusive.
static void TextNumber(CDataExchange* dx, int id, long long& v, long long lo, long long hi,
                       bool isSigned) {
    HWND h = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        char buf[64];
        ::GetWindowText(h, buf, sizeof buf);
        char* end = nullptr;
        const char* p = buf;
        while (*p == ' ')
            ++p;
        long long parsed = std::strtoll(p, &end, 10);
        // Empty text leaves end at p and is refused. The sign test stops "-5" for unsigned values.
        // " 42 " passes because spaces on both sides are skipped, while "12x" stops at the x.
        bool ok = end && end != p && (isSigned || *p != '-');
        while (ok && *end == ' ')
            ++end;
        // Input too long for a long long comes back from strtoll as its largest or smallest value,
        // which lies outside the limits used here.
        ok = ok && *end == 0 && parsed >= lo && parsed <= hi;
        if (!ok) {
            AfxMessageBox(isSigned ? "Please enter an integer."
                                   : "Please enter a positive integer.",
                          MB_OK | MB_ICONEXCLAMATION);
            dx->Fail();
        }
        v = parsed;
    } else {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", v);
        ::SetWindowText(h, buf);
    }
}

void DDX_Text(CDataExchange* dx, int id, int& v) {
    long long x = v;
    TextNumber(dx, id, x, INT32_MIN, INT32_MAX, true);
    // Not reached if the input is refused, since Fail throws; the variable then keeps its old
    // value.
    v = static_cast<int>(x);
}
void DDX_Text(CDataExchange* dx, int id, long& v) {
    long long x = v;
    // A long has 32 bits on Windows, hence the same limits as for int.
    TextNumber(dx, id, x, INT32_MIN, INT32_MAX, true);
    v = static_cast<long>(x);
}
void DDX_Text(CDataExchange* dx, int id, UINT& v) {
    long long x = v;
    TextNumber(dx, id, x, 0, UINT32_MAX, false);
    v = static_cast<UINT>(x);
}

void DDX_Check(CDataExchange* dx, int id, int& v) {
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        v = static_cast<int>(::SendMessage(h, BM_GETCHECK, 0, 0));
    else
        ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(v), 0);
}

void DDX_Radio(CDataExchange* dx, int id, int& v) {
    // The group starts at id and runs to the next WS_GROUP control.
    HWND h = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        v = -1;
    int index = 0;
    for (HWND c = h; c; c = ::GetWindow(c, GW_HWNDNEXT), ++index) {
        // The first button normally carries WS_GROUP itself, so it is exempt from the test.
        if (c != h && (::GetWindowLong(c, GWL_STYLE) & WS_GROUP))
            break;
        if (!(::SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) {
            // Cancels the loop's increment, so only radio buttons are numbered: with button,
            // label, button, the second button has index 1.
            --index;
            continue;
        }
        if (dx->m_bSaveAndValidate) {
            if (::SendMessage(c, BM_GETCHECK, 0, 0))
                v = index;
        } else {
            ::SendMessage(c, BM_SETCHECK, index == v, 0);
        }
    }
}

void DDX_Control(CDataExchange* dx, int id, CWnd& c) {
    // Attaches the wrapper on the first pass, in either direction; later passes find a handle and
    // leave it alone.
    if (!c.GetSafeHwnd()) {
        HWND h = dx->PrepareCtrl(id);
        if (h)
            c.SubclassWindow(h);
    }
}

void DDV_MaxChars(CDataExchange* dx, const CString& v, int n) {
    // On saving, a text of exactly n characters passes. On loading, the edit prepared last is told
    // the limit, so typing stops there.
    if (dx->m_bSaveAndValidate && v.GetLength() > n) {
        char msg[96];
        std::snprintf(msg, sizeof msg, "Enter no more than %d characters.", n);
        AfxMessageBox(msg, MB_ICONEXCLAMATION);
        dx->Fail();
    } else if (!dx->m_bSaveAndValidate && dx->m_hWndLastControl && dx->m_bEditLastControl) {
        ::SendMessage(dx->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(n), 0);
    }
}

void DDV_MinMaxInt(CDataExchange* dx, int v, int lo, int hi) {
    // Both limits are allowed values, and nothing is checked while loading.
    if (dx->m_bSaveAndValidate && (v < lo || v > hi)) {
        char msg[96];
        std::snprintf(msg, sizeof msg, "Enter an integer between %d and %d.", lo, hi);
        AfxMessageBox(msg, MB_ICONEXCLAMATION);
        dx->Fail();
    }
}
