#pragma once
// The toolbar's Plus button: a roll-over button that also shows the online
// connection, a slow three-frame animation while online and idle, a fast
// twelve-frame one while a download runs, its plain images offline. It
// learns the state from the online manager's state-change message.
#include "ui/controls/RollOverButton.h"

class CDib;

class COVPlusButton : public CRollOverButton {
    DECLARE_DYNAMIC(COVPlusButton)
public:
    enum { tickMs = 110, onlineFrames = 3, onlineStep = 5, downloadFrames = 12 };

    COVPlusButton();
    ~COVPlusButton() override;

    // The two strips from the screen-size library; FALSE (holding neither)
    // when one cannot be loaded.
    BOOL LoadStateImages(UINT idOnline, UINT idDownloading);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    int GetOnlineState() const { return m_nOnlineState; }
    int GetFrameIndex() const { return m_nFrame; }
    BOOL IsTimerRunning() const { return m_bTimer; }
    // One timer tick, as the timer procedure runs it.
    void Tick();
    static COVPlusButton* GetLive() { return s_pLive; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    LRESULT OnStateChange(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    static void CALLBACK OnTimer(HWND hWnd, UINT nMsg, UINT_PTR nId, DWORD dwTime);
    void FreeStrips();

    CDib* m_pOnline = nullptr;
    CDib* m_pDownloading = nullptr;
    int m_nOnlineState = 1;
    BOOL m_bTimer = FALSE;
    int m_nFrame = 0;
    int m_nTicks = 0;
    BOOL m_bPressed = FALSE;
    static COVPlusButton* s_pLive;
};
