#pragma once
// The blank feature window (8015, "Clear Window"): what the frame shows when
// no feature window is to be seen, filled with one colour the frame picks.
#include "core/mainwin/OVMainWin.h"

class CClearWin : public COVMainWin {
    DECLARE_DYNAMIC(CClearWin)
public:
    enum { kWindowId = 8015 };

    CClearWin() = default;
    ~CClearWin() override;

    BOOL Create(const RECT& rect, CWnd* pParent);
    using COVMainWin::Create;
    // The next paint uses it.
    void SetColor(COLORREF cr) { m_crBackground = cr; }
    COLORREF GetColor() const { return m_crBackground; }

    void Print() override {}

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    COLORREF m_crBackground = PALETTERGB(0, 0, 0);
};
