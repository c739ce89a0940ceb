#pragma once
// The dictionary tab as the article panes hand it words, for tests: it notes
// every word and counts a window (and its children) as its own.
#include <string>
#include <vector>

#include "articles/textpane/TextPaneNeighbours.h"

namespace ov::testing {

class FakeDictionaryTab : public IDictionaryLookUp {
public:
    void LookUpWord(const CString& word) override { words.emplace_back(word); }
    BOOL IsOwnWindow(HWND hWnd) override {
        return window && hWnd && (hWnd == window || ::IsChild(window, hWnd));
    }
    HWND window = nullptr;
    std::vector<std::string> words;
};

} // namespace ov::testing
