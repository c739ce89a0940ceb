#pragma once
// The group slider of the media display window: a track with a numbered
// thumb, an arrow at each end, "1" at the left and the group's size at the
// right. Each move to another position asks the owner for that picture.
#include <vector>

#include "platform/afx/win/afxwin.h"

class CDib;
class IMediaPaneOwner;

class CMediaSlidingSelector : public CWnd {
    DECLARE_DYNAMIC(CMediaSlidingSelector)
public:
    enum : UINT { kBackground = 480, kCursor = 262, ID_PREVIOUS = 18100, ID_NEXT = 18101 };
    // The owner is asked for the pictures; NULL asks the parent, when it is one.
    explicit CMediaSlidingSelector(IMediaPaneOwner* pOwner = nullptr);
    ~CMediaSlidingSelector() override;

    BOOL Create(CWnd* pParent, int x, int y);
    // nCurrent counts from 1. A group of one has one fixed position.
    void SetRange(int nCount, int nCurrent);
    void Previous();
    void Next();

    int GetCurrentIndex() const { return m_nCurrent; }
    int GetLastIndex() const { return m_nLast; }
    int GetStep() const { return m_nStep; }
    CRect GetPosition(int i) const;
    CRect GetThumbRect() const { return m_rcThumb; }
    CSize GetSize() const { return m_size; }

    // The fixed parts of the control.
    static const CRect kSlider, kLeftArrow, kRightArrow, kTrack, kFirstLabel, kCountLabel,
        kFirstThumb, kLastThumb;

protected:
    void OnPaint();
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    DECLARE_MESSAGE_MAP()

    void Choose();
    void RedrawThumb();
    CRect ShownThumb(BOOL bEnds) const;
    void DrawThumb(CDC* pDC, const CRect& r);

    IMediaPaneOwner* m_pOwner;
    CDib* m_pBackground = nullptr;
    CSize m_size{188, 24};
    std::vector<CRect> m_positions;
    int m_nLast = 0, m_nStep = 0, m_nCurrent = 0;
    CRect m_rcThumb, m_rcOldThumb;
    BOOL m_bDragging = FALSE;
    CPoint m_ptPress;
    int m_nPressIndex = 0;
    BOOL m_bPressed = FALSE;
};
