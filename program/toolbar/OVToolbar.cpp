/*
 * Builds the row of buttons along the top of the main window, places them for the screen size
 * class and turns clicks into frame commands. WM_CREATE makes the buttons, loads their images and
 * lays them out; images come before layout because positions depend on the sizes they give.
 * WM_SIZE repeats the layout. Messages from other windows set and clear the check marks, while
 * m_nLatched remembers which feature button belongs to the window in view. The tool kit panel is
 * collapsed when another button takes over.
 */
#include "program/toolbar/OVToolbar.h"

#include "core/app/OVAppServices.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/FeatureWindowId.h"
#include "core/mainwin/PaletteSelector.h"
#include "program/mainmenu/MainMenu.h"

IMPLEMENT_DYNAMIC(COVToolbar, CWnd)

namespace {

// One button's caption and its bitmap resource numbers. LoadButtonImages hands them to the button,
// and GetStopImages lends Stop's to the stop window.
struct ButtonLook {
    UINT id;
    LPCTSTR caption;
    UINT up, selected, disabled, altUp, hover;
};
// The rows must stay in the order of the button ids, starting at id 1, because LookOf finds a row
// by position: Go Back, id 3, is the third row.
constexpr ButtonLook kButtons[] = {
    {COVToolbar::idSearch, "Search", 7947, 7944, 0, 7945, 7946},
    {COVToolbar::idDictionary, "Dictionary", 7854, 7851, 0, 7852, 7853},
    {COVToolbar::idGoBack, "Go Back", 7840, 7837, 0, 0, 7839},
    {COVToolbar::idGoForward, "Go Forward", 8264, 8262, 0, 0, 8263},
    {COVToolbar::idArticle, "Article", 7816, 7813, 0, 7814, 7815},
    {COVToolbar::idErascope, "Erascope", 7982, 7979, 0, 7980, 7981},
    {COVToolbar::idAtlas, "Atlas", 7828, 7825, 0, 7826, 7827},
    {COVToolbar::idWanderlane, "Wanderlane", 7897, 7894, 0, 7895, 7896},
    {COVToolbar::idPlus, "OV Plus", 8030, 8027, 0, 8028, 8029},
    {COVToolbar::idToolKit, "OV ToolKit", 7997, 7994, 0, 7995, 7996},
    {COVToolbar::idHome, "Home", 7909, 7906, 0, 7907, 7908},
    {COVToolbar::idStop, "Stop", 7967, 7964, 7968, 7965, 7966},
};

// There is no range check, so callers may pass only ids from idSearch to idStop.
const ButtonLook& LookOf(UINT id) {
    return kButtons[id - 1];
}

// The frame command of the feature and history buttons (3 to 9).
UINT FrameCommand(UINT id) {
    switch (id) {
    case COVToolbar::idGoBack:
        return ID_OV_GO_BACK;
    case COVToolbar::idGoForward:
        return ID_OV_GO_FORWARD;
    case COVToolbar::idArticle:
        return ID_OV_SHOW_ARTICLE;
    case COVToolbar::idErascope:
        return ID_OV_SHOW_ERASCOPE;
    case COVToolbar::idAtlas:
        return ID_OV_SHOW_ATLAS;
    case COVToolbar::idWanderlane:
        return ID_OV_SHOW_WANDERLANE;
    case COVToolbar::idPlus:
        return ID_OV_SHOW_PLUS;
    default:
        return 0;
    }
}

// Pixel measures for one screen size class: the least x at which the right group starts, the
// button width assumed when spacing that group, the width of the tool kit panel and how far the
// panel reaches up over its button.
struct ClassLayout {
    int smallestRightLeft, nominalWidth, panelWidth, panelOverlap;
};
constexpr ClassLayout kLayouts[3] = {{240, 44, 38, 11}, {333, 44, 42, 15}, {422, 47, 51, 19}};

// The result indexes kLayouts, so a missing application object or a value outside 0 to 2 becomes
// class 2.
int SizeClass() {
    COVAppServices* app = OVGetAppServices();
    const int sc = app ? app->GetScreenSizeClass() : 2;
    return sc >= 0 && sc <= 2 ? sc : 2;
}

} // namespace

BEGIN_MESSAGE_MAP(COVToolbar, CWnd)
ON_WM_CREATE()
ON_WM_ERASEBKGND()
ON_WM_SIZE()
ON_COMMAND_RANGE(COVToolbar::idSearch, COVToolbar::idStop, OnButton)
ON_MESSAGE(WM_OV_TOOLBAR_FEATURE, OnFeatureActivated)
ON_MESSAGE(WM_OV_BUTTON_RELEASED, OnReleaseButton)
ON_MESSAGE(WM_OV_BUTTON_PRESSED, OnPressButton)
ON_MESSAGE(WM_OV_MEDIA_PLAY_STATE, OnMediaPlayState)
END_MESSAGE_MAP()

COVToolbar::COVToolbar() : m_hBrush(::CreateSolidBrush(PALETTEINDEX(15))) {}

COVToolbar::~COVToolbar() {
    // The cast gives the list a single element type, which the compiler needs to deduce it.
    for (CRollOverButton* b :
         {m_pSearch, m_pDictionary, m_pGoBack, m_pGoForward, m_pArticle, m_pWanderlane, m_pAtlas,
          m_pErascope, static_cast<CRollOverButton*>(m_pPlus), m_pToolKitButton, m_pStop, m_pHome})
        delete b;
    delete m_pToolkit;
    if (m_hBrush)
        ::DeleteObject(m_hBrush);
    DestroyWindow();
}

// Returns null for an id that names no button, including 0. The latch code relies on this, since 0
// there means that no feature button is latched. The toolbar keeps ownership of the result.
CRollOverButton* COVToolbar::GetButton(UINT nId) const {
    switch (nId) {
    case idSearch:
        return m_pSearch;
    case idDictionary:
        return m_pDictionary;
    case idGoBack:
        return m_pGoBack;
    case idGoForward:
        return m_pGoForward;
    case idArticle:
        return m_pArticle;
    case idErascope:
        return m_pErascope;
    case idAtlas:
        return m_pAtlas;
    case idWanderlane:
        return m_pWanderlane;
    case idPlus:
        return m_pPlus;
    case idToolKit:
        return m_pToolKitButton;
    case idHome:
        return m_pHome;
    case idStop:
        return m_pStop;
    default:
        return nullptr;
    }
}

// Maps a feature window to the button that stays down while it is in view. The article and table
// windows share one button, so moving between them changes nothing on the toolbar.
UINT COVToolbar::LatchFor(UINT nFeatureId) {
    switch (nFeatureId) {
    case idArticleWin:
    case idTableWin:
        return idArticle;
    case idWanderlaneWin:
        return idWanderlane;
    case idAtlasWin:
        return idAtlas;
    case idErascopeWin:
        return idErascope;
    case idPlusWin:
        return idPlus;
    default:
        // 0, the media display and any window the table does not name.
        return 0;
    }
}

BOOL COVToolbar::Create(CWnd* pParent) {
    LPCTSTR cls = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS,
                                      ::LoadCursor(nullptr, IDC_ARROW), m_hBrush, nullptr);
    CRect client;
    pParent->GetClientRect(&client);
    return CreateEx(0, cls, "Toolbar Window",
                    WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                    CRect(0, 0, client.Width(), kHeight), pParent, 0);
}

// Null when the parent does not implement the interface; callers test for it.
IToolbarFrame* COVToolbar::Frame() const {
    return dynamic_cast<IToolbarFrame*>(GetParent());
}

int COVToolbar::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (Default() == -1)
        return -1;
    (void)lpCreateStruct;
    CRect parent;
    GetParent()->GetWindowRect(&parent);
    const int width = parent.Width();
    MoveWindow(0, 0, width, kHeight, FALSE);

    m_pSearch = new CRollOverButton;
    m_pDictionary = new CRollOverButton;
    m_pGoBack = new CRollOverButton;
    m_pGoForward = new CRollOverButton;
    m_pArticle = new CRollOverButton;
    m_pWanderlane = new CRollOverButton;
    m_pAtlas = new CRollOverButton;
    m_pErascope = new CRollOverButton;
    m_pPlus = new COVPlusButton;
    m_pToolkit = new CToolkit;
    m_pToolkit->SetOwner(this);
    m_pToolKitButton = new CRollOverButton;
    m_pStop = new CRollOverButton;
    m_pHome = new CRollOverButton;

    // The buttons start hidden and with no size. SizeToContent sizes them once their images are
    // loaded, and LayoutButtons shows them. Returning -1 makes the creation of the toolbar fail.
    for (UINT id : {idSearch, idStop, idHome, idDictionary, idGoBack, idGoForward, idArticle,
                    idWanderlane, idAtlas, idErascope, idPlus, idToolKit})
        if (!GetButton(id)->Create(LookOf(id).caption, WS_CHILD | BS_OWNERDRAW, CRect(0, 0, 0, 0),
                                   this, id))
            return -1;
    // The panel is given the toolbar's parent rather than the toolbar, which would clip it at its
    // own height. LayoutButtons therefore converts its position to the parent's coordinates.
    m_pToolkit->Create(GetParent(), 0, 0);
    LoadButtonImages();
    LayoutButtons(width);
    for (UINT id = idSearch; id <= idStop; ++id)
        if (id != idStop && id != idHome)
            GetButton(id)->ShowWindow(SW_SHOW);
    // Nothing plays yet: Stop waits for the first media to say so.
    m_pStop->EnableWindow(FALSE);
    // Kept so that HitTestTabButton can compare plain window handles.
    m_hDictionary = m_pDictionary->m_hWnd;
    m_hSearch = m_pSearch->m_hWnd;
    return 0;
}

// Stops at the first image that fails to load; the buttons after it in the list keep the images
// and size they had.
BOOL COVToolbar::LoadButtonImages() {
    for (UINT id : {idSearch, idDictionary, idGoBack, idGoForward, idArticle, idAtlas, idHome,
                    idWanderlane, idErascope, idPlus, idStop, idToolKit}) {
        const ButtonLook& s = LookOf(id);
        CRollOverButton* b = GetButton(id);
        if (!b->LoadImages(s.up, s.selected, 0, s.disabled, s.altUp, 0, 0, 0) ||
            !b->SetRollOverBitmap(s.hover))
            return FALSE;
        if (id == idPlus && !m_pPlus->LoadStateImages(8107, 8091))
            return FALSE;
        b->SizeToContent();
        // A reload clears each check mark. The latched feature button gets its own back at the
        // next background erase.
        b->SetCheck(FALSE);
    }
    return TRUE;
}

// Places the buttons for a client width of cx. Tool Kit, Search and Dictionary sit at the left;
// the other nine are spread from m_nRightLeft to the right edge.
void COVToolbar::LayoutButtons(int cx) {
    CRect r;
    GetClientRect(&r);
    r.right = r.left + cx;
    const int sc = SizeClass();
    const ClassLayout& layout = kLayouts[sc];
    // The right group starts at 35 percent of the width but never left of the class minimum. In
    // class 1, a width of 1000 gives 350, above the minimum of 333. In class 0, a width of 640
    // gives 224, so 240 is used. The product is taken in 64 bits so that it cannot overflow.
    const int share = static_cast<int>(static_cast<long long>(r.Width()) * 35 / 100);
    m_nRightLeft = share > layout.smallestRightLeft ? share : layout.smallestRightLeft;
    m_nRightEdge = r.right;
    // Reloading must come before any size is read below, because the new images can change the
    // button sizes.
    if (sc != m_nLayoutClass)
        LoadButtonImages();
    const int height = r.Height();
    auto size = [](CWnd* w) {
        CRect b;
        w->GetWindowRect(&b);
        return b.Size();
    };

    const CSize kit = size(m_pToolKitButton);
    m_pToolKitButton->SetWindowPos(nullptr, 5, (height - kit.cy) / 2, 0, 0,
                                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (m_pToolkit && m_pToolkit->m_hWnd) {
        CRect panel;
        m_pToolkit->GetWindowRect(&panel);
        // Centres the panel under the Tool Kit button, with its top raised by the overlap. In
        // class 0, where the overlap is 11, the top lies 10 pixels above the button's lower edge.
        CPoint at(5 + (kit.cx - layout.panelWidth) / 2,
                  (height - kit.cy) / 2 + kit.cy + 1 - layout.panelOverlap);
        MapWindowPoints(GetParent(), &at, 1);
        m_pToolkit->SetWindowPos(nullptr, at.x, at.y, layout.panelWidth, panel.Height(),
                                 SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const CSize search = size(m_pSearch);
    m_pSearch->SetWindowPos(nullptr, kit.cx + 11, (height - search.cy) / 2, 0, 0,
                            SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const CSize dictionary = size(m_pDictionary);
    m_pDictionary->SetWindowPos(nullptr, kit.cx + 11 + search.cx + 1, (height - dictionary.cy) / 2,
                                0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (CWnd* w : {m_pToolKitButton, m_pSearch, m_pDictionary})
        w->ShowWindow(SW_SHOWNA);

    // Nine buttons have eight gaps between them. In class 1 at width 1000 this is (1000 - 350 -
    // 396) / 8, which gives 31. When the space is too small the gap is 0, and the last buttons may
    // run past the right edge.
    int gap = (m_nRightEdge - m_nRightLeft - 9 * layout.nominalWidth) / 8;
    if (gap < 0)
        gap = 0;
    // Go Back's height sets the top of the whole right group.
    const int y = (height - size(m_pGoBack).cy) / 2;
    int x = m_nRightLeft;
    // The right group, left to right.
    static constexpr UINT kRightGroup[] = {idGoBack, idGoForward, idHome, idArticle, idWanderlane,
                                           idAtlas,  idErascope,  idPlus, idStop};
    for (UINT id : kRightGroup) {
        CRollOverButton* b = GetButton(id);
        b->SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The step uses the button's real width, while the gap was worked out from the nominal
        // one, so the group may end slightly off the edge.
        x += size(b).cx + gap;
    }
    for (UINT id : kRightGroup)
        GetButton(id)->ShowWindow(SW_SHOWNA);
    m_nLayoutClass = sc;
}

void COVToolbar::OnSize(UINT, int cx, int) {
    // MoveWindow in OnCreate can send WM_SIZE before the buttons exist, when there is nothing to
    // lay out.
    if (!m_pSearch || !m_pSearch->m_hWnd)
        return;
    LayoutButtons(cx);
    Invalidate(TRUE);
}

BOOL COVToolbar::OnEraseBkgnd(CDC* pDC) {
    CAppPaletteSelector sel(pDC, TRUE);
    CRect r;
    GetClientRect(&r);
    pDC->FillSolidRect(&r, PALETTEINDEX(30));
    pDC->MoveTo(0, r.bottom - 1);
    pDC->LineTo(r.right, r.bottom - 1);
    // Restores the latch that LoadButtonImages or a click may have cleared. Callers that
    // invalidate with erase count on this.
    if (CRollOverButton* latched = GetButton(m_nLatched))
        latched->SetCheck(TRUE);
    // TRUE tells Windows that the background is done, so the class brush is not used.
    return TRUE;
}

void COVToolbar::Check(CRollOverButton* pButton, BOOL bCheck) {
    if (pButton && pButton->m_hWnd)
        pButton->SetCheck(bCheck);
}

// Returns 1 for Dictionary, 2 for Search and -1 for anything else. OnReleaseButton and
// OnPressButton number these two the other way round. The null test keeps a null handle from
// matching a button that has no window yet.
int COVToolbar::HitTestTabButton(HWND hWnd) const {
    if (hWnd && hWnd == m_hDictionary)
        return 1;
    if (hWnd && hWnd == m_hSearch)
        return 2;
    return -1;
}

void COVToolbar::ReleaseToolKitButton() {
    Check(m_pToolKitButton, FALSE);
}

// Works as a toggle: a visible tab is closed, otherwise it is opened and the rival buttons are
// released. Without a tab window from the frame nothing changes.
void COVToolbar::OnTabButton(BOOL bSearch) {
    IToolbarFrame* frame = Frame();
    CWnd* tab =
        frame ? (bSearch ? frame->GetSearchTabWin() : frame->GetDictionaryTabWin()) : nullptr;
    if (!tab)
        return;
    CRollOverButton* mine = bSearch ? m_pSearch : m_pDictionary;
    CRollOverButton* other = bSearch ? m_pDictionary : m_pSearch;
    if (tab->m_hWnd && tab->IsWindowVisible()) {
        Check(mine, FALSE);
        // Posted, so the tab closes after this click has been handled.
        tab->PostMessage(WM_CLOSE);
        return;
    }
    Check(other, FALSE);
    Check(m_pToolKitButton, FALSE);
    Check(mine, TRUE);
    if (m_pToolkit)
        m_pToolkit->Collapse();
    GetParent()->SendMessage(WM_COMMAND, bSearch ? ID_OV_SEARCH_TAB : ID_OV_DICTIONARY_TAB, 0);
}

// Puts the panel and the media away before the start screen appears, then stays in the loop until
// RunMainMenu returns something other than 0.
void COVToolbar::OnHome() {
    if (m_pToolkit)
        m_pToolkit->Collapse();
    if (IToolbarFrame* frame = Frame())
        frame->StopMediaForHome();
    ControlMainMenu(5, 15, TRUE);
    int argument = 0;
    // The start screen hands the choice to the frame itself.
    while (RunMainMenu(&argument) == 0) {
    }
}

void COVToolbar::OnButton(UINT nId) {
    switch (nId) {
    case idSearch:
        OnTabButton(TRUE);
        break;
    case idDictionary:
        OnTabButton(FALSE);
        break;
    case idToolKit:
        Check(m_pSearch, FALSE);
        Check(m_pDictionary, FALSE);
        Check(m_pToolKitButton, TRUE);
        if (m_pToolkit && m_pToolkit->m_hWnd) {
            // The panel has to be visible before Toggle opens or closes it.
            m_pToolkit->ShowWindow(SW_SHOWNA);
            m_pToolkit->Toggle();
        }
        break;
    case idHome:
        OnHome();
        break;
    case idStop:
        // The request is only posted to the current main window. The Stop button itself changes
        // when a play state message reaches OnMediaPlayState.
        if (IToolbarFrame* frame = Frame())
            if (CWnd* current = frame->GetCurrentMainWin(); current && current->m_hWnd)
                current->PostMessage(WM_OV_STOP, 0, 0);
        break;
    // Only the history and feature buttons get here, and FrameCommand has a command for each of
    // them.
    default:
        if (m_pToolkit)
            m_pToolkit->Collapse();
        GetParent()->SendMessage(WM_COMMAND, FrameCommand(nId), 0);
        // SendMessage returns after the command has run, and the window may be gone by then. If
        // not, the repaint at once sets the latched button's check again through the background
        // erase.
        if (m_hWnd) {
            Invalidate(TRUE);
            UpdateWindow();
        }
        break;
    }
}

// The code in lParam selects what is released: 1 Search, 2 Dictionary, 3 both, 5 Tool Kit together
// with its panel. Other codes are ignored.
LRESULT COVToolbar::OnReleaseButton(WPARAM, LPARAM lParam) {
    switch (lParam) {
    case 1:
        Check(m_pSearch, FALSE);
        break;
    case 2:
        Check(m_pDictionary, FALSE);
        break;
    case 3:
        Check(m_pSearch, FALSE);
        Check(m_pDictionary, FALSE);
        break;
    case 5:
        Check(m_pToolKitButton, FALSE);
        if (m_pToolkit && m_pToolkit->m_hWnd)
            m_pToolkit->Collapse();
        break;
    default:
        break;
    }
    return 0;
}

// The codes match OnReleaseButton for 1 and 2, but Tool Kit is 4 here and 5 there.
LRESULT COVToolbar::OnPressButton(WPARAM, LPARAM lParam) {
    switch (lParam) {
    case 1:
        Check(m_pSearch, TRUE);
        break;
    case 2:
        Check(m_pDictionary, TRUE);
        break;
    case 4:
        Check(m_pToolKitButton, TRUE);
        break;
    default:
        break;
    }
    return 0;
}

// A nonzero lParam means that media is playing; Stop is then both checked and enabled, and
// otherwise neither.
LRESULT COVToolbar::OnMediaPlayState(WPARAM, LPARAM lParam) {
    if (m_pStop && m_pStop->m_hWnd) {
        m_pStop->SetCheck(lParam != 0);
        m_pStop->EnableWindow(lParam != 0);
    }
    return 0;
}

LRESULT COVToolbar::OnFeatureActivated(WPARAM wParam, LPARAM) {
    const UINT button = LatchFor(static_cast<UINT>(wParam));
    if (button == m_nLatched)
        return 0;
    {
        CClientDC dc(this);
        CAppPaletteSelector sel(&dc, TRUE);
        // The panel is collapsed only when a latched feature is being left, not when the first one
        // is entered.
        if (m_nLatched) {
            if (CRollOverButton* b = GetButton(m_nLatched))
                b->SetCheck(FALSE);
            if (m_pToolkit)
                m_pToolkit->Collapse();
        }
        // Button 0 gives null here, so a window without a button leaves them all released.
        if (CRollOverButton* b = GetButton(button))
            b->SetCheck(TRUE);
    }
    m_nLatched = button;
    return 0;
}

// The pressed picture is the table's selected one. No toolbar object is needed, as the numbers
// come straight from the table.
void COVToolbar::GetStopImages(UINT& nUp, UINT& nPressed, UINT& nRollOver) {
    nUp = LookOf(idStop).up;
    nPressed = LookOf(idStop).selected;
    nRollOver = LookOf(idStop).hover;
}
