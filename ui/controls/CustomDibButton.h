#pragma once
// A bitmap button that keeps its own placement (every move or resize is done
// with its placement flags) and a picture that the deriving button owns.
#include "ui/controls/DibButton.h"

class CCustomDibButton : public CDibButton {
    DECLARE_DYNAMIC(CCustomDibButton)
public:
    CCustomDibButton() : CDibButton(FALSE) {}

    BOOL SetPlacement(int x, int y, int cx, int cy, UINT nFlags);
    CRect GetPlacement() const { return CRect(m_x, m_y, m_x + m_cx, m_y + m_cy); }
    UINT GetPlacementFlags() const { return m_nPlacementFlags; }
    // The up image from the screen-size library first, else the program;
    // the others from the module that held it. The picture must be set.
    // On failure the button lets go of the picture (its owner deletes it).
    BOOL LoadImages(UINT nUp, UINT nSelected, UINT nFocus, UINT nDisabled, UINT nAltUp = 0,
                    UINT nAltSelected = 0, UINT nAltFocus = 0, UINT nAltDisabled = 0) override;
    void SetPicture(CObject* pPicture) { m_pPicture = pPicture; }
    CObject* GetPicture() const { return m_pPicture; }

protected:
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    DECLARE_MESSAGE_MAP()

    int m_x = 0, m_y = 0, m_cx = 0, m_cy = 0;
    UINT m_nPlacementFlags = SWP_NOZORDER | SWP_NOREDRAW;
    CObject* m_pPicture = nullptr; // not owned
};
