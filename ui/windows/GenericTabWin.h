#pragma once
// The base of the tabbed panes: a child window that draws its own non-client
// area (a three-part border, a 27-pixel caption bar with an optional icon,
// the title in capitals and a close button). Closing it hides it.
#include "platform/afx/win/afxwin.h"

class CGenericTabWin : public CWnd {
    DECLARE_DYNAMIC(CGenericTabWin)
public:
    enum { kCaptionHeight = 27 };
    CGenericTabWin() = default;

    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle,
                        const RECT& rect, CWnd* pParentWnd, UINT nID, UINT nIconID);
    using CWnd::Create;
    virtual COLORREF GetCaptionColor() { return PALETTEINDEX(58); }
    virtual COLORREF GetCaptionTextColor() { return PALETTEINDEX(10); }
    virtual COLORREF GetInactiveCaptionTextColor() { return GetCaptionTextColor(); }
    virtual COLORREF GetSecondaryColor() { return PALETTEINDEX(21); }

    // Paints the non-client area now, unless it shows this state already and
    // nothing has drawn over it since (the system's WM_NCPAINT says so).
    void RedrawCaption();
    // The close button in window coordinates, and whether it is held down.
    CRect GetCloseRect() const { return m_rectClose; }
    BOOL IsClosePressed() const { return m_bClosePressed; }
    // The title as the caption shows it: capitals, shortened with "..." to
    // end 2 pixels before nRoom when it starts at x.
    static CString FitTitle(CDC* pDC, const CString& title, int x, int nRoom);

protected:
    // The window class the panes share.
    static LPCTSTR TabClass();
    BOOL HasFocusInside() const;
    void Activate();
    void DrawCloseButton(CDC* pDC, int x, int y, BOOL bPressed);

    void OnClose();
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    BOOL OnNcCreate(LPCREATESTRUCT lpCreateStruct);
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    LRESULT OnNcHitTest(CPoint point);
    void OnNcPaint();
    void OnNcLButtonDown(UINT nHitTest, CPoint point);
    void OnNcLButtonUp(UINT nHitTest, CPoint point);
    void OnNcLButtonDblClk(UINT nHitTest, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    DECLARE_MESSAGE_MAP()

    CRect m_rectClose;
    BOOL m_bClosePressed = FALSE;
    UINT m_nIconID = 0;
    UINT m_nCloseID = 7556;
    UINT m_nClosePressedID = 7557;

private:
    // What the caption on screen was drawn from.
    struct CaptionState {
        int cx = -1, cy = -1;
        CString title;
        BOOL focused = FALSE, pressed = FALSE;
        COLORREF fill = 0, text = 0;
        bool operator==(const CaptionState&) const = default;
    };
    CaptionState CurrentCaption();
    CaptionState m_shownCaption;
    BOOL m_bCaptionShown = FALSE;
};
