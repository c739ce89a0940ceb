#pragma once
// The article text pane: the scrolling window in which an article's text is
// read. It lays the open article's sections out into line records, a few
// sections at a time and one more in idle time, draws the visible lines
// off-screen in five layers (text with search hits, links, stored
// highlights, the highlight being marked, the selection) with the pictures
// and item icons between them, and carries what the reader does in the text:
// links, word selection, dragging words away, find next and scrolling by
// whole lines. Its parent is the article main window (IArticlePaneHost).
#include <array>
#include <memory>
#include <vector>

#include "articles/document/ArticleDocument.h"
#include "articles/textpane/ArticlePaneHost.h"
#include "articles/textpane/TextLineRecord.h"
#include "articles/textpane/TextLinkAnchor.h"
#include "core/mainwin/FeatureHost.h"
#include "ui/dib/Dib.h"
#include "ui/windows/OVScrollWnd.h"

class CDibButton;
class CTextRunCursor;
class CHiliteList;
class CHiliteRecordSet;
class CStickyNoteFrame;
class CStickyPosition;

class CArticleTextPane : public COVScrollWnd {
    DECLARE_DYNAMIC(CArticleTextPane)
    friend class TextPaneProbe; // the tests' window into the layout state

public:
    enum {
        kInitialLines = 7000, // the line table's first size; it grows past it
        kMaxLines = 200000,   // a bound on what a damaged record can make
        kMaxAnchors = 1000,
        kMaxHotAreas = 100,
        kPopupSlots = 20,
        kFontCount = 11,
        kMinLineHeight = 17,
        kUnderlinedFont = 10,
        kMathFont = 7,
        kMonospaceFont = 3,
        kHighlighterCursorId = 258,
        kStickyIconWidth = 27,
        kStickyIconHeight = 17,
        kStickyIconBitmap = 239,
        kMaxIconsPerGap = 11,
    };
    enum : UINT {
        kArticleWindowId = 8001,
        kAtlasWindowId = 8003,
        kMediaWindowId = 8005,
        kTimelineWindowId = 8006
    };
    CArticleTextPane();
    ~CArticleTextPane() override;

    // The window "Article Text" (WS_CHILD | WS_CLIPSIBLINGS | WS_VSCROLL).
    BOOL Create(const RECT& rect, CWnd* pParentWnd, UINT nID);
    using CWnd::Create;

    COLORREF GetBackgroundColor() override;
    // One idle step; TRUE asks for more idle time.
    virtual BOOL OnIdle(LONG lCount);

    // Size 0, 1 or 2: 10, 11 or 13 points for the text.
    void SetFontSize(int nSize);
    void ResetForArticle();
    // Starts the layout over in the same article, keeping the top line.
    void ResetLayout(BOOL bScrollToHit);
    void CheckHighlightDates();
    void ToggleSelectAll();
    // Kinds: 0 section, 1 thumbnail by media number, 3 table, 4 sound, 5 pop-up item.
    void ScrollToItem(int nKind, int nValue);
    void FindNext();
    // The selection as plain text (a new string the caller owns), cut to
    // nMaxLength characters unless it is -1; NULL without a selection.
    CString* GetSelectedText(int nMaxLength);

    // Layout. nUpTo: -1 the first 7 sections, -2 one more (the view stays).
    void FormatSections(BOOL bFormat, BOOL bKeepPosition, int nUpTo);
    // Writes the paragraph's lines from nFirstLine, measuring on the layout
    // context pDC; answers how many it made.
    int LayoutParagraph(CDC* pDC, CArticleDocument* pDoc, CArticleSection* pSection,
                        CParagraph* pParagraph, int nSection, int nParagraph, int nFirstLine,
                        int nWidth);
    // How many characters of the stretch from nStart fit into nWidth pixels
    // (their width in *pUsed); the stretch starts nRunOffset into run nRun.
    int FitText(int nWidth, int* pUsed, long nStart, int nLength, CArticleSection* pSection,
                int nRun, int nRunOffset, CDC* pDC);
    CFont* GetRunFont(WORD wRun);
    // The length of the line from start that fits into nRoom pixels, broken
    // after a space or hyphen (its width in *pWidth); run holds start.
    long BreakLine(CDC* pDC, CArticleSection* pSection, long start, long end, int nRoom,
                   const class CTextRunCursor& run, int* pWidth);

    // Printing: the article, the section, the page or the selection.
    enum : UINT {
        kPrintAll = 0x200,
        kPrintSection = 0x100,
        kPrintPage = 0x80,
        kPrintSelection = 0x40
    };
    void PrintPart(UINT nPart);
    void CreatePrintFonts(CDC* pDC);
    void DeletePrintFonts();
    CFont* GetPrintFont(WORD wRun, BOOL bUnderline);
    // Appends the paragraph's print lines; answers how many.
    int FormatParagraphForPrint(CArticleDocument* pDoc, CArticleSection* pSection,
                                CParagraph* pParagraph, int nSection, int nParagraph, int nLeft,
                                int nWidth, CDC* pDC, BOOL bNoPictures, UINT nPart);
    void PrintPage(CDC* pDC, int nFirst, int nEnd, const CString& strTitle,
                   const CString& strHeading);
    void PrintTextLine(CDC* pDC, const TextLineRecord& r, int y, CArticleSection* pSection);

    // Drawing. With xHit >= 0 DrawTextLine draws nothing and answers the
    // offset of the character under xHit.
    int DrawTextLine(CDC* pDC, int nLine, int xHit, CArticleSection* pSection);
    int DrawLinkLayer(CDC* pDC, int nLine, int xHit, CArticleSection* pSection);
    int DrawHighlightLayer(CDC* pDC, int nLine, int xHit, CArticleSection* pSection);
    int DrawPendingHighlightLayer(CDC* pDC, int nLine, int xHit, CArticleSection* pSection);
    int DrawSelectionLayer(CDC* pDC, int nLine, int xHit, CArticleSection* pSection);
    int DrawIconLine(CDC* pDC, int nLine);
    // The visible lines that meet rcUpdate, onto a background already filled:
    // what OnPaint draws off-screen. Formats first when nothing is laid out.
    void PaintLines(CDC* pDC, const CRect& rcClient, const CRect& rcUpdate);

    // Links, hit tests and the selection.
    BOOL BuildLinkAnchors();
    int HitTestLinkArea(int x, int y) const;
    int GetItemTitleWidth(int nLine);
    BOOL HitTestItemLine(int x, int y);
    BOOL FindLinkAt(int nSection, long nOffset, long nLength, long* pStart, long* pLength) const;
    void StartWordSelection(int x, int y);
    void ExtendSelection(int x, int y);
    void ClearSelection();
    int GetSelectionFirstSection() const;
    int GetSelectionLastSection() const;
    long GetSelectionStartOffset() const;
    long GetSelectionEndOffset() const;
    BOOL IsInSelection(int nSection, long nOffset, long nLength) const;
    static BOOL IsInRange(long a, long b, long n, long len);
    BOOL IsPointInSelection(int x, int y);
    void TakeFocus();

    // Highlights: the store's marks of the open article and the mark being
    // drawn out. A mark covers start to start + length inclusive.
    BOOL FindStoredHilite(int nSection, long nOffset, long nLength, long* pStart, long* pLength,
                          BOOL bRemove = FALSE);
    BOOL IsInHighlightDrag(int nSection, long nOffset, long nLength) const;
    long GetHighlightStartOffset() const;
    long GetHighlightEndOffset() const;
    int GetHighlightFirstSection() const;
    int GetHighlightLastSection() const;
    void ToggleHighlighter();
    void StartHighlight(int x, int y);
    void ExtendHighlight(int x, int y);
    void AddHighlight();
    void EraseHighlight();
    void SelectionToHighlight();
    void RemoveHilitesWithin(int nSection, long nStart, long nLength);
    void ClearArticleHighlights();
    void ClearAllHighlights();
    // The article has marks (the flag the drawing and the frame read).
    BOOL HasHighlights() const { return m_bHighlightDone; }
    // The pane's store (null before the window is made).
    CHiliteRecordSet* GetHiliteStore() const { return m_pHilites.get(); }

    // Sticky-note icons in the gaps between paragraphs.
    void PlaceStickyIcons();
    void DeleteStickyIcons();
    int HitTestStickyIcon(int x, int y);
    void DragStickyIcon(int x, int y);
    void DropStickyIcon(int x, int y);
    int FindNearestGapLine(int x, int y) const;
    int RenumberStickyIcons(int nSection, int nParagraph);
    void AddStickyNoteHere();
    CStickyNoteFrame* GetStickyFrame() const { return m_pStickyFrame.get(); }
    int GetStickyIconCount() const { return static_cast<int>(m_stickyPositions.size()); }
    const CStickyPosition& GetStickyPosition(int i) const {
        return *m_stickyPositions[static_cast<size_t>(i)];
    }
    CDibButton* GetStickyButton(int i) const {
        return m_stickyButtons[static_cast<size_t>(i)].get();
    }
    LRESULT OnStickyNoteInfo(WPARAM wParam, LPARAM lParam);
    LRESULT OnStickyNotesChanged(WPARAM wParam, LPARAM lParam);

    // Thumbnail windows and sounds set into the text.
    void PlaceThumbnailWindows(int nLine);
    void DestroyThumbnailWindows();
    void StopSound();
    // Plays the sound of that number and shows its caption; nLineOffset is
    // the sound line's distance below the first visible line (-1: find it).
    void PlaySound(long nRin, int nLineOffset, BOOL bAutomatic = FALSE);
    // Asks the frame to show pop-up item n's picture.
    void ShowPopupPicture(int nItem);
    // A caption's bytes as mini-article markup.
    static CString MakeCaptionMarkup(const char* pCaption);
    BOOL IsSoundPlaying() const { return m_bSoundPlaying; }
    IMiniArticleView* GetCaptionView() const { return m_pCaption.get(); }

    // State the article main window and the tests read.
    BOOL HasSelection() const { return m_bSelectionExists; }
    BOOL IsBusy() const { return m_bBusy; }
    BOOL IsHighlighterOn() const { return m_bHighlighterOn; }
    int GetLineCount() const { return m_nLineCount; }
    int GetTopLine() const { return m_nTopLine; }
    int GetLineHeight() const { return m_nLineHeight; }
    int GetScrollPosition() const { return m_nScrollPos; }
    int GetFormattedSections() const { return m_nFormattedSections; }
    const TextLineRecord& GetLine(int i) const { return m_lines[static_cast<size_t>(i)]; }
    CFont* GetFont(int nSlot) const { return m_pFonts[nSlot]; }
    // Text-extent measurements made since the pane was made (the benchmark reads it).
    long long GetExtentCalls() const { return m_nExtentCalls; }

protected:
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnDestroy();
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT OnLinkHandled(WPARAM wParam, LPARAM lParam);
    LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
    // A pressed thumbnail's reference (the pane owns it).
    LRESULT OnThumbnailPressed(WPARAM wParam, LPARAM lParam);
    LRESULT OnMciNotify(WPARAM wParam, LPARAM lParam);

public:
    // Opens the item where its kind is shown: maps in the atlas, articles and
    // tables in the article window, media in the media display with the
    // article's media to browse. Takes the reference.
    BOOL OpenMedia(CReference* pRef);

protected:
    DECLARE_MESSAGE_MAP()

public:
    // OnVScroll is also how other code scrolls the pane to a line.
    void Scroll(UINT nSBCode, UINT nPos) { OnVScroll(nSBCode, nPos, nullptr); }

private:
    // The selection and the highlighter drag share this shape.
    struct TextSpan {
        int anchorSection = -1;
        long anchorOffset = -1, anchorWordStart = 0, anchorWordEnd = 0;
        int endSection = -1;
        long endOffset = -1, endWordStart = 0, endWordEnd = 0;
        int lastLine = 0;
        BOOL selecting = FALSE;
    };
    enum class Layer { Link, Highlight, PendingHighlight, Selection };

    IArticlePaneHost* Host() const;
    TextPaneNeighbours Neighbours() const;
    // The decoded picture n of the open article (kept until the next article), or NULL.
    CDib* Picture(int nPicture);
    // The size picture n shows at, 0 by 0 when it cannot be shown. Read from
    // its header, so the layout decodes nothing; the paint decodes.
    CSize PictureSize(int nPicture);
    CArticleDocument* Document() const;
    void CreateFonts(int nPointSize);
    void DeleteFonts();
    void PostStatus(CString* pText);
    // Lays out what Find Next needs to see of a long article (the view stays).
    void LayOutForFindNext(CHitList& hits, int nVisible);
    // The line table grown to hold index nLine; FALSE past kMaxLines.
    bool EnsureLine(int nLine);
    void ClearLines();
    void ScanPictures();
    int PictureLength(int nPicture) const;
    // The first search hit that may touch text from nStart of the section on;
    // the first hit sets the top line to nLine.
    DWORD HitIndexAt(const CHitList* hits, int nSection, long nStart, int nLine);
    // The width of the characters from nFrom to nTo in their run fonts; the
    // runs are walked from pFrom (at or before nFrom) when given.
    int MeasureText(CDC* pDC, CArticleSection* pSection, long nFrom, long nTo,
                    const CTextRunCursor* pFrom = nullptr);
    // Widths in the font selected on pDC: for the pane's own fonts summed
    // from a width table (the 256 extents measured once), else measured.
    int TextExtent(CDC* pDC, const char* pText, int nCount);
    const int* WidthTableFor(CDC* pDC);
    // The slot of the pane's font with that handle, or the number of slots.
    size_t FontSlotOf(HGDIOBJ hFont) const;
    // Selects a font on pDC and answers its width table (or null). On the
    // layout's own context the selection waits until something measures
    // there (SelectPendingFont), and a font already chosen costs nothing.
    const int* SelectLayoutFont(CDC* pDC, CFont* pFont);
    void SelectPendingFont(CDC* pDC) {
        if (m_layoutFont.pending && pDC == m_layoutFont.dc) {
            m_layoutFont.pending = false;
            pDC->SelectObject(m_layoutFont.font);
        }
    }
    // TextExtent over a table WidthTableFor gave for the selected font (or null).
    int TableExtent(CDC* pDC, const int* pWidths, const char* pText, int nCount);
    void ComputeTextRectAndRange(const CRect& rcClient);
    int DrawOverlay(Layer layer, CDC* pDC, int nLine, CArticleSection* pSection);
    void CollectHotAreas(CDC* pDC, int nLine, int y, CArticleSection* pSection);
    void DrawPictureBand(CDC* pDC, int nLine, int y, const CRect& rcClient);
    int LineAt(int y) const;
    long CharacterAt(int nLine, int x);
    long ParagraphStart(int nLine) const;
    void WordBounds(const char* pText, long nOffset, long nFrom, long nLineEnd, long* pStart,
                    long* pEnd) const;
    void FollowLink(int nAnchor);
    void DropWords(CPoint ptScreen);
    HCURSOR PaneCursor(int nId);
    void ResetSpan(TextSpan& span);
    DWORD ArticleRin() const;
    CHiliteList* ArticleHilites();
    void SaveHilites();
    long SectionTextLength(int nSection) const;
    void EndHighlightDrag();
    // A drag's line under the point, after scrolling by a line at the pane's
    // top and bottom edges (the point is moved inside).
    int DragLine(int& x, int& y);
    // Repaints the lines between the drag's last line and nLine; the last
    // line becomes the nearest line with characters at or above nLine.
    void RepaintDragBand(int nLine, int& nLastLine);
    void CreateStickyFrame();
    // The sound caption's mini-article view, hidden until a sound plays.
    void CreateCaptionView();
    // Asks the note frame for the article's notes; the icons follow.
    void ShowArticleNotes();
    // The last blank line of icon nIcon's gap, searched from nFrom to nTo; -1 when none.
    int StickyGapLine(int nIcon, int nFrom, int nTo) const;

    // Highlights and sticky notes.
    int m_bHighlightDone = 0;
    int m_bHighlighterOn = 0;
    int m_bSelectionExists = 0;
    int m_bSelectAll = 0;
    int m_bHighlightInsideMark = 0;
    // Layout and scrolling.
    int m_nFormattedSections = 0;
    int m_bBusy = 1;
    int m_nNewScrollPos = 0;
    int m_nScrollPos = 0;
    int m_nLineHeight = kMinLineHeight;
    int m_nSavedTopSection = 0;
    DWORD m_dwSavedTopOffset = 0;
    CRect m_rcText;
    std::array<CFont*, kFontCount> m_pFonts{};
    CFont* m_pPreviousFont = nullptr;
    std::vector<TextLineRecord> m_lines;
    int m_nTopLine = 0;
    int m_nLineCount = 0;
    int m_bQuietScroll = 0;
    int m_bScrollToHit = 0;
    // Pictures and thumbnails; slot n+1 of the offsets ends picture n.
    std::vector<DWORD> m_pictureOffsets;
    int m_nPictureCount = 0;
    int m_nNextPicture = 0;
    int m_nPictureCounter = 0;
    int m_nThumbnailSlotsUsed = 0;
    long m_nLeadPicture = 0;
    CRect m_rcLeadPicture;
    std::vector<std::unique_ptr<IInTextThumbnail>> m_thumbnails;
    std::vector<std::unique_ptr<CDib>> m_pictures; // decoded once per article
    std::vector<bool> m_pictureTried;
    // Where the last HitIndexAt stopped, for the next line of the same layout.
    struct HitScan {
        const CHitList* hits = nullptr;
        int section = -1;
        long start = 0;
        int index = 0;
    } m_hitScan;
    CRect m_rcLastThumbnail; // the client rectangle last read of a thumbnail
    // Links and their hot areas of the last paint.
    int m_nAnchorCount = 0;
    std::array<TextLinkAnchor, kMaxAnchors> m_anchors{};
    std::array<CRect, kMaxHotAreas> m_hotAreas;
    std::array<int, kMaxHotAreas> m_hotAnchors{};
    int m_nHotAreaCount = 0;
    std::array<long, kPopupSlots> m_popupItems{};
    int m_bEraseOnPaint = 1;
    int m_nScreenClass = 0;
    TextSpan m_sel;
    // The pointer.
    int m_bMoved = 0;
    // Where the left button went down in the pane, or (-1, -1): a selection
    // starts there even when the first move lands words away.
    CPoint m_ptPressed{-1, -1};
    int m_bDragging = 0;
    int m_nDraggedIcon = -1;
    // The highlighter drag and the stored marks of the article.
    TextSpan m_mark;
    long m_nArticleDate = 0;
    int m_bMarking = 0;
    std::unique_ptr<CHiliteRecordSet> m_pHilites;
    std::vector<std::unique_ptr<CStickyPosition>> m_stickyPositions;
    std::vector<std::unique_ptr<CDibButton>> m_stickyButtons;
    std::unique_ptr<CStickyNoteFrame> m_pStickyFrame;
    // The print job: its fonts, its lines and the page measures.
    enum {
        kPrintBase,
        kPrintBold,
        kPrintItalic,
        kPrintMono,
        kPrintSmallA,
        kPrintSmallB,
        kPrintSymbol,
        kPrintMath,
        kPrintSmallAItalic,
        kPrintSmallBItalic,
        kPrintUnderlined,
        kPrintBoldUnderlined,
        kPrintItalicUnderlined,
        kPrintTitle,
        kPrintFontCount
    };
    std::array<std::unique_ptr<CFont>, kPrintFontCount> m_printFonts;
    std::vector<TextLineRecord> m_printLines;
    int m_bPrinting = 0;
    int m_nPrintPicture = 0;
    int m_nPrintWidth = 0, m_nPrintHeight = 0, m_nPrintMargin = 0, m_nPrintLineHeight = 1;
    int m_nPrintLinesPerPage = 1;
    int m_bSoundPlaying = 0;
    int m_bAutoPlayPending = 1;
    int m_nAutoPlayLine = -1;
    int m_nAutoPlayItem = -1;
    std::unique_ptr<IAudioWindow> m_pPlayer;
    std::unique_ptr<IMiniArticleView> m_pCaption;
    int m_bDataFolderMissing = 0;
    int m_bInPaint = 0;
    std::array<std::unique_ptr<CDib>, 3> m_icons; // sound, table and pop-up item icons
    std::array<bool, 3> m_iconTried{};
    long long m_nExtentCalls = 0;
    struct FontWidths {
        bool valid = false;
        int extra = 0; // the character spacing they were measured with
        std::array<int, 256> widths{};
    };
    std::array<FontWidths, kFontCount> m_fontWidths{};
    // The context a layout is running on, the font chosen on it and its table,
    // whether that font is yet to be selected, and the context's spacing.
    struct LayoutFont {
        CDC* dc = nullptr;
        CFont* font = nullptr;
        const int* widths = nullptr;
        bool pending = false;
        int extra = 0;
    } m_layoutFont;
    // Counts ResetForArticle calls, so that a link the frame dropped is told
    // from one that opened an article.
    unsigned m_nArticleGeneration = 0;

    // One per program: the width the panes were last sized to, whether the
    // first reset has happened, whether a link preview is in the status line,
    // and the guard against stopping a sound from inside a stop.
    static int s_nRememberedWidth;
    static BOOL s_bResetBefore;
    static BOOL s_bStatusPreviewShown;
    static BOOL s_bStopGuard;
};
