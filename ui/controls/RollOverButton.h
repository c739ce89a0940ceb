#pragma once
// A bitmap button that shows another picture while the pointer rests on it.
// One button at a time is the hover button; a 500 ms thread timer and the
// application's message pre-translation notice when the pointer has left it.
#include "ui/controls/DibButton.h"

class CDib;

class CRollOverButton : public CDibButton {
    DECLARE_DYNAMIC(CRollOverButton)
public:
    CRollOverButton();
    ~CRollOverButton() override;

    BOOL SetRollOverBitmap(UINT nID);
    // Drops the roll-over picture: set it again after the button images.
    BOOL LoadImages(UINT nUp, UINT nSelected, UINT nFocus, UINT nDisabled, UINT nAltUp = 0,
                    UINT nAltSelected = 0, UINT nAltFocus = 0, UINT nAltDisabled = 0) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    BOOL HasRollOver() const { return m_pRollOver != nullptr; }

    // The application's pre-translation calls it for every message; never consumes one.
    static LRESULT CheckMouseLeave(const MSG* pMsg);
    static CRollOverButton* GetHoverButton() { return s_pHover; }
    // The thread timer that watches the hover button: the program turns the
    // watch on at start-up (the first roll-over button does when nothing
    // has); the timer itself runs only while a button is hovered.
    static void StartHoverTimer();
    static void StopHoverTimer();
    static BOOL IsHoverTimerRunning() { return s_nHoverTimer != 0; }

protected:
    static void CALLBACK OnHoverTimer(HWND hWnd, UINT nMsg, UINT_PTR nID, DWORD dwTime);
    static void LeaveHover();
    static void SetHover(CRollOverButton* pButton);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

    CDib* m_pRollOver = nullptr;
    UINT m_nRollOverID = 0;

    static CRollOverButton* s_pHover;
    static UINT_PTR s_nHoverTimer;
    static BOOL s_bWatching;
};
