#pragma once
// What the frame, its toolbar and the automation object ask of windows and
// services that other subsystems supply. A window that does not derive from
// its interface does not answer: the frame takes it as "not present".
#include "platform/afx/win/afxwin.h"

// The toolbar as the feature windows ask it.
class IToolbarTabs {
public:
    virtual ~IToolbarTabs() = default;
    // Where the right-hand button group starts.
    virtual int GetRightGroupLeft() const = 0;
    // 1 for the Dictionary button, 2 for the Search button, else -1.
    virtual int HitTestTabButton(HWND hWnd) const = 0;
};

// The article window (8001).
class IArticleWindow {
public:
    virtual ~IArticleWindow() = default;
    virtual BOOL IsTextFocused() const = 0;
    // The shown article's number, 0 when none.
    virtual long GetArticleRin() const = 0;
    // The same when it is an article of the discs (below 10,000,000), else 0.
    virtual long GetLocalArticleRin() const = 0;
    virtual BOOL HasHighlights() const = 0;
    // Set once a find has succeeded: Find Next has something to find.
    virtual BOOL CanFindNext() const = 0;
    // The Home button: the media strip stops scrolling, the text its sound.
    virtual void CancelFilmStripScroll() = 0;
    virtual void StopTextSound() = 0;
    // What its tab panes ask: a pane was closed; the shown article's title.
    virtual void TabPaneClosed() {}
    virtual CString GetArticleTitle() const { return CString(); }
};

// The media display window (8005).
class IMediaDisplayWindow {
public:
    virtual ~IMediaDisplayWindow() = default;
    virtual BOOL StopMedia() = 0;
};

// The search tab (8007).
class ISearchTab {
public:
    virtual ~ISearchTab() = default;
    // Word search (TRUE) or topic search with the query, which the tab owns
    // and deletes.
    virtual void SearchFor(CString* pQuery, BOOL bWord) = 0;
};

// The dictionary tab (8008): while it is visible and holds the focus it
// decides the Copy command; the article window's printing prints its pane.
class IDictionaryTab {
public:
    virtual ~IDictionaryTab() = default;
    virtual void OnUpdateCopy(CCmdUI* pCmdUI) = 0;
    virtual void Copy() = 0;
    virtual void Print() = 0;
};

// The dictionary tab as the text panes hand it words.
class IDictionaryLookUp {
public:
    virtual ~IDictionaryLookUp() = default;
    // Shows the word's definition, opening the dictionary.
    virtual void LookUpWord(const CString& word) = 0;
    // TRUE for the dictionary window and its children.
    virtual BOOL IsOwnWindow(HWND hWnd) = 0;
};

// The online manager.
class IOnlineManager {
public:
    virtual ~IOnlineManager() = default;
    virtual BOOL IsAvailable() const = 0;
    virtual BOOL IsOnline() const = 0;
    virtual BOOL IsDownloading() const = 0;
    virtual BOOL IsConnectionExternal() const = 0;
    virtual BOOL IsIspNotConnected() const = 0;
    virtual void Connect() = 0;
    virtual void Disconnect() = 0;
    virtual void ChangeCacheDirectory() = 0;
    virtual void DeleteDownloadedFiles() = 0;
    virtual void UpdateState() = 0;
};
