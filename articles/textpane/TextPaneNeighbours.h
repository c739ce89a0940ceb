#pragma once
// The neighbouring features as the article text pane uses them: the
// dictionary tab takes looked-up and dropped words, the search tab takes
// dropped words as a query, the toolbar tells its tab buttons apart, and the
// thumbnail factory makes the thumbnail windows set into the text and gives
// the first line of a linked article. The frame and the application hand
// them out; a feature that does not exist yet is absent (null).
#include "core/mainwin/FeatureQueries.h"
#include "platform/afx/win/afxwin.h"

class CReference;

// The search tab window.
class ISearchQueryTarget {
public:
    virtual ~ISearchQueryTarget() = default;
    // Takes the string over and shows it as the query.
    virtual void ShowQuery(CString* pQuery) = 0;
    // TRUE for the tab and its controls.
    virtual BOOL IsSearchControl(HWND hWnd) = 0;
};

// The frame's toolbar.
class ITabButtons {
public:
    virtual ~ITabButtons() = default;
    // 1 the Dictionary button, 2 the Search button, -1 neither.
    virtual int HitTestTabButton(HWND hWnd) = 0;
};

// A thumbnail window beside the text. Deleting it destroys its window.
class IInTextThumbnail {
public:
    virtual ~IInTextThumbnail() = default;
    // The child window at (x, y) at the thumbnail's own size.
    virtual BOOL CreateAt(CWnd* pParent, int x, int y) = 0;
    virtual CWnd* GetWnd() = 0;
    // Moves the window and repaints it.
    virtual void MoveTo(int left, int top, int right, int bottom) = 0;
};

// The application's thumbnail factory.
class IThumbnailFactory {
public:
    virtual ~IThumbnailFactory() = default;
    // A new thumbnail of the referenced item (the caller owns it), or NULL.
    virtual IInTextThumbnail* CreateThumbnail(CReference* pRef) = 0;
    // The first line of the item's entry; empty when it has none.
    virtual void GetFirstLine(long nRin, CString& strOut) = 0;
};

struct TextPaneNeighbours {
    IDictionaryLookUp* dictionary = nullptr;
    ISearchQueryTarget* search = nullptr;
    ITabButtons* toolbar = nullptr;
    IThumbnailFactory* thumbnails = nullptr;
};
