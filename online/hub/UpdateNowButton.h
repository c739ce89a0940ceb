#pragma once
// The hub's Update Now button: a 54 by 54 button whose up picture holds four
// frames side by side, shown in turn every 200 ms from creation to
// destruction, pressed or not.
#include "ui/controls/DibButton.h"

class CUpdateNowButton : public CDibButton {
    DECLARE_DYNAMIC(CUpdateNowButton)
public:
    enum { kFrameSize = 54, kFrames = 4, kFrameMs = 200, kTimer = 1 };
    CUpdateNowButton() = default;

    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    int GetFrameIndex() const { return m_nFrame; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnTimer(UINT_PTR nIDEvent);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    int m_nFrame = 0;
};
