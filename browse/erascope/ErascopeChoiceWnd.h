#pragma once
// The dial's small white drop-down field: the chosen category or era with an
// arrow at its right. A press asks the dial to open or close the list.
#include <memory>

#include "platform/afx/win/afxwin.h"

class CDib;

class CErascopeChoiceWnd : public CWnd {
public:
    CErascopeChoiceWnd();
    ~CErascopeChoiceWnd() override;

    BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);
    // The caller repaints.
    void SetText(const CString& strText) { m_strText = strText; }
    void SetText(LPCTSTR pszText) { m_strText = pszText ? pszText : ""; }
    const CString& GetText() const { return m_strText; }
    // The width at its right end that a sibling drawn over it covers (the
    // dial's GO button over the category field): the arrow and the text keep
    // to the rest.
    void SetCoveredWidth(int cx) { m_nCovered = cx > 0 ? cx : 0; }
    int GetCoveredWidth() const { return m_nCovered; }

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    CString m_strText;
    std::unique_ptr<CDib> m_pArrow;
    int m_nCovered = 0;
};
