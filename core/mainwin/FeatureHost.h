#pragma once
// What the feature windows and the toolkit ask of the application object and
// of the frame. The application object (COVApp) derives from COVAppServices
// and IFeatureApp; the frame (CBaseWindow), the program's main window, derives
// from IFeatureFrame. Both are found through the framework's application
// object and main window, so a window made before them (or in a test without
// them) sees "not present".
#include "platform/afx/win/afxwin.h"

class CDib;
class COVAppServices;
class CReference;
class CReferenceList;
class CStickyRecordSet;

// The media subsystem's audio window as the pop-up audio buttons drive it: a
// hidden child that plays one audio file and tells its parent with
// MM_MCINOTIFY when the play ends. Deleting it destroys its window.
class IAudioWindow {
public:
    virtual ~IAudioWindow() = default;
    virtual BOOL Create(CWnd* pParent) = 0;
    // 0 when the file plays, 1 when it cannot.
    virtual int Play(LPCTSTR lpszFile) = 0;
};

// The media subsystem's mini-article view: a scrolling pane that lays out the
// program's small article markup ("<P></P>" between paragraphs). A passive
// view follows no links and looks nothing up. Deleting it destroys its window.
class IMiniArticleView {
public:
    virtual ~IMiniArticleView() = default;
    virtual BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParent, UINT nID) = 0;
    virtual void SetBackgroundColor(COLORREF cr) = 0;
    // Replaces the text and shows it from the top.
    virtual int SetText(const CString& strText) = 0;
    virtual CWnd* GetWindow() = 0;
    // The text selected in the view, and the item last picked in it; empty
    // when there is none.
    virtual CString GetSelectionText() const = 0;
    virtual CString GetPickedText() const = 0;
};

// What the media film strip asks of the window that holds it (the article
// window's media strip): its one-frame buttons and its roll-top button.
class IFilmStripOwner {
public:
    virtual ~IFilmStripOwner() = default;
    virtual void EnableScrollUp(BOOL bEnable, BOOL bShow) = 0;
    virtual void EnableScrollDown(BOOL bEnable, BOOL bShow) = 0;
    virtual void CheckRollTop() = 0;
};

// The media subsystem's film strip: a column of frames, one thumbnail button
// each, above a roll-bottom button, that rolls down and up on its own timer.
// Its owner reads and writes the roll's state between the strip's steps.
// Deleting it destroys its window and its frames.
class IFilmStrip {
public:
    enum { kFrameHeight = 32 };
    // Direction: -1 never rolled, 0 up (or rolled up), 1 down, 2 stopping.
    struct State {
        int nPending = 0;
        int nDirection = -1;
        BOOL bAtTop = TRUE;
        BOOL bAtBottom = FALSE;
        BOOL bSprocket = FALSE;
    };
    virtual ~IFilmStrip() = default;
    // The child window at (x, y), reaching to the bottom of pParent, which
    // must be an IFilmStripOwner.
    virtual BOOL Create(CWnd* pParent, int x, int y) = 0;
    virtual CWnd* GetWnd() = 0;
    // Appends a frame; the strip owns the control from then on.
    virtual BOOL AddFrame(CWnd* pItem, int cx, int cy) = 0;
    virtual int RemoveAllFrames() = 0;
    // Places the frames above the bottom button, first frame first.
    virtual int ArrangeFrames() = 0;
    virtual int GetFrameCount() const = 0;
    virtual void RollDown() = 0;
    virtual void RollUp() = 0;
    // Stops a roll on a whole frame.
    virtual void FinishScroll() = 0;
    // Ends a roll, back to rolled up.
    virtual void CancelScroll() = 0;
    virtual void KillRollTimer() = 0;
    // 0 while no roll runs.
    virtual UINT GetTimerId() const = 0;
    virtual State& GetRollState() = 0;
    // Moves the whole film by dy pixels (the one-frame steps of its owner)
    // and how far it stands moved; a roll first puts it back.
    virtual void StepFilm(int dy) = 0;
    virtual int GetStepped() const = 0;
    virtual int GetFrameWidth() const = 0;
    virtual int GetRollBottomHeight() const = 0;
    // The roll-bottom button (NULL before the window) and its looks.
    virtual CWnd* GetRollBottomButton() = 0;
    virtual void SetRollBottomImages(UINT nUp, UINT nSelected, UINT nFocus, UINT nDisabled) = 0;
    virtual void SetRollBottomRect(const CRect& r) = 0;
};

// A media item's graphic record as the article panes read it.
class IMediaRecordReader {
public:
    virtual ~IMediaRecordReader() = default;
    // Opens the item's record: its caption and, when ppPicture is given, a
    // new picture the caller owns (NULL without one). FALSE when the record
    // cannot be read; a refused disc throws.
    virtual BOOL ReadMediaRecord(CReference* pRef, CString* pCaption, CDib** ppPicture) = 0;
};

// The search engine's find within one article, as the Find window asks it:
// a new keyword reference to the article carrying the hits (the caller owns
// it), or NULL when the word does not occur there.
class IArticleFinder {
public:
    virtual ~IArticleFinder() = default;
    virtual CReference* FindInArticle(const CString& strWord, long nArticleRin) = 0;
};

// The sticky-note window a feature window keeps for the item it shows (the
// articles subsystem's note frame), made hidden with the window as its owner.
// It posts the owner WM_STICKY_NOTEINFO (wParam: the topic has a note) and
// runs the topic's note, or a new one, on WM_STICKY_DISPLAYNOTE (-1, 0).
// Deleting it destroys its window.
class IStickyNoteTopic {
public:
    virtual ~IStickyNoteTopic() = default;
    virtual BOOL Create(CWnd* pOwner) = 0;
    // Tells it the item shown (NULL: none); TRUE when the item has a note.
    virtual BOOL SetTopic(LPCTSTR pszTitle, const CReference* pRef) = 0;
    // The index of the reference's note in the store, -1 when it has none.
    virtual int FindNoteIndex(const CReference* pRef) const = 0;
    virtual CWnd* GetWnd() = 0;
};

// The article window's What's Online tab, made by the online services.
class IOnlineExtrasTab {
public:
    virtual ~IOnlineExtrasTab() = default;
    // Creates the tab pane, hidden, as a child of the article window.
    virtual BOOL CreateTab(const RECT& rect, CWnd* pParent) = 0;
    // The pane's window, which its parent owns and deletes.
    virtual CWnd* GetWnd() = 0;
    // Shows the online material of the article; pList (emptied first) gets
    // one mini-article reference per update item, item n as element n.
    virtual int LoadForArticle(long nArticleRin, CReferenceList* pList) = 0;
    virtual void Print() = 0;
};

class IFeatureApp {
public:
    virtual ~IFeatureApp() = default;
    // TRUE while the start screen exists: the frame and the feature windows
    // then leave the palette alone.
    virtual BOOL IsStartScreenOpen() const = 0;
    // A new audio window of the media subsystem; NULL while there is none.
    virtual IAudioWindow* MakeAudioWindow() { return nullptr; }
    // A new mini-article view of the media subsystem; NULL while there is none.
    virtual IMiniArticleView* MakeMiniArticleView(BOOL bPassive) {
        (void)bPassive;
        return nullptr;
    }
    // The online manager's connection flag and the months since the last
    // update; TRUE (no connection) and -1 (never updated) while the program
    // has no online manager.
    virtual BOOL IsIspNotConnected() const { return TRUE; }
    // Registers a window for the online manager's state changes and answers
    // the state now (1 offline, 2 online, 3 downloading); 1 without one.
    virtual int RegisterOnlineStateWindow(CWnd* pWnd) {
        (void)pWnd;
        return 1;
    }
    virtual int GetMonthsSinceLastUpdate() const { return -1; }
    // The search engine's find in an article; NULL while there is none.
    virtual IArticleFinder* GetArticleFinder() { return nullptr; }
    // The one sticky-note store of the program; NULL while there is none.
    virtual CStickyRecordSet* GetStickyStore() { return nullptr; }
    // A new sticky-note window for a feature window; NULL while there is none.
    virtual IStickyNoteTopic* MakeStickyNoteTopic() { return nullptr; }
    // A new film strip of the media subsystem; NULL while there is none.
    virtual IFilmStrip* MakeFilmStrip() { return nullptr; }
    // The media subsystem's graphic records; NULL while there are none.
    virtual IMediaRecordReader* GetMediaRecordReader() { return nullptr; }
    // A new What's Online tab of the online services; NULL while there is none.
    virtual IOnlineExtrasTab* MakeOnlineExtrasTab() { return nullptr; }
};

class IFeatureFrame {
public:
    virtual ~IFeatureFrame() = default;
    // The feature window the frame shows now (NULL when none).
    virtual CWnd* GetCurrentMainWin() const = 0;
    // Shows the feature window nId; the frame's answer.
    virtual LRESULT ShowMainWin(UINT nId, BOOL bNoTabRestore) = 0;
    // Rolls the ToolKit panel shut when it is open.
    virtual void CollapseToolkit() = 0;
    // The tabs, the toolbar and its ToolKit panel (NULL when not made).
    virtual CWnd* GetSearchTabWin() const { return nullptr; }
    virtual CWnd* GetDictionaryTabWin() const { return nullptr; }
    virtual CWnd* GetToolbarWnd() { return nullptr; }
    virtual CWnd* GetToolkitWnd() const { return nullptr; }
};

// The application's services, or NULL when the application object has none.
COVAppServices* OVGetAppServices();
IFeatureApp* OVGetFeatureApp();
// The frame when it is the main window, else NULL.
IFeatureFrame* OVGetFrame();
// The application palette and its full 256-entry form (NULL until loaded).
CPalette* OVGetAppPalette();
CPalette* OVGetFullPalette();
// The screen-size resource library (NULL when none is loaded).
HMODULE OVGetResolutionLibrary();
