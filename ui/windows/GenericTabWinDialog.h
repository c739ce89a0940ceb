#pragma once
// The tab window's look for small owned pop-up windows that run modally over
// the main window. A derived class builds its controls in OnInitDialog and
// ends the run with EndDialog; IDOK, IDCANCEL and closing end it too.
#include "ui/windows/GenericTabWin.h"

class CGenericTabWinDialog : public CGenericTabWin {
    DECLARE_DYNAMIC(CGenericTabWinDialog)
public:
    explicit CGenericTabWinDialog(LPCTSTR lpszTitle);

    // Only the name and the rectangle are used: a dialog is an owned pop-up
    // of the main window and never shows a caption icon.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, UINT nIconID) override;
    // The value given to EndDialog, or IDCANCEL when the window cannot be made.
    virtual int DoModal();
    void EndDialog(int nResult);
    virtual BOOL OnInitDialog() = 0;
    CWnd* GetOwnerWindow() const { return m_pOwner; }

protected:
    void EnableMainWindow();
    // Enter presses the focused button, else OK; Escape is Cancel.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnClose();
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnWindowPosChanged(WINDOWPOS* lpwndpos);
    DECLARE_MESSAGE_MAP()

    CString m_strTitle;
    CWnd* m_pOwner = nullptr;
    BOOL m_bOwnerWasEnabled = TRUE;
    // Where the reader was typing in the owner: disabling the owner takes
    // the focus away, and it goes back there when the dialog ends.
    HWND m_hOwnerFocus = nullptr;
};
