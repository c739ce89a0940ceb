#pragma once
// What the article text pane asks of the window it lives in, the article main
// window: the open document, the find flag, the copy command, bringing its
// panes to the front, and where the neighbouring features are. The article
// main window implements it; the pane finds it as its parent.
#include "articles/textpane/TextPaneNeighbours.h"
#include "platform/afx/win/afxwin.h"

class CArticleDocument;

class IArticlePaneHost {
public:
    virtual ~IArticlePaneHost() = default;
    // The open article, or NULL.
    virtual CArticleDocument* GetDocument() const = 0;
    // Set while the find window's hits are applied to the open article.
    virtual BOOL IsFindActive() const = 0;
    // The Copy command: the selected text to the clipboard.
    virtual void CopySelection() = 0;
    // Shows the window's panes and brings its tab panes to the front.
    virtual void Refresh(BOOL bShowPanes) = 0;
    // The features that exist now; any of them may be absent.
    virtual TextPaneNeighbours GetNeighbours() const = 0;
    // A tab pane closed itself: no tab is open now. A host without tabs
    // has nothing to do.
    virtual void TabPaneClosed() {}
};
