// The modal message loop any window can run, and its ending.
#include "platform/afx/win/afx_winapp.h"
#include "platform/afx/win/afx_wnd.h"
#include "platform/user/desktop.h"

#include <algorithm>
#include <vector>

namespace {
// One running loop. Kept apart from the window object, which a handler may
// destroy (and a self-deleting window free) while the loop pumps.
struct ModalFrame {
    CWnd* wnd;
    HWND hwnd;
    bool ended = false;
    int result = -1;
};
std::vector<ModalFrame*>& Frames() {
    static std::vector<ModalFrame*> frames;
    return frames;
}

MSG g_msg{};

BOOL Pump() {
    if (CWinThread* t = AfxGetThread())
        return t->PumpMessage();
    if (!::GetMessage(&g_msg, nullptr, 0, 0))
        return FALSE;
    if (g_msg.message == WM_KICKIDLE)
        return TRUE;
    // Without a thread object the windows on the way up still see the message first.
    for (HWND h = g_msg.hwnd; h; h = ::GetParent(h)) {
        if (CWnd* w = CWnd::FromHandlePermanent(h))
            if (w->PreTranslateMessage(&g_msg))
                return TRUE;
        if (!(::GetWindowLong(h, GWL_STYLE) & WS_CHILD))
            break;
    }
    ::TranslateMessage(&g_msg);
    ::DispatchMessage(&g_msg);
    return TRUE;
}

const MSG& LastMessage() {
    CWinThread* t = AfxGetThread();
    return t ? t->m_msgCur : g_msg;
}

bool IsIdleMessage(MSG* m) {
    if (CWinThread* t = AfxGetThread())
        return t->IsIdleMessage(m);
    return m->message != WM_PAINT && m->message != 0x0118;
}
} // namespace

int CWnd::RunModalLoop(DWORD dwFlags) {
    ModalFrame frame{this, m_hWnd};
    Frames().push_back(&frame);
    BOOL idle = TRUE;
    LONG idleCount = 0;
    BOOL showIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    m_nFlags |= WF_MODALLOOP | WF_CONTINUEMODAL;
    MSG peek{};
    bool gone = false, quit = false;

    // The object may be gone after any pump: only the frame is touched until
    // the window is known to be still there.
    auto stillThere = [&] {
        return ::IsWindow(frame.hwnd) && CWnd::FromHandlePermanent(frame.hwnd) == frame.wnd;
    };
    pl::user::ModalLoopScope modal;
    for (;;) {
        if (pl::user::TerminationRequested() && !frame.ended) {
            // The program is ending: the loop ends as cancelled.
            frame.ended = true;
            frame.result = IDCANCEL;
            m_nModalResult = IDCANCEL;
            break;
        }
        while (idle && !::PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE)) {
            if (showIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                showIdle = FALSE;
            }
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent && idleCount == 0)
                ::SendMessage(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX,
                              reinterpret_cast<LPARAM>(frame.hwnd));
            if (!stillThere()) {
                gone = true;
                break;
            }
            if ((dwFlags & MLF_NOKICKIDLE) ||
                !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, idleCount++))
                idle = FALSE;
            if (!stillThere()) {
                gone = true;
                break;
            }
        }
        if (gone || frame.ended || !ContinueModal())
            break;
        do {
            if (!Pump()) {
                quit = true;
                break;
            }
            if (!stillThere()) {
                gone = true;
                break;
            }
            MSG last = LastMessage();
            if (showIdle && (last.message == 0x0118 || last.message == WM_SYSKEYDOWN)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                showIdle = FALSE;
            }
            if (frame.ended || !ContinueModal() || pl::user::TerminationRequested())
                break;
            if (IsIdleMessage(&last)) {
                idle = TRUE;
                idleCount = 0;
            }
        } while (::PeekMessage(&peek, nullptr, 0, 0, PM_NOREMOVE));
        if (quit || gone || frame.ended || !ContinueModal())
            break;
    }
    Frames().erase(std::find(Frames().begin(), Frames().end(), &frame));
    if (quit) {
        // WM_QUIT belongs to the outer loop: put it back for it.
        AfxPostQuitMessage(static_cast<int>(LastMessage().wParam));
        if (stillThere())
            m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
        return -1;
    }
    if (gone)
        return frame.ended ? frame.result : -1;
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return frame.ended ? frame.result : m_nModalResult;
}

BOOL CWnd::ContinueModal() {
    return (m_nFlags & WF_CONTINUEMODAL) != 0;
}

void CWnd::EndModalLoop(int nResult) {
    m_nModalResult = nResult;
    // The innermost loop of this window ends; loops nested inside it run on
    // until they end themselves, and this one ends after them.
    for (auto it = Frames().rbegin(); it != Frames().rend(); ++it)
        if ((*it)->wnd == this && !(*it)->ended) {
            (*it)->ended = true;
            (*it)->result = nResult;
            break;
        }
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        // Wakes a loop that waits for a message.
        PostMessage(WM_NULL);
    }
}
