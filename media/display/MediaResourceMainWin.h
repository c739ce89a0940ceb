#pragma once
// The media display window (8005, "Main Media Resource Window"): one media
// item at a time under its title, with the row of buttons along the top.
// Open requests arrive as CMediaDisplayRef states from the frame; each item
// shown goes into the back and forward history. Pictures, maps and sound
// pictures are shown by the picture window; the other kinds come from an
// item maker when the program has one. The floating panes (media list,
// instructions, overlays, caption) and the group selector join later: until
// then their buttons stay disabled.
#include <memory>

#include "core/mainwin/FeatureQueries.h"
#include "media/display/MediaItemWindow.h"
#include "media/panes/MediaPaneOwner.h"
#include "ui/controls/RollOverButton.h"
#include "ui/palette/PaletteMainWin.h"

class CGrfDocument;
class CGrfPictureWin;
class CInfoWnd;
class CMediaCaptionWin;
class CMediaListTab;
class CMediaOverlayTab;
class CMediaSlidingSelector;
class CMediaDisplayRef;
class CReference;
class CReferenceList;
class IAudioWindow;
class IStickyNoteTopic;

// The window's fixed geometry for one screen-size class.
struct MediaLayout {
    int titleBand, buttonRow, gap, captionHeight, captionWidth, paneRight, firstHeight, movieLeft;
    int r; // room kept below the media area
    struct Slot {
        int left, right;
    } overlay, browse, gotoArticle, caption, instructions, enlarge;
    int titleLeft;

    static const MediaLayout& For(int nClass);
    int MediaTop() const { return titleBand + buttonRow + gap + 4; }
};

class CMediaResourceMainWin : public CPaletteMainWin,
                              public IMediaDisplayWindow,
                              public IMediaPaneOwner {
    DECLARE_DYNAMIC(CMediaResourceMainWin)
public:
    enum { kWindowId = 8005 };

    // pMaker (not owned, may be NULL) makes the movie, bubble-view and
    // simulation windows.
    explicit CMediaResourceMainWin(IMediaItemMaker* pMaker = nullptr);
    ~CMediaResourceMainWin() override;

    BOOL Create(const RECT& rect, CWnd* pParent);
    using COVMainWin::Create;

    void Print() override;
    BOOL CanPrint() override { return m_bCanPrint; }
    void Copy() override;
    void OnUpdateCopy(CCmdUI* pCmdUI) override;
    void OnActivateMainWin(BOOL bActivate) override;
    BOOL StopMedia() override;
    // Starts what the last item prepared: a movie, or a sound picture's sound.
    void PlayPending();
    // Shows the item (the reference passes to the window); FALSE when it
    // cannot be shown.
    BOOL ShowMediaItem(CReference* pRef);
    // Shows picture n (from 0) of the item's group in place.
    BOOL ShowGroupPicture(int nIndex) override;

    // What tests and the program read.
    CGrfDocument* GetDocument() const { return m_pDoc.get(); }
    CGrfPictureWin* GetPictureWin() const { return m_pPicture.get(); }
    const CString& GetTitle() const { return m_strTitle; }
    int GetTitlePointSize() const { return m_nTitleSize; }
    int GetTitleMode() const { return m_nTitleMode; }
    BOOL IsWelcomeMode() const { return m_bWelcome; }
    CReferenceList* GetGroupList() const { return m_pGroup.get(); }
    CReferenceList* GetOverlayList() const { return m_pOverlays.get(); }
    const CRect& GetMediaRect() const { return m_rcMedia; }
    CSize GetAvailableSize() const { return m_available; }
    IMediaItemWindow* GetItemWindow() const { return m_pItem.get(); }
    BOOL IsMovieLarge() const { return m_bMovieLarge; }
    CRollOverButton* GetButton(UINT nId);
    BOOL IsSoundWaiting() const { return s_bSoundWaiting; }
    const CString& GetSoundPath() const { return m_strSoundPath; }
    int GetSizeClass() const { return m_nClass; }
    // The floating panes and the group slider (NULL before the window is made).
    CMediaListTab* GetListTab() const { return m_pListTab.get(); }
    CMediaOverlayTab* GetOverlayTab() const { return m_pOverlayTab.get(); }
    CMediaCaptionWin* GetCaptionPane() const { return m_pCaption.get(); }
    CInfoWnd* GetInfoPane() const { return m_pInfo.get(); }
    CMediaSlidingSelector* GetSelector() const { return m_pSelector.get(); }
    // The sticky-note marker, drawn while the item shown has a note.
    BOOL HasNoteMarker() const { return m_bNoteExists; }
    const CRect& GetNoteMarkerRect() const { return m_rcNoteMarker; }
    IStickyNoteTopic* GetNoteTopic() const { return m_pNotes.get(); }
    // Lays the window out at its remembered size.
    void LayOut(int cx = -1, int cy = -1);
    static void ResetRunState();

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnSize(UINT nType, int cx, int cy);
    void OnPaint();
    void OnShowWindow(BOOL bShow, UINT nStatus);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    LRESULT OnOpenMedia(WPARAM wParam, LPARAM lParam);
    LRESULT OnRestoreState(WPARAM wParam, LPARAM lParam);
    LRESULT OnOpenReference(WPARAM wParam, LPARAM lParam);
    LRESULT OnWhichDisc(WPARAM wParam, LPARAM lParam);
    LRESULT OnDiscChange(WPARAM wParam, LPARAM lParam);
    LRESULT OnStopMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnRemoveMovie(WPARAM wParam, LPARAM lParam);
    LRESULT OnOptionsChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnAnswerZero(WPARAM wParam, LPARAM lParam);
    LRESULT OnMciNotify(WPARAM wParam, LPARAM lParam);
    void OnGotoArticle();
    void OnEnlarge();
    void OnReduce();
    void OnBrowseButton();
    void OnCaptionButton();
    void OnOverlayButton();
    void OnInstructionsButton();
    LRESULT OnPaneState(WPARAM wParam, LPARAM lParam);
    void OnLButtonUp(UINT nFlags, CPoint point);
    LRESULT OnStickyNote(WPARAM wParam, LPARAM lParam);
    LRESULT OnStickyNoteInfo(WPARAM wParam, LPARAM lParam);
    void OnNoteCommand();
    BOOL OnQueryNewPalette();
    void OnPaletteChanged(CWnd* pFocusWnd);
    DECLARE_MESSAGE_MAP()

private:
    BOOL OpenRequest(WPARAM wParam, CMediaDisplayRef* pState);
    BOOL ReplacePicture(CReference* pRef);
    void ShowHome();
    void RemoveItemWindow(BOOL bNextIsSound);
    // The movie of the current record in the large or the small movie place,
    // kept within the room the window has; FALSE (the reader told) when it
    // cannot be made.
    BOOL MakeMovie(BOOL bLarge);
    CRect MovieRect(BOOL bLarge) const;
    // Enlarge and Reduce: the movie made again in the other place.
    void ResizeMovie(BOOL bLarge);
    void ShowMovieSizeButton();
    // A movie without a palette of its own is shown with its palette file.
    void LoadMoviePalette();
    // Lays out again at the size last handled.
    void Relayout();
    void UpdatePalette();
    void UpdateToolkit();
    void FitTitle(CDC* pDC);
    // Where the title starts: over the item, but never left of the title
    // band, where the floating panes would cover it.
    int TitleLeft() const;
    // The panes' part of creating the window and of showing an item.
    BOOL CreatePanes();
    void ShowItemPanes(long nRin);
    // Measures and shows the current record's caption.
    void RefreshCaption();
    void ForgetItemPanes();
    void TakeMediaList(CReferenceList* pList);
    void ShowListHome(int nView);
    CRect PaneHome() const;
    CRect CaptionHome() const;
    // Ends the visible floating panes above a shown caption.
    void KeepClearOfCaption();
    void CheckButton(UINT nId, BOOL bCheck);
    // Tells the note window the item shown and refreshes the marker.
    void SetNoteTopic();
    void RefreshNoteMarker();
    void PlaceNoteMarker();
    void ToggleSound();
    void EndSound();
    static HCURSOR SoundCursor();
    static BOOL ProfileIsYes(LPCTSTR pszKey);

    IMediaItemMaker* m_pMaker;
    CString m_strSoundPath;
    CString m_strTitle;
    CMediaDisplayRef* m_pState = nullptr; // the history owns it once pushed
    CSize m_available{0, 0};
    std::unique_ptr<CReferenceList> m_pGroup;
    std::unique_ptr<CReferenceList> m_pOverlays;
    std::unique_ptr<CGrfDocument> m_pDoc;
    std::unique_ptr<CGrfPictureWin> m_pPicture;
    std::unique_ptr<IMediaItemWindow> m_pItem;
    std::unique_ptr<IAudioWindow> m_pSound;
    std::unique_ptr<CRollOverButton> m_buttons[7];
    std::unique_ptr<CMediaListTab> m_pListTab;
    std::unique_ptr<CInfoWnd> m_pInfo;
    std::unique_ptr<CMediaOverlayTab> m_pOverlayTab;
    std::unique_ptr<CMediaCaptionWin> m_pCaption;
    std::unique_ptr<CMediaSlidingSelector> m_pSelector;
    std::unique_ptr<IStickyNoteTopic> m_pNotes;
    CRect m_rcNoteMarker;
    BOOL m_bNoteExists = FALSE;
    BOOL m_bListShown = FALSE, m_bCaptionShown = TRUE, m_bOverlaysShown = FALSE;
    CRect m_rcTitleBand, m_rcMedia, m_rcCaptionLine;
    int m_nTitleSize = 0, m_nTitleMode = 0;
    int m_nClass = 0;
    CSize m_lastSize{-1, -1};
    BOOL m_bItemShown = FALSE, m_bWelcome = FALSE, m_bReadyToPlay = FALSE, m_bCanPrint = FALSE;
    BOOL m_bSoundPlaying = FALSE, m_bButtonsMade = FALSE, m_bButtonsPlaced = FALSE;
    BOOL m_bHasOverlays = FALSE;
    BOOL m_bMovieLarge = FALSE;
    // The item let go of its file when its disc went out.
    BOOL m_bPaused = FALSE;

    static BOOL s_bShownInRun;
    static BOOL s_bSoundWaiting;
    static int s_nSoundCount;
    static BOOL s_bImagesLoaded;
};
