/*
 * Runs a periodic multimedia timer and turns its ticks into window messages. Each timeBeginPeriod
 * must be matched by one timeEndPeriod, either in Stop or on Start's own failure path.
 */
#include "ui/toolkit/MultimediaTimer.h"
#include "core/mainwin/Messages.h"

CMultimediaTimer::CMultimediaTimer() {
    ::timeGetDevCaps(&m_caps, sizeof m_caps);
}

CMultimediaTimer::~CMultimediaTimer() {
    Stop();
}

BOOL CMultimediaTimer::Start(UINT nDelay, UINT nResolution, LPARAM lValue, HWND hWnd) {
    // Stored before timeSetEvent, because the callback can run on another thread before that call
    // returns.
    m_nDelay = nDelay;
    m_nResolution = nResolution;
    m_lValue = lValue;
    m_hWnd = hWnd;
    ::timeBeginPeriod(m_caps.wPeriodMin);
    m_nTimerId = ::timeSetEvent(nDelay, nResolution, &CMultimediaTimer::OnTimer,
                                reinterpret_cast<DWORD_PTR>(this), TIME_PERIODIC);
    if (m_nTimerId == 0) {
        ::timeEndPeriod(m_caps.wPeriodMin);
        return FALSE;
    }
    return TRUE;
}

BOOL CMultimediaTimer::Stop() {
    // The id guards against a second kill and an unmatched timeEndPeriod, so a repeated call does
    // nothing.
    if (m_nTimerId) {
        ::timeKillEvent(m_nTimerId);
        m_nTimerId = 0;
        ::timeEndPeriod(m_caps.wPeriodMin);
    }
    return TRUE;
}

void CALLBACK CMultimediaTimer::OnTimer(UINT, UINT, DWORD_PTR dwUser, DWORD_PTR, DWORD_PTR) {
    // The timer service's thread: nothing here but the post.
    auto* timer = reinterpret_cast<CMultimediaTimer*>(dwUser);
    if (timer)
        ::PostMessage(timer->m_hWnd, WM_OV_TICK, ::timeGetTime(), timer->m_lValue);
}
