#pragma once
// The search results: a list window that shows a reference list as a tree of
// headings and hits, each line with the icon of its media type. A double-
// clicked line asks the parent to open its reference (WM_OV_LIST_OPEN_REFERENCE); Esc and
// F2 go to the parent; other keys do nothing. The window owns the list it
// shows.
#include "core/data/ReferenceList.h"
#include "core/mainwin/Messages.h"
#include "ui/lists/OVListWindow.h"

class COVRefListBox : public COVListWindow {
    DECLARE_DYNCREATE(COVRefListBox)
public:
    enum { IconHeading = 138, IconBullet = 323 };

    COVRefListBox() = default;
    ~COVRefListBox() override;

    // Takes the list (NULL empties the window); always TRUE.
    BOOL SetReferenceList(CReferenceList* pList);
    CReferenceList* GetReferenceList() const { return m_pList; }
    // Selects the first article (expanding its heading); NULL when there is none.
    CReference* SelectFirstArticle();

    // The list icon of a media type, 0 for none.
    static int IconForMediaType(DWORD dwMediaType);

    // Prints the list on a printer the reader picks: nKind 1 a topic search,
    // any other a word search; the query heads every page.
    void PrintList(CString strQuery, int nKind);
    // The printed icon (a program bitmap) of a media type, 0 for none.
    static UINT PrintIconForMediaType(DWORD dwMediaType);
    // Page positions are in units of a 4887 by 6391 page.
    enum { kPageUnitsX = 4887, kPageUnitsY = 6391 };

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // One page from the reference after nLast; answers the last one it handled.
    int PrintPage(CDC* pDC, int nLast, const CString& strQuery);
    DECLARE_MESSAGE_MAP()

    CReferenceList* m_pList = nullptr;
};
