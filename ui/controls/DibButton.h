#pragma once
// An owner-drawn push button that shows one of up to eight bitmaps according
// to its state: up, selected, focus and disabled, and the same four again for
// its checked (alternate) look.
#include "platform/afx/win/afxwin.h"

class CDibButton : public CButton {
    DECLARE_DYNAMIC(CDibButton)
public:
    enum Image {
        kUp,
        kSelected,
        kFocus,
        kDisabled,
        kAltUp,
        kAltSelected,
        kAltFocus,
        kAltDisabled,
        kImageCount
    };
    // bFullPalette draws with the application's full palette, else with the
    // application palette.
    explicit CDibButton(BOOL bFullPalette = FALSE);
    ~CDibButton() override;

    // The bitmaps by number (0 = none; the up image is required), from the
    // program's resources below 7000 and the screen-size library from 7000.
    // FALSE when one is missing; the ones found before it are kept.
    virtual BOOL LoadImages(UINT nUp, UINT nSelected, UINT nFocus, UINT nDisabled, UINT nAltUp = 0,
                            UINT nAltSelected = 0, UINT nAltFocus = 0, UINT nAltDisabled = 0);
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    // The image slot drawn for an item state (ODS_ bits); kImageCount when none.
    int ChooseImage(UINT nItemState) const;
    // Resizes the button to its up image.
    void SizeToContent();
    // The alternate look; repaints when it changes.
    void SetCheck(BOOL bChecked);
    BOOL IsChecked() const { return m_bChecked; }
    // From now on presses and releases go to the parent instead.
    void SetForwardMouse() { m_bForwardMouse = TRUE; }
    HINSTANCE GetImageModule() const { return m_hModule; }
    HRSRC GetImage(int nSlot) const { return m_hImages[nSlot]; }

protected:
    // The bitmap resource in the module, or a resource exception.
    static HRSRC FindImage(HINSTANCE hModule, UINT nID);
    // Draws the bitmap at (0, 0) with the button's palette in the background.
    void DrawImage(CDC* pDC, HRSRC hImage);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    // Forwards a mouse message to the parent at the parent's coordinates.
    void ForwardMouse(UINT message, CPoint point);
    DECLARE_MESSAGE_MAP()

    BOOL m_bChecked = FALSE;
    BOOL m_bFullPalette;
    HINSTANCE m_hModule = nullptr;
    HRSRC m_hImages[kImageCount] = {};
    UINT m_nUpID = 0;
    UINT m_nSelectedID = 0;
    BOOL m_bForwardMouse = FALSE;
};
