/*
 * Runs the browse window, where a category and a content type narrow the set used for random picks
 * and the list searched by the item finder. OnCreate builds the child windows once, and OnSize
 * places them again around the panel's corner. A new choice in either list closes the random set,
 * hands the filter on, saves the state and refreshes the item list, which ends in a search. Keys
 * typed in the finder's edit arrive as posted WM_KEYDOWN messages and start a timer, so the search
 * waits for a pause. The drop-down lists and the finder share the panel's space, so opening one
 * hides the others.
 */
#include "browse/wanderlane/WanderlaneMainWin.h"

#include "browse/wanderlane/WanderlaneMessages.h"
#include "browse/wanderlane/WanderlaneVocabulary.h"
#include "core/data/DataServices.h"
#include "core/data/WanderlaneRandomSet.h"
#include "core/data/WanderlaneStatsSet.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/PaletteSelector.h"
#include "core/services/MessageBoxService.h"
#include "platform/afx/afx_time.h"
#include "platform/base/crt_rand.h"
#include "platform/kernel/muldiv.h"
#include "ui/dib/Dib.h"
#include "ui/thumbs/Thumbnail.h"
#include "ui/toolkit/Toolkit.h"

#include <algorithm>

namespace {

// The number is handed out by Windows at run time, the same for every program that registers this
// string, so the message map refers to the variable.
const UINT kUpdateFlagFileMsg = ::RegisterWindowMessage("OVUpdateFlagFile");

const UINT kStripBitmap = 227;
const UINT kPanelBitmap = 459;
const COLORREF kBackground = PALETTEINDEX(30);

struct Offset {
    int x, y;
};
// Offsets are from the panel's top left corner: with the corner at (200, 100) the Find label lands
// at (234, 167). A drop-down list shares its label's offset. The finder is stacked by hand: the
// edit at 67 is 16 high, so the list starts at 83, and its height of 100 puts the bar at 183.
// Change one and the rest must follow.
const Offset kRandomAt{111, 38}, kClearAt{115, 86}, kCategoryAt{14, 42}, kContentAt{185, 42},
    kFindAt{34, 67}, kEditAt{42, 67}, kItemListAt{42, 83}, kCloseBarAt{42, 183}, kCloseAt{92, 185};
const CSize kChooserSize(96, 16), kFindSize(227, 16), kEditSize(232, 16), kItemListSize(232, 100),
    kCloseBarSize(232, 26);

const char kWelcomeText[] =
    "The device below will allow you to browse the entire Orvalen Encyclopedia at random.  Or "
    "you can customize your journey by selecting a category and/or content type.  Take your time "
    "and enjoy your trip. ";

// A negative height asks for a character height and a positive one for a cell height, which
// includes the internal leading; callers use both. The face name is cut to fit the structure and
// stays terminated.
void MakeFont(CFont& font, int nHeight, LPCTSTR pszFace) {
    LOGFONT lf{};
    lf.lfHeight = nHeight;
    lf.lfPitchAndFamily = FF_SWISS;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", pszFace);
    font.CreateFontIndirect(&lf);
}

// Puts the old font back before returning, so the caller is free to destroy the one measured.
int TextHeight(CDC& dc, CFont& font) {
    CFont* old = dc.SelectObject(&font);
    TEXTMETRIC tm{};
    dc.GetTextMetrics(&tm);
    dc.SelectObject(old);
    return static_cast<int>(tm.tmHeight);
}

CRect At(const CPoint& origin, Offset o, CSize size) {
    return CRect(CPoint(origin.x + o.x, origin.y + o.y), size);
}

} // namespace

BEGIN_MESSAGE_MAP(CWanderlaneMainWin, COVMainWin)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_TIMER()
ON_COMMAND(ID_WL_RANDOM, OnRandom)
ON_COMMAND(ID_WL_CLEAR, OnClear)
ON_COMMAND(ID_WL_CONTENT_CHOOSER, OnToggleContent)
ON_COMMAND(ID_WL_CONTENT_ARROW, OnToggleContent)
ON_COMMAND(ID_WL_CATEGORY_CHOOSER, OnToggleCategory)
ON_COMMAND(ID_WL_CATEGORY_ARROW, OnToggleCategory)
ON_COMMAND(ID_WL_FIND, OnFind)
ON_COMMAND(ID_WL_CLOSE, OnCloseFinder)
ON_NOTIFY(TVN_SELCHANGED, ID_WL_CONTENT_LIST, OnContentChosen)
ON_MESSAGE(WM_WL_CATEGORY_CHOSEN, OnCategoryChosen)
ON_MESSAGE(WM_WL_ITEM_PICKED, OnItemPicked)
ON_MESSAGE(WM_OV_THUMB_PRESSED, OnOpenItem)
ON_MESSAGE(WM_OV_THUMB_RELEASED, OnPopupPicture)
ON_MESSAGE(WM_OV_RESTORE_STATE, OnRestoreState)
ON_MESSAGE(WM_OV_DISC_CHANGE, OnRestoreLayout)
ON_MESSAGE(WM_OV_ACTIVATE, OnRestoreLayout)
ON_REGISTERED_MESSAGE(kUpdateFlagFileMsg, OnUpdateFlagFile)
END_MESSAGE_MAP()

CWanderlaneMainWin::CWanderlaneMainWin() : m_close(FALSE) {
    // Seeded from the time in whole seconds, once for each window object.
    ov_srand(static_cast<unsigned>(CTime::GetCurrentTime().GetTime()));
}

// Everything that needs the window or an open record set is released first. DestroyWindow comes
// last in the body but still before the members are destroyed, so the child windows end while
// their C++ objects are alive.
CWanderlaneMainWin::~CWanderlaneMainWin() {
    DeleteThumbnails();
    if (m_nSearchTimer && m_hWnd)
        KillTimer(m_nSearchTimer);
    CloseRandomSet();
    if (m_pStats && m_pStats->IsOpen())
        m_pStats->Close();
    if (m_hWnd)
        DestroyWindow();
}

BOOL CWanderlaneMainWin::Create(const RECT& rect, CWnd* pParent) {
    return COVMainWin::Create(nullptr, "WanderlaneMainWIndow", rect, pParent, idWanderlaneWin);
}

void CWanderlaneMainWin::Print() {
    OVMessageBox("Print not implemented for the Wanderlane Window", nullptr, MB_ICONEXCLAMATION);
}

CWnd* CWanderlaneMainWin::Frame() const {
    CWnd* top = GetTopLevelParent();
    return top ? top : GetParent();
}

void CWanderlaneMainWin::ShowSelf() {
    if (IFeatureFrame* frame = OVGetFrame())
        frame->ShowMainWin(idWanderlaneWin, FALSE);
}

int CWanderlaneMainWin::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // No input can reach the window while its children are half built; it is enabled again only at
    // the end of a successful creation.
    EnableWindow(FALSE);
    m_cx = lpCreateStruct->cx;
    m_cy = lpCreateStruct->cy;
    if (COVMainWin::OnCreate(lpCreateStruct) == -1)
        return -1;
    try {
        {
            CClientDC dc(this);
            // This font serves only to measure: 11 points at 96 dots per inch is a height of -15.
            // The line height it gives sizes the content list in OnSize, while the category list
            // is nine lines of the smaller font high.
            CFont big;
            MakeFont(big, -MulDiv(11, dc.GetDeviceCaps(LOGPIXELSY), 72), "Arial");
            m_nLineHeight = TextHeight(dc, big);
            m_font.CreatePointFont(85, "Arial", &dc);
            m_nCategoryListHeight = 9 * TextHeight(dc, m_font);
        }
        CDataServices* services = GetDataServices();
        CXDatabase* db = services ? services->GetDatabase() : nullptr;
        // Without a database both sets stay null. The Random button is then disabled by
        // SetFinderEnabled, and the other uses test the pointer.
        if (db) {
            m_pStats = std::make_unique<CWanderlaneStatsSet>(db);
            m_pRandom = std::make_unique<CWanderlaneRandomSet>(db);
            // The set's filter for all categories and content, with its bounds.
            m_pRandom->BuildFilter();
        }
        const CPoint origin((m_cx - kPanelWidth) / 2, (m_cy - kPanelHeight) / 2);
        m_rectPanel = CRect(origin, CSize(kPanelWidth, kPanelHeight));
        const DWORD buttonStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW;
        // The button starts at one pixel square because SizeToContent sets its real size, which
        // needs the images loaded first.
        if (!m_random.Create("Random", buttonStyle, At(origin, kRandomAt, CSize(1, 1)), this,
                             ID_WL_RANDOM))
            AfxThrowUserException();
        m_random.LoadImages(458, 456, 0, 0);
        m_random.SetRollOverBitmap(457);
        m_random.SizeToContent();
        if (!m_clear.Create("Clear", buttonStyle, At(origin, kClearAt, CSize(1, 1)), this,
                            ID_WL_CLEAR))
            AfxThrowUserException();
        m_clear.LoadImages(455, 453, 0, 0);
        m_clear.SetRollOverBitmap(454);
        m_clear.SizeToContent();
        if (!m_findChooser.Create(At(origin, kFindAt, kFindSize), this, ID_WL_FIND))
            AfxThrowUserException();
        m_findChooser.SetText("FIND");
        // Without its data the item finder stays shut; the window goes on.
        m_bItemListReady =
            m_itemList.Create(At(origin, kItemListAt, kItemListSize), this, ID_WL_ITEM_LIST);
        // A count of 0 makes DoIncrementalSearch return early, so an unavailable list is not
        // searched.
        m_nItemCount = m_bItemListReady ? m_itemList.GetListRowCount() : 0;
        if (!m_searchEdit.Create(WS_CHILD | WS_VISIBLE, At(origin, kEditAt, kEditSize), this,
                                 ID_WL_SEARCH_EDIT))
            AfxThrowUserException();
        m_searchEdit.SetFont(&m_font);
        // Created disabled, as it is only a backdrop for the Close button, which is a sibling
        // lying over it and not its child.
        if (!m_closeBar.Create(nullptr, "WL Close Window",
                               WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_CLIPSIBLINGS | WS_BORDER,
                               At(origin, kCloseBarAt, kCloseBarSize), this, ID_WL_CLOSE_BAR))
            AfxThrowUserException();
        if (!m_close.Create("Close", buttonStyle, At(origin, kCloseAt, CSize(1, 1)), this,
                            ID_WL_CLOSE))
            AfxThrowUserException();
        m_close.LoadImages(595, 595, 0, 0);
        m_close.SizeToContent();
        if (!m_contentList.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY |
                                      LBS_NOINTEGRALHEIGHT,
                                  At(origin, kContentAt, CSize(96, 78)), this, ID_WL_CONTENT_LIST))
            AfxThrowUserException();
        m_contentList.DeleteAllItems();
        m_contentList.SetFontPointSize(83);
        m_contentList.SetFrame(0);
        m_contentList.SetExpandOnDblClk(FALSE);
        m_nContentRows = 0;
        for (int row = 0; row < wanderlane::kContentCount; ++row) {
            const wanderlane::ContentEntry& e = wanderlane::kContentEntries[row];
            if (!e.listed)
                continue;
            TV_INSERTSTRUCT ins{};
            ins.hParent = TVI_ROOT;
            ins.hInsertAfter = TVI_LAST;
            ins.item.mask = TVIF_TEXT | TVIF_PARAM;
            ins.item.pszText = const_cast<LPSTR>(e.text);
            // The item carries its index in the table and not its place on screen, since unlisted
            // entries are skipped: if entry 2 is unlisted, the third line shown carries 3.
            // OnContentChosen looks the entry up by this value.
            ins.item.lParam = row;
            m_contentList.InsertItem(&ins);
            ++m_nContentRows;
        }
        if (!m_contentChooser.Create(At(origin, kContentAt, kChooserSize), this,
                                     ID_WL_CONTENT_CHOOSER))
            AfxThrowUserException();
        m_contentChooser.SetText("All Content");
        m_contentChooser.SetFont(&m_font);
        if (!m_categoryList.Create(
                CRect(CPoint(kCategoryAt.x, kCategoryAt.y), CSize(96, m_nCategoryListHeight)), this,
                ID_WL_CATEGORY_LIST))
            AfxThrowUserException();
        // Added in table order, so the list box row is the category number that OnCategoryChosen
        // uses.
        for (const char* caption : wanderlane::kCategoryCaptions)
            m_categoryList.AddString(caption);
        if (!m_categoryChooser.Create(At(origin, kCategoryAt, kChooserSize), this,
                                      ID_WL_CATEGORY_CHOOSER))
            AfxThrowUserException();
        m_categoryChooser.SetText("All Categories");
        m_categoryChooser.SetFont(&m_font);
        m_categoryList.GetListBox()->SetFont(&m_font);
        if (m_bItemListReady && m_itemList.GetCurrentTree())
            m_itemList.GetCurrentTree()->SetFont(&m_font);
        // The lists and the finder's parts were created visible; they are hidden here, before the
        // window is enabled.
        m_categoryList.ShowWindow(SW_HIDE);
        m_contentList.ShowWindow(SW_HIDE);
        CloseItemFinder();
        SetFinderEnabled(m_bItemListReady);
        EnableWindow(TRUE);
        return 0;
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        // Returning -1 from WM_CREATE makes Windows destroy the window and the Create call fail.
        return -1;
    }
}

void CWanderlaneMainWin::SetFinderEnabled(BOOL bEnable) {
    // Without the item list nothing can be found or drawn.
    m_findChooser.EnableWindow(bEnable);
    // Random needs the record set as well as the item list, so it stays disabled without a
    // database whatever the caller asks.
    m_random.EnableWindow(bEnable && m_pRandom != nullptr);
}

void CWanderlaneMainWin::OnSize(UINT nType, int cx, int cy) {
    COVMainWin::OnSize(nType, cx, cy);
    m_cx = cx;
    m_cy = cy;
    // The count has to be known first, as each position depends on it. Filling starts again at the
    // first slot, because the old positions no longer hold.
    m_nSlots = wanderlane::SlotCountFor(cx, cy);
    for (int i = 0; i < m_nSlots; ++i)
        m_slotPositions[i] = wanderlane::SlotPosition(m_nSlots, i, cx, cy);
    m_nNextSlot = 0;
    // A size can arrive before OnCreate has made the buttons; only the size and the slots are kept
    // then.
    if (!m_random.m_hWnd)
        return;
    // The left strip is the background's own: the panel stays right of it.
    const int x0 = (cx - kPanelWidth) / 2 > kStripWidth ? (cx - kPanelWidth) / 2 : kStripWidth;
    const int y0 = (cy - kPanelHeight) / 2 > kPanelTop ? (cy - kPanelHeight) / 2 : kPanelTop;
    // In a client too small for the panel the corner stops at these lower limits, and the panel
    // runs past the right or bottom edge instead.
    const CPoint origin(x0, y0);
    m_rectPanel = CRect(origin, CSize(kPanelWidth, kPanelHeight));
    // Each move also raises the window to the top, so the order of the calls below sets the
    // stacking: Close ends up over its bar, and the category label over its list. The zero sizes
    // are ignored because of SWP_NOSIZE.
    auto move = [&](CWnd& w, Offset o) {
        if (w.m_hWnd)
            w.SetWindowPos(&CWnd::wndTop, origin.x + o.x, origin.y + o.y, 0, 0, SWP_NOSIZE);
    };
    move(m_random, kRandomAt);
    move(m_clear, kClearAt);
    move(m_findChooser, kFindAt);
    move(m_itemList, kItemListAt);
    move(m_closeBar, kCloseBarAt);
    move(m_close, kCloseAt);
    move(m_categoryList, kCategoryAt);
    move(m_categoryChooser, kCategoryAt);
    // The content list loses rows until it fits, keeping at least three.
    CRect list;
    // With a line height of 18, a list top at 142 and a client height of 280, eight rows end at
    // 142 + 147 = 289 and are too many; seven end at 271 and are taken. If even three do not fit,
    // the three-row size is used and the list is cut off.
    for (int rows = m_nContentRows; rows >= 3; --rows) {
        list = CRect(CPoint(origin.x + kContentAt.x, origin.y + kContentAt.y),
                     CSize(96, rows * m_nLineHeight + 3));
        if (list.bottom <= cy)
            break;
    }
    m_contentList.SetWindowPos(nullptr, list.left, list.top, list.Width(), list.Height(),
                               SWP_NOZORDER);
    m_contentChooser.SetWindowPos(nullptr, origin.x + kContentAt.x, origin.y + kContentAt.y,
                                  kChooserSize.cx, kChooserSize.cy, SWP_NOZORDER);
    // Raised after the Find label, which lies on the same line of the panel, so that the edit
    // covers it when shown.
    m_searchEdit.SetWindowPos(&CWnd::wndTop, origin.x + kEditAt.x, origin.y + kEditAt.y, 0, 0,
                              SWP_NOSIZE | SWP_FRAMECHANGED);
    PlaceThumbnails();
}

BOOL CWanderlaneMainWin::OnEraseBkgnd(CDC* pDC) {
    CAppPaletteSelector palette(pDC, FALSE);
    CRect rc;
    GetClientRect(&rc);
    CBrush fill(kBackground);
    pDC->FillRect(&rc, &fill);
    CDib strip, panel;
    if (strip.LoadResourceBitmap(kStripBitmap))
        strip.Draw(pDC, 0, 0);
    // Drawn at the same corner the child windows are placed from; m_rectPanel must follow any
    // change of that origin or the controls drift off the picture.
    if (panel.LoadResourceBitmap(kPanelBitmap))
        panel.Draw(pDC, m_rectPanel.left, m_rectPanel.top);
    return TRUE;
}

void CWanderlaneMainWin::OnPaint() {
    // Built even when there is no text to draw: its constructor and destructor validate the update
    // region, and without them Windows would keep sending WM_PAINT.
    CPaintDC dc(this);
    if (!m_bWelcome)
        return;
    CAppPaletteSelector palette(&dc, FALSE);
    dc.SetBkMode(TRANSPARENT);
    CFont small, title;
    MakeFont(small, 17, "Arial");
    MakeFont(title, 40, "Arial Bold");
    // The background is the program's dark panel colour: the text is drawn
    // light on it, the title over a dark shadow.
    const COLORREF ink = PALETTERGB(255, 255, 231);
    CFont* old = dc.SelectObject(&small);
    dc.SetTextColor(ink);
    dc.TextOut(45, 0, "WELCOME TO");
    dc.SelectObject(&title);
    const CString name = "Wanderlane";
    dc.SetTextColor(RGB(0, 0, 0));
    // The shadow goes down first, two pixels right and below; drawn after the green text it would
    // cover it.
    dc.TextOut(22, 10, name);
    dc.SetTextColor(PALETTERGB(41, 140, 57));
    dc.TextOut(20, 8, name);
    // Measured while the title font is still selected, because the extent depends on it. The 2
    // added below makes room for the shadow.
    const CSize extent = dc.GetTextExtent(name);
    const CRect titleRect(20, 8, 20 + extent.cx + 2, 8 + extent.cy + 2);
    CRect client;
    GetClientRect(&client);
    dc.SelectObject(&small);
    dc.SetTextColor(ink);
    // The text starts right of the title but never left of 239: a title 260 wide ends at 282 and
    // moves the text there, one 200 wide ends at 222 and leaves it at 239. In a narrow window the
    // right edge stays at 600, so lines are clipped and not wrapped ever tighter.
    CRect text(std::max(239, static_cast<int>(titleRect.right)), 28,
               std::max(600, static_cast<int>(client.right)), client.bottom);
    dc.DrawText(kWelcomeText, &text, DT_WORDBREAK);
    dc.SelectObject(old);
}

// A press on the bare background closes the drop-down lists but leaves an open finder alone.
void CWanderlaneMainWin::OnLButtonDown(UINT, CPoint) {
    HideDropDowns();
}

void CWanderlaneMainWin::HideDropDowns() {
    if (m_categoryList.m_hWnd)
        m_categoryList.ShowWindow(SW_HIDE);
    if (m_contentList.m_hWnd)
        m_contentList.ShowWindow(SW_HIDE);
}

void CWanderlaneMainWin::CloseItemFinder() {
    // The windows are hidden and not destroyed, so the typed text is still there at the next
    // OnFind. The handle test matters for the item list, whose creation is allowed to fail.
    for (CWnd* w : {static_cast<CWnd*>(&m_itemList), static_cast<CWnd*>(&m_searchEdit),
                    static_cast<CWnd*>(&m_closeBar), static_cast<CWnd*>(&m_close)})
        if (w->m_hWnd)
            w->ShowWindow(SW_HIDE);
}

void CWanderlaneMainWin::OnActivateMainWin(BOOL bActivate) {
    // Input is shut out during the switch, and the inner block ends the wait cursor before it is
    // let in again. Leaving the window also closes the random set, while its object is kept.
    EnableWindow(FALSE);
    {
        CWaitCursor wait;
        COVMainWin::OnActivateMainWin(bActivate);
        if (!bActivate) {
            CloseItemFinder();
            HideDropDowns();
            CloseRandomSet();
        }
    }
    EnableWindow(TRUE);
}

// Closes the set but keeps the object, so a new filter can still be given to it. Does nothing if
// there is no set or it is closed already.
void CWanderlaneMainWin::CloseRandomSet() {
    if (m_pRandom && m_pRandom->IsOpen())
        m_pRandom->Close();
}

LRESULT CWanderlaneMainWin::Activate(WPARAM wParam, LPARAM lParam) {
    return RestoreLayout(wParam, lParam);
}

LRESULT CWanderlaneMainWin::OnRestoreLayout(WPARAM wParam, LPARAM lParam) {
    return RestoreLayout(wParam, lParam);
}

// Shared by the activation and disc change messages, which both need the state saved, the window
// shown and enabled and the toolkit buttons set. The cast gives null for a toolkit window of
// another type, and the buttons are then left as they are.
BOOL CWanderlaneMainWin::RestoreLayout(WPARAM, LPARAM) {
    CWaitCursor wait;
    PushState();
    ShowSelf();
    EnableWindow(TRUE);
    if (IFeatureFrame* frame = OVGetFrame())
        if (auto* toolkit = dynamic_cast<CToolkit*>(frame->GetToolkitWnd()))
            toolkit->EnableButtons(FALSE, FALSE, FALSE, TRUE, TRUE);
    return TRUE;
}

LRESULT CWanderlaneMainWin::OnUpdateFlagFile(WPARAM, LPARAM) {
    return 1;
}

void CWanderlaneMainWin::OnToggleContent() {
    // The list's own visibility is the only record of open or closed, so a list hidden elsewhere
    // opens properly on the next press.
    if (m_contentList.IsWindowVisible()) {
        m_contentList.ShowWindow(SW_HIDE);
    } else {
        m_contentList.ShowWindow(SW_SHOW);
        m_contentList.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    m_categoryList.ShowWindow(SW_HIDE);
    CloseItemFinder();
}

void CWanderlaneMainWin::OnToggleCategory() {
    if (m_categoryList.IsWindowVisible()) {
        m_categoryList.ShowWindow(SW_HIDE);
    } else {
        m_categoryList.ShowWindow(SW_SHOW);
        // Showing the list does not change its place in the stacking order; it has to be raised
        // over the panel's other controls, which OnSize puts on top.
        m_categoryList.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    m_contentList.ShowWindow(SW_HIDE);
    CloseItemFinder();
}

void CWanderlaneMainWin::OnFind() {
    HideDropDowns();
    if (!m_bItemListReady)
        return;
    // Asks the list itself for its rows, so an empty finder is never opened; the user gets a
    // message instead.
    if (m_itemList.GetListRowCount() == 0) {
        OVMessageBox("There are no items in the data base which meet the filtered criteria",
                     nullptr, MB_OK);
        return;
    }
    m_itemList.ShowWindow(SW_SHOW);
    m_itemList.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    if (CWanderlaneTreeControl* tree = m_itemList.GetCurrentTree())
        tree->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    m_searchEdit.ShowWindow(SW_SHOW);
    m_searchEdit.Invalidate(TRUE);
    m_searchEdit.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The focus goes to the edit, since that is the control that posts its keys to this window.
    m_searchEdit.SetFocus();
    // The bar is raised before the button, so Close ends on top of it.
    for (CWnd* w : {static_cast<CWnd*>(&m_closeBar), static_cast<CWnd*>(&m_close)}) {
        w->ShowWindow(SW_SHOW);
        w->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}

void CWanderlaneMainWin::OnCloseFinder() {
    CloseItemFinder();
}

LRESULT CWanderlaneMainWin::OnCategoryChosen(WPARAM, LPARAM) {
    CWaitCursor wait;
    CloseItemFinder();
    m_categoryList.ShowWindow(SW_HIDE);
    CListBox* box = m_categoryList.GetListBox();
    const int row = box->GetCurSel();
    // With nothing selected the row is negative and the choice is ignored.
    if (row < 0 || row >= wanderlane::kCategoryCount)
        return 1;
    if (row == m_nCategory) {
        m_bCategoryChanged = FALSE;
    } else {
        m_bCategoryChanged = TRUE;
        m_nCategory = row;
        // Closed before the filter changes, as an open set still holds the rows of the old one.
        CloseRandomSet();
        if (m_pRandom)
            m_pRandom->SetCategory(row);
        CString text;
        box->GetText(row, text);
        // Row 0 stands for no restriction and gets the fixed label, whatever its caption says. The
        // state is saved after this, with the new category already in place.
        m_categoryChooser.SetText(row == 0 ? CString("All Categories") : text);
        PushState();
    }
    RefreshItemList();
    return 1;
}

void CWanderlaneMainWin::OnContentChosen(NMHDR* pNotify, LRESULT* pResult) {
    *pResult = 0;
    CWaitCursor wait;
    m_contentList.ShowWindow(SW_HIDE);
    if (m_itemList.m_hWnd)
        m_itemList.ShowWindow(SW_HIDE);
    CloseItemFinder();
    const auto* nm = reinterpret_cast<const NM_TREEVIEW*>(pNotify);
    // This is the table index stored by OnCreate, not the line on screen; it is checked against
    // the table before use.
    const int row = static_cast<int>(nm->itemNew.lParam);
    if (row < 0 || row >= wanderlane::kContentCount)
        return;
    const wanderlane::ContentEntry& entry = wanderlane::kContentEntries[row];
    // Compares the content value and not the row, so two entries with the same value count as no
    // change.
    if (entry.content == m_nContent) {
        m_bContentChanged = FALSE;
    } else {
        m_bContentChanged = TRUE;
        m_nContent = entry.content;
        if (m_pStats)
            m_pStats->SetContent(m_nContent);
        CloseRandomSet();
        if (m_pRandom)
            m_pRandom->SetContent(m_nContent);
        m_contentChooser.SetText(entry.text);
        PushState();
    }
    RefreshItemList();
}

void CWanderlaneMainWin::RefreshItemList() {
    if (!m_bItemListReady)
        return;
    m_searchEdit.ShowWindow(SW_HIDE);
    m_itemList.ShowWindow(SW_HIDE);
    // Choosing what is already in force leaves the rows as they are and saves a new query.
    if (!m_bCategoryChanged && !m_bContentChanged)
        return;
    try {
        // Zero in both means no restriction, so the whole list is shown. Otherwise one value may
        // still be 0: category 3 with content 0 filters by category alone.
        if (m_nCategory == 0 && m_nContent == 0) {
            m_nItemCount = m_itemList.ShowWholeList();
        } else {
            m_itemList.ShowFilteredList();
            m_nItemCount = m_itemList.ApplyFilter(m_nCategory, m_nContent);
        }
    } catch (CException* e) {
        // Reported by the record set already.
        e->Delete();
        // After a failure the list counts as empty, which makes the search at the end return
        // without looking.
        m_nItemCount = 0;
    }
    CWanderlaneTreeControl* tree = m_itemList.GetCurrentTree();
    if (!tree)
        return;
    // Only the stacking changes here: no flag asks for the window to be shown, so the list stays
    // hidden until OnFind.
    m_itemList.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    tree->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    tree->LayoutItems(OVItemHandle(1), FALSE);
    tree->SetScrollRange(SB_VERT, 0, static_cast<int>(m_nItemCount), TRUE);
    // Posted, so the scroll to the top is handled after this method has finished with the tree.
    tree->PostMessage(WM_VSCROLL, SB_TOP, 0);
    // Cleared before the search, which with empty text refills the cache from 0.
    m_searchEdit.SetWindowText("");
    DoIncrementalSearch();
}

void CWanderlaneMainWin::OnKeyDown(UINT nChar, UINT, UINT) {
    if (nChar == VK_RETURN) {
        if (CWanderlaneTreeControl* tree = m_itemList.GetCurrentTree())
            PostMessage(WM_WL_ITEM_PICKED, 0, reinterpret_cast<LPARAM>(tree->GetSelectedItem()));
        // The pick above uses the row selected now; the search runs after.
        if (m_bSearchStarted) {
            // The waiting timer is cancelled because the search runs right here; otherwise it
            // would run a second time.
            if (m_nSearchTimer)
                KillTimer(m_nSearchTimer);
            m_nSearchTimer = 0;
            DoIncrementalSearch();
        }
        return;
    }
    m_bSearchStarted = TRUE;
    // Setting a timer that has the same identifier replaces it, so each key starts the delay
    // afresh: three quick keys lead to one search, kSearchDelay milliseconds after the last.
    m_nSearchTimer = SetTimer(ID_WL_SEARCH_TIMER, kSearchDelay, nullptr);
}

void CWanderlaneMainWin::OnTimer(UINT_PTR) {
    // Windows timers repeat, so it is stopped at its first tick to give one search for each pause.
    if (m_nSearchTimer)
        KillTimer(m_nSearchTimer);
    m_nSearchTimer = 0;
    DoIncrementalSearch();
}

void CWanderlaneMainWin::DoIncrementalSearch() {
    if (m_searchEdit.m_hWnd)
        m_searchEdit.Invalidate(TRUE);
    if (m_nItemCount == 0 || !m_bItemListReady)
        return;
    CString text;
    m_searchEdit.GetWindowText(text);
    // Only the first 99 characters take part in the search.
    text = text.Left(99);
    if (text.IsEmpty())
        m_itemList.FillCache(0);
    // Fetched anew for each search, since RefreshItemList may have changed between the whole and
    // the filtered list.
    CBaseListData* data = m_itemList.GetCurrentData();
    CWanderlaneTreeControl* tree = m_itemList.GetCurrentTree();
    if (!data || !tree)
        return;
    // With no match the selection stays where it was; the tree is repainted either way.
    if (HTREEITEM h = data->FindItem(text))
        tree->SelectItem(h);
    tree->Invalidate(TRUE);
}
