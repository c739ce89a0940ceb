/*
 * Puts the services' questions and notices on screen through framework message boxes, Win32 calls
 * and two callbacks. The callbacks may be unset, so each use tests them first, and an unset one
 * counts as no window or as a dialog that was not confirmed. The wait-cursor depth and the cursor
 * it replaced are kept between calls, so the on and off calls have to pair up.
 */
#include "core/app/AppWindowsUI.h"
#include "core/mainwin/Messages.h"

#include "core/app/CopyDLL.h"
#include "platform/afx/win/afxwin.h"

namespace {} // namespace

IAppUserInterface::Answer CAppWindowsUI::AskOkCancel(const CString& text) {
    return AfxMessageBox(text, MB_OKCANCEL) == IDOK ? answerOk : answerCancel;
}

void CAppWindowsUI::ShowMessage(const CString& text, bool bExclamation) {
    AfxMessageBox(text, MB_OK | (bExclamation ? MB_ICONEXCLAMATION : 0));
}

int CAppWindowsUI::ShowMessageBox(LPCTSTR pszText, LPCTSTR pszCaption, UINT nType) {
    // A caption of its own (the article store's "ERROR") is kept; without
    // one the box carries the application's title, as the framework's do.
    if (!pszCaption)
        return AfxMessageBox(pszText, nType);
    return ::MessageBox(nullptr, pszText, pszCaption, nType);
}

void CAppWindowsUI::ReportException(CException* e) {
    e->ReportError();
}

void CAppWindowsUI::SetWaitCursor(bool bOn) {
    if (bOn) {
        // Calls nest, and just the outermost pair touches the cursor: on, on, off, off takes the
        // count through 1, 2, 1, 0 and restores at 0. A surplus off is ignored, as the count never
        // drops below zero.
        if (m_nWait++ == 0)
            m_hOldCursor = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
    } else if (m_nWait > 0 && --m_nWait == 0) {
        ::SetCursor(m_hOldCursor);
    }
}

bool CAppWindowsUI::HasCurrentFeatureWindow() {
    return currentFeatureWindow && currentFeatureWindow() != nullptr;
}

void CAppWindowsUI::NotifyDiscChange(int nDisc, LPARAM lFound) {
    if (HWND h = currentFeatureWindow ? currentFeatureWindow() : nullptr)
        ::SendMessage(h, WM_OV_DISC_CHANGE, static_cast<WPARAM>(nDisc), lFound);
}

void CAppWindowsUI::UpdateMainWindow() {
    if (CWnd* main = AfxGetMainWnd())
        main->UpdateWindow();
}

bool CAppWindowsUI::RunOptionsDialog() {
    return optionsDialog && optionsDialog();
}

bool CAppWindowsUI::RunCopyWindow(COVAppServices& app, const CString& strName,
                                  const CString& strSource, const CString& strDest) {
    // Before the frame exists the window gets a hidden owner of its own.
    CWnd* parent = AfxGetMainWnd();
    HWND hidden = nullptr;
    if (!parent) {
        hidden = ::CreateWindowEx(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr,
                                  nullptr);
        parent = hidden ? CWnd::FromHandle(hidden) : nullptr;
    }
    bool copied = false;
    if (parent) {
        CCopyDLL copy(strName, strSource, strDest, parent, app);
        copied = copy.DoModal() == IDOK;
    }
    // The hidden owner goes after the modal window has closed; destroying an owner takes the
    // windows it owns with it.
    if (hidden)
        ::DestroyWindow(hidden);
    return copied;
}
