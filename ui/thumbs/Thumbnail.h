#pragma once
// The base of the thumbnail windows: a small child that stands for one item.
// It owns a copy of the item's reference, tells its parent when it is pressed
// (WM_OV_THUMB_PRESSED) and released (WM_OV_THUMB_RELEASED) with a copy of the reference each,
// puts the item's status text on the frame's status line while the pointer
// is over it, and shows a pointing hand, or a curved arrow for an item that
// must be fetched first.
#include "core/mainwin/Messages.h"
#include "ui/windows/OVScrollWnd.h"

class CReference;

class CThumbnail : public COVScrollWnd {
    DECLARE_DYNAMIC(CThumbnail)
public:
    enum : UINT {
        kHoverTimer = 1,
        kHoverPeriod = 50,
        kCursorFetch = 260,
        kCursorHand = 262,
        kPressPause = 1000,
    };
    CThumbnail();
    ~CThumbnail() override;

    virtual BOOL Create(CWnd* pParent, const RECT& rect);
    // A thumbnail of 140 by 105 pixels at pt.
    virtual BOOL Create(CWnd* pParent, POINT pt);
    virtual int GetWidth() = 0;
    virtual int GetHeight() = 0;
    virtual void MoveTo(RECT rect);

    // A new copy of the reference (the caller owns it), or NULL.
    CReference* GetReferenceCopy() const;
    const CReference* GetReference() const { return m_pReference; }
    const CString& GetStatusText() const { return m_strStatusText; }
    static CThumbnail* GetHoverThumbnail() { return s_pHover; }

protected:
    void PostCopy(UINT message);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnDestroy();
    void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

    UINT_PTR m_nHoverTimer = 0;
    CPoint m_ptPosition;
    int m_nHeight = 0;
    int m_nWidth = 0;
    CReference* m_pReference = nullptr;
    CString m_strStatusText;

    static CString s_strClassName;
    static CThumbnail* s_pHover;
    // When the last release was, for the pause before the next press.
    static DWORD s_dwReleased;
    static BOOL s_bReleased;
};
