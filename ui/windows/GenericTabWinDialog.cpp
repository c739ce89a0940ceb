/*
 * Runs a pop-up window as a modal dialog over its owner. DoModal calls Create, which notes whether
 * the owner was enabled and where the focus was, disables the owner and makes the window; OnCreate
 * then lets the derived class build its controls. The modal loop runs until EndDialog is reached,
 * by an OK or Cancel command, by Enter or Escape turned into such a command, or by closing.
 * EnableMainWindow gives the main window back, guided by the state Create saved.
 */
#include "ui/windows/GenericTabWinDialog.h"

#include "core/mainwin/PaletteSelector.h"
#include "ui/controls/OVEdit.h"

IMPLEMENT_DYNAMIC(CGenericTabWinDialog, CGenericTabWin)

BEGIN_MESSAGE_MAP(CGenericTabWinDialog, CGenericTabWin)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_ERASEBKGND()
ON_WM_WINDOWPOSCHANGED()
END_MESSAGE_MAP()

CGenericTabWinDialog::CGenericTabWinDialog(LPCTSTR lpszTitle) : m_strTitle(lpszTitle) {}

BOOL CGenericTabWinDialog::OnInitDialog() {
    return TRUE;
}

// Runs from EndDialog and again from DoModal, which covers a loop that ended some other way.
// Clearing m_hOwnerFocus at the end keeps the second call from moving the focus again.
void CGenericTabWinDialog::EnableMainWindow() {
    // A dialog run from inside another leaves the main window to the outer one.
    if (!m_bOwnerWasEnabled)
        return;
    if (CWnd* main = AfxGetMainWnd()) {
        main->EnableWindow(TRUE);
        main->SetActiveWindow();
        if (m_hOwnerFocus && ::IsChild(main->m_hWnd, m_hOwnerFocus) &&
            ::IsWindowVisible(m_hOwnerFocus) && ::IsWindowEnabled(m_hOwnerFocus))
            ::SetFocus(m_hOwnerFocus);
    }
    m_hOwnerFocus = nullptr;
}

BOOL CGenericTabWinDialog::Create(LPCTSTR, LPCTSTR lpszWindowName, DWORD, const RECT& rect, CWnd*,
                                  UINT, UINT) {
    // One class for every dialog, registered on the first creation.
    LPCTSTR name =
        AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW));
    m_nIconID = 0;
    if (!m_pOwner)
        m_pOwner = AfxGetMainWnd();
    // This has to be read before the owner is disabled below. A dialog opened from another finds
    // the owner disabled already, stores FALSE and so leaves it disabled when it ends.
    m_bOwnerWasEnabled = !m_pOwner || m_pOwner->IsWindowEnabled();
    m_hOwnerFocus = ::GetFocus();
    if (m_pOwner)
        m_pOwner->EnableWindow(FALSE);
    const BOOL made = CreateEx(WS_EX_DLGMODALFRAME, name, lpszWindowName, WS_POPUP | WS_CAPTION,
                               rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                               AfxHwndOf(m_pOwner), nullptr);
    // With no dialog left to end, nothing else would enable the owner again, so the failure path
    // undoes it here.
    if (!made) {
        if (m_pOwner && m_bOwnerWasEnabled) {
            m_pOwner->EnableWindow(TRUE);
            m_pOwner->SetActiveWindow();
        }
        return FALSE;
    }
    // The first argument is the window to insert after, so this moves the owner directly behind
    // the dialog, not the dialog itself.
    if (m_pOwner)
        m_pOwner->SetWindowPos(this, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    return TRUE;
}

// Runs inside CreateEx, so OnInitDialog has a window to put controls in, but the dialog is not
// shown yet and the owner is already disabled.
int CGenericTabWinDialog::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    CGenericTabWin::OnCreate(lpCreateStruct);
    OnInitDialog();
    return 0;
}

int CGenericTabWinDialog::DoModal() {
    // The 100 by 150 rectangle at the corner is a starting size; a derived class sets its own in
    // OnInitDialog.
    if (!Create(nullptr, m_strTitle, 0, CRect(0, 0, 100, 150), nullptr, 500, 0) || !m_hWnd)
        return IDCANCEL;
    ShowWindow(SW_SHOW);
    const int result = RunModalLoop(MLF_SHOWONIDLE);
    if (m_hWnd)
        ShowWindow(SW_HIDE);
    // The main window must be enabled before the pop-up is destroyed, or Windows may activate
    // another program's window.
    EnableMainWindow();
    DestroyWindow();
    return result;
}

void CGenericTabWinDialog::EndDialog(int nResult) {
    EnableMainWindow();
    EndModalLoop(nResult);
}

// The button's id becomes the result, so a click on IDOK makes DoModal return IDOK.
BOOL CGenericTabWinDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && (id == IDOK || id == IDCANCEL)) {
        EndDialog(static_cast<int>(id));
        return TRUE;
    }
    return CGenericTabWin::OnCommand(wParam, lParam);
}

BOOL CGenericTabWinDialog::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message != WM_KEYDOWN || (pMsg->wParam != VK_RETURN && pMsg->wParam != VK_ESCAPE) ||
        !m_hWnd || (pMsg->hwnd != m_hWnd && !::IsChild(m_hWnd, pMsg->hwnd)))
        return CGenericTabWin::PreTranslateMessage(pMsg);
    // Null for a control that has no lasting CWnd object; Enter there falls through to the OK
    // button.
    CWnd* focus = CWnd::FromHandlePermanent(pMsg->hwnd);
    // The Enter-is-OK field sends its own OK from the character.
    if (pMsg->wParam == VK_RETURN && focus && focus->IsKindOf(RUNTIME_CLASS(COVEdit)))
        return CGenericTabWin::PreTranslateMessage(pMsg);
    UINT id = pMsg->wParam == VK_RETURN ? IDOK : IDCANCEL;
    HWND control = nullptr;
    if (pMsg->wParam == VK_RETURN && focus && pMsg->hwnd != m_hWnd &&
        focus->IsKindOf(RUNTIME_CLASS(CButton)) && focus->IsWindowEnabled()) {
        id = static_cast<UINT>(focus->GetDlgCtrlID());
        control = pMsg->hwnd;
    } else if (CWnd* button = GetDlgItem(static_cast<int>(id));
               button && button->IsKindOf(RUNTIME_CLASS(CButton))) {
        // A disabled OK or Cancel button swallows its key. With no such button the command still
        // goes out with a null control, so Escape ends a dialog that has just an OK button.
        if (!button->IsWindowEnabled())
            return TRUE;
        control = button->m_hWnd;
    }
    SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    return TRUE;
}

void CGenericTabWinDialog::OnClose() {
    // Hiding the window would not stop the modal loop, so the result is set before the base class
    // closes the pane.
    EndDialog(IDCANCEL);
    CGenericTabWin::OnClose();
}

BOOL CGenericTabWinDialog::OnEraseBkgnd(CDC* pDC) {
    // PALETTEINDEX refers to the palette selected into the DC, so the selector has to outlive the
    // fill.
    CAppPaletteSelector sel(pDC, FALSE);
    CRect r;
    GetClientRect(&r);
    CBrush brush(PALETTEINDEX(56));
    CBrush* old = pDC->SelectObject(&brush);
    pDC->PatBlt(r.left, r.top, r.Width(), r.Height(), PATCOPY);
    pDC->SelectObject(old);
    return TRUE;
}

// Puts the owner back directly behind the dialog after each move, resize or change of order. The
// handle checks cover calls made while either window does not exist.
void CGenericTabWinDialog::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
    CGenericTabWin::OnWindowPosChanged(lpwndpos);
    if (m_pOwner && m_pOwner->m_hWnd && m_hWnd)
        m_pOwner->SetWindowPos(this, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
}
