#pragma once
// The search tab as the article panes hand it a query, for tests: it notes
// each query (and frees it, as the tab takes it over) and counts a window
// and its children as its controls.
#include <string>
#include <vector>

#include "articles/textpane/TextPaneNeighbours.h"

namespace ov::testing {

class FakeSearchTab : public ISearchQueryTarget {
public:
    void ShowQuery(CString* pQuery) override {
        queries.emplace_back(*pQuery);
        delete pQuery;
    }
    BOOL IsSearchControl(HWND hWnd) override {
        return window && hWnd && (hWnd == window || ::IsChild(window, hWnd));
    }
    HWND window = nullptr;
    std::vector<std::string> queries;
};

} // namespace ov::testing
