// CArticleMainWin: creation, the layout for the three screen classes, the
// painted title, activation, idle time and destruction.
#include "articles/window/ArticleMainWin.h"
#include "core/mainwin/Messages.h"

#include "articles/panes/ArticleMediaStrip.h"
#include "articles/panes/ArticleOutlineWin.h"
#include "articles/panes/ArticleRelatedWin.h"
#include "articles/panes/ArticleUpdateWin.h"

#include <algorithm>
#include <vector>

#include "core/app/OVAppServices.h"
#include "core/data/Reference.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/PaletteSelector.h"
#include "ui/dib/Dib.h"
#include "ui/toolkit/Toolkit.h"
#include "ui/windows/GenericTabWin.h"

// Runs the window that shows one article: a text pane, a media strip, and tab panes with their
// buttons, all fed from one document the window owns. Creation loads the document first, then
// makes the children and hands it to them, so a child that could not be made is a null pointer
// that later code tests for. Sizing works out the rectangles and then moves the children into
// them. Painting draws the background and title and has the text pane redraw itself. Destruction
// takes down the children before the document.
IMPLEMENT_DYNAMIC(CArticleMainWin, COVMainWin)

BEGIN_MESSAGE_MAP(CArticleMainWin, COVMainWin)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SETFOCUS()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
ON_MESSAGE(WM_OV_OPEN_REFERENCE, OnOpenReference)
ON_MESSAGE(WM_OV_RESTORE_STATE, OnRestoreState)
ON_MESSAGE(WM_OV_ACTIVATE, OnActivateLayout)
ON_MESSAGE(WM_OV_TAB_SHOWN, OnCloseTabs)
ON_MESSAGE(WM_OV_OPEN_SEARCH_HIT, OnOpenSearchHit)
ON_MESSAGE(WM_OV_FIND_NEXT, OnFindNext)
ON_MESSAGE(WM_OV_FONT_SIZE, OnSetFontSize)
ON_MESSAGE(WM_OV_SAVE_AS, OnSaveAs)
ON_MESSAGE(WM_OV_SELECT_ALL, OnSelectAll)
ON_MESSAGE(WM_OV_STOP, OnStop)
ON_MESSAGE(WM_OV_OPEN_NOTE_ARTICLE, OnOpenNoteArticle)
ON_MESSAGE(WM_OV_PANE_ITEM, OnPaneItem)
ON_MESSAGE(WM_OV_PANE_SECTION, OnPaneSection)
ON_MESSAGE(WM_OV_PANE_TABLE, OnPaneTable)
ON_MESSAGE(WM_OV_HIGHLIGHTER, OnHighlighter)
ON_MESSAGE(WM_OV_CLEAR_ARTICLE_HIGHLIGHTS, OnClearArticleHighlights)
ON_MESSAGE(WM_OV_CLEAR_ALL_HIGHLIGHTS, OnClearAllHighlights)
ON_MESSAGE(WM_OV_STICKY_NOTE, OnStickyNote)
ON_MESSAGE(WM_STICKY_NOTESCHANGED, OnStickyNotesChanged)
ON_MESSAGE(WM_OV_OPEN_RECENT, OnOpenRecent)
ON_MESSAGE(WM_OV_CONTRIBUTORS, OnContributors)
ON_MESSAGE(WM_OV_PANE_SOUND, OnPaneSound)
ON_MESSAGE(WM_OV_PANE_POPUP, OnPanePopup)
END_MESSAGE_MAP()

namespace {

// PALETTERGB asks for the nearest entry of the selected palette instead of a dithered colour on a
// 256-colour screen. This colour is what remains where no background picture covers it.
constexpr COLORREF kBackground = PALETTERGB(255, 255, 231);
// The title band is 38 - 4 = 34 pixels high; the limit of 34 in DrawTitle is the same number and
// has to change with these.
constexpr int kTitleTop = 4, kTitleBottom = 38;

// The background picture for the disc the article lives on.
UINT BackgroundFor(DWORD dwDiscMask) {
    // Matches single values, not bits: a mask of 3, for two discs at once, falls to the default
    // picture, as does the 0 that OnPaint passes when there is no reference.
    switch (dwDiscMask) {
    case 1:
        return 224;
    case 2:
        return 221;
    case 4:
        return 225;
    case 8:
        return 226;
    case 32:
        return 231;
    case 64:
        return 232;
    case 128:
        return 233;
    default:
        return 228;
    }
}

BOOL IsWindowOrChild(const CWnd* pWnd, const CWnd* pFocus) {
    return pWnd && pWnd->m_hWnd && pFocus &&
           (pFocus->m_hWnd == pWnd->m_hWnd || ::IsChild(pWnd->m_hWnd, pFocus->m_hWnd));
}

} // namespace

CArticleMainWin::CArticleMainWin() = default;

// The window is destroyed here, while the object is still a CArticleMainWin, so that this class's
// OnDestroy runs. That handler nulls m_pDocument, which makes the delete a no-op; if there was no
// window, the delete frees the document.
CArticleMainWin::~CArticleMainWin() {
    DestroyWindow();
    delete m_pDocument;
}

BOOL CArticleMainWin::Create(const RECT& rect, CWnd* pParent) {
    return COVMainWin::Create(nullptr, "Main Article Window", rect, pParent, kWindowId);
}

IFeatureFrame* CArticleMainWin::Frame() const {
    return OVGetFrame();
}

int CArticleMainWin::ToolbarLimit() const {
    IFeatureFrame* frame = Frame();
    auto* toolbar = frame ? dynamic_cast<IToolbarTabs*>(frame->GetToolbarWnd()) : nullptr;
    // Leaves ten pixels before the toolbar's right-hand group: a group at 1100 gives 1090. Without
    // a frame or toolbar, or with a group at 10 or less, the fixed 1014 applies.
    return toolbar && toolbar->GetRightGroupLeft() > 10 ? toolbar->GetRightGroupLeft() - 10 : 1014;
}

void CArticleMainWin::EnableToolkit() {
    IFeatureFrame* frame = Frame();
    if (auto* toolkit = frame ? dynamic_cast<CToolkit*>(frame->GetToolkitWnd()) : nullptr)
        toolkit->EnableButtons(TRUE, GetArticleRin() < kLocalRinLimit, TRUE, TRUE, TRUE);
}

int CArticleMainWin::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (Default() == -1)
        return -1;
    COVAppServices* app = OVGetAppServices();
    m_nSizeClass = app ? app->GetScreenSizeClass() : 0;
    // The recent articles, and the first document: the month's update
    // article, or the welcome article.
    m_recent.Read(app);
    // Comes before the children exist; FillPanes, called once they do, hands them the document.
    LoadMonthlyArticle();
    // The rest of the window works without the buttons.
    CreateTabButtons();
    // Has to precede the children, which are created in these rectangles. There is no strip to
    // measure yet, so its width is taken as 90, and the button rectangles stay empty until OnSize
    // asks for them.
    ComputeRects(lpCreateStruct->cx, lpCreateStruct->cy, FALSE);
    auto strip = std::make_unique<CArticleMediaStrip>();
    if (strip->Create(this, m_rcFilmStrip)) {
        // Ownership passes to the plain pointer only once the window exists; DestroyPane frees it
        // later. If Create fails, the object goes with the unique_ptr and the window lives on
        // without a strip.
        m_pFilmStrip = strip.release();
        m_pFilmStrip->ShowWindow(SW_HIDE);
    }
    m_nOpenTab = kTabNone;
    CreateTabPanes();
    m_pTextPane = std::make_unique<CArticleTextPane>();
    // The text pane is the one child the window cannot do without: -1 makes the creation of the
    // whole window fail.
    if (!m_pTextPane->Create(m_rcText, this, kTextPaneId)) {
        m_pTextPane.reset();
        return -1;
    }
    FillPanes();
    m_pTextPane->ShowWindow(SW_SHOW);
    if (m_pFilmStrip)
        m_pFilmStrip->ShowWindow(SW_SHOW);
    return 0;
}

void CArticleMainWin::CreateTabPanes() {
    constexpr DWORD kStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CAPTION | WS_THICKFRAME;
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    auto outline = std::make_unique<CArticleOutlineWin>();
    // A tab pane that cannot be made leaves its pointer null, and PlaceTabButton then keeps its
    // button hidden.
    if (outline->Create(cls, "ARTICLE OUTLINE", kStyle, m_rcTab, this, 0, UINT{0}))
        m_pOutline = outline.release();
    auto related = std::make_unique<CArticleRelatedWin>();
    if (related->Create(cls, "RELATED INFO: CD-ROM", kStyle, m_rcTab, this, 0, UINT{0}))
        m_pRelated = related.release();
    // The What's Online tab comes from the online services, when there are some.
    if (IFeatureApp* app = OVGetFeatureApp()) {
        // The factory may give null. What is kept is the tab's CWnd, so it can be moved and
        // deleted like the other panes; GetOnlineTab finds the interface again by a cast.
        std::unique_ptr<IOnlineExtrasTab> online(app->MakeOnlineExtrasTab());
        if (online && online->CreateTab(m_rcTab, this))
            m_pOnline = online.release()->GetWnd();
    }
    for (CWnd* pane : {m_pOutline, m_pRelated, m_pOnline})
        if (pane)
            pane->ShowWindow(SW_HIDE);
}

// A cast of a null pointer gives null, so this and the getters below answer null for a pane that
// was not made, and callers need no separate test.
IOnlineExtrasTab* CArticleMainWin::GetOnlineTab() const {
    return dynamic_cast<IOnlineExtrasTab*>(m_pOnline);
}

CArticleMediaStrip* CArticleMainWin::GetMediaStrip() const {
    return dynamic_cast<CArticleMediaStrip*>(m_pFilmStrip);
}

CArticleOutlineWin* CArticleMainWin::GetOutline() const {
    return dynamic_cast<CArticleOutlineWin*>(m_pOutline);
}

CArticleRelatedWin* CArticleMainWin::GetRelated() const {
    return dynamic_cast<CArticleRelatedWin*>(m_pRelated);
}

CArticleUpdateWin* CArticleMainWin::GetUpdatePane() const {
    return dynamic_cast<CArticleUpdateWin*>(m_pUpdate);
}

void CArticleMainWin::FillPanes() {
    // A document that failed to load counts as none: the panes are then given null and the related
    // button is disabled.
    CArticleDocument* doc = m_pDocument && m_pDocument->IsLoaded() ? m_pDocument : nullptr;
    if (CArticleMediaStrip* strip = GetMediaStrip(); strip && strip->m_hWnd) {
        // Hidden while its media are exchanged, so the change is not seen half done.
        strip->ShowWindow(SW_HIDE);
        strip->LoadMedia(doc);
        strip->Invalidate(FALSE);
        strip->ShowWindow(SW_SHOW);
    }
    if (CArticleOutlineWin* outline = GetOutline(); outline && outline->m_hWnd) {
        outline->Fill(doc);
        outline->Invalidate(FALSE);
    }
    if (m_pOutlineButton && m_pOutlineButton->m_hWnd)
        m_pOutlineButton->EnableWindow(TRUE);
    if (CArticleRelatedWin* related = GetRelated(); related && related->m_hWnd) {
        related->Fill(doc);
        related->Invalidate(FALSE);
    }
    if (m_pRelatedButton && m_pRelatedButton->m_hWnd)
        m_pRelatedButton->EnableWindow(doc && doc->GetRelatedCount() > 0);
    if (IOnlineExtrasTab* online = GetOnlineTab(); online && m_pOnline->m_hWnd) {
        online->LoadForArticle(doc ? GetArticleRin() : 0, &m_onlineRefs);
        m_pOnline->Invalidate(FALSE);
    }
}

// Updates the state and the buttons but hides no pane. The member has to change as well, since
// OnPaint sets the checks from it again.
void CArticleMainWin::TabPaneClosed() {
    m_nOpenTab = kTabNone;
    for (int tab : {kTabOutline, kTabRelated, kTabOnline})
        if (CRollOverButton* b = GetTabButton(tab); b && b->m_hWnd)
            b->SetCheck(FALSE);
}

void CArticleMainWin::CancelFilmStripScroll() {
    if (CArticleMediaStrip* strip = GetMediaStrip(); strip && strip->m_hWnd)
        strip->CancelScroll();
}

BOOL CArticleMainWin::CreateTabButtons() {
    struct TabButton {
        std::unique_ptr<CRollOverButton>* button;
        UINT id;
        UINT images[5];
        UINT rollOver;
    };
    const TabButton buttons[] = {
        {&m_pOutlineButton, ID_OUTLINE, {7223, 7220, 7221, 7224, 7221}, 7222},
        {&m_pRelatedButton, ID_RELATED, {7238, 7235, 7236, 7239, 7236}, 7237},
        {&m_pOnlineButton, ID_ONLINE, {7253, 7250, 7251, 7254, 7251}, 7252},
    };
    CRect client;
    GetClientRect(&client);
    // A provisional place shared by the three buttons, which are created hidden; OnSize moves them
    // apart. A client width of 640 gives a left edge of 213 - 36 = 177.
    const CRect first(client.Width() / 3 - 36, 0, client.Width() / 3 - 36 + 50, 15);
    for (const TabButton& s : buttons) {
        auto button = std::make_unique<CRollOverButton>();
        if (!button->Create("", WS_CHILD | WS_CLIPSIBLINGS | BS_OWNERDRAW, first, this, s.id))
            return FALSE;
        try {
            // A button whose pictures fail is freed by its unique_ptr and ends the loop: if the
            // second fails, the outline button stays usable and the other two pointers stay null.
            // An MFC exception caught by pointer has to be released with Delete.
            if (!button->LoadImages(s.images[0], s.images[1], s.images[2], s.images[3],
                                    s.images[4]))
                return FALSE;
            button->SetRollOverBitmap(s.rollOver);
        } catch (CException* e) {
            e->Delete();
            return FALSE;
        }
        button->SizeToContent();
        button->SetCheck(FALSE);
        *s.button = std::move(button);
    }
    return TRUE;
}

void CArticleMainWin::ComputeRects(int cx, int cy, BOOL bButtons) {
    int strip = 90;
    // An existing strip keeps its own width; 90 serves before it is created or while its client
    // area is empty.
    if (m_pFilmStrip && m_pFilmStrip->m_hWnd) {
        CRect r;
        m_pFilmStrip->GetClientRect(&r);
        if (r.Width() > 0)
            strip = r.Width();
    }
    m_rcClient.SetRect(0, 0, cx, cy);
    if (COVAppServices* app = OVGetAppServices())
        m_nSizeClass = app->GetScreenSizeClass();
    int tabRight = 0, upperBottom = 0, lowerTop = 0;
    // The left edges are fixed by screen class and only the right and bottom follow the window.
    // With a strip of 90 the text starts five pixels after it, as in 160 + 90 = 250 against 255.
    // DrawTitle repeats the text's left edges 255, 320 and 257, so a change here needs one there.
    switch (m_nSizeClass) {
    case 1:
        m_rcText.SetRect(255, 66, std::min(cx, 790), cy);
        m_rcFilmStrip.SetRect(160, 38, 160 + strip, cy);
        m_rcOutlineButton.SetRect(255, 42, 403, 61);
        m_rcRelatedButton.SetRect(404, 42, 598, 61);
        m_rcOnlineButton.SetRect(599, 42, 790, 61);
        tabRight = 245, upperBottom = 218, lowerTop = 228;
        break;
    case 2: {
        // Wider than the screens of the time: the text stops short of the
        // toolbar's right-hand part (or at 1014 without one).
        const int limit = cx < 1026 ? 1014 : ToolbarLimit();
        // A client width of 1024 ends the text at 1014; a width of 1280 with the toolbar's group
        // at 1100 ends it at 1090.
        m_rcText.SetRect(320, 70, cx <= limit ? cx : limit, cy);
        m_rcFilmStrip.SetRect(225, 42, 225 + strip, cy);
        m_rcOutlineButton.SetRect(320, 42, 500, 65);
        m_rcRelatedButton.SetRect(512, 42, 761, 65);
        m_rcOnlineButton.SetRect(764, 42, 1014, 65);
        tabRight = 302, upperBottom = 327, lowerTop = 337;
        break;
    }
    default:
        m_rcText.SetRect(257, 62, std::min(cx, 630), cy);
        m_rcFilmStrip.SetRect(162, 36, 162 + strip, cy);
        m_rcOutlineButton.SetRect(257, 42, 357, 57);
        m_rcRelatedButton.SetRect(362, 42, 494, 57);
        m_rcOnlineButton.SetRect(498, 42, 630, 57);
        tabRight = 247; // for other classes too: the text's left edge less 10
        upperBottom = 212, lowerTop = 222;
        break;
    }
    // One tab takes the full height; the upper and lower rectangles share the same column with ten
    // pixels between them.
    m_rcTab.SetRect(10, 10, tabRight, cy - 10);
    m_rcUpperTab.SetRect(10, 10, tabRight, upperBottom);
    m_rcLowerTab.SetRect(10, lowerTop, tabRight, cy - 10);
    if (!bButtons) {
        m_rcOutlineButton.SetRectEmpty();
        m_rcRelatedButton.SetRectEmpty();
        m_rcOnlineButton.SetRectEmpty();
    }
}

void CArticleMainWin::OnSetFocus(CWnd* pOldWnd) {
    COVMainWin::OnSetFocus(pOldWnd);
    // The frame window has no use for the keyboard itself, so focus goes on to the text pane once
    // that is visible.
    if (m_pTextPane && m_pTextPane->m_hWnd && m_pTextPane->IsWindowVisible())
        m_pTextPane->TakeFocus();
}

void CArticleMainWin::OnSize(UINT, int cx, int cy) {
    // Has to come first, since every move below uses its rectangles; it also reads the strip's
    // width before the strip is moved.
    ComputeRects(cx, cy, TRUE);
    if (m_pFilmStrip && m_pFilmStrip->m_hWnd)
        m_pFilmStrip->MoveWindow(&m_rcFilmStrip, TRUE);
    for (CWnd* tab : {m_pOutline, m_pRelated, m_pOnline})
        if (tab && tab->m_hWnd)
            tab->MoveWindow(&m_rcTab, TRUE);
    if (m_pUpdate && m_pUpdate->m_hWnd)
        m_pUpdate->MoveWindow(&m_rcLowerTab, TRUE);
    if (m_pTextPane && m_pTextPane->m_hWnd)
        m_pTextPane->MoveWindow(&m_rcText, TRUE);
    PlaceTabButton(m_pOutlineButton.get(), m_rcOutlineButton, m_pOutline);
    PlaceTabButton(m_pRelatedButton.get(), m_rcRelatedButton, m_pRelated);
    PlaceTabButton(m_pOnlineButton.get(), m_rcOnlineButton, m_pOnline);
}

void CArticleMainWin::PlaceTabButton(CRollOverButton* pButton, const CRect& r, CWnd* pPane) {
    if (!pButton || !pButton->m_hWnd)
        return;
    pButton->MoveWindow(r.left, r.top, r.Width(), r.Height(), TRUE);
    // The button's own size has the last word: the rectangle settles where it stands, and this
    // call then fits it to its content.
    pButton->SizeToContent();
    // A button whose pane this program does not have yet stays out of sight.
    pButton->ShowWindow(pPane && pPane->m_hWnd ? SW_SHOW : SW_HIDE);
}

CRollOverButton* CArticleMainWin::GetTabButton(int nTab) const {
    switch (nTab) {
    case kTabOutline:
        return m_pOutlineButton.get();
    case kTabRelated:
        return m_pRelatedButton.get();
    case kTabOnline:
        return m_pOnlineButton.get();
    default:
        return nullptr;
    }
}

CWnd* CArticleMainWin::GetTabPane(int nTab) const {
    switch (nTab) {
    case kTabOutline:
        return m_pOutline;
    case kTabRelated:
        return m_pRelated;
    case kTabOnline:
        return m_pOnline;
    default:
        return nullptr;
    }
}

BOOL CArticleMainWin::OnEraseBkgnd(CDC*) {
    // Tells Windows the background is done; OnPaint fills the whole client area, and erasing
    // before it would flicker.
    return TRUE;
}

void CArticleMainWin::OnPaint() {
    CPaintDC dc(this);
    // Declared after the paint DC, so it is destroyed before it, and kept to the end because the
    // palette colours and the picture below are drawn through it.
    CFullPaletteSelector palette(&dc, FALSE);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kBackground);
    CWnd* focus = CWnd::GetFocus();
    // When this window itself has the focus, the pane takes it and counts as focused at once, so
    // this same paint already draws the title black instead of grey.
    if (focus && focus->m_hWnd == m_hWnd && m_pTextPane && m_pTextPane->m_hWnd) {
        m_pTextPane->SetFocus();
        focus = m_pTextPane.get();
    }
    const COLORREF title =
        IsWindowOrChild(m_pTextPane.get(), focus) ? PALETTERGB(0, 0, 0) : PALETTERGB(128, 128, 128);
    CReference* ref = m_pDocument ? m_pDocument->GetReference() : nullptr;
    try {
        CDib background(BackgroundFor(ref ? ref->GetDiscMask() : 0));
        background.Draw(&dc, 0, 0);
    } catch (CException* e) {
        // No picture for the disc: the plain colour stays.
        e->Delete();
    }
    // Without a loaded article the paint ends at the background: no title is drawn and the text
    // pane is not asked to redraw.
    if (!m_pDocument || !m_pDocument->IsLoaded())
        return;
    for (int tab : {kTabOutline, kTabRelated, kTabOnline})
        if (CRollOverButton* button = GetTabButton(tab))
            button->SetCheck(m_nOpenTab == tab);
    DrawTitle(&dc, m_pDocument->GetTitle() ? m_pDocument->GetTitle() : "", title);
    if (m_pTextPane && m_pTextPane->m_hWnd) {
        m_pTextPane->Invalidate(FALSE);
        m_pTextPane->UpdateWindow();
    }
}

void CArticleMainWin::DrawTitle(CDC* pDC, const CString& title, COLORREF cr) {
    const int left = m_nSizeClass == 1 ? 255 : m_nSizeClass == 2 ? 320 : 257;
    CRect client;
    GetClientRect(&client);
    CRect r(left, kTitleTop, client.right, kTitleBottom);
    // A title without a space cannot wrap, so its width decides the font size; one with spaces may
    // wrap, and its height decides.
    const BOOL oneWord = title.Find(' ') < 0;
    int height = 32;
    CFont font;
    auto makeFont = [&](int h) {
        // A CFont has to let go of its old font before it can create another.
        font.DeleteObject();
        font.CreateFont(h, 0, 0, 0, 600, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_ROMAN,
                        "Times New Roman");
    };
    makeFont(height);
    CFont* old = pDC->SelectObject(&font);
    CRect measured;
    for (;;) {
        // Starts afresh each round, because DT_CALCRECT overwrites the rectangle with the measured
        // one.
        measured = r;
        if (oneWord) {
            const CSize size = pDC->GetTextExtent(title);
            measured.right = measured.left + size.cx;
            measured.bottom = measured.top + size.cy;
            if (size.cx <= r.Width() || height < 15)
                break;
        } else {
            pDC->DrawText(title, &measured, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
            if (measured.Height() <= 34 || height < 15)
                break;
        }
        // The sizes tried are 32, 28, 24, 20, 16 and 12; at 12, below 15, the loop ends whether
        // the title fits or not.
        height -= 4;
        // A font must not be deleted while it is selected in a DC, so the old one goes back before
        // makeFont replaces it.
        pDC->SelectObject(old);
        makeFont(height);
        pDC->SelectObject(&font);
    }
    // Wrapped titles end on the same line as one-line ones do.
    if (!oneWord && measured.bottom < kTitleBottom)
        r.top += kTitleBottom - measured.bottom;
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(cr);
    // A wrapping title measured 28 high ends at 32, so its top has moved from 4 to 10 to end at
    // 38. What still does not fit is clipped at the rectangle's edge.
    pDC->DrawText(title, &r, DT_WORDBREAK | DT_NOPREFIX);
    pDC->SelectObject(old);
    m_rcTitle = r;
    m_nTitleHeight = height;
}

void CArticleMainWin::OnActivateMainWin(BOOL bActivate) {
    if (!m_pDocument || !m_pDocument->GetReference())
        return;
    if (bActivate) {
        COVMainWin::OnActivateMainWin(TRUE);
        // Posted, not sent, so the empty status text is handled after the activation is over.
        if (CWnd* main = AfxGetMainWnd())
            main->PostMessage(WM_OV_STATUS_TEXT, 0, 0);
        UpdateWindow();
    } else {
        // Sound and strip movement end before the base class deactivates the window.
        StopActivity();
        COVMainWin::OnActivateMainWin(FALSE);
    }
}

BOOL CArticleMainWin::OnIdle(LONG lCount) {
    const BOOL more = m_pTextPane && m_pTextPane->m_hWnd ? m_pTextPane->OnIdle(lCount) : FALSE;
    // Once the article is laid out: the list on the disk within moments of
    // the open, not inside it.
    if (!more)
        m_recent.Flush(OVGetAppServices());
    // TRUE asks for further idle turns while the pane still has text to lay out; without a pane
    // the answer is FALSE and the list is written at once.
    return more;
}

void CArticleMainWin::StopActivity() {
    StopTextSound();
    if (CArticleMediaStrip* strip = GetMediaStrip(); strip && strip->m_hWnd)
        strip->FinishScroll();
}

void CArticleMainWin::Refresh(BOOL bShowPanes) {
    if (!m_pTextPane || !m_pTextPane->m_hWnd)
        return;
    if (bShowPanes) {
        if (m_pFilmStrip && m_pFilmStrip->m_hWnd)
            m_pFilmStrip->ShowWindow(SW_SHOW);
        std::vector<CWnd*> panes = {m_pOutline, m_pRelated, m_pOnline, m_pUpdate};
        if (IFeatureFrame* frame = OVGetFrame())
            if (CWnd* current = frame->GetCurrentMainWin(); current && current->m_hWnd)
                for (int id : {8008, 8007})
                    panes.push_back(current->GetDlgItem(id));
        // Visible panes are raised in list order, so the last one ends on top; hidden ones are
        // skipped and stay closed.
        for (CWnd* pane : panes) {
            if (!pane || !pane->m_hWnd || !pane->IsWindowVisible())
                continue;
            pane->BringWindowToTop();
            // FromHandlePermanent gives the lasting C++ object or null, never a temporary wrapper,
            // so the cast sees the real class.
            if (auto* tab = dynamic_cast<CGenericTabWin*>(CWnd::FromHandlePermanent(pane->m_hWnd)))
                tab->RedrawCaption();
        }
    }
    CRect client;
    GetClientRect(&client);
    // 255 is the smallest of the three left edges of the title, so the rectangle covers it in each
    // screen class. OnPaint still redraws the whole text pane when an article is loaded.
    const CRect title(255, kTitleTop, client.right, kTitleBottom);
    InvalidateRect(&title, FALSE);
    UpdateWindow();
}

int CArticleMainWin::CToolbarTabs::HitTestTabButton(HWND hWnd) {
    return m_pToolbar ? m_pToolbar->HitTestTabButton(hWnd) : -1;
}

TextPaneNeighbours CArticleMainWin::GetNeighbours() const {
    TextPaneNeighbours n;
    if (IFeatureFrame* frame = Frame()) {
        n.dictionary = dynamic_cast<IDictionaryLookUp*>(frame->GetDictionaryTabWin());
        n.search = dynamic_cast<ISearchQueryTarget*>(frame->GetSearchTabWin());
        // The toolbar is looked up anew on each call and kept in a member, whose address goes out
        // in the result; that address is good for as long as this window lives.
        m_toolbarTabs.m_pToolbar = dynamic_cast<IToolbarTabs*>(frame->GetToolbarWnd());
        if (m_toolbarTabs.m_pToolbar)
            n.toolbar = &m_toolbarTabs;
    }
    // The application's thumbnail factory, when it has one.
    n.thumbnails = dynamic_cast<IThumbnailFactory*>(OVGetFeatureApp());
    return n;
}

long CArticleMainWin::GetArticleRin() const {
    CReference* ref = m_pDocument ? m_pDocument->GetReference() : nullptr;
    return ref ? ref->GetRin() : 0;
}

CString CArticleMainWin::GetArticleTitle() const {
    std::unique_ptr<CStringArray> titles(m_pDocument ? m_pDocument->GetSectionTitles() : nullptr);
    // Takes the first section title, not the document title that OnPaint draws, and gives an empty
    // string when there is none. The array belongs to the caller.
    return titles && titles->GetSize() > 0 ? titles->GetAt(0) : CString();
}

long CArticleMainWin::GetLocalArticleRin() const {
    const long rin = GetArticleRin();
    // Numbers at or above the limit answer 0, the same as no article.
    return rin < kLocalRinLimit ? rin : 0;
}

void CArticleMainWin::StopTextSound() {
    if (m_pTextPane && m_pTextPane->m_hWnd)
        m_pTextPane->StopSound();
}

BOOL CArticleMainWin::HasHighlights() const {
    return m_pTextPane && m_pTextPane->HasHighlights();
}

BOOL CArticleMainWin::IsHighlighterActive() const {
    return m_pTextPane && m_pTextPane->IsHighlighterOn();
}

BOOL CArticleMainWin::HasTextPaneFocus() const {
    return IsWindowOrChild(m_pTextPane.get(), CWnd::GetFocus());
}

BOOL CArticleMainWin::IsTextFocused() const {
    // Being focused is not enough: while the highlighter is on, the answer is FALSE.
    return m_pTextPane && !m_pTextPane->IsHighlighterOn() && HasTextPaneFocus();
}

void CArticleMainWin::DestroyPane(CWnd*& pPane) {
    if (!pPane)
        return;
    // The window goes first, while the object still has its full class and its own handlers can
    // run. The pointer is taken by reference so that the member itself ends up null and later
    // tests see the pane is gone.
    if (pPane->m_hWnd)
        pPane->DestroyWindow();
    delete pPane;
    pPane = nullptr;
}

void CArticleMainWin::OnDestroy() {
    // Writes a recent list that no idle turn has written yet.
    m_recent.Flush(OVGetAppServices());
    for (CWnd** pane : {&m_pFilmStrip, &m_pOutline, &m_pRelated, &m_pOnline, &m_pUpdate})
        DestroyPane(*pane);
    if (m_pTextPane && m_pTextPane->m_hWnd)
        m_pTextPane->DestroyWindow();
    m_pTextPane.reset();
    // Deleted after the panes that were given it, and nulled so that the destructor does not
    // delete it again.
    delete m_pDocument;
    m_pDocument = nullptr;
    m_pOutlineButton.reset();
    m_pRelatedButton.reset();
    m_pOnlineButton.reset();
    COVMainWin::OnDestroy();
}
