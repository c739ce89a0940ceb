/*
 * Lets the user pick two places, marks them on a turning globe and a flat map, and gives the
 * distance between them in miles and kilometres. Keys in an edit box are posted to the pane, which
 * opens the list and starts a short timer for the search; Return or a click on the list ends in
 * Pick, which fills m_place, works out the distance and turns the globe. Painting also changes
 * state: it writes the picked name into the edit box, records marker and label rectangles and
 * drives the blinking. Methods number the pickers 1 and 2, arrays 0 and 1.
 */
#include "atlas/window/AtlasDistanceCalculator.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "atlas/geo/AtlasGeo.h"
#include "atlas/places/AtlasDistCalcVirtualList.h"
#include "atlas/window/AtlasMessages.h"
#include "atlas/window/AtlasPlaceOpening.h"
#include "atlas/window/AtlasTreeControl.h"
#include "core/app/OVAppServices.h"
#include "core/data/Reference.h"
#include "core/mainwin/FeatureHost.h"
#include "core/services/MessageBoxService.h"

IMPLEMENT_DYNAMIC(CAtlasDistCalcEditBox, CEdit)
IMPLEMENT_DYNAMIC(CAtlasDistanceCalculator, CGenericTabWin)

BEGIN_MESSAGE_MAP(CAtlasDistanceCalculator, CGenericTabWin)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_GETMINMAXINFO()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_TIMER()
ON_WM_KEYDOWN()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_MESSAGE(WM_ATLAS_PICKER_KEY, OnPickerKey)
ON_MESSAGE(WM_ATLAS_PICKER_FOCUS, OnPickerFocus)
ON_MESSAGE(WM_OV_STOP, OnStop)
ON_COMMAND(11055, OnClear1)
ON_COMMAND(11056, OnClear2)
ON_COMMAND(11057, OnGoToMap1)
ON_COMMAND(11058, OnGoToMap2)
ON_COMMAND(11059, OnDrop1)
ON_COMMAND(11060, OnDrop2)
ON_CONTROL(COVVListWnd::NotifyClick, 11065, OnListClick1)
ON_CONTROL(COVVListWnd::NotifyClick, 11066, OnListClick2)
ON_COMMAND(11069, OnCloseCommand)
END_MESSAGE_MAP()

BOOL CAtlasDistanceCalculator::s_bBlink[2] = {TRUE, TRUE};

namespace {

const COLORREF kBackground = PALETTERGB(192, 192, 192);
// Indexed by place, and shared by the globe marker, its label and the dot on the flat map, so that
// the three can be matched by eye.
const COLORREF kPlaceColour[2] = {PALETTERGB(0, 255, 0), PALETTERGB(0, 255, 255)};
const COLORREF kRouteColour = PALETTERGB(255, 0, 0);
const COLORREF kTextColour = PALETTERGB(255, 0, 0);
constexpr UINT kGlobeMap = 240, kFlatMap = 445, kPanel = 444, kCorner = 441;
constexpr int kMaxEditText = 99;

// Client coordinates. The buttons have only a corner here because they keep the size of their
// pictures.
struct PickerLayout {
    CRect edit;
    CPoint drop;
    CRect list;
    CPoint clear, goTo;
    CRect line;
};
// Each open list covers the coordinate line and the Clear and Go To buttons of its own picker: the
// first list spans 50 to 128 downwards, and those begin at 59, 57 and 102. That is why a list is
// raised to the top when shown.
const PickerLayout kPickers[2] = {
    {CRect(8, 32, 178, 50), CPoint(178, 38), CRect(6, 50, 6 + 187, 50 + 78), CPoint(142, 57),
     CPoint(38, 102), CRect(6, 59, 141, 79)},
    {CRect(8, 159, 178, 177), CPoint(178, 164), CRect(6, 177, 6 + 187, 177 + 78), CPoint(142, 184),
     CPoint(38, 228), CRect(6, 186, 141, 206)},
};
const CRect kMilesRect(6, 288, 73, 303), kKmRect(100, 288, 160, 303);

struct ButtonSpec {
    UINT id, up, selected, focus, disabled, rollOver;
};
// The disabled picture is the same as the normal one in all four buttons.
const ButtonSpec kClear[2] = {{11055, 433, 430, 431, 433, 432}, {11056, 434, 430, 431, 433, 432}};
const ButtonSpec kGoTo[2] = {{11057, 439, 436, 437, 439, 438}, {11058, 435, 436, 437, 439, 438}};
// These ids are repeated as plain numbers in the message map; change both together.
const UINT kDropId[2] = {11059, 11060};
const UINT kListId[2] = {11065, 11066};
const UINT kEditId[2] = {11053, 11054};

// Indexed by screen size class. The first size is also the minimum that OnGetMinMaxInfo allows.
const CSize kPaneSize[3] = {CSize(440, 340), CSize(550, 436), CSize(596, 480)};

// Splits off the sign so that it can be shown as a compass letter: "-33.87" gives "33.87" and
// TRUE, an empty string gives an empty string and FALSE.
CString WithoutMinus(const CString& s, BOOL* pHadMinus) {
    *pHadMinus = !s.IsEmpty() && s[0] == '-';
    return *pHadMinus ? s.Mid(1) : s;
}

// The list's coordinates carry up to six decimals; the line under the edit
// box has room for two.
CString TwoDecimals(const CString& s) {
    // Cuts and doesn't round: "51.5079" has its dot at 2, so five characters remain, "51.50".
    // "12.5" and "12" come back unchanged.
    const int dot = s.Find('.');
    return dot < 0 || s.GetLength() <= dot + 3 ? s : s.Left(dot + 3);
}

} // namespace

// The edit control handles the message first; the parent then hears of keys and focus by post, so
// its work runs after this call has returned. The picker number rides in the high word and the
// repeat count in the low one: picker 2 with a count of 1 is 0x20001.
LRESULT CAtlasDistCalcEditBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const LRESULT r = CEdit::WindowProc(message, wParam, lParam);
    // The base call clears the handle when the window is destroyed, and then there is no parent to
    // ask.
    if (!m_hWnd)
        return r;
    CWnd* parent = GetParent();
    if (parent && message == WM_KEYDOWN)
        parent->PostMessage(WM_ATLAS_PICKER_KEY, wParam,
                            static_cast<LPARAM>((lParam & 0xFFFF) | (m_nPicker << 16)));
    else if (parent && message == WM_SETFOCUS)
        parent->PostMessage(WM_ATLAS_PICKER_FOCUS, 0, static_cast<LPARAM>(m_nPicker << 16));
    return r;
}

// Each tree control is given a plain pointer to its list, so the list must exist first and outlive
// it.
CAtlasDistanceCalculator::CAtlasDistanceCalculator() {
    for (int n = 0; n < 2; ++n) {
        m_pList[n] = std::make_unique<CAtlasDistCalcVirtualList>();
        m_pDrop[n] = std::make_unique<CAtlasTreeControl>(m_pList[n].get());
    }
}

// The tree controls go before the lists they point to, which are left to the member destructors.
// The window goes last, while OnDestroy of this class can still run.
CAtlasDistanceCalculator::~CAtlasDistanceCalculator() {
    for (int n = 0; n < 2; ++n) {
        m_pDrop[n].reset();
        m_pClear[n].reset();
        m_pGoTo[n].reset();
        m_pDropButton[n].reset();
    }
    if (m_hWnd)
        DestroyWindow();
}

BOOL CAtlasDistanceCalculator::Create(int, int, CWnd* pParent, UINT nID) {
    LPCTSTR cls =
        AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    COVAppServices* app = OVGetAppServices();
    // A class outside 0 to 2 is pulled to the nearest end, so 5 gives 596 by 480; without the
    // application services the smallest size is used.
    const CSize size = kPaneSize[app ? std::clamp(app->GetScreenSizeClass(), 0, 2) : 0];
    m_pOwner = pParent;
    return CGenericTabWin::Create(cls, "Distance Calculator", DWORD{WS_CLIPSIBLINGS},
                                  CRect(0, 0, size.cx, size.cy), pParent, nID, UINT{0});
}

// Touches only lists whose files are closed, as ClosePlaceFiles touches only open ones, so either
// call can be repeated.
void CAtlasDistanceCalculator::ReopenPlaceFiles() {
    for (auto& list : m_pList)
        if (list && !list->IsDataOpen())
            list->ReopenFiles();
}

void CAtlasDistanceCalculator::ClosePlaceFiles() {
    for (auto& list : m_pList)
        if (list && list->IsDataOpen())
            list->CloseFiles();
}

// Every fatal step throws, and the one handler at the end turns that into -1, which makes the
// window's creation fail. The controls get provisional rectangles here; OnSize gives them their
// places.
int CAtlasDistanceCalculator::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    try {
        if (CGenericTabWin::OnCreate(lpCreateStruct) == -1)
            AfxThrowUserException();
        m_globe.LoadMap(kGlobeMap);
        m_nViewLat = atlasgeo::RoundDegrees(m_strLastLat);
        m_nViewLon = atlasgeo::RoundDegrees(m_strLastLon);
        m_globe.SetViewAngles(m_nViewLat, m_nViewLon);
        for (int n = 0; n < 2; ++n) {
            if (!Edit(n + 1).Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP |
                                        ES_AUTOHSCROLL,
                                    CRect(0, 0, 0, 0), this, kEditId[n])) {
                OVMessageBox("Unable to create Distance Calculator edit box.", nullptr,
                             MB_ICONEXCLAMATION);
                AfxThrowUserException();
            }
        }
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW;
        for (int n = 0; n < 2; ++n) {
            // Builds a finished button or throws. Until it is returned the local pointer owns it,
            // so a failure half way frees it.
            auto make = [&](const ButtonSpec& s) {
                auto b = std::make_unique<CRollOverButton>();
                if (!b->Create("", style, CRect(0, 0, 0, 0), this, s.id) ||
                    !b->LoadImages(s.up, s.selected, s.focus, s.disabled)) {
                    OVMessageBox("Unable to create Distance Calculator button.", nullptr,
                                 MB_ICONEXCLAMATION);
                    AfxThrowUserException();
                }
                b->SetRollOverBitmap(s.rollOver);
                b->SizeToContent();
                return b;
            };
            m_pClear[n] = make(kClear[n]);
            m_pGoTo[n] = make(kGoTo[n]);
            m_pDropButton[n] = std::make_unique<CDibButton>();
            if (!m_pDropButton[n]->Create("", style, CRect(0, 0, 0, 0), this, kDropId[n]) ||
                !m_pDropButton[n]->LoadImages(440, 440, 440, 440)) {
                OVMessageBox("Unable to create Distance Calculator button.", nullptr,
                             MB_ICONEXCLAMATION);
                AfxThrowUserException();
            }
            m_pDropButton[n]->SizeToContent();
        }
        for (int n = 0; n < 2; ++n) {
            if (!m_pDrop[n]->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER |
                                        WS_VSCROLL,
                                    0, CRect(0, 0, 200, 400), this, kListId[n])) {
                OVMessageBox("Unable to create tree control.", nullptr, MB_ICONEXCLAMATION);
                AfxThrowUserException();
            }
            m_pDrop[n]->Refresh();
            // The list stays hidden until a key or the drop button calls for it.
            m_pDrop[n]->ShowWindow(SW_HIDE);
        }
        m_flat.LoadResource(kFlatMap);
        m_panel.LoadResource(kPanel);
        m_corner.LoadResource(kCorner);
        // Counts one column more than the picture has; PaintFlatMap allows for it when it joins
        // the last quarter to the first.
        m_nFlatW = static_cast<int>(m_flat.GetWidth()) + 1;
        m_nFlatH = static_cast<int>(m_flat.GetHeight());
        m_nSpinTimer = SetTimer(kSpinTimer, kSpinMs, nullptr);
        // Without the timer the globe just doesn't spin, so this is reported but doesn't stop the
        // creation.
        if (!m_nSpinTimer)
            OVMessageBox("CAtlasDistanceCalculator::OnCreate() failed to SetTimer() ", nullptr,
                         MB_OK);
        SetFocus();
    } catch (CException* e) {
        e->Delete();
        return -1;
    }
    return 0;
}

void CAtlasDistanceCalculator::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    lpMMI->ptMinTrackSize.x = 440;
    lpMMI->ptMinTrackSize.y = 340;
}

void CAtlasDistanceCalculator::OnSize(UINT, int cx, int cy) {
    // An unchanged size is ignored, because LayoutGlobe rebuilds the view bitmap and all the
    // regions. The controls are used below without a check, so this relies on OnCreate having
    // succeeded.
    if (CSize(cx, cy) == m_size)
        return;
    m_size = CSize(cx, cy);
    for (int n = 0; n < 2; ++n) {
        const PickerLayout& p = kPickers[n];
        Edit(n + 1).MoveWindow(&p.edit, TRUE);
        // Moves a control but keeps its size; only the width and height of the screen rectangle
        // are used.
        auto place = [](CWnd* w, CPoint at) {
            CRect r;
            w->GetWindowRect(&r);
            w->SetWindowPos(nullptr, at.x, at.y, r.Width(), r.Height(),
                            SWP_NOZORDER | SWP_NOACTIVATE);
        };
        place(m_pDropButton[n].get(), p.drop);
        place(m_pClear[n].get(), p.clear);
        m_pClear[n]->ShowWindow(SW_SHOW);
        place(m_pGoTo[n].get(), p.goTo);
        m_pDrop[n]->SetWindowPos(nullptr, p.list.left, p.list.top, p.list.Width(), p.list.Height(),
                                 SWP_NOZORDER | SWP_NOACTIVATE);
    }
    LayoutGlobe(cx, cy);
}

// Puts the globe at the top right with a margin of 15 percent for steering. With cx = 440 and a
// diameter of 200 the margin is 30, the frame 180,0 to 440,260 and the globe 210,30 to 410,230.
void CAtlasDistanceCalculator::LayoutGlobe(int cx, int cy) {
    CClientDC dc(this);
    m_nDiameter = atlasgeo::GlobeDiameter(cx, cy, m_nFlatH);
    const int D = m_nDiameter, m = D * 15 / 100;
    m_nMargin = m;
    m_rectFrame.SetRect(cx - D - 2 * m, 0, cx, D + 2 * m);
    m_rectGlobe = m_rectFrame;
    m_rectGlobe.DeflateRect(m, m);
    // An odd width grows by one pixel to the left and upwards, so the centre falls on a whole
    // pixel; 201 becomes 202.
    if (m_rectGlobe.Width() % 2) {
        m_rectGlobe.left -= 1;
        m_rectGlobe.top -= 1;
    }
    m_rectView = m_rectGlobe;
    // The view is 25 pixels wider than the globe on either side, which gives the labels room,
    // since PaintMarkers holds them inside it.
    m_rectView.InflateRect(25, 0);
    m_globe.CreateViewBitmap(&dc, &m_rectView, kBackground);
    m_globe.RenderView();
    // The old regions must be released before the same objects can be created again.
    for (CRgn* r : {&m_rgnGlobe, &m_rgnRing, &m_rgnNorth, &m_rgnSouth, &m_rgnEast, &m_rgnWest})
        r->DeleteObject();
    m_centre = m_rectGlobe.CenterPoint();
    CRgn outer;
    const CRect& g = m_rectGlobe;
    // The ring is the frame's ellipse less the globe's. CombineRgn needs an existing region to
    // write to, hence the empty one made first.
    if (!m_rgnGlobe.CreateEllipticRgnIndirect(&g) ||
        !outer.CreateEllipticRgnIndirect(&m_rectFrame) || !m_rgnRing.CreateRectRgn(0, 0, 0, 0) ||
        m_rgnRing.CombineRgn(&outer, &m_rgnGlobe, RGN_DIFF) == ERROR ||
        !m_rgnNorth.CreateRectRgn(g.left, g.top - m, g.right, g.top) ||
        !m_rgnSouth.CreateRectRgn(g.left, g.bottom, g.right, g.bottom + m) ||
        !m_rgnEast.CreateRectRgn(m_centre.x, g.top, m_rectFrame.right, g.bottom) ||
        !m_rgnWest.CreateRectRgn(m_rectFrame.left, g.top, m_centre.x, g.bottom))
        AfxThrowUserException();
    // Hit tests look at this flag before they touch a region.
    m_bRegions = TRUE;
    Invalidate(FALSE);
}

// The repaint is forced so that each step of a spin or turn is seen. Only the view is invalidated,
// which lets OnPaint take its short way.
void CAtlasDistanceCalculator::Render() {
    m_globe.SetViewAngles(m_nViewLat, m_nViewLon);
    m_globe.RenderView();
    if (m_hWnd) {
        InvalidateRect(&m_rectView, FALSE);
        UpdateWindow();
    }
}

// Clearing the id makes a second call harmless.
void CAtlasDistanceCalculator::EndAutoSpin() {
    m_bAutoSpin = FALSE;
    if (m_nSpinTimer && m_hWnd)
        KillTimer(m_nSpinTimer);
    m_nSpinTimer = 0;
}

// West is the direction of the spin and also the answer when none of the tested zones holds the
// point. While the globe spins by itself the point isn't looked at.
void CAtlasDistanceCalculator::Steer(CPoint point) {
    atlasgeo::Steer dir = atlasgeo::SteerWest;
    if (!m_bAutoSpin && m_bRegions) {
        if (m_rgnNorth.PtInRegion(point))
            dir = atlasgeo::SteerNorth;
        else if (m_rgnSouth.PtInRegion(point))
            dir = atlasgeo::SteerSouth;
        else if (m_rgnEast.PtInRegion(point))
            dir = atlasgeo::SteerEast;
    }
    atlasgeo::SteerStep(dir, &m_nViewLat, &m_nViewLon);
    Render();
}

void CAtlasDistanceCalculator::OnMouseMove(UINT nFlags, CPoint point) {
    if (m_bRegions && m_rgnRing.PtInRegion(point)) {
        // The spin must end before Steer is called, or the step would go west wherever the pointer
        // is.
        EndAutoSpin();
        SetCapture();
        Steer(point);
        m_nRingTimer = SetTimer(kRingTimer, 300, nullptr);
        if (!m_nRingTimer)
            OVMessageBox("CAtlasDistanceCalculator::OnMouseMove() failed to SetTimer()", nullptr,
                         MB_OK);
    } else if (m_bRegions && m_rgnGlobe.PtInRegion(point)) {
        EndAutoSpin();
        // With the mouse captured, the move that leaves the globe still arrives here, and the last
        // branch can give the capture up.
        SetCapture();
        const BOOL empty1 = !EditHasText(1), empty2 = !EditHasText(2);
        // Coordinates follow the pointer only while at least one box is empty. They go to the
        // active picker, or to the first if none is active.
        if (empty1 || empty2) {
            const CPoint rel(point.x - m_centre.x, point.y - m_centre.y);
            const double lat = m_globe.GetLatitudeAt(rel), lon = m_globe.GetLongitudeAt(rel);
            const int n = m_nActive == 2 ? 2 : 1;
            m_place[n - 1].hover = atlasgeo::PointText(lat, lon);
            // An open list covers this line, so there is nothing to repaint.
            if (!m_pDrop[n - 1]->IsWindowVisible())
                InvalidateRect(&kPickers[n - 1].line, FALSE);
            // With exactly one box empty the pointer stands in for the missing place: if place 1
            // is picked, moving over the globe shows the distance from it to the pointer.
            if (empty1 != empty2) {
                Place& open = m_place[empty1 ? 0 : 1];
                open.lat = lat;
                open.lon = lon;
                ComputeDistance();
            }
        }
    } else if (::GetCapture() == m_hWnd) {
        ReleaseCapture();
    }
    CGenericTabWin::OnMouseMove(nFlags, point);
}

void CAtlasDistanceCalculator::OnTimer(UINT_PTR nIDEvent) {
    switch (nIDEvent) {
    case kSpinTimer:
        // The spin always turns west.
        if (m_bAutoSpin)
            Steer(CPoint(0, 0));
        break;
    case kRingTimer:
        KillTimer(kRingTimer);
        m_nRingTimer = 0;
        PostMessage(WM_MOUSEMOVE, 0, 0);
        break;
    // Fires once. The id must be 0 before the repaint, because PaintMarkers starts the next timer
    // only then; blinking so keeps itself going and ends when no marker is drawn.
    case kBlinkTimer: {
        KillTimer(kBlinkTimer);
        m_nBlinkTimer = 0;
        for (const Place& p : m_place) {
            CRect r = p.markerRect;
            if (r.IsRectEmpty())
                continue;
            // The outer ring lies 6 pixels outside the marker.
            r.InflateRect(6, 6);
            InvalidateRect(&r, FALSE);
        }
        UpdateWindow();
        break;
    }
    case kTypeTimer1:
    case kTypeTimer2:
        TypeAhead(nIDEvent == kTypeTimer1 ? 1 : 2);
        break;
    case kTurnTimer:
        StepTurn();
        break;
    default:
        break;
    }
}

// Asks the window and not m_place, so text that was typed but not picked counts too.
BOOL CAtlasDistanceCalculator::EditHasText(int n) {
    return Edit(n).m_hWnd && Edit(n).GetWindowTextLength() > 0;
}

// Notes which picker the key came from, then posts it on as an ordinary key so that OnKeyDown does
// the work.
LRESULT CAtlasDistanceCalculator::OnPickerKey(WPARAM wParam, LPARAM lParam) {
    m_nActive = HIWORD(lParam);
    PostMessage(WM_KEYDOWN, wParam, LOWORD(lParam));
    return 0;
}

LRESULT CAtlasDistanceCalculator::OnPickerFocus(WPARAM, LPARAM lParam) {
    m_nActive = HIWORD(lParam);
    return 0;
}

void CAtlasDistanceCalculator::OnKeyDown(UINT nChar, UINT, UINT) {
    const int n = m_nActive;
    if (n != 1 && n != 2)
        return;
    CAtlasTreeControl* list = m_pDrop[n - 1].get();
    list->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0,
                       SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    Place& p = m_place[n - 1];
    // Return settles the choice at once. A search still waiting on its timer is run first, so that
    // Pick takes the match for the full text and not the earlier selection.
    if (nChar == VK_RETURN) {
        m_bAnimate = TRUE;
        p.marker = TRUE;
        list->ShowWindow(SW_HIDE);
        if (p.typeTimer)
            TypeAhead(n);
        Pick(n);
        Edit(n == 1 ? 2 : 1).SetFocus();
        return;
    }
    // Each key restarts the delay, so the search runs once, after the typing pauses.
    if (p.typeTimer)
        KillTimer(p.typeTimer);
    p.typeTimer = SetTimer(n == 1 ? kTypeTimer1 : kTypeTimer2, kTypeDelayMs, nullptr);
    if (!p.typeTimer)
        OVMessageBox("CAtlasDistanceCalculator::OnKeyDown() failed to SetTimer().\n", nullptr,
                     MB_OK);
}

void CAtlasDistanceCalculator::TypeAhead(int n) {
    Place& p = m_place[n - 1];
    if (p.typeTimer)
        KillTimer(p.typeTimer);
    // OnKeyDown reads a non-zero id as a search still to be done.
    p.typeTimer = 0;
    CString text;
    Edit(n).GetWindowText(text);
    text = text.Left(kMaxEditText);
    // Without a match the earlier selection stays.
    if (HTREEITEM found = m_pList[n - 1]->FindItem(text))
        m_pDrop[n - 1]->SelectItem(found);
    EndAutoSpin();
}

void CAtlasDistanceCalculator::ListClick(int n) {
    EndAutoSpin();
    m_place[n - 1].marker = TRUE;
    // Must be set before Pick, because painting writes a new name only into the active picker's
    // edit box.
    m_nActive = n;
    m_pDrop[n - 1]->ShowWindow(SW_HIDE);
    Pick(n);
    Edit(n == 1 ? 2 : 1).SetFocus();
}

void CAtlasDistanceCalculator::PickFromList(int n) {
    ListClick(n);
}

// Copies the selected record into the place, then updates the distance and the globe.
void CAtlasDistanceCalculator::Pick(int n) {
    Place& p = m_place[n - 1];
    VirtualDataEntryEx e;
    e.strText1 = "0.0";
    e.strText2 = "0.0";
    HTREEITEM place = m_pDrop[n - 1]->GetSelectedPlace();
    if (!place)
        place = OVItemHandle(m_pList[n - 1]->GetCount());
    if (!m_pList[n - 1]->GetRecordEx(place, &e)) {
        // After a failed read the entry starts afresh at 0.0, 0.0 with no name, so nothing
        // half-filled is used.
        e = VirtualDataEntryEx();
        e.strText1 = "0.0";
        e.strText2 = "0.0";
    }
    // Kept as text for the coordinate line and for TurnGlobe; the numbers for the distance are
    // parsed separately below.
    m_strLastLat = e.strText1;
    m_strLastLon = e.strText2;
    // The list reads its lines without their line ends: the name is whole.
    p.name = e.strTitle;
    p.mapRin = e.nValue;
    p.section = e.nNumber1;
    p.offset = e.nNumber2;
    p.length = e.nNumber3;
    p.lat = std::atof(e.strText1);
    p.lon = std::atof(e.strText2);
    for (const PickerLayout& l : kPickers)
        InvalidateRect(&l.edit, FALSE);
    // This paint must come before the test below: it is PaintCoordinateLines that puts the name
    // into the edit box, and EditHasText reads the box.
    UpdateWindow();
    if (EditHasText(1) && EditHasText(2)) {
        m_bBothSet = TRUE;
        ComputeDistance();
        InvalidateFlatMap();
    } else {
        m_bBothSet = FALSE;
        m_nMiles = m_nKm = 0;
    }
    // Comes last because it goes by m_bBothSet.
    TurnGlobe(n);
}

void CAtlasDistanceCalculator::ComputeDistance() {
    atlasgeo::GreatCircle(m_place[0].lat, m_place[0].lon, m_place[1].lat, m_place[1].lon, &m_nMiles,
                          &m_nKm);
    InvalidateRect(&kMilesRect, FALSE);
    InvalidateRect(&kKmRect, FALSE);
    // Painted at once, so the figures keep up with the pointer.
    UpdateWindow();
}

// Works on the rectangle of the last paint. The 5 pixels match the border PaintFlatMap clears,
// where dots at the map's edge may reach.
void CAtlasDistanceCalculator::InvalidateFlatMap() {
    CRect r = m_rectFlat;
    r.InflateRect(5, 5);
    InvalidateRect(&r, FALSE);
}

void CAtlasDistanceCalculator::TurnGlobe(int n) {
    Render();
    const Place& a = m_place[0];
    const Place& b = m_place[1];
    // Two equal names, which includes two empty ones, leave the globe where it is.
    if (a.name == b.name)
        return;
    m_turn.clear();
    // With a single place the globe jumps straight to it.
    if (!m_bBothSet) {
        m_nViewLat = atlasgeo::RoundDegrees(m_strLastLat);
        m_nViewLon = atlasgeo::RoundDegrees(m_strLastLon);
        Render();
        return;
    }
    // From the other place, one degree a frame, on the timer rather than in a
    // loop of our own, so that a stop or the end of the program is never held up.
    const Place& other = n == 2 ? a : b;
    if (static_cast<int>(a.lat) != static_cast<int>(b.lat) || a.lat != b.lat)
        for (int v : atlasgeo::TurnFrames(static_cast<int>(other.lat),
                                          atlasgeo::MiddleOf(a.lat, b.lat, FALSE), FALSE))
            m_turn.emplace_back(false, v);
    if (a.lon != b.lon)
        for (int v : atlasgeo::TurnFrames(static_cast<int>(other.lon),
                                          atlasgeo::MiddleOf(a.lon, b.lon, TRUE), TRUE))
            m_turn.emplace_back(true, v);
    if (!m_turn.empty() && m_bAnimate) {
        // Latitude frames were added before longitude frames. StepTurn takes from the back, so
        // reversing keeps that order: lat 11, lat 12, lon 5 are played just so.
        std::reverse(m_turn.begin(), m_turn.end());
        if (m_nTurnTimer)
            KillTimer(m_nTurnTimer);
        m_nTurnTimer = SetTimer(kTurnTimer, kTurnFrameMs, nullptr);
    } else {
        // After a Stop the flag is FALSE and this turn is dropped; the line below sets it again
        // for the next one.
        m_turn.clear();
    }
    m_bAnimate = TRUE;
}

// Shows one frame for each tick. The timer is stopped on the tick after the last frame, or when
// Stop has cleared the flag.
void CAtlasDistanceCalculator::StepTurn() {
    if (m_turn.empty() || !m_bAnimate) {
        m_turn.clear();
        if (m_nTurnTimer)
            KillTimer(m_nTurnTimer);
        m_nTurnTimer = 0;
        return;
    }
    const auto [lon, value] = m_turn.back();
    m_turn.pop_back();
    (lon ? m_nViewLon : m_nViewLat) = value;
    Render();
}

void CAtlasDistanceCalculator::Drop(int n) {
    m_bAnimate = TRUE;
    m_nActive = n;
    CAtlasTreeControl* list = m_pDrop[n - 1].get();
    if (!list->IsWindowVisible())
        list->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0,
                           SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    else
        list->ShowWindow(SW_HIDE);
}

// Takes a place off both maps. The old rectangles are copied before they are emptied, since they
// tell what must be repainted.
void CAtlasDistanceCalculator::Clear(int n) {
    EndAutoSpin();
    m_bAnimate = TRUE;
    m_bBothSet = FALSE;
    InvalidateFlatMap();
    Place& p = m_place[n - 1];
    p.marker = FALSE;
    CRect r = p.labelRect;
    p.labelRect.SetRectEmpty();
    r.InflateRect(0, 25);
    InvalidateRect(&r, FALSE);
    // The other label is repainted too, as it may have been moved to make way for this one.
    r = m_place[n == 1 ? 1 : 0].labelRect;
    r.InflateRect(0, 25);
    InvalidateRect(&r, FALSE);
    r = p.markerRect;
    r.InflateRect(6, 6);
    InvalidateRect(&r, FALSE);
    p.markerRect.SetRectEmpty();
    // Set before the repaint below: painting then sees the empty name of the active picker and
    // resets drawnName, so the same place can be picked again.
    m_nActive = n;
    m_nMiles = m_nKm = 0;
    InvalidateRect(&kMilesRect, FALSE);
    InvalidateRect(&kKmRect, FALSE);
    p.hover.Empty();
    p.shown.Empty();
    InvalidateRect(&kPickers[n - 1].line, FALSE);
    p.name.Empty();
    Edit(n).SetWindowText("");
    InvalidateRect(&kPickers[n - 1].edit, FALSE);
    UpdateWindow();
}

// Works from the list's selection, not from the place stored by Pick. Nothing happens if the box
// is empty, nothing is selected, the record can't be read or its nValue is 0.
void CAtlasDistanceCalculator::GoToMap(int n) {
    m_bAnimate = TRUE;
    m_nActive = n;
    if (!EditHasText(n))
        return;
    HTREEITEM place = m_pDrop[n - 1]->GetSelectedPlace();
    VirtualDataEntryEx e;
    if (!place || !m_pList[n - 1]->GetRecordEx(place, &e) || !e.nValue)
        return;
    CReference* ref = MakePlaceReference(e.nValue, e.nNumber1, e.nNumber2, e.nNumber3);
    CWnd* parent = GetParent();
    // A posted reference belongs to the receiver; if it couldn't be posted it is deleted here.
    if (!parent ||
        !parent->PostMessage(WM_OV_OPEN_REFERENCE, idAtlasWin, reinterpret_cast<LPARAM>(ref)))
        delete ref;
}

// Command handlers get no argument, so each pair only passes its picker's number on to a shared
// method.
void CAtlasDistanceCalculator::OnClear1() {
    Clear(1);
}
void CAtlasDistanceCalculator::OnClear2() {
    Clear(2);
}
void CAtlasDistanceCalculator::OnGoToMap1() {
    GoToMap(1);
}
void CAtlasDistanceCalculator::OnGoToMap2() {
    GoToMap(2);
}
void CAtlasDistanceCalculator::OnDrop1() {
    Drop(1);
}
void CAtlasDistanceCalculator::OnDrop2() {
    Drop(2);
}
void CAtlasDistanceCalculator::OnListClick1() {
    ListClick(1);
}
void CAtlasDistanceCalculator::OnListClick2() {
    ListClick(2);
}

void CAtlasDistanceCalculator::KillTimers() {
    if (!m_hWnd)
        return;
    // The ids are cleared as well, because other methods take a non-zero id for a running timer; a
    // zero blink id lets the next painted marker start blinking again.
    for (UINT_PTR* t : {&m_nRingTimer, &m_nBlinkTimer, &m_nSpinTimer, &m_nTurnTimer,
                        &m_place[0].typeTimer, &m_place[1].typeTimer}) {
        if (*t)
            KillTimer(*t);
        *t = 0;
    }
}

// A turn tick already on its way finds m_turn empty and changes nothing.
void CAtlasDistanceCalculator::Stop() {
    EndAutoSpin();
    KillTimers();
    m_turn.clear();
    m_bAnimate = FALSE;
}

LRESULT CAtlasDistanceCalculator::OnStop(WPARAM, LPARAM) {
    Stop();
    return 0;
}

void CAtlasDistanceCalculator::OnCloseCommand() {
    OnClose();
}

void CAtlasDistanceCalculator::OnClose() {
    Stop();
    ShowWindow(SW_HIDE);
    if (CWnd* parent = GetParent()) {
        parent->Invalidate(TRUE);
        parent->SetFocus();
        // The cast leaves the step out when the parent has no such button. Unchecking it keeps the
        // button in line with the hidden pane.
        if (auto* b = dynamic_cast<CDibButton*>(parent->GetDlgItem(ID_ATLAS_DISTANCE)))
            b->SetCheck(FALSE);
    }
    CGenericTabWin::OnClose();
}

void CAtlasDistanceCalculator::OnDestroy() {
    // Timers belong to the window, so they are killed while it still has its handle.
    KillTimers();
    for (CRgn* r : {&m_rgnGlobe, &m_rgnRing, &m_rgnNorth, &m_rgnSouth, &m_rgnEast, &m_rgnWest})
        r->DeleteObject();
    // Keeps later mouse moves from testing the deleted regions.
    m_bRegions = FALSE;
    Default();
}

BOOL CAtlasDistanceCalculator::OnEraseBkgnd(CDC*) {
    // OnPaint covers its whole area from a memory bitmap, so erasing first would only add flicker.
    return TRUE;
}

void CAtlasDistanceCalculator::OnPaint() {
    CPaintDC paint(this);
    CRect client;
    GetClientRect(&client);
    // A frame of the globe repaints its view alone: the rest of the pane stays.
    CRect part = paint.m_ps.rcPaint;
    CRect inView;
    // True when the damaged part lies wholly inside the view. With a view of 185,30 to 435,230, a
    // blink at 300,100 to 318,118 qualifies, while damage that reaches the coordinate lines brings
    // a full paint.
    const BOOL globeOnly =
        !part.IsRectEmpty() && inView.IntersectRect(&part, &m_rectView) && inView == part;
    const CRect area = globeOnly ? part : client;
    CDC mem;
    CBitmap bitmap;
    // The bitmap has the client's size even for a partial paint, so all the drawing keeps its
    // client coordinates. At least 1 by 1 is asked for in case the client is empty.
    if (!mem.CreateCompatibleDC(&paint) ||
        !bitmap.CreateCompatibleBitmap(&paint, std::max(client.Width(), 1),
                                       std::max(client.Height(), 1)))
        AfxThrowUserException();
    CBitmap* oldBitmap = mem.SelectObject(&bitmap);
    CPalette* pal = CGlobe::GetPalette();
    CPalette* oldPal = pal ? mem.SelectPalette(pal, FALSE) : nullptr;
    if (pal)
        mem.RealizePalette();
    mem.FillSolidRect(&area, kBackground);
    if (!globeOnly)
        m_panel.Draw(&mem, 0, 0);
    m_globe.Draw(&mem);
    PaintMarkers(mem);
    // A new name reaches its edit box only through this branch, so a method that sets one must
    // also invalidate something outside the view.
    if (!globeOnly) {
        PaintCoordinateLines(mem);
        PaintResults(mem);
        PaintFlatMap(mem);
        m_corner.Draw(&mem, client.right - static_cast<int>(m_corner.GetWidth()),
                      client.bottom - static_cast<int>(m_corner.GetHeight()));
    }
    paint.BitBlt(area.left, area.top, area.Width(), area.Height(), &mem, area.left, area.top,
                 SRCCOPY);
    if (oldPal)
        mem.SelectPalette(oldPal, FALSE);
    mem.SelectObject(oldBitmap);
}

// Draws the marked places and flips each one's blink phase, so every repaint of the globe moves
// the blinking on, not just the timer's.
void CAtlasDistanceCalculator::PaintMarkers(CDC& dc) {
    BOOL drawn = FALSE;
    CFont font;
    font.CreatePointFont(110, "Arial", &dc);
    CFont* oldFont = dc.SelectObject(&font);
    for (int i = 0; i < 2; ++i) {
        Place& p = m_place[i];
        if (!p.marker)
            continue;
        POINT at{};
        // A place that isn't in view gets empty rectangles, so the blink timer skips it and the
        // other label needn't avoid it.
        if (!m_globe.GeoToView(static_cast<int>(p.lat), static_cast<int>(p.lon), &at)) {
            p.markerRect.SetRectEmpty();
            p.labelRect.SetRectEmpty();
            s_bBlink[i] = !s_bBlink[i];
            continue;
        }
        CRect mark(at.x + m_centre.x, at.y + m_centre.y, at.x + m_centre.x, at.y + m_centre.y);
        // The mark is 6 pixels wide and its two rings add 6 on each side. With the globe's edge at
        // 210 the mark starts no further left than 217, which puts the outer ring at 211, still
        // inside.
        mark.InflateRect(3, 3);
        // Kept 7 pixels inside the globe.
        if (mark.left < m_rectGlobe.left + 7)
            mark.OffsetRect(m_rectGlobe.left + 7 - mark.left, 0);
        else if (mark.right > m_rectGlobe.right - 7)
            mark.OffsetRect(m_rectGlobe.right - 7 - mark.right, 0);
        if (mark.top < m_rectGlobe.top + 7)
            mark.OffsetRect(0, m_rectGlobe.top + 7 - mark.top);
        else if (mark.bottom > m_rectGlobe.bottom - 7)
            mark.OffsetRect(0, m_rectGlobe.bottom - 7 - mark.bottom);
        p.markerRect = mark;
        if (s_bBlink[i]) {
            CPen pen(PS_SOLID, 1, kPlaceColour[i]);
            CBrush brush(kPlaceColour[i]);
            CPen* oldPen = dc.SelectObject(&pen);
            CBrush* oldBrush = dc.SelectObject(&brush);
            dc.Ellipse(&mark);
            // The hollow brush keeps the rings from painting over the mark.
            dc.SelectStockObject(NULL_BRUSH);
            CRect ring = mark;
            ring.InflateRect(3, 3);
            dc.Ellipse(&ring);
            ring.InflateRect(3, 3);
            dc.Ellipse(&ring);
            // Both must be out of the DC before the local pen and brush are destroyed.
            dc.SelectObject(oldPen);
            dc.SelectObject(oldBrush);
        }
        s_bBlink[i] = !s_bBlink[i];
        const CSize text = dc.GetTextExtent(p.name);
        // With the mark's top at 100 and text 18 high, the text starts at 73 and ends 9 pixels
        // above the mark. The rectangle goes on down to 118.
        CRect label(mark.left, mark.top - 9 - text.cy, mark.left + text.cx, mark.top + text.cy);
        if (label.left < m_rectView.left + 1)
            label.OffsetRect(m_rectView.left + 1 - label.left, 0);
        else if (label.right > m_rectView.right - 1)
            label.OffsetRect(m_rectView.right - 1 - label.right, 0);
        // For the first place this is the label of the previous paint, for the second the one just
        // drawn.
        const CRect& otherLabel = m_place[1 - i].labelRect;
        CRect overlap;
        CRect a = label, b = otherLabel;
        a.NormalizeRect();
        b.NormalizeRect();
        const BOOL overlaps = !otherLabel.IsRectEmpty() && overlap.IntersectRect(&a, &b);
        if (!overlaps) {
            // A label that would leave the view at the top goes below the mark, and one that would
            // leave it at the bottom goes above.
            if (label.top < m_rectView.top + 1) {
                label.top = mark.bottom + 9;
                label.bottom = label.top + text.cy;
            } else if (label.bottom > m_rectView.bottom - 1) {
                label.bottom = mark.top - 9;
                label.top = label.bottom - text.cy;
            }
        } else if (overlap.top <= label.top) {
            label.top = mark.bottom + 8;
            label.bottom = label.top + text.cy;
        }
        dc.SetTextColor(PALETTERGB(0, 0, 0));
        dc.SetBkColor(kPlaceColour[i]);
        dc.SetBkMode(OPAQUE);
        dc.TextOut(label.left, label.top, p.name);
        p.labelRect = label;
        drawn = TRUE;
    }
    dc.SelectObject(oldFont);
    // One timer serves both places, and none is started while one is running.
    if (drawn && !m_nBlinkTimer) {
        m_nBlinkTimer = SetTimer(kBlinkTimer, kBlinkMs, nullptr);
        if (!m_nBlinkTimer)
            OVMessageBox(
                "CAtlasDistanceCalculator::displayCartographicSym() failed to SetTimer().\n",
                nullptr, MB_OK);
    }
}

void CAtlasDistanceCalculator::PaintCoordinateLines(CDC& dc) {
    CFont font;
    font.CreatePointFont(120, "Arial", &dc);
    CFont* old = dc.SelectObject(&font);
    dc.SetTextColor(kTextColour);
    dc.SetBkMode(TRANSPARENT);
    // Without a name the line follows the pointer; otherwise it repeats what was last shown.
    auto nameMode = [](const Place& p) { return p.name.IsEmpty() ? p.hover : p.shown; };
    for (int i = 0; i < 2; ++i) {
        Place& p = m_place[i];
        CString text;
        // The last coordinates belong to one pick only, so they are used just for the active
        // picker, and once for each new name. "-33.8688" and "151.2093" come out as "33.86 S,
        // 151.20 E".
        if (m_nActive == i + 1 && p.name != p.drawnName) {
            p.drawnName = p.name;
            Edit(i + 1).SetWindowText(p.name);
            BOOL south = FALSE, west = FALSE;
            const CString lat = TwoDecimals(WithoutMinus(m_strLastLat, &south));
            const CString lon = TwoDecimals(WithoutMinus(m_strLastLon, &west));
            text = lat + (south ? " S, " : " N, ") + lon + (west ? " W" : " E");
        } else {
            text = nameMode(p);
        }
        CRect r = kPickers[i].line;
        dc.DrawText(text, &r, DT_CENTER | DT_TOP | DT_SINGLELINE);
        p.shown = text;
    }
    dc.SelectObject(old);
}

void CAtlasDistanceCalculator::PaintResults(CDC& dc) {
    CFont font;
    font.CreatePointFont(110, "Arial", &dc);
    CFont* old = dc.SelectObject(&font);
    dc.SetTextColor(kTextColour);
    dc.SetBkMode(TRANSPARENT);
    for (auto [value, rect] :
         {std::pair<long, CRect>(m_nMiles, kMilesRect), std::pair<long, CRect>(m_nKm, kKmRect)}) {
        // A zero is shown only when both places are set, as a true distance of 0; otherwise it
        // means there is no result yet.
        if (value == 0 && !m_bBothSet)
            continue;
        CRect r = rect;
        dc.DrawText(atlasgeo::WithThousands(value), &r, DT_CENTER | DT_TOP | DT_SINGLELINE);
    }
    dc.SelectObject(old);
}

void CAtlasDistanceCalculator::PaintFlatMap(CDC& dc) {
    CRect client;
    GetClientRect(&client);
    const int W = m_nFlatW, H = m_nFlatH;
    CRect map(client.right - 20 - W, client.bottom - 20 - H, client.right - 20, client.bottom - 20);
    // The map sits 20 pixels from the bottom right but is not centred further right than the
    // globe. In a client 440 wide with W = 180 its centre is at 330; a globe centred at 310 moves
    // it 20 to the left.
    if (map.CenterPoint().x > m_centre.x)
        map.OffsetRect(m_centre.x - map.CenterPoint().x, 0);
    m_rectFlat = map;
    CRect around = map;
    around.InflateRect(5, 5);
    dc.FillSolidRect(&around, kBackground);
    POINT p1 = atlasgeo::FlatMapPoint(map.left, map.top, W, H, m_place[0].lat, m_place[0].lon);
    POINT p2 = atlasgeo::FlatMapPoint(map.left, map.top, W, H, m_place[1].lat, m_place[1].lon);
    // With no route to show, the map is drawn unrotated and in one piece.
    if (!m_bBothSet || m_nMiles == 0) {
        CRect whole(map.left, map.top, map.left + W, map.top + H);
        m_flat.DrawInRect(&dc, &whole);
    } else {
        int x1 = p1.x, x2 = p2.x;
        // Gives the quarter to be drawn first and adjusts both x values to the rotated map.
        const int rotation = atlasgeo::FlatMapRotation(W, map.left, &x1, &x2);
        p1.x = x1;
        p2.x = x2;
        const int q = W / 4;
        int shift = 0;
        for (int i = 0; i < 4; ++i) {
            // A rotation of 2 draws the quarters in the order 2, 3, 0, 1.
            const int quarter = (rotation + i) % 4;
            CRect dest(map.left + i * q - shift, map.top, map.left + (i + 1) * q - shift,
                       map.top + H);
            CRect source(quarter * q, 0, (quarter + 1) * q, H);
            m_flat.DrawPart(&dc, &dest, &source);
            // The strips after the last quarter move one pixel left to cover the extra column in
            // m_nFlatW.
            if (quarter == 3)
                shift = 1;
        }
    }
    for (int i = 0; i < 2; ++i) {
        if (!m_place[i].marker)
            continue;
        const POINT p = i == 0 ? p1 : p2;
        dc.FillSolidRect(p.x - 1, p.y - 1, 3, 3, kPlaceColour[i]);
    }
    m_flatPoint[0] = p1;
    m_flatPoint[1] = p2;
    // The route is drawn only once the spin has ended, and only if its ends are at least a pixel
    // apart.
    if (!m_bAutoSpin && m_bBothSet && (std::abs(p1.x - p2.x) >= 1 || std::abs(p1.y - p2.y) >= 1)) {
        CPen red(PS_SOLID, 1, kRouteColour);
        CPen* old = dc.SelectObject(&red);
        dc.MoveTo(p1);
        dc.LineTo(p2);
        dc.SelectObject(old);
    }
}
