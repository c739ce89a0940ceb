#pragma once
// The timeline window's status strip along its top: a NEW button that brings
// the dial back, and three picture labels that caption the result shown (the
// span, the title and the category).
#include <memory>

#include "platform/afx/win/afxwin.h"

class CDib;
class CDibButton;

class CTimeStatLabel : public CWnd {
public:
    enum { kStep = 0, kTitle = 1, kCategory = 2, kCount = 3 };
    explicit CTimeStatLabel(int nIndex);
    ~CTimeStatLabel() override;

    BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);
    void SetText(const CString& strText);
    void SetText(LPCTSTR pszText) { SetText(CString(pszText)); }
    const CString& GetText() const { return m_strText; }
    CSize GetPictureSize() const { return m_rectPicture.Size(); }
    CPoint GetOffset() const { return m_ptOffset; }

protected:
    void OnPaint();
    DECLARE_MESSAGE_MAP()

    CRect m_rectPicture;
    CPoint m_ptOffset;
    std::unique_ptr<CDib> m_pPicture;
    CString m_strText;
    int m_nIndex;
};

class CTimeStatWnd : public CWnd {
public:
    enum { kHeight = 40, kMinWidth = 636 };
    CTimeStatWnd();
    ~CTimeStatWnd() override;

    CTimeStatLabel* GetLabel(int nIndex) const;
    CDibButton* GetNewButton() const { return m_pNew.get(); }
    // The NEW button and the labels come with the first result.
    void ShowResultParts(BOOL bShow);
    BOOL AreResultPartsShown() const;
    // The labels' places for a strip width.
    void LayoutLabels(int nWidth);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnNew();
    DECLARE_MESSAGE_MAP()

    std::unique_ptr<CTimeStatLabel> m_pLabels[CTimeStatLabel::kCount];
    CRect m_rectLabels[CTimeStatLabel::kCount];
    std::unique_ptr<CDibButton> m_pNew;
};
