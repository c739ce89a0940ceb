#pragma once
// A tab of the article window that shows one list of the article's lines
// (the outline and the related tab): the list fills the tab, the tab paints
// white around it, and closing it tells the article window.
#include <memory>
#include <vector>

#include "ui/lists/OVListWindow.h"
#include "ui/windows/GenericTabWin.h"

class CArticleDocument;

class CArticleListTabWin : public CGenericTabWin {
    DECLARE_DYNAMIC(CArticleListTabWin)
public:
    enum { kListId = 100 };

    COVListWindow* GetList() const { return m_pList.get(); }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnClose();
    DECLARE_MESSAGE_MAP()

    // The document of the article window the tab stands in.
    CArticleDocument* Document() const;

    std::unique_ptr<COVListWindow> m_pList;
    std::vector<HTREEITEM> m_items; // the list's item for each line
};
