#pragma once
// Web Sites: the What's Online pane in which the reader finds the web sites
// the database lists by up to three keywords joined by "and", "or" and
// "not", and opens one in the browser after the leave notice. The search
// panel stays folded to its search row until the first search.
#include "online/panes/CaptionPanelWnd.h"
#include "online/panes/OnlinePaneWnd.h"
#include "platform/afx/win/afx_combobox.h"
#include "ui/controls/DibButton.h"

#include <memory>
#include <vector>

class CCloud;

struct WebSiteItem {
    CString title;
    CString description;
    int height = 0; // as last drawn
    long rin = 0;
};

// A search word: letters, digits, "-", "'" and "." only.
class CSearchWordEdit : public CEdit {
public:
    static const char* const kPunctuation; // "-'."
    // The text less its punctuation (O'Neil is searched as ONeil).
    void GetSearchWord(CString& strWord) const;

protected:
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    DECLARE_MESSAGE_MAP()
};

// The found sites: title and description word-wrapped, the title a link.
class CWebSitesListWnd : public CWnd {
public:
    ~CWebSitesListWnd() override;
    BOOL Create(LPCTSTR lpszTitle, const RECT& rect, CWnd* pParent, UINT nID);
    void AddSite(long nRin, const CString& strTitle, const CString& strDescription);
    void RemoveAll();

    int GetCount() const { return static_cast<int>(m_items.size()); }
    const WebSiteItem& GetItem(int i) const { return *m_items[static_cast<size_t>(i)]; }
    int GetFirst() const { return m_first; }
    const std::vector<CRect>& GetLinkRects() const { return m_linkRects; }

protected:
    void OnPaint();
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void Measure(CDC& dc);
    std::vector<CString> BreakLines(CDC& dc, const CString& text) const;
    int DrawItem(CDC& dc, WebSiteItem& item, int y, BOOL pressed);
    int ItemHeight(CDC& dc, const WebSiteItem& item) const;
    void SetFirst(int nFirst, BOOL bRepaint);
    BOOL OnTitle(CPoint pt) const;

    std::vector<std::unique_ptr<WebSiteItem>> m_items;
    int m_first = 0;
    int m_lineHeight = -1;
    int m_textHeight = 0;
    int m_underline = 0;
    WebSiteItem* m_pPressed = nullptr;
    int m_pressedIndex = -1;
    CRect m_titleRects[10];
    int m_titleRectCount = 0;
    BOOL m_bHot = FALSE;
    std::vector<CRect> m_linkRects;
};

class CWebSearchPanel : public CCaptionPanelWnd {
public:
    enum {
        kOp1 = 100,
        kOp2 = 101,
        kWord1 = 102,
        kWord2 = 103,
        kWord3 = 104,
        kGo = 105,
        kList = 106,
        kCollapsedHeight = 76
    };
    CWebSearchPanel();

    // The query of the three words and the operators before words 2 and 3.
    static CString BuildQuery(const CString& w1, int op1, const CString& w2, int op2,
                              const CString& w3);
    void Search();
    void Reset();
    BOOL IsCollapsed() const { return m_bCollapsed; }

    CSearchWordEdit& GetWord(int i) { return i == 0 ? m_word1 : i == 1 ? m_word2 : m_word3; }
    CComboBox& GetOperator(int i) { return i == 0 ? m_op1 : m_op2; }
    CDibButton& GetGoButton() { return m_btnGo; }
    CWebSitesListWnd& GetList() { return m_list; }
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnGo();
    void OnEnter();
    LRESULT OnSiteSelected(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CSearchWordEdit m_word1, m_word2, m_word3;
    CComboBox m_op1, m_op2;
    CDibButton m_btnGo;
    CWebSitesListWnd m_list;
    BOOL m_bCollapsed = TRUE;
    CSize m_fullSize{0, 0};
};

class CWebSitesWnd : public COnlinePaneWnd {
    DECLARE_DYNAMIC(CWebSitesWnd)
public:
    enum { kPaneId = 11, kPanelId = 1 };
    CWebSitesWnd();
    ~CWebSitesWnd() override;

    BOOL Create(const RECT& rect, CWnd* pParent, UINT nID);
    using COnlinePaneWnd::Create;
    // The online manager that starts the browser; without one no site opens.
    void SetCloud(CCloud* pCloud) { m_pCloud = pCloud; }

    void DrawContents(CDC*, const CRect&) override {}
    UINT GetBackgroundBitmapId() override { return 248; }
    UINT GetTitleBitmapId() override { return 577; }
    const CString& GetDescription() override;

    CWebSearchPanel& GetPanel() { return m_panel; }

    // The leave notice: 1 when the reader agreed.
    virtual int AskLeave();
    // Starts the browser on a site's address through the online manager,
    // which takes only http and https addresses.
    virtual void OpenSiteUrl(const CString& strUrl);

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnLoadData(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CWebSearchPanel m_panel;
    CCloud* m_pCloud = nullptr;
};
