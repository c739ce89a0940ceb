#pragma once
// An owner-drawn radio button (its two images) or check box (a drawn square)
// with its text. Radio buttons of one parent find each other with messages
// 6025 (one was checked: the others clear) and 6026 (which one is checked).
#include "ui/controls/DibButton.h"

class CRadioButton : public CDibButton {
    DECLARE_DYNAMIC(CRadioButton)
public:
    enum { WM_RADIOCHECKED = 6025, WM_WHICHRADIO = 6026 };
    enum : DWORD { kWideIndent = 0x80000000 };
    CRadioButton();
    ~CRadioButton() override;

    // A radio button for BS_RADIOBUTTON or BS_AUTORADIOBUTTON, else a check
    // box; kWideIndent starts the text 40 pixels further in.
    virtual BOOL Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                        UINT nID);
    using CWnd::Create;
    void CalcSize(CSize* pSize);
    void SetBkColor(COLORREF cr);
    // The colour of the text while the button is enabled (black at first).
    void SetTextColor(COLORREF cr) { m_crText = cr; }
    BOOL GetCheck() const { return m_bRadioChecked; }
    // No repaint: callers invalidate.
    void SetCheck(BOOL bChecked) { m_bRadioChecked = bChecked; }
    BOOL IsRadio() const { return m_bRadio; }
    int GetTextLeft() const { return m_nIndicatorWidth + 4 + (m_bWideIndent ? 40 : 0); }
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;

protected:
    void DrawWhole(CDC* pDC, const CRect& item);
    void DrawIndicator(CDC* pDC, const CRect& item);
    void DrawBox(CDC* pDC, const CRect& item, BOOL bFill);
    void SelectionStep(CDC* pDC, const CRect& item);
    void FocusStep(CDC* pDC, const CRect& item);
    CSize TextSize(CDC* pDC);
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    LRESULT OnRadioChecked(WPARAM wParam, LPARAM lParam);
    LRESULT OnWhichRadio(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    int m_nIndicatorWidth = 0;
    int m_nIndicatorHeight = 0;
    BOOL m_bRadio = FALSE;
    BOOL m_bRadioChecked = FALSE;
    CBrush* m_pBkBrush;
    BOOL m_bWideIndent = FALSE;
    COLORREF m_crText = RGB(0, 0, 0);
    CFont* m_pFont = nullptr; // owned; an owner that hands one over leaves it here
    CPoint m_ptCreate;
};
