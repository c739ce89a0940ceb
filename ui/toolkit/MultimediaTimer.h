#pragma once
// A periodic multimedia timer whose callback only posts WM_OV_TICK to one
// window, so that every tick is handled on the user-interface thread.
#include "core/mainwin/Messages.h"
#include "platform/afx/win/afxwin.h"
#include "platform/mm/mm_timer.h"

class CMultimediaTimer {
public:
    CMultimediaTimer();
    ~CMultimediaTimer();
    CMultimediaTimer(const CMultimediaTimer&) = delete;
    CMultimediaTimer& operator=(const CMultimediaTimer&) = delete;

    // Posts WM_OV_TICK (wParam the time in ms, lParam lValue) to hWnd every
    // nDelay ms. FALSE when the timer service refuses; start it only while
    // it is not running.
    BOOL Start(UINT nDelay, UINT nResolution, LPARAM lValue, HWND hWnd);
    BOOL Stop();
    BOOL IsRunning() const { return m_nTimerId != 0; }
    const TIMECAPS& GetDevCaps() const { return m_caps; }

private:
    static void CALLBACK OnTimer(UINT uTimerID, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1,
                                 DWORD_PTR dw2);

    HWND m_hWnd = nullptr;
    LPARAM m_lValue = 0;
    UINT m_nDelay = 0;
    UINT m_nResolution = 0;
    UINT m_nTimerId = 0;
    TIMECAPS m_caps{};
};
