/*
 * Runs the atlas's main window: one map picture, a row of buttons, and the search pane, distance
 * calculator, overlay pad and sticky-note icon placed around them. Requests to open, restore or
 * zoom out go through ShowMap, which swaps the document and picture and then refreshes whatever
 * depends on the map. Opening, restoring and activating also post a state object to the parent.
 * Layout places the children once the window has a size; while m_size.cx is negative, the picture,
 * icon, search and calculator are left unplaced. SetPanelMode keeps the search pane and the
 * calculator from showing together.
 */
#include "atlas/window/AtlasMainWin.h"

#include <algorithm>

#include "atlas/geo/AtlasGeo.h"
#include "atlas/window/AtlasControlPad.h"
#include "atlas/window/AtlasDistanceCalculator.h"
#include "atlas/window/AtlasMapSearch.h"
#include "atlas/window/AtlasMessages.h"
#include "atlas/window/AtlasStateObj.h"
#include "core/app/OVAppServices.h"
#include "core/data/AtlasGlobals.h"
#include "core/data/Reference.h"
#include "core/data/ReferenceList.h"
#include "core/mainwin/FeatureHost.h"
#include "core/services/MessageBoxService.h"
#include "media/grf/GrfDocument.h"
#include "media/picture/GrfPictureWin.h"

IMPLEMENT_DYNAMIC(CAtlasMainWin, CPaletteMainWin)

BEGIN_MESSAGE_MAP(CAtlasMainWin, CPaletteMainWin)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_MESSAGE(WM_OV_OPEN_REFERENCE, OnOpenReference)
ON_MESSAGE(WM_OV_RESTORE_STATE, OnRestoreState)
ON_MESSAGE(WM_OV_ACTIVATE, OnActivateMessage)
ON_MESSAGE(WM_ATLAS_ZOOM_OUT, OnZoomOutMessage)
ON_MESSAGE(WM_ATLAS_TOGGLE_PAD, OnTogglePadMessage)
ON_MESSAGE(WM_OV_OPTIONS_CHANGED, OnOptionsChanged)
ON_MESSAGE(WM_OV_STOP, OnStop)
ON_WM_LBUTTONUP()
ON_MESSAGE(WM_OV_STICKY_NOTE, OnStickyNote)
ON_MESSAGE(WM_STICKY_NOTEINFO, OnStickyNoteInfo)
ON_COMMAND(ID_ATLAS_OPEN_NOTE, OnOpenNote)
ON_COMMAND(ID_ATLAS_STICKY_ICON, OnOpenNote)
ON_COMMAND(ID_ATLAS_OVERLAYS, OnOverlays)
ON_COMMAND(ID_ATLAS_ARTICLE, OnArticle)
ON_COMMAND(ID_ATLAS_MAP_SEARCH, OnMapSearch)
ON_COMMAND(ID_ATLAS_PRINT, OnPrintCommand)
ON_COMMAND(ID_ATLAS_DISTANCE, OnDistance)
ON_COMMAND(ID_ATLAS_ZOOM_OUT, OnZoomOut)
END_MESSAGE_MAP()

BOOL CAtlasMainWin::s_bFirstSearchLayout = TRUE;

namespace {

const COLORREF kBackground = PALETTERGB(255, 255, 231);
const COLORREF kMapFrame = PALETTERGB(195, 176, 108);
constexpr UINT kStickyIconId = 290;
const CSize kStickyIconSize(26, 17);

// The buttons as they are made; laid out from the right in the order of kRowOrder.
struct ButtonSpec {
    UINT id;
    LPCTSTR text;
    // Bitmap numbers for the button's states: the first five go to LoadImages in this order, the
    // last to SetRollOverBitmap.
    UINT up, selected, focus, disabled, checked, rollOver;
};
// A row's index is also the button's slot in m_buttons: OnCreate fills slot i from row i, and
// GetButton finds the row by its id and returns the same slot. Focus and checked share one bitmap
// in each row.
const ButtonSpec kButtonSpecs[CAtlasMainWin::kButtonCount] = {
    {ID_ATLAS_MAP_SEARCH, "Map Search", 7311, 7308, 7309, 7312, 7309, 7310},
    {ID_ATLAS_ARTICLE, "Article", 7291, 7288, 7289, 7292, 7289, 7290},
    {ID_ATLAS_OVERLAYS, "Overlays", 7326, 7323, 7324, 7327, 7324, 7325},
    {ID_ATLAS_DISTANCE, "Distance Calculator", 7276, 7273, 7274, 7277, 7274, 7275},
    {ID_ATLAS_ZOOM_OUT, "Zoom Out", 8196, 8193, 8194, 8197, 8194, 8195},
};
// The three buttons that are hidden on the world map come last, so they leave no hole between the
// two that stay.
const UINT kRowOrder[CAtlasMainWin::kButtonCount] = {
    ID_ATLAS_DISTANCE, ID_ATLAS_MAP_SEARCH, ID_ATLAS_ARTICLE, ID_ATLAS_OVERLAYS, ID_ATLAS_ZOOM_OUT};

// One row for each screen class from 0 to 2. The gap is the space kept between the button row and
// the search pane; welcomeRight is an upper limit, which Layout cuts down in a narrow window.
struct ClassLayout {
    int welcomeFont, welcomeToFont, headingFont, gap;
    int welcomeLeft, welcomeTop, welcomeRight;
    int welcomeToShift;
};
const ClassLayout kLayouts[3] = {
    {13, 12, 24, 10, 10, 30, 495, 7},
    {15, 15, 40, 13, 351, 60, 680, 60},
    {17, 17, 50, 16, 388, 72, 872, 20},
};

const char kWelcomeText[] = "Travel around the world as you click on the on-screen maps, "
                            "or use the Map Search button to find a specific place. How far "
                            "is it from here to there? Use Distance Calculator to find out! ";

// Just a starting rectangle: the callers of MakeMapSearch run LayoutMapSearch before the pane is
// shown.
const CRect kInitialSearchRect(0, 0, 235, 330);

// A positive lfHeight asks GDI for a cell height, so the table's font numbers are pixel heights of
// a line, not point sizes. A face name too long for the fixed array is cut and still terminated.
// Callers must select the old font back before the CFont goes out of scope.
void MakeFont(CFont& font, int nHeight, LPCTSTR pszFace) {
    LOGFONT lf{};
    lf.lfHeight = nHeight;
    lf.lfPitchAndFamily = FF_SWISS;
    std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", pszFace);
    font.CreateFontIndirect(&lf);
}

// The clamp keeps the result a valid index into kLayouts; without application services the
// smallest class is used.
int ScreenClass() {
    COVAppServices* app = OVGetAppServices();
    return app ? std::clamp(app->GetScreenSizeClass(), 0, 2) : 0;
}

} // namespace

CAtlasMainWin::CAtlasMainWin() : m_strWelcome(kWelcomeText) {}

// The window owns the global overlay list, so it frees it here and clears the pointer. The picture
// goes before the document because it was created on a raw pointer to it. The window itself is
// destroyed last, while this object's own part still exists to take the messages that this sends.
CAtlasMainWin::~CAtlasMainWin() {
    delete g_pAtlasOverlays;
    g_pAtlasOverlays = nullptr;
    m_retiredOverlays.clear();
    CAtlasControlPad::ResetRunState();
    m_pPicture.reset();
    m_pDoc.reset();
    m_pRef.reset();
    m_pMapSearch.reset();
    m_pCalculator.reset();
    m_pPad.reset();
    m_pNotes.reset();
    m_pStickyIcon.reset();
    if (m_hWnd)
        DestroyWindow();
}

// The flag is static and outlives a window, so without this a later window's first search layout
// would not take the default place.
void CAtlasMainWin::ResetRunState() {
    s_bFirstSearchLayout = TRUE;
}

BOOL CAtlasMainWin::Create(const RECT& rect, CWnd* pParent) {
    return COVMainWin::Create(nullptr, "Atlas Main Window", rect, pParent, idAtlasWin);
}

// Returns null for an id that is not in the table, and also for a button that OnCreate has not
// made yet.
CRollOverButton* CAtlasMainWin::GetButton(UINT nId) {
    for (int i = 0; i < kButtonCount; ++i)
        if (kButtonSpecs[i].id == nId)
            return m_buttons[i].get();
    return nullptr;
}

// Layout and painting branch on this, so ShowMap sets m_nMapRin before it calls any of them.
BOOL CAtlasMainWin::IsWorldMap() const {
    return m_nMapRin == kAtlasWorldMapRin;
}

int CAtlasMainWin::GapBelowButtons() const {
    return kLayouts[m_nClass].gap;
}

// Makes the children hidden and unplaced, since the window has no size to lay them out in yet. An
// MFC exception on the way is reported and turned into -1, which makes Windows give up creating
// the window.
int CAtlasMainWin::OnCreate(LPCREATESTRUCT) {
    m_nClass = ScreenClass();
    try {
        for (int i = 0; i < kButtonCount; ++i) {
            const ButtonSpec& s = kButtonSpecs[i];
            auto b = std::make_unique<CRollOverButton>();
            if (!b->Create(s.text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW,
                           CRect(0, 0, 0, 0), this, s.id))
                AfxThrowUserException();
            b->LoadImages(s.up, s.selected, s.focus, s.disabled, s.checked);
            b->SetRollOverBitmap(s.rollOver);
            // Gives the button its size from its bitmaps. Layout later reads that size back from
            // the window and changes just the position.
            b->SizeToContent();
            b->SetCheck(FALSE);
            // Created visible but hidden until Layout has found it a place.
            b->ShowWindow(SW_HIDE);
            // Stored only when complete; if an earlier step throws, the local pointer frees the
            // button.
            m_buttons[i] = std::move(b);
        }
        // SS_NOTIFY makes the static control report clicks to its parent, where the command entry
        // for its id leads to OnOpenNote. If the control cannot be made, the atlas runs without an
        // icon.
        m_pStickyIcon = std::make_unique<CStatic>();
        if (m_pStickyIcon->Create(
                "Atlas Sticky Icon", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | SS_NOTIFY | SS_ICON,
                CRect(0, 0, kStickyIconSize.cx, kStickyIconSize.cy), this, ID_ATLAS_STICKY_ICON)) {
            // The resolution library's icon is preferred; the program's own resource serves when
            // there is no library or it lacks the icon.
            HMODULE library = OVGetResolutionLibrary();
            HICON icon = library ? ::LoadIcon(library, MAKEINTRESOURCE(kStickyIconId)) : nullptr;
            if (!icon)
                icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(kStickyIconId));
            m_pStickyIcon->SetIcon(icon);
        } else {
            m_pStickyIcon.reset();
        }
        IFeatureApp* app = OVGetFeatureApp();
        // Notes are optional: without an application object, or when creation fails, the pointer
        // stays null and the later users test for it.
        m_pNotes.reset(app ? app->MakeStickyNoteTopic() : nullptr);
        if (m_pNotes && !m_pNotes->Create(this))
            m_pNotes.reset();
        m_pPad = std::make_unique<CAtlasControlPad>();
        if (!m_pPad->Create(0, 0, this, ID_ATLAS_PAD))
            m_pPad.reset();
        else
            m_pPad->ShowWindow(SW_HIDE);
        // Set before ShowMap, which returns without touching them if the world map's record cannot
        // be read; IsWorldMap then still holds.
        m_nMapRin = kAtlasWorldMapRin;
        m_strMapTitle = "Flat World Map";
        ShowMap(new CReference(kAtlasWorldMapRin, "Flat World Map"));
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        return -1;
    }
    return 0;
}

// Takes ownership of pRef, whether it succeeds or not. Returns FALSE for a null reference, a zero
// number or a record that does not load. On success both panes end up closed, and the title,
// theme, print state, notes, buttons and overlay list follow the new map.
BOOL CAtlasMainWin::ShowMap(CReference* pRef) {
    std::unique_ptr<CReference> ref(pRef);
    if (ref && ref->GetRin() == 0)
        return FALSE;
    // The new record first: one that cannot be read leaves the map shown as it was.
    std::unique_ptr<CGrfDocument> doc;
    try {
        doc = std::make_unique<CGrfDocument>();
        if (!ref || !doc->Open(ref.get(), FALSE) || !doc->IsLoaded())
            doc.reset();
    } catch (CException* e) {
        e->Delete();
        doc.reset();
    }
    if (!doc)
        return FALSE;
    if (m_pMapSearch && m_pMapSearch->m_hWnd)
        m_pMapSearch->ShowWindow(SW_HIDE);
    if (m_pCalculator && m_pCalculator->m_hWnd)
        m_pCalculator->ShowWindow(SW_HIDE);
    if (m_pPicture) {
        CRect r;
        m_pPicture->GetWindowRect(&r);
        ScreenToClient(&r);
        m_pPicture->ShowWindow(SW_HIDE);
        {
            // Paints over the old map at once with the background, ahead of the regular repaint
            // that UpdateWindow forces below.
            CClientDC dc(this);
            CBrush back(kBackground);
            dc.FillRect(&r, &back);
        }
        InvalidateRect(&r, TRUE);
        UpdateWindow();
        // Must go before m_pDoc is replaced, because the picture window was created on that
        // document.
        m_pPicture.reset();
    }
    m_pRef = std::move(ref);
    m_pDoc = std::move(doc);
    RefreshPrintState();
    m_nMapRin = m_pRef->GetRin();
    m_strMapTitle = m_pDoc->GetTitle();
    // A theme set by whoever opened the map is kept; otherwise it is derived from the new title.
    if (!g_bAtlasThemeGiven)
        g_strAtlasTheme = atlasgeo::ThemeFromTitle(m_strMapTitle);
    if (m_pPad && m_pPad->m_hWnd) {
        // The legend's position has precedence and the locator's is asked for only when the
        // legend's is zero. Either travels packed in lParam of the same message, and if both are
        // zero nothing is posted.
        if (const DWORD legend = m_pDoc->GetLegendPosition())
            m_pPad->PostMessage(WM_ATLAS_SHOW_LEGEND, 0, static_cast<LPARAM>(legend));
        else if (const DWORD locator = m_pDoc->GetLocatorPosition())
            m_pPad->PostMessage(WM_ATLAS_SHOW_LEGEND, 0, static_cast<LPARAM>(locator));
    }
    m_pPicture = std::make_unique<CGrfPictureWin>(kBackground, kMapFrame);
    LayoutPicture(TRUE);
    PlaceStickyIcon();
    if (m_pNotes) {
        const CReference topic(m_nMapRin, "");
        m_pNotes->SetTopic(m_strMapTitle, &topic);
    }
    UpdateStickyIcon();
    const bool world = IsWorldMap();
    // Before the first layout the buttons have no place, so they stay hidden here and Layout shows
    // them.
    for (UINT id : {ID_ATLAS_ARTICLE, ID_ATLAS_OVERLAYS, ID_ATLAS_ZOOM_OUT})
        if (CRollOverButton* b = GetButton(id))
            if (m_size.cx >= 0)
                b->ShowWindow(world ? SW_HIDE : SW_SHOW);
    if (world) {
        if (m_pPad && m_pPad->m_hWnd)
            m_pPad->ShowWindow(SW_HIDE);
    } else {
        // The Overlays button's check mark records that the pad is wanted. The world map hides the
        // pad but leaves the mark, so the pad comes back with the next other map.
        if (m_pPad && m_pPad->m_hWnd && GetButton(ID_ATLAS_OVERLAYS)->IsChecked())
            m_pPad->ShowWindow(SW_SHOW);
        // The list before may still show in the pad's drop-down: it is freed
        // once the drop-down shows another.
        if (g_pAtlasOverlays)
            m_retiredOverlays.emplace_back(g_pAtlasOverlays);
        g_pAtlasOverlays = m_pDoc->GetOverlayReferences();
        // Frees the retired lists except the one the pad's drop-down was filled from. Going from
        // map A to B to C while the drop-down still shows A's list frees B's and keeps A's until a
        // later map change.
        std::erase_if(m_retiredOverlays, [](const std::unique_ptr<CReferenceList>& l) {
            return l.get() != CAtlasControlPad::GetFilledFor();
        });
    }
    // Closes both panes, clears their buttons and repaints the window.
    SetPanelMode(0);
    PlacePad();
    return TRUE;
}

// Printing needs a document that allows it and a profile value other than "y" in either case.
// Without application services the value stays empty, so the document alone decides.
void CAtlasMainWin::RefreshPrintState() {
    CString value;
    if (COVAppServices* app = OVGetAppServices())
        app->GetProfileString(&value, "Orvalen 2001", "DGP", "");
    m_bCanPrint = m_pDoc && m_pDoc->CanPrint() && value.CompareNoCase("y") != 0;
}

// Takes ownership of pState. Once the message is posted the state belongs to the receiver and must
// not be touched here; with no parent, or when posting fails, it is deleted.
void CAtlasMainWin::PushState(WPARAM wParam, CAtlasStateObj* pState) {
    CWnd* parent = GetParent();
    if (!parent || !parent->PostMessage(WM_OV_PUSH_STATE, wParam, reinterpret_cast<LPARAM>(pState)))
        delete pState;
}

void CAtlasMainWin::ShowSelf() {
    if (IFeatureFrame* frame = OVGetFrame())
        frame->ShowMainWin(idAtlasWin, FALSE);
}

// lParam carries a CReference that ShowMap takes over. A state is pushed only if the map was
// shown, while the window comes forward in either case. The theme flag goes into the state before
// it is cleared, so a given theme counts for one opening only.
LRESULT CAtlasMainWin::OnOpenReference(WPARAM, LPARAM lParam) {
    if (ShowMap(reinterpret_cast<CReference*>(lParam))) {
        PushState(0, new CAtlasStateObj(static_cast<DWORD>(m_nMapRin), m_strMapTitle,
                                        g_bAtlasThemeGiven, g_strAtlasTheme));
    }
    g_bAtlasThemeGiven = 0;
    ShowSelf();
    return 0;
}

// Owns the state object in lParam: one of another type is deleted here, while an atlas state is
// handed on through PushState.
LRESULT CAtlasMainWin::OnRestoreState(WPARAM, LPARAM lParam) {
    auto* state = dynamic_cast<CAtlasStateObj*>(reinterpret_cast<COVStateObj*>(lParam));
    if (!state) {
        delete reinterpret_cast<COVStateObj*>(lParam);
        return 1;
    }
    // Must come before ShowMap, which would replace the restored theme with one from the title if
    // the flag were not set.
    g_bAtlasThemeGiven = state->GetThemeGiven();
    g_strAtlasTheme = state->GetTheme();
    ShowMap(new CReference(static_cast<long>(state->GetMapRin()), ""));
    // Sends the same object back rather than a new one; wParam marks it as a restored state.
    PushState(WM_OV_RESTORE_STATE, state);
    ShowSelf();
    return 1;
}

LRESULT CAtlasMainWin::OnActivateMessage(WPARAM wParam, LPARAM lParam) {
    return Activate(wParam, lParam);
}

// Pushes the state of the map now shown and brings the window forward. A nonzero lParam also opens
// the search pane.
LRESULT CAtlasMainWin::Activate(WPARAM, LPARAM lParam) {
    PushState(0, new CAtlasStateObj(static_cast<DWORD>(m_nMapRin), m_strMapTitle,
                                    g_bAtlasThemeGiven, g_strAtlasTheme));
    g_bAtlasThemeGiven = 0;
    ShowSelf();
    RefreshPrintState();
    if (lParam) {
        try {
            if (!MakeMapSearch())
                AfxThrowUserException();
            LayoutMapSearch();
            // Follows LayoutMapSearch so that the pane appears in its final place instead of
            // jumping there.
            SetPanelMode(1);
        } catch (CUserException* e) {
            // This handler has to stand before the CException one, its base class, or it would
            // never be reached.
            e->Delete();
            OVMessageBox("The Map Search window could not be displayed.", nullptr,
                         MB_ICONEXCLAMATION);
        } catch (CException* e) {
            e->ReportError();
            e->Delete();
        }
    }
    return 1;
}

// The pane is stored only after Create has succeeded, so a failure leaves the pointer null and the
// next request tries again. Once made, the pane is reused.
BOOL CAtlasMainWin::MakeMapSearch() {
    if (m_pMapSearch)
        return TRUE;
    auto search = std::make_unique<CAtlasMapSearch>();
    if (!search->Create(kInitialSearchRect, this, ID_ATLAS_SEARCH_WIN))
        return FALSE;
    m_pMapSearch = std::move(search);
    return TRUE;
}

// ShowMap takes over the reference whatever the outcome. The posted activation then pushes the
// state of the map now shown; its zero lParam keeps the search pane from opening.
void CAtlasMainWin::OnZoomOut() {
    if (m_pDoc)
        if (CReference* out = m_pDoc->GetZoomOutReference())
            ShowMap(out);
    PostMessage(WM_OV_ACTIVATE, 0, 0);
}

LRESULT CAtlasMainWin::OnZoomOutMessage(WPARAM, LPARAM) {
    OnZoomOut();
    return 0;
}

LRESULT CAtlasMainWin::OnTogglePadMessage(WPARAM, LPARAM) {
    TogglePad();
    return 0;
}

void CAtlasMainWin::OnOverlays() {
    TogglePad();
}

// Checks the Overlays button even when the pad cannot show, as on the world map, so that ShowMap
// can bring the pad up later.
void CAtlasMainWin::TogglePad() {
    CRollOverButton* button = GetButton(ID_ATLAS_OVERLAYS);
    if (m_pPad && m_pPad->m_hWnd && m_pPad->IsWindowVisible()) {
        m_pPad->ShowWindow(SW_HIDE);
        button->SetCheck(FALSE);
        // Takes the keyboard focus back from the pad that was just hidden.
        SetFocus();
    } else {
        if (m_pPad && m_pPad->m_hWnd && !IsWorldMap()) {
            PlacePad();
            m_pPad->ShowWindow(SW_SHOW);
        }
        button->SetCheck(TRUE);
    }
    // The search pane's place depends on whether the pad is visible.
    LayoutMapSearch();
}

// The reference belongs to the receiver once it is posted to the top-level window; otherwise it is
// deleted here, which does nothing for a null one.
void CAtlasMainWin::OnArticle() {
    if (!m_pDoc)
        return;
    CReference* ref = m_pDoc->CreateReference();
    CWnd* top = GetTopLevelParent();
    if (!ref || !top ||
        !top->PostMessage(WM_OV_OPEN_REFERENCE, idArticleWin, reinterpret_cast<LPARAM>(ref)))
        delete ref;
}

// Works as a toggle: a visible pane is just hidden, and otherwise the pane is made if need be,
// placed and then shown.
void CAtlasMainWin::OnMapSearch() {
    if (m_pMapSearch && m_pMapSearch->IsWindowVisible()) {
        m_pMapSearch->ShowWindow(SW_HIDE);
        GetButton(ID_ATLAS_MAP_SEARCH)->SetCheck(FALSE);
        return;
    }
    try {
        if (!MakeMapSearch())
            AfxThrowUserException();
        LayoutMapSearch();
        SetPanelMode(1);
    } catch (CException* e) {
        // A user exception ends the command silently; other kinds are reported first. Both must be
        // deleted, as MFC exceptions are caught by pointer.
        if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
            e->ReportError();
        e->Delete();
    }
}

void CAtlasMainWin::OnDistance() {
    if (m_pCalculator && m_pCalculator->IsWindowVisible()) {
        m_pCalculator->ShowWindow(SW_HIDE);
        GetButton(ID_ATLAS_DISTANCE)->SetCheck(FALSE);
        return;
    }
    try {
        if (!m_pCalculator) {
            // Held locally until its window exists, so after a failure the next click starts
            // afresh. The constructor opens the place lists and may throw a user exception after
            // its own message, which is why the handler below stays quiet about that kind.
            auto calc = std::make_unique<CAtlasDistanceCalculator>();
            if (!calc->Create(0, 0, this, ID_ATLAS_CALCULATOR)) {
                OVMessageBox("Unable to create the Distance Calculator window.", nullptr, MB_OK);
                return;
            }
            m_pCalculator = std::move(calc);
            PlaceCalculator();
        }
        SetPanelMode(6);
    } catch (CException* e) {
        if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
            e->ReportError();
        e->Delete();
    }
}

void CAtlasMainWin::OnPrintCommand() {
    Print();
}

LRESULT CAtlasMainWin::OnOptionsChanged(WPARAM, LPARAM) {
    RefreshPrintState();
    return 0;
}

LRESULT CAtlasMainWin::OnStop(WPARAM, LPARAM) {
    // Sent, not posted, so the calculator has handled the stop when this returns.
    if (m_pCalculator && m_pCalculator->m_hWnd)
        m_pCalculator->SendMessage(WM_OV_STOP, 0, 0);
    return 0;
}

// Mode 1 shows the search pane, mode 6 the calculator, and other values neither. Both buttons are
// cleared first and only the shown pane's is checked again, so a pane that was never made leaves
// its button unchecked.
void CAtlasMainWin::SetPanelMode(int nMode) {
    for (UINT id : {ID_ATLAS_MAP_SEARCH, ID_ATLAS_DISTANCE})
        if (CRollOverButton* b = GetButton(id))
            b->SetCheck(FALSE);
    const bool search = m_pMapSearch && m_pMapSearch->m_hWnd;
    const bool calc = m_pCalculator && m_pCalculator->m_hWnd;
    switch (nMode) {
    case 1:
        if (calc)
            m_pCalculator->ShowWindow(SW_HIDE);
        if (search) {
            m_pMapSearch->ShowWindow(SW_SHOW);
            GetButton(ID_ATLAS_MAP_SEARCH)->SetCheck(TRUE);
            m_pMapSearch->SetFocusToEdit();
        }
        break;
    case 6:
        if (search)
            m_pMapSearch->ShowWindow(SW_HIDE);
        if (calc) {
            m_pCalculator->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            m_pCalculator->ShowWindow(SW_SHOW);
            GetButton(ID_ATLAS_DISTANCE)->SetCheck(TRUE);
        }
        break;
    default:
        if (search)
            m_pMapSearch->ShowWindow(SW_HIDE);
        if (calc)
            m_pCalculator->ShowWindow(SW_HIDE);
        // A hidden window does not pull the focus to itself.
        if (IsWindowVisible())
            SetFocus();
        break;
    }
    // No erasing is needed because OnPaint fills the whole client area.
    Invalidate(FALSE);
}

// Saves the places of the search pane and picture in client coordinates, which is what moving a
// child window expects. With bRestore set, the next layout of each uses its saved rectangle once
// and clears its flag.
void CAtlasMainWin::RememberChildPositions(BOOL bRestore) {
    auto remember = [this](CWnd* w, CRect* r) {
        if (w && w->m_hWnd) {
            w->GetWindowRect(r);
            ScreenToClient(r);
        }
    };
    remember(m_pMapSearch.get(), &m_rectSearchSaved);
    remember(m_pPicture.get(), &m_rectPictureSaved);
    m_bRestoreSearch = m_bRestorePicture = bRestore;
    if (m_pCalculator)
        m_pCalculator->SetRestoreFlag(bRestore);
}

void CAtlasMainWin::OnSize(UINT, int cx, int cy) {
    Layout(cx, cy);
}

void CAtlasMainWin::Layout(int cx, int cy) {
    // An unchanged size is skipped, so panes the reader has moved are not laid out again for
    // nothing.
    if (CSize(cx, cy) == m_size)
        return;
    m_size = CSize(cx, cy);
    m_nClass = ScreenClass();
    // The welcome text's right edge is the table's limit or 10 short of the window. Class 1 in a
    // window 640 wide gives min(680, 630) = 630, so the text wraps at 630 - 351 = 279.
    const ClassLayout& l = kLayouts[m_nClass];
    // The welcome text's rectangle, measured in its font.
    m_rectWelcome.SetRect(l.welcomeLeft, l.welcomeTop, std::min(l.welcomeRight, cx - 10),
                          l.welcomeTop);
    {
        CClientDC dc(this);
        CFont font;
        MakeFont(font, l.welcomeFont, "Arial");
        CFont* old = dc.SelectObject(&font);
        // Measured on a copy because DT_CALCRECT may change the width too; only the height is
        // taken over.
        CRect measure = m_rectWelcome;
        dc.DrawText(m_strWelcome, &measure, DT_WORDBREAK | DT_CALCRECT | DT_LEFT | DT_TOP);
        dc.SelectObject(old);
        m_rectWelcome.bottom = m_rectWelcome.top + measure.Height();
    }
    // The buttons from the right.
    int x = cx - 10;
    const int top = 10;
    for (UINT id : kRowOrder) {
        CRollOverButton* b = GetButton(id);
        if (!b)
            continue;
        CRect r;
        b->GetWindowRect(&r);
        b->SetWindowPos(nullptr, x - r.Width(), top, r.Width(), r.Height(),
                        SWP_NOZORDER | SWP_NOACTIVATE);
        // The next button ends where this one begins. In a window 800 wide, widths of 100 and 80
        // give 690 to 790 and then 610 to 690.
        x -= r.Width();
        // Zoom Out's edges stand for the whole row, even while it is hidden on the world map. The
        // picture, search pane and welcome heading are placed by them.
        if (id == ID_ATLAS_ZOOM_OUT) {
            m_nButtonTop = top;
            m_nButtonBottom = top + r.Height();
        }
    }
    GetButton(ID_ATLAS_DISTANCE)->ShowWindow(SW_SHOW);
    GetButton(ID_ATLAS_MAP_SEARCH)->ShowWindow(SW_SHOW);
    for (UINT id : {ID_ATLAS_ARTICLE, ID_ATLAS_OVERLAYS, ID_ATLAS_ZOOM_OUT})
        GetButton(id)->ShowWindow(IsWorldMap() ? SW_HIDE : SW_SHOW);
    // From here on the order matters: the picture needs the welcome text's bottom or the row's
    // bottom, and the icon reads the position of a button placed above.
    LayoutPicture(FALSE);
    PlaceStickyIcon();
    LayoutMapSearch();
    PlaceCalculator();
    PlacePad();
}

void CAtlasMainWin::PlaceStickyIcon() {
    // The leftmost button in view: on the world map the row ends at Map Search, on other maps at
    // Zoom Out. The icon goes 10 to its left with the bottoms level.
    CRollOverButton* beside = GetButton(IsWorldMap() ? ID_ATLAS_MAP_SEARCH : ID_ATLAS_ZOOM_OUT);
    if (!m_pStickyIcon || !beside || m_size.cx < 0)
        return;
    CRect r;
    beside->GetWindowRect(&r);
    ScreenToClient(&r);
    m_pStickyIcon->SetWindowPos(&CWnd::wndBottom, r.left - 10 - kStickyIconSize.cx,
                                r.bottom - kStickyIconSize.cy, kStickyIconSize.cx,
                                kStickyIconSize.cy, SWP_NOACTIVATE);
}

// Looks the shown map up in the notes by its number. With no notes or no document the index stays
// -1 and the icon is hidden.
void CAtlasMainWin::UpdateStickyIcon() {
    int index = -1;
    if (m_pNotes && m_pDoc) {
        const CReference topic(m_pDoc->GetRin(), "");
        index = m_pNotes->FindNoteIndex(&topic);
    }
    m_bNoteExists = index >= 0;
    if (m_pStickyIcon && m_pStickyIcon->m_hWnd)
        m_pStickyIcon->ShowWindow(m_bNoteExists ? SW_SHOW : SW_HIDE);
}

LRESULT CAtlasMainWin::OnStickyNoteInfo(WPARAM wParam, LPARAM) {
    const BOOL shown = m_pStickyIcon && m_pStickyIcon->m_hWnd && m_pStickyIcon->IsWindowVisible();
    // wParam is only compared with what is on screen; on a difference the note list itself is
    // asked. An icon inside a hidden atlas counts as not shown, since IsWindowVisible looks at the
    // parents too.
    if ((wParam != 0) != (shown != FALSE))
        UpdateStickyIcon();
    return 0;
}

LRESULT CAtlasMainWin::OnStickyNote(WPARAM, LPARAM) {
    OnOpenNote();
    return 0;
}

void CAtlasMainWin::OnOpenNote() {
    if (m_pNotes && m_pNotes->GetWnd()->m_hWnd)
        m_pNotes->GetWnd()->PostMessage(WM_OV_STICKY_LIST_RUN, static_cast<WPARAM>(-1), 0);
}

// A button release that reaches this window instead of the icon still opens the note if it falls
// within the visible icon's rectangle.
void CAtlasMainWin::OnLButtonUp(UINT nFlags, CPoint point) {
    if (m_pStickyIcon && m_pStickyIcon->m_hWnd && m_pStickyIcon->IsWindowVisible()) {
        CRect r;
        m_pStickyIcon->GetWindowRect(&r);
        ScreenToClient(&r);
        if (r.PtInRect(point))
            OnOpenNote();
    }
    CPaletteMainWin::OnLButtonUp(nFlags, point);
}

// Creates the picture's window if asked or if it has none, then sizes and places it. A saved
// rectangle is used only for a picture that already has its window, and only once.
void CAtlasMainWin::LayoutPicture(BOOL bCreate) {
    if (!m_pPicture || !m_pDoc || m_size.cx < 0)
        return;
    // A map shown before the window had its size gets its picture window now.
    if (!m_pPicture->m_hWnd)
        bCreate = TRUE;
    CRect r;
    if (m_bRestorePicture && !bCreate) {
        r = m_rectPictureSaved;
        m_bRestorePicture = FALSE;
    } else {
        const int top = IsWorldMap() ? m_rectWelcome.bottom : m_nButtonBottom;
        // Leaves a margin of 10 and stays at least 1 by 1, however small the window is.
        const CSize avail(std::max(m_size.cx - 10, 1), std::max(m_size.cy - top - 10, 1));
        if (bCreate) {
            // Without its window the picture is dropped, so users of m_pPicture must test it even
            // after ShowMap has returned TRUE.
            if (!m_pPicture->Create(this, avail, m_pDoc.get(), TRUE, IsWorldMap())) {
                m_pPicture.reset();
                return;
            }
            // The picture's palette is owned here and freed at the end of the block. The atlas
            // palette is merely wrapped by FromHandle, and its handle stays with the application.
            std::unique_ptr<CPalette> pal(m_pPicture->CreatePalette());
            COVAppServices* app = OVGetAppServices();
            CPalette* atlas = app && app->GetAtlasPaletteHandle()
                                  ? CPalette::FromHandle(app->GetAtlasPaletteHandle())
                                  : nullptr;
            if (pal || atlas) {
                LoadPalette(atlas, pal.get(), CString(), FALSE);
                if (IsWindowVisible())
                    RealizePalette(nullptr, FALSE, FALSE);
            }
        }
        const CSize size = m_pPicture->CalcWindowSize(avail.cx, avail.cy);
        // With a window of 800 by 600, a top of 100 and a picture of 600 by 400, y is 100 + (500 -
        // 400) / 2 = 150. The world map is centred at x = 100; other maps go to the right at x =
        // 190, which leaves room for the pad on the left.
        const int areaHeight = m_size.cy - top;
        const int x =
            IsWorldMap() ? (m_size.cx - size.cx) / 2 : std::max(0, m_size.cx - size.cx - 10);
        const int y = top + std::max(0, (areaHeight - size.cy) / 2);
        r.SetRect(x, y, x + size.cx, y + size.cy);
    }
    m_pPicture->MoveWindow(&r, TRUE);
    m_pPicture->ShowWindow(SW_SHOW);
    UpdateWindow();
    m_rectPicture = r;
}

// Chooses the pane's place in this order: the saved rectangle, the default place at the left,
// beside the visible pad, or where it already is, moved to stay clear of the left edge and the
// button row.
void CAtlasMainWin::LayoutMapSearch() {
    if (!m_pMapSearch || !m_pMapSearch->m_hWnd || m_size.cx < 0)
        return;
    const int gap = GapBelowButtons();
    CRect r;
    CRect client(0, 0, m_size.cx, m_size.cy);
    // The pane is 330 high unless that would pass 30 above the window's bottom. In a window 600
    // high, a top of 150 gives 480, while a top of 300 gives 570.
    auto bottomFor = [&](int top) {
        return top + 330 < client.bottom - 30 ? top + 330 : client.bottom - 30;
    };
    if (m_bRestoreSearch) {
        r = m_rectSearchSaved;
        m_bRestoreSearch = FALSE;
    } else {
        if (s_bFirstSearchLayout || IsWorldMap()) {
            s_bFirstSearchLayout = FALSE;
            r.left = client.left + 10;
            r.top = m_nButtonBottom + gap + 50;
            r.right = r.left + 235;
            r.bottom = bottomFor(r.top);
        } else if (m_pPad && m_pPad->m_hWnd && m_pPad->IsWindowVisible()) {
            r.left = client.left + m_pPad->GetWidth() + 20;
            r.top = m_nButtonBottom + gap;
            r.right = r.left + 235;
            r.bottom = bottomFor(r.top);
        } else {
            m_pMapSearch->GetWindowRect(&r);
            ScreenToClient(&r);
            const int width = r.Width();
            r.left = std::max<int>(r.left, client.left + 10);
            r.top = std::max<int>(r.top, m_nButtonBottom + gap);
            // Keeps the pane's width when the left edge was moved. In a window 800 wide, a pane
            // from 5 to 240 gets left 10 and right max(min(810, 240), 245) = 245.
            r.right = std::max<int>(std::min<int>(client.right + 10, r.right), r.left + width);
            r.bottom = std::min<int>(r.bottom, client.bottom - 30);
        }
        // The minimum height of 160 wins over the margin at the bottom. A restored rectangle is
        // not adjusted.
        r.bottom = std::max<int>(r.bottom, r.top + 160);
    }
    m_pMapSearch->SetWindowPos(&CWnd::wndTop, r.left, r.top, r.Width(), r.Height(), SWP_NOACTIVATE);
    m_rectSearchSaved = r;
}

// Puts the calculator in the lower right corner at its own size: one of 300 by 400 in a window of
// 800 by 600 goes to 490, 195.
void CAtlasMainWin::PlaceCalculator() {
    if (!m_pCalculator || !m_pCalculator->m_hWnd || m_size.cx < 0)
        return;
    CRect r;
    m_pCalculator->GetWindowRect(&r);
    m_pCalculator->SetWindowPos(&CWnd::wndTop, m_size.cx - 10 - r.Width(),
                                m_size.cy - 5 - r.Height(), r.Width(), r.Height(), SWP_NOACTIVATE);
}

void CAtlasMainWin::PlacePad() {
    // SWP_NOSIZE makes the two zeros ignored, so the pad keeps its own size.
    if (m_pPad && m_pPad->m_hWnd)
        m_pPad->SetWindowPos(&CWnd::wndTop, 10, 1, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
}

void CAtlasMainWin::OnPaint() {
    CPaintDC dc(this);
    // The palette has to be selected and realized before the fill, since PALETTERGB colours are
    // matched against the palette in the device context.
    CPalette* pal = GetPalette();
    CPalette* old = pal ? dc.SelectPalette(pal, FALSE) : nullptr;
    if (pal)
        dc.RealizePalette();
    CRect client;
    GetClientRect(&client);
    CBrush back(kBackground);
    dc.FillRect(&client, &back);
    if (IsWorldMap())
        PaintWelcome(dc);
    if (old)
        dc.SelectPalette(old, FALSE);
}

// Draws three texts that build on one another: r is first fitted to the small line and then moved
// to become the heading's rectangle. Each font is deselected before it is destroyed.
void CAtlasMainWin::PaintWelcome(CDC& dc) {
    const ClassLayout& l = kLayouts[m_nClass];
    dc.SetBkMode(TRANSPARENT);
    CRect client;
    GetClientRect(&client);
    CRect r = client;
    {
        CFont font;
        MakeFont(font, l.welcomeToFont, "Arial Bold");
        CFont* old = dc.SelectObject(&font);
        CRect m = r;
        dc.DrawText(" WELCOME TO", &m, DT_WORDBREAK | DT_CALCRECT | DT_LEFT | DT_TOP);
        // The smallest class puts this line level with the buttons, the larger ones below them.
        r.top = m_nClass == 0 ? m_nButtonTop : m_nButtonBottom;
        r.bottom = r.top + m.Height();
        r.right = r.left + m.Width();
        r.OffsetRect(l.welcomeToShift, 0);
        dc.SetTextColor(PALETTERGB(0, 0, 0));
        dc.DrawText(" WELCOME TO", &r, DT_WORDBREAK | DT_LEFT | DT_TOP);
        dc.SelectObject(old);
    }
    {
        CFont font;
        MakeFont(font, l.headingFont, "Arial");
        CFont* old = dc.SelectObject(&font);
        if (m_nClass == 0)
            r.OffsetRect(r.Width() + 5, 0);
        else
            r.OffsetRect(-3, 10);
        r.right = client.right;
        CRect m = r;
        dc.DrawText("Orvalen's Atlas ", &m, DT_WORDBREAK | DT_CALCRECT | DT_LEFT | DT_TOP);
        r.bottom = r.top + m.Height();
        dc.SetTextColor(PALETTERGB(0, 0, 0));
        dc.DrawText("Orvalen's Atlas ", &r, DT_WORDBREAK | DT_LEFT | DT_TOP);
        // The black copy is drawn first and the green one 1 or 2 pixels up and to the left, so the
        // black shows as a shadow.
        const int d = m_nClass == 0 ? -1 : -2;
        r.OffsetRect(d, d);
        dc.SetTextColor(PALETTERGB(41, 140, 57));
        dc.DrawText("Orvalen's Atlas ", &r, DT_WORDBREAK | DT_LEFT | DT_TOP);
        dc.SelectObject(old);
    }
    CFont font;
    // Must be the same font that Layout measured with, or the text would no longer fit
    // m_rectWelcome.
    MakeFont(font, l.welcomeFont, "Arial");
    CFont* old = dc.SelectObject(&font);
    dc.SetTextColor(PALETTERGB(0, 0, 0));
    CRect w = m_rectWelcome;
    dc.DrawText(m_strWelcome, &w, DT_WORDBREAK | DT_LEFT | DT_TOP);
    dc.SelectObject(old);
}

BOOL CAtlasMainWin::OnQueryNewPalette() {
    return CPaletteMainWin::OnQueryNewPalette();
}

void CAtlasMainWin::OnPaletteChanged(CWnd* pFocusWnd) {
    CPaletteMainWin::OnPaletteChanged(pFocusWnd);
}

void CAtlasMainWin::Print() {
    if (m_pPicture)
        m_pPicture->Print();
}

void CAtlasMainWin::Copy() {
    // Tests the document's permission itself and does not rely on the menu item being disabled.
    if (m_pDoc && m_pPicture && m_pDoc->CanCopy())
        m_pPicture->CopyToClipboard();
}

void CAtlasMainWin::OnUpdateCopy(CCmdUI* pCmdUI) {
    pCmdUI->Enable(m_pDoc && m_pDoc->CanCopy());
}

// Leaving the atlas closes the data files of the search and the calculator and hides the
// calculator and the map; coming back reverses this. The note icon is looked up afresh on return,
// as the notes may have changed meanwhile.
void CAtlasMainWin::OnActivateMainWin(BOOL bActivate) {
    if (bActivate) {
        UpdateStickyIcon();
        if (m_pMapSearch)
            m_pMapSearch->ReopenFiles();
        if (m_pCalculator) {
            m_pCalculator->ReopenPlaceFiles();
            // Back on top where it was left open, shown again so that it is not lost.
            if (m_bCalculatorWasVisible)
                m_pCalculator->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0,
                                            SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE |
                                                SWP_SHOWWINDOW);
        }
        if (m_pPicture && m_pPicture->m_hWnd) {
            // Hidden while the palette is realized and then shown again, which makes the picture
            // repaint with the new colours.
            m_pPicture->ShowWindow(SW_HIDE);
            RealizePalette(nullptr, FALSE, FALSE);
            m_pPicture->ShowWindow(SW_SHOW);
        }
    } else {
        if (m_pMapSearch)
            m_pMapSearch->CloseFiles();
        if (m_pCalculator && m_pCalculator->m_hWnd) {
            // The stop is sent before the place files are closed, so the calculator has dealt with
            // it while they are still open.
            m_pCalculator->SendMessage(WM_OV_STOP, 0, 0);
            m_pCalculator->ClosePlaceFiles();
            // Has to be read before the hiding below, or the calculator would not be brought back
            // on return.
            m_bCalculatorWasVisible = m_pCalculator->IsWindowVisible();
            m_pCalculator->ShowWindow(SW_HIDE);
        }
        if (m_pPicture && m_pPicture->m_hWnd)
            m_pPicture->ShowWindow(SW_HIDE);
    }
    UpdateWindow();
}
