// CArticleTextPane: the object, its fonts, the resets between articles and
// layouts, idle formatting, sizing, select-all and destruction.
#include "articles/textpane/ArticleTextPane.h"
#include "articles/notes/HiliteRecordSet.h"
#include "articles/notes/StickyNoteFrame.h"
#include "articles/notes/StickyRecordSet.h"
#include "core/mainwin/Messages.h"
#include "ui/controls/DibButton.h"

#include "articles/textpane/TextRunCursor.h"
#include "core/app/DataFileKind.h"
#include "core/app/OVAppServices.h"
#include "core/mainwin/FeatureHost.h"
#include "core/services/DataFileLocatorService.h"
#include "platform/mm/mci_notify.h"

// Holds the state behind the article text: an array of line records, the fonts, the selection, the
// pictures and the sound. ResetForArticle empties all of it for a new article, while ResetLayout
// drops only the lines and what hangs on them and remembers the place at the top. FormatSections
// then fills the lines again, a little at a time from OnIdle, or at once when ToggleSelectAll
// needs the whole article. The static members are shared by all panes, so the remembered width
// outlives any one of them.
IMPLEMENT_DYNAMIC(CArticleTextPane, COVScrollWnd)

namespace {
struct FontSlot {
    const char* face;
    int smaller; // tenths of a point below the text size
};
// The position here is the position in m_pFonts, so the order must not change. With a text size of
// 100, that is 10 points, the two slots of Arial with 20 come out at 80, or 8 points.
const FontSlot kFontSlots[10] = {{"Arial", 0},        {"Arial Bold", 0},  {"Arial Italic", 0},
                                 {"Courier New", 0},  {"Arial", 20},      {"Arial", 20},
                                 {"Symbol", 0},       {"OrvalenMath", 0}, {"Arial Italic", 20},
                                 {"Arial Italic", 20}};

// In tenths of a point: 1 gives 11 points, 2 gives 13, and any other value gives 10.
int PointSizeFor(int nSize) {
    return nSize == 1 ? 110 : (nSize == 2 ? 130 : 100);
}
} // namespace

// No real width is -1, so the first sizing with a width above 0 counts as a change and resets the
// layout.
int CArticleTextPane::s_nRememberedWidth = -1;
BOOL CArticleTextPane::s_bResetBefore = FALSE;
BOOL CArticleTextPane::s_bStatusPreviewShown = FALSE;
BOOL CArticleTextPane::s_bStopGuard = FALSE;

BEGIN_MESSAGE_MAP(CArticleTextPane, COVScrollWnd)
ON_WM_CREATE()
ON_WM_VSCROLL()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_SETCURSOR()
ON_WM_DESTROY()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_KEYDOWN()
ON_MESSAGE(WM_OV_LINK_HANDLED, OnLinkHandled)
ON_MESSAGE(WM_OV_PRINT_PART, OnPrint)
ON_MESSAGE(WM_OV_THUMB_PRESSED, OnThumbnailPressed)
ON_MESSAGE(MM_MCINOTIFY, OnMciNotify)
ON_MESSAGE(WM_STICKY_NOTEINFO, OnStickyNoteInfo)
ON_MESSAGE(WM_STICKY_NOTESCHANGED, OnStickyNotesChanged)
END_MESSAGE_MAP()

CArticleTextPane::CArticleTextPane() {
    m_rcText.SetRectEmpty();
    m_rcLeadPicture.SetRectEmpty();
    m_rcLastThumbnail.SetRectEmpty();
    for (CRect& r : m_hotAreas)
        r.SetRectEmpty();
    m_hotAnchors.fill(-1);
    m_lines.resize(kInitialLines);
}

CArticleTextPane::~CArticleTextPane() {
    DeleteStickyIcons();
    m_pStickyFrame.reset();
    // The window has to go here, while the object is still a CArticleTextPane; in the base
    // destructor its own message handlers would no longer be reached. If OnDestroy has run
    // already, the font slots are null and deleting them again does nothing.
    DestroyWindow();
    DestroyThumbnailWindows();
    DeleteFonts();
}

BOOL CArticleTextPane::Create(const RECT& rect, CWnd* pParentWnd, UINT nID) {
    // CS_DBLCLKS is needed for double-click messages to arrive at all. The class has no background
    // brush, so Windows does not fill the pane and painting must cover it.
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW), nullptr);
    return CWnd::Create(cls, "Article Text", WS_CHILD | WS_CLIPSIBLINGS | WS_VSCROLL, rect,
                        pParentWnd, nID);
}

COLORREF CArticleTextPane::GetBackgroundColor() {
    return PALETTERGB(255, 255, 231);
}

// Null when there is no parent or the parent does not implement the interface. Document passes the
// null on, so callers have to test for it.
IArticlePaneHost* CArticleTextPane::Host() const {
    return dynamic_cast<IArticlePaneHost*>(GetParent());
}

CArticleDocument* CArticleTextPane::Document() const {
    IArticlePaneHost* host = Host();
    return host ? host->GetDocument() : nullptr;
}

void CArticleTextPane::PostStatus(CString* pText) {
    CWnd* main = AfxGetMainWnd();
    // The status window owns what arrives; what cannot be sent is freed here.
    if (!main || !main->GetSafeHwnd() ||
        !main->PostMessage(WM_OV_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(pText)))
        delete pText;
}

int CArticleTextPane::OnCreate(LPCREATESTRUCT) {
    COVAppServices* app = OVGetAppServices();
    // Without application services the class is 0, which gives the 10 point text.
    m_nScreenClass = app ? app->GetScreenSizeClass() : 0;
    ResetForArticle();
    CreateFonts(PointSizeFor(m_nScreenClass));
    CreateStickyFrame();
    CreateCaptionView();
    m_pHilites = std::make_unique<CHiliteRecordSet>();
    CheckHighlightDates();
    return 0;
}

// The slots must be empty on entry, since they are overwritten without being freed; SetFontSize
// calls DeleteFonts first for this reason. The window must exist, as its device context turns
// points into pixels.
void CArticleTextPane::CreateFonts(int nPointSize) {
    CClientDC dc(this);
    for (int i = 0; i < 10; ++i) {
        m_pFonts[static_cast<size_t>(i)] = new CFont;
        m_pFonts[static_cast<size_t>(i)]->CreatePointFont(nPointSize - kFontSlots[i].smaller,
                                                          kFontSlots[i].face, &dc);
    }
    LOGFONT lf{};
    // The underlined font is a copy of slot 0 with one field changed, so it follows the text size
    // by itself.
    m_pFonts[0]->GetLogFont(&lf);
    lf.lfUnderline = 1;
    m_pFonts[kUnderlinedFont] = new CFont;
    m_pFonts[kUnderlinedFont]->CreateFontIndirect(&lf);
}

void CArticleTextPane::DeleteFonts() {
    for (CFont*& f : m_pFonts) {
        delete f;
        f = nullptr;
    }
    // A new font may get an old one's handle.
    m_fontWidths = {};
}

void CArticleTextPane::SetFontSize(int nSize) {
    DeleteFonts();
    CreateFonts(PointSizeFor(nSize));
}

void CArticleTextPane::ClearLines() {
    // Past the line count every record is zero, as the layout expects.
    const size_t used = std::min(m_lines.size(), static_cast<size_t>(m_nLineCount) + 64);
    std::fill(m_lines.begin(), m_lines.begin() + static_cast<std::ptrdiff_t>(used),
              TextLineRecord{});
    for (size_t i = used; i < m_lines.size(); ++i)
        m_lines[i] = TextLineRecord{};
}

bool CArticleTextPane::EnsureLine(int nLine) {
    if (nLine < 0 || nLine >= kMaxLines)
        return false;
    if (static_cast<size_t>(nLine) >= m_lines.size())
        m_lines.resize(std::min<size_t>(static_cast<size_t>(kMaxLines),
                                        std::max<size_t>(m_lines.size() * 2, nLine + 1)));
    return true;
}

void CArticleTextPane::ResetSpan(TextSpan& span) {
    span = TextSpan{};
}

void CArticleTextPane::ResetForArticle() {
    m_rcText.SetRectEmpty();
    m_nFormattedSections = 0;
    m_nSavedTopSection = 0;
    m_dwSavedTopOffset = 0;
    m_nScrollPos = m_nNewScrollPos = 0;
    ClearLines();
    m_nLineCount = 0;
    m_nTopLine = 0;
    if (s_bResetBefore && GetSafeHwnd())
        SetScrollPos(SB_VERT, 0, TRUE);
    s_bResetBefore = TRUE;
    m_bQuietScroll = 0;
    m_nPictureCount = 0;
    m_nNextPicture = 0;
    m_pictureOffsets.clear();
    m_pictures.clear();
    m_pictureTried.clear();
    DestroyThumbnailWindows();
    DeleteStickyIcons();
    m_nThumbnailSlotsUsed = 0;
    m_nPictureCounter = 0;
    m_rcLastThumbnail.SetRectEmpty();
    m_nLeadPicture = 0;
    m_rcLeadPicture.SetRectEmpty();
    m_bScrollToHit = 1;
    m_nAnchorCount = 0;
    m_anchors.fill(TextLinkAnchor{});
    m_nHotAreaCount = 0;
    m_popupItems.fill(0);
    m_bEraseOnPaint = 1;
    ResetSpan(m_sel);
    ResetSpan(m_mark);
    m_bSelectionExists = 0;
    m_bSelectAll = 0;
    m_bHighlighterOn = 0;
    m_bHighlightDone = 0;
    m_bHighlightInsideMark = 0;
    m_bMarking = 0;
    // A new article may start its sound by itself. ResetLayout sets this to 0, so formatting the
    // same article again does not ask for it a second time.
    m_bAutoPlayPending = 1;
    m_nAutoPlayLine = -1;
    StopSound();
    // Lets OnIdle look for the data folder again; once set, the flag stops formatting until the
    // next article.
    m_bDataFolderMissing = 0;
    ++m_nArticleGeneration;
    PostStatus(nullptr);
}

void CArticleTextPane::ResetLayout(BOOL bScrollToHit) {
    // The top line is kept as section and offset, because line numbers mean nothing after a new
    // layout. This must come before ClearLines; with no lines, the place saved earlier stays.
    if (m_nLineCount > 0 && m_nTopLine < m_nLineCount) {
        m_nSavedTopSection = GetLine(m_nTopLine).section;
        m_dwSavedTopOffset = GetLine(m_nTopLine).offset;
    }
    m_rcText.SetRectEmpty();
    m_nFormattedSections = 0;
    ClearLines();
    m_nLineCount = 0;
    m_nTopLine = 0;
    DeleteStickyIcons();
    // The picture scan and the thumbnail windows stay; the windows are reused by slot.
    m_nNextPicture = 0;
    m_nPictureCounter = 0;
    m_nAnchorCount = 0;
    m_bScrollToHit = bScrollToHit;
    m_bAutoPlayPending = 0;
    m_nAutoPlayLine = -1;
    PostStatus(nullptr);
}

namespace {
bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
} // namespace

void CArticleTextPane::ToggleSelectAll() {
    if (m_bSelectAll) {
        ClearSelection();
        return;
    }
    CArticleDocument* doc = Document();
    if (!doc)
        return;
    m_bSelectAll = 1;
    // The end of the selection is taken from the last line, so every section must have its lines
    // first. This is also why the references to line records are taken only afterwards.
    if (m_nFormattedSections < doc->GetSectionCount()) {
        CWaitCursor wait;
        FormatSections(TRUE, FALSE, doc->GetSectionCount());
    }
    int first = 0;
    while (first < m_nLineCount && !(GetLine(first).IsText() && GetLine(first).length != 0))
        ++first;
    if (first >= m_nLineCount) {
        // No line with text: there is nothing to select.
        m_bSelectAll = 0;
        return;
    }
    const TextLineRecord& a = GetLine(first);
    std::unique_ptr<CArticleSection> as(doc->GetSection(a.section));
    const TextLineRecord& z = GetLine(m_nLineCount - 1);
    std::unique_ptr<CArticleSection> zs(doc->GetSection(z.section));
    if (!as || !zs) {
        m_bSelectAll = 0;
        return;
    }
    m_sel.anchorSection = a.section;
    m_sel.anchorOffset = 0;
    m_sel.anchorWordStart = 0;
    long e = 0;
    const long firstEnd = static_cast<long>(a.offset + a.length);
    const char* at = as->GetText();
    // Goes to the last character of the first word, which is included: for "Basalt is" e stops at
    // 5. The first line's end is the limit, so a long word is not followed further.
    while (e + 1 < firstEnd && !IsWhite(at[e + 1]))
        ++e;
    m_sel.anchorWordEnd = e;

    m_sel.endSection = z.section;
    // The end offset is also included, hence the 1 taken off; an empty section gives 0 and not -1.
    m_sel.endOffset = std::max(0, zs->GetTextLength() - 1);
    const char* zt = zs->GetText();
    long s = m_sel.endOffset;
    // Goes back to the start of the last word: in "dark rock" the end is 8 and s stops at 5.
    while (s > 0 && !IsWhite(zt[s - 1]))
        --s;
    m_sel.endWordStart = s;
    e = m_sel.endOffset;
    const long lastEnd = static_cast<long>(z.offset + z.length);
    while (e + 1 < lastEnd && !IsWhite(zt[e + 1]))
        ++e;
    m_sel.endWordEnd = e;
    int last = m_nLineCount - 1;
    // Empty lines at the end are left out of lastLine, though the end section is still that of the
    // very last line.
    while (last > 0 && GetLine(last).length == 0)
        --last;
    m_sel.lastLine = last;
    m_bSelectionExists = 1;
    Invalidate(FALSE);
    UpdateWindow();
}

BOOL CArticleTextPane::OnIdle(LONG lCount) {
    CArticleDocument* doc = Document();
    if (!doc || !doc->GetReference() || !doc->IsLoaded())
        return FALSE;
    if (m_nFormattedSections >= doc->GetSectionCount())
        return FALSE;
    // TRUE asks for further idle calls, so formatting can go on when the sound has ended.
    if (m_bDataFolderMissing || m_bSoundPlaying)
        return TRUE;
    std::string folder;
    if (!OVLocateDataFile(folder, kindArticleStore, 1, FALSE)) {
        m_bDataFolderMissing = 1;
        return TRUE;
    }
    // Formats only on idle counts 5, 15, 25 and so on, which leaves the calls between them free
    // and keeps the program quick to answer.
    if (lCount % 10 == 5)
        FormatSections(TRUE, FALSE, -2);
    return TRUE;
}

void CArticleTextPane::OnSize(UINT, int cx, int) {
    if (s_nRememberedWidth != 0 && m_nTopLine < m_nLineCount) {
        m_nSavedTopSection = GetLine(m_nTopLine).section;
        m_dwSavedTopOffset = GetLine(m_nTopLine).offset;
    }
    // A new width breaks lines differently, so the layout starts over; with the same width the
    // lines are kept. Width 0 does neither but is remembered, so going from 500 to 0 and back to
    // 500 counts as a change and resets the layout.
    if (cx != s_nRememberedWidth && cx != 0)
        ResetLayout(FALSE);
    else if (cx != 0 && !m_rcText.IsRectEmpty())
        FormatSections(FALSE, TRUE, m_nSavedTopSection);
    s_nRememberedWidth = cx;
    Invalidate(FALSE);
    UpdateWindow();
}

void CArticleTextPane::OnDestroy() {
    // The icons go before their frame, as in the destructor, and the base handler comes last, when
    // the pane has let go of its own windows and fonts.
    DeleteStickyIcons();
    m_pStickyFrame.reset();
    m_pHilites.reset(); // saves the marks
    DestroyThumbnailWindows();
    StopSound();
    m_pCaption.reset();
    DeleteFonts();
    COVScrollWnd::OnDestroy();
}
