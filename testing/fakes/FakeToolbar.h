#pragma once
// The toolbar's tab buttons as the article panes ask about them, for tests.
#include "articles/textpane/TextPaneNeighbours.h"

namespace ov::testing {

class FakeToolbar : public ITabButtons {
public:
    int HitTestTabButton(HWND hWnd) override {
        if (hWnd && hWnd == dictionaryButton)
            return 1;
        if (hWnd && hWnd == searchButton)
            return 2;
        return -1;
    }
    HWND dictionaryButton = nullptr;
    HWND searchButton = nullptr;
};

} // namespace ov::testing
