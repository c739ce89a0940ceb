#pragma once
// The hub's Article Updates pane (child 9): every article the downloaded
// monthly updates changed, a heading line each, with a bulleted line per
// update. A double click opens the article, and on an update line that update
// with it.
#include "online/panes/OnlinePaneWnd.h"
#include "online/panes/OnlineTextListBox.h"
#include "online/whatson/ArticleUpdateFolder.h"

class CArticleUpdatesWnd : public COnlinePaneWnd {
    DECLARE_DYNAMIC(CArticleUpdatesWnd)
public:
    enum { kPaneId = 9, kListId = 1, kBackground = 222, kTitle = 575 };

    // pUpdates: the update files' cache shared with the other readers, or none.
    explicit CArticleUpdatesWnd(std::shared_ptr<CArticleUpdateCache> pUpdates = nullptr)
        : m_updates(TRUE, std::move(pUpdates)) {}

    BOOL Create(const RECT& rect, CWnd* pParent, UINT nID) {
        return COnlinePaneWnd::Create("What's Online -- Article Updates", rect, pParent, nID);
    }
    using COnlinePaneWnd::Create;
    CPoint GetPicturePos() override { return CPoint(160, 4); }
    UINT GetBackgroundBitmapId() override { return kBackground; }
    UINT GetTitleBitmapId() override { return kTitle; }
    const CString& GetDescription() override;
    void DrawContents(CDC* pDC, const CRect& rect) override;

    COnlineTextListBox& GetList() { return m_list; }
    const CArticleUpdateFolder& GetUpdateFolder() const { return m_updates; }
    LRESULT OnLoadData(WPARAM wParam, LPARAM lParam);
    void OnArticleDblClk();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    COnlineTextListBox m_list;
    CArticleUpdateFolder m_updates;
};
