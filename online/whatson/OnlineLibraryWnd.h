#pragma once
// The hub's Special Reports pane (child 13): online special-report articles
// (flag rows of type "OL") by category, downloaded when the reader opens one.
#include "online/whatson/OnlineArticlePane.h"

class COnlineLibraryChildWnd : public COnlineArticlePanel {
    DECLARE_DYNAMIC(COnlineLibraryChildWnd)
public:
    UINT GetTopicsMessage() const override;
    enum { kCategories = 9 };
    static const char* const s_astrCategoryNames[kCategories];
    static const char* const s_astrCategoryCodes[kCategories];

protected:
    void LoadTopics() override;
    void FillList(int nSel) override;
    CString GetOpenCaption() const override {
        return "SELECT A CATEGORY.  NOW SELECT A SPECIAL REPORT.";
    }
    BOOL SelectsFirstItem() const override { return TRUE; }
    DECLARE_MESSAGE_MAP()
};

class COnlineLibraryWnd : public COnlineArticlePane {
    DECLARE_DYNAMIC(COnlineLibraryWnd)
public:
    enum { kPaneId = 13, kBackground = 361, kTitle = 321 };
    COnlineLibraryWnd();
    COnlineArticlePanel& GetPanel() override { return m_panel; }

protected:
    DECLARE_MESSAGE_MAP()

    COnlineLibraryChildWnd m_panel;
};
