#pragma once
// The media display window's "CAPTION" pane. A caption that fits on one line
// is drawn on the window's caption line and the pane stays hidden; a longer
// one is shown in the pane in a mini-article view, search hits in red, where
// it can be selected and copied.
#include <memory>

#include "ui/windows/GenericTabWin.h"

class CGrfDocument;
class CMiniArtThumb;

class CMediaCaptionWin : public CGenericTabWin {
    DECLARE_DYNAMIC(CMediaCaptionWin)
public:
    explicit CMediaCaptionWin(CGrfDocument* pDoc = nullptr);
    ~CMediaCaptionWin() override;

    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID);
    using CGenericTabWin::Create;
    void SetDocument(CGrfDocument* pDoc) { m_pDoc = pDoc; }
    COLORREF SetColors(COLORREF crText, COLORREF crBack);
    void SetShown(BOOL bShown) { m_bShown = bShown; }
    // FALSE when the caption fits on the line (the pane then stays hidden).
    BOOL SetCaption(int nReserved, const RECT* pCaptionLine);
    BOOL FitCaption(CRect rcLine, CString strCaption);
    // 0 drawn on the line, -2 hidden, else what the view's SetText answered.
    int ShowCaption(int nReserved, CDC* pDC);
    void CopyCaption();
    BOOL HasCopyText() const;

    BOOL IsSingleLine() const { return m_bSingleLine; }
    BOOL IsShown() const { return m_bShown; }
    int GetFontSize() const { return m_nFontSize; }
    const CRect& GetCaptionLine() const { return m_rcCaptionLine; }
    const CString& GetText() const { return m_strText; }
    CMiniArtThumb* GetView() const { return m_pView.get(); }
    CRect ViewRect() const;

    static void ResetFirstShowing() { s_bFirstShown = FALSE; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnClose();
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnShowWindow(BOOL bShow, UINT nStatus);
    void OnChildActivate();
    DECLARE_MESSAGE_MAP()

    void GiveViewText();

    CGrfDocument* m_pDoc; // not owned
    COLORREF m_crBack = 0;
    BOOL m_bShown = TRUE;
    BOOL m_bSingleLine = FALSE;
    int m_nFontSize = 0;
    CRect m_rcCaptionLine;
    BOOL m_bWrap = FALSE;
    std::unique_ptr<CMiniArtThumb> m_pView;
    CString m_strText;

    static BOOL s_bFirstShown;
};
