#pragma once
// A ToolKit button: a roll-over button that shows its tip beside itself
// while the pointer rests on it.
#include "ui/controls/RollOverButton.h"
#include "ui/toolkit/TipWnd.h"

class CTKRollOverButton : public CRollOverButton {
    DECLARE_DYNAMIC(CTKRollOverButton)
public:
    CTKRollOverButton() = default;
    ~CTKRollOverButton() override;

    // The tip at x beside the button, centred on a button nHeight high.
    BOOL CreateTip(LPCTSTR pszText, int x, int nHeight);
    // Replaces the tip; answers 0.
    int SetTip(LPCTSTR pszText, int x, int nHeight);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

    CTipWnd* GetTip() const { return m_pTip; }
    // While set (the panel rolls), no tip shows.
    static void SuppressTips(BOOL bSuppress) { s_bSuppressTips = bSuppress; }
    static BOOL AreTipsSuppressed() { return s_bSuppressTips; }

protected:
    void OnMove(int x, int y);
    DECLARE_MESSAGE_MAP()

    CTipWnd* m_pTip = nullptr;
    CPoint m_ptTipOffset{0, 0};
    CSize m_sizeTip{0, 0};

private:
    static BOOL s_bSuppressTips;
};
