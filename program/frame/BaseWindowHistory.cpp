// The back and forward history: recording, Go Back, Go Forward and the
// History window's restore.
#include "core/app/OVAppServices.h"
#include "program/frame/BaseWindow.h"

// Keeps the history as two stacks of heap-allocated COVStateObj, with the state on show on top of
// m_backList. Going back needs two entries, the current state and the one beneath it; going
// forward takes the top of m_forwardList. Each move first finds the target window and the state's
// disc through LocateState, and puts the popped states back in their old order if either fails.
// The restored state goes to its window as the lParam of WM_OV_RESTORE_STATE.
BOOL CBaseWindow::LocateState(const COVStateObj* pState) {
    try {
        return LocateDisc(pState->GetDataKind(), pState->GetDiscNumber());
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        return FALSE;
    }
}

LRESULT CBaseWindow::OnPushState(WPARAM wParam, LPARAM lParam) {
    m_backList.Push(reinterpret_cast<COVStateObj*>(lParam));
    // A fresh visit ends the forward branch; a state pushed as part of a restore must leave it
    // intact, or Go Forward would stop working after one Go Back.
    if (wParam != WM_OV_RESTORE_STATE)
        m_forwardList.DeleteAll();
    return 0;
}

void CBaseWindow::DropMediaItemDisplay() {
    if (!m_pMedia || m_pCurrentMainWin != m_pMedia || !mediaItemDisplay)
        return;
    // The media subsystem hands the child over and forgets it.
    if (CWnd* item = mediaItemDisplay(m_pMedia)) {
        item->ShowWindow(SW_HIDE);
        delete item;
    }
}

void CBaseWindow::OnGoBack() {
    COVStateObj* current = m_backList.Pop();
    if (!current)
        return;
    COVStateObj* previous = m_backList.Pop();
    if (!previous) {
        m_backList.Push(current);
        return;
    }
    DropMediaItemDisplay();
    COVMainWin* win = FindOrMake(previous->GetWindowId());
    if (!win || !LocateState(previous)) {
        m_backList.Push(previous);
        m_backList.Push(current);
        return;
    }
    win->SendMessage(WM_OV_RESTORE_STATE, 0, reinterpret_cast<LPARAM>(previous));
    m_forwardList.Push(current);
}

void CBaseWindow::OnGoForward() {
    COVStateObj* next = m_forwardList.Pop();
    if (!next)
        return;
    COVStateObj* current = m_backList.Pop();
    if (!current) {
        m_forwardList.Push(next);
        return;
    }
    DropMediaItemDisplay();
    COVMainWin* win = FindOrMake(next->GetWindowId());
    if (!win || !LocateState(next)) {
        m_backList.Push(current);
        m_forwardList.Push(next);
        return;
    }
    // Current goes back before the window restores next, so a push made during that restore lands
    // above it.
    m_backList.Push(current);
    win->SendMessage(WM_OV_RESTORE_STATE, 0, reinterpret_cast<LPARAM>(next));
}

void CBaseWindow::OnShowHistory() {
    if (runHistoryWindow)
        runHistoryWindow(m_backList);
}

LRESULT CBaseWindow::OnRestoreState(WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<COVStateObj*>(lParam);
    COVMainWin* win = FindOrMake(static_cast<UINT>(wParam));
    if (!win || !state || !LocateState(state)) {
        delete state;
        return 0;
    }
    // Posted, so the state must outlive this call and is deleted here only on failure.
    win->PostMessage(WM_OV_RESTORE_STATE, wParam, lParam);
    return 0;
}
