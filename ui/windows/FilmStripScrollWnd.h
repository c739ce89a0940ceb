#pragma once
// The base of the vertical strips of child controls that roll open and shut
// (the ToolKit panel, the media film strip): an owned list of controls, a
// cell size that grows to the widest and tallest of them, the open state and
// the members the strips use for their timed scrolling.
#include "platform/afx/win/afxwin.h"

class CFilmStripScrollWnd : public CWnd {
public:
    enum { kNeverOpened = -1, kClosed = 0, kOpen = 1 };
    CFilmStripScrollWnd();
    ~CFilmStripScrollWnd() override;

    virtual BOOL Create(CWnd* pParent, int x, int y) = 0;
    using CWnd::Create;
    virtual int GetState() { return m_nState; }
    // Appends the control (the strip owns it from then on) and resizes the strip.
    virtual BOOL AddControl(CWnd* pControl, int cx, int cy);
    // Deletes every control; the strip shrinks to no height and was never opened.
    virtual int RemoveAllControls();
    virtual void Close(int nUnused) = 0;
    virtual void Open(int nUnused) = 0;

    int GetControlCount() const { return m_nControls; }
    CSize GetCellSize() const { return m_sizeCell; }
    // The window class every strip creates its window with.
    static LPCTSTR GetClassName();

protected:
    UINT m_nScrollPeriod = 15;
    UINT m_nScrollTimer = 0;
    int m_nPosition = 0;
    CSize m_sizeClient{0, 0};
    int m_nPendingScroll = 0;
    CRect m_rectLayout;
    CSize m_sizeCell{44, 32};
    CRect m_rectPaint{0, 0, 0, 0};
    int m_nState = kNeverOpened;
    CObList* m_pControls;
    int m_nControls = 0;

private:
    static CString s_strClass;
};
