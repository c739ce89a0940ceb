#pragma once
// While a long operation runs on the user-interface thread: a window over the
// frame that shows the wait cursor and turns clicks into beeps, a live copy of
// the toolbar's Stop button over the real one, and a status bar over the
// frame's status line with a text, a progress bar and an activity indicator.
// The operation calls CheckForStop now and then; a completed click on Stop
// makes it answer TRUE from then on.
#include "platform/afx/win/afxwin.h"

class CDib;

// What the stop window asks of the frame it covers (CBaseWindow answers it).
class IStopWindowFrame {
public:
    virtual ~IStopWindowFrame() = default;
    virtual CWnd* GetToolbarWnd() = 0;
    virtual CWnd* GetStatusLineWnd() = 0;
};

class CModalStopButtonWnd : public CWnd {
    DECLARE_DYNAMIC(CModalStopButtonWnd)
public:
    enum { kUp = 1, kPressed = 2, kRollOver = 3 };
    ~CModalStopButtonWnd() override;
    void SetImages(CPoint ptOrigin, UINT nUpID, UINT nPressedID, UINT nRollOverID);
    int GetState() const { return m_nState; }

protected:
    void OnPaint();
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()
    BOOL Inside(CPoint point) const;
    void Show(int nState);
    void Draw(CDC* pDC, int nState);

    CPoint m_ptOrigin;
    CDib* m_pUp = nullptr;
    CDib* m_pPressed = nullptr;
    CDib* m_pRollOver = nullptr;
    BOOL m_bPressing = FALSE;
    int m_nState = kUp;
};

class CModalStatusBarWnd : public CWnd {
    DECLARE_DYNAMIC(CModalStatusBarWnd)
public:
    CModalStatusBarWnd();
    void SetStatusText(LPCTSTR pszText);
    void SetProgress(int nPercent);
    void ResetProgress();
    void Animate();
    const CRect& GetProgressRect() const { return m_rcProgress; }
    DWORD GetActivityCounter() const { return m_dwActivity; }
    // The frame of the activity square's 57-entry table (rows top to bottom,
    // three bits each, the left column highest).
    static const BYTE* ActivityFrame(DWORD nCounter);

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()
    void DrawProgress(CDC* pDC);
    CRect TextArea() const;

    int m_nProgress = 0;
    int m_nLastDrawn = -1;
    CRect m_rcProgress;
    DWORD m_dwActivity = static_cast<DWORD>(-1);
};

class CModalStopWnd : public CWnd {
    DECLARE_DYNAMIC(CModalStopWnd)
public:
    CModalStopWnd();
    ~CModalStopWnd() override;

    BOOL CheckForStop();
    // CheckForStop for a loop that only waits on events (a transfer's
    // messages): with no message waiting it sleeps until one comes or the
    // activity square's next frame is due, rather than spinning.
    BOOL WaitForStop();
    enum { kWaitMs = 20 };
    void SetStatusText(LPCTSTR pszText) { m_statusBar.SetStatusText(pszText); }
    void ClearStatusText() { m_statusBar.SetStatusText(""); }
    void ClearStatus() {
        ClearStatusText();
        ResetProgress();
    }
    void SetProgress(int nPercent) { m_statusBar.SetProgress(nPercent); }
    void ResetProgress() { m_statusBar.ResetProgress(); }
    void Stop() { m_bStopped = TRUE; }
    CModalStopButtonWnd* GetStopButton() { return &m_stopButton; }
    CModalStatusBarWnd* GetStatusBar() { return &m_statusBar; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnEnable(BOOL bEnable);
    DECLARE_MESSAGE_MAP()

    CModalStopButtonWnd m_stopButton;
    CModalStatusBarWnd m_statusBar;
    BOOL m_bStopped = FALSE;
    BOOL m_bClicked = FALSE;
    LONG m_lIdleCount = 0;
};
