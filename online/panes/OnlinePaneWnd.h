#pragma once
// The base of the What's Online hub's content panes: a palette-coloured page
// with an optional picture in its top-left corner, a title picture and a
// fixed description under it. Each pane paints or hosts its own content
// below the description (DrawContents) and registers its own load message.
#include "platform/afx/win/afxwin.h"

class COnlinePaneWnd : public CWnd {
    DECLARE_DYNAMIC(COnlinePaneWnd)
public:
    COnlinePaneWnd() = default;
    ~COnlinePaneWnd() override;

    // A hidden child (the hub shows it); FALSE when the window cannot be made.
    virtual BOOL Create(LPCTSTR lpszTitle, const RECT& rect, CWnd* pParent, UINT nID);
    // The Edit menu's Copy and Select All as the hub routes them to the
    // visible pane; the base has nothing to copy or select.
    virtual void Copy() {}
    virtual void OnUpdateCopy(CCmdUI* pCmdUI);
    virtual void SelectAll() {}
    virtual void OnUpdateSelectAll(CCmdUI* pCmdUI);
    // Prints what the pane shows; FALSE when the pane has nothing to print,
    // which the base never has.
    virtual BOOL Print() { return FALSE; }
    virtual CPoint GetPicturePos() { return CPoint(160, 10); }
    // Paints what lies below the description, in rect.
    virtual void DrawContents(CDC* pDC, const CRect& rect) = 0;
    // 0 for no corner picture.
    virtual UINT GetBackgroundBitmapId() = 0;
    virtual UINT GetTitleBitmapId() = 0;
    virtual const CString& GetDescription() = 0;

    // Where the description goes, in client coordinates; empty until the
    // first layout, or while its font cannot be made.
    const CRect& GetTextRect() const { return m_rcText; }

protected:
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* pDC);
    DECLARE_MESSAGE_MAP()

    CRect m_rcText{0, 0, 0, 0};
};

// The child window class the panes and their panels share.
LPCTSTR OnlinePaneClass();
