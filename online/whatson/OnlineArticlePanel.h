#pragma once
// The captioned panel of the Special Reports and Olden Days panes: a
// drop-down list of topics and, once one is chosen, the list of its online
// articles. It starts collapsed to its caption and drop-down (at most 70
// pixels high); the first choice opens it for good to the size the pane last
// asked for. A double click or Enter on an article opens it in the article
// window. The two panes differ in their topics and in how a topic's
// articles are found.
#include "online/panes/CaptionPanelWnd.h"
#include "online/whatson/OnlineArticleListbox.h"

class COnlineArticlePanel : public CCaptionPanelWnd {
    DECLARE_DYNAMIC(COnlineArticlePanel)
public:
    enum { kComboId = 1, kListId = 2, kCollapsedHeight = 70 };

    CComboBox& GetCombo() { return m_combo; }
    COnlineArticleListbox& GetList() { return m_list; }
    BOOL IsCollapsed() const { return m_bCollapsed; }
    int GetLastSel() const { return m_nLastSel; }
    CSize GetFullSize() const { return m_sizeFull; }

    // The choice of the drop-down list (CBN_SELENDOK).
    void OnTopicChosen();
    // Opens the selected article (LBN_DBLCLK, or Enter on the list).
    void OpenSelection();
    // Fills the drop-down list again (the load message). A topic chosen
    // before is chosen again, and its list read anew, so new records show.
    LRESULT OnLoadTopicList(WPARAM wParam, LPARAM lParam);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The registered message that reloads the topics.
    virtual UINT GetTopicsMessage() const = 0;

protected:
    // Adds the topics to the empty drop-down list.
    virtual void LoadTopics() = 0;
    // Adds the articles of topic nSel to the empty list.
    virtual void FillList(int nSel) = 0;
    // The caption once the panel is open.
    virtual CString GetOpenCaption() const = 0;
    // Special Reports selects its first report and focuses the list.
    virtual BOOL SelectsFirstItem() const { return FALSE; }

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    void OnOK();
    DECLARE_MESSAGE_MAP()

    void ReadTopic(int nSel);

    CComboBox m_combo;
    COnlineArticleListbox m_list;
    BOOL m_bCollapsed = TRUE;
    CSize m_sizeFull{0, 0};
    int m_nLastSel = -1;
};

// The bit of a category code: GEO 0x1 ... SOC 0x80, without regard to case;
// 0 for any other code.
DWORD OnlineCategoryBit(const CString& strCode);
