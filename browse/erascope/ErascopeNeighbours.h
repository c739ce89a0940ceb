#pragma once
// What the timeline asks of its neighbours: the search engine's title search
// (the year search) and the thumbnail factory (the cells of the view). The
// program fills it in; a neighbour it does not have answers nothing.
#include "platform/afx/afx.h"

class CReference;
class CThumbnail;

class IErascopeNeighbours {
public:
    virtual ~IErascopeNeighbours() = default;
    // Appends one new CReference per hit to pResult (the caller owns them).
    virtual void SearchTitles(LPCTSTR pszQuery, CObList* pResult) = 0;
    // A new thumbnail whose window is not made yet, or NULL.
    virtual CThumbnail* CreateThumbnail(CReference* pRef) = 0;
};
