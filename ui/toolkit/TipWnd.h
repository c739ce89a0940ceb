#pragma once
// The small pop-up beside a ToolKit button that names it. Every tip shares
// one font and takes the size of the largest tip made so far, so the column
// of tips lines up.
#include "platform/afx/win/afxwin.h"

class CTipWnd : public CWnd {
public:
    explicit CTipWnd(LPCTSTR pszText);
    ~CTipWnd() override;

    // A hidden pop-up owned by pOwner's window, sized to the text; the
    // second argument is not used.
    BOOL Create(CWnd* pOwner, int nUnused);
    using CWnd::Create;
    // Beside the owner: (0, 0) centres it on the owner's right edge, else
    // it stands dy below the owner's top with its left edge at x - 4.
    void Place(int dy, int x);
    // Moves the tip (screen coordinates) and remembers where it stands.
    void MoveTo(const CRect& rect);

    const CString& GetText() const { return m_strText; }
    const CRect& GetPlacedRect() const { return m_rect; }
    static CSize GetLargestSize() { return s_sizeLargest; }
    static int GetCount() { return s_nCount; }

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    CString m_strText;
    CRect m_rect{0, 0, 0, 0};
    CWnd* m_pOwner = nullptr;

private:
    static CFont* MakeFont();
    BOOL m_bCounted = FALSE;
    static CFont* s_pFont;
    static int s_nCount;
    static CSize s_sizeLargest;
    static CString s_strClass;
};
