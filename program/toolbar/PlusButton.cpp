/*
 * Animates the Plus button over its plain roll-over images. The window registers for online state
 * changes as it is created, and a 110 ms timer then draws the next frame from the strip of the
 * current state: the online one for 2, the downloading one for 3, nothing for other values. The
 * timer procedure receives no object, so it finds the button through s_pLive.
 */
#include "program/toolbar/PlusButton.h"

#include "core/app/OVAppServices.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/PaletteSelector.h"
#include "online/cloud/OnlineMessages.h"
#include "ui/dib/Dib.h"

IMPLEMENT_DYNAMIC(COVPlusButton, CRollOverButton)

COVPlusButton* COVPlusButton::s_pLive = nullptr;

namespace {

// Where a frame lies in the button, by screen size class.
struct FramePlace {
    int x, y, cx, cy;
};
constexpr FramePlace kPlaces[] = {{10, 11, 26, 28}, {8, 14, 29, 31}, {7, 18, 36, 39}};

// With no app services, or a class outside 0 to 2, the placement of class 2 applies.
const FramePlace& Place() {
    COVAppServices* app = OVGetAppServices();
    const int sc = app ? app->GetScreenSizeClass() : 2;
    return kPlaces[sc < 0 || sc > 2 ? 2 : sc];
}

} // namespace

BEGIN_MESSAGE_MAP(COVPlusButton, CRollOverButton)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_REGISTERED_MESSAGE(g_nCloudStateChangeMsg, OnStateChange)
END_MESSAGE_MAP()

COVPlusButton::COVPlusButton() {
    OVRegisterOnlineMessages();
    s_pLive = this;
}

COVPlusButton::~COVPlusButton() {
    FreeStrips();
    // A newer button may have taken over s_pLive; destroying an older one must not stop its
    // animation.
    if (s_pLive == this)
        s_pLive = nullptr;
    DestroyWindow();
}

void COVPlusButton::FreeStrips() {
    delete m_pOnline;
    m_pOnline = nullptr;
    delete m_pDownloading;
    m_pDownloading = nullptr;
}

BOOL COVPlusButton::LoadStateImages(UINT idOnline, UINT idDownloading) {
    FreeStrips();
    try {
        m_pOnline = new CDib(idOnline);
        m_pDownloading = new CDib(idDownloading);
    } catch (CException* e) {
        e->Delete();
        // The first strip may already be loaded when the second throws, so both are dropped.
        FreeStrips();
        return FALSE;
    }
    return TRUE;
}

int COVPlusButton::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CRollOverButton::OnCreate(lpCreateStruct) == -1)
        return -1;
    IFeatureApp* app = OVGetFeatureApp();
    m_nOnlineState = app ? app->RegisterOnlineStateWindow(this) : 1;
    m_bTimer = ::SetTimer(m_hWnd, 1, tickMs, &COVPlusButton::OnTimer) != 0;
    return 0;
}

void COVPlusButton::OnDestroy() {
    if (m_bTimer) {
        ::KillTimer(m_hWnd, 1);
        m_bTimer = FALSE;
    }
    CRollOverButton::OnDestroy();
}

LRESULT COVPlusButton::OnStateChange(WPARAM wParam, LPARAM) {
    m_nOnlineState = static_cast<int>(wParam);
    // The strips differ in length: frame 11 of a download lies beyond the online strip's three, so
    // an animation restarts at 0.
    if (m_nOnlineState == 2 || m_nOnlineState == 3)
        m_nFrame = 0;
    Invalidate();
    return 0;
}

void COVPlusButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // Kept because Tick draws outside WM_DRAWITEM and must still pick the pressed row.
    m_bPressed = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    CRollOverButton::DrawItem(lpDrawItemStruct);
}

void CALLBACK COVPlusButton::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    if (s_pLive)
        s_pLive->Tick();
}

void COVPlusButton::Tick() {
    CDib* strip = nullptr;
    int frames = 0, step = 1;
    if (m_nOnlineState == 2) {
        strip = m_pOnline;
        frames = onlineFrames;
        step = onlineStep;
    } else if (m_nOnlineState == 3) {
        strip = m_pDownloading;
        frames = downloadFrames;
    }
    // The online step of 5 gives a frame every 550 ms; a download advances on each tick.
    if (strip && m_hWnd && m_nTicks % step == 0) {
        CClientDC dc(this);
        CAppPaletteSelector palette(&dc, FALSE);
        const FramePlace& at = Place();
        const int row = m_bPressed ? 2 : (IsChecked() || GetHoverButton() == this) ? 1 : 0;
        const CRect dest(at.x, at.y, at.x + at.cx, at.y + at.cy);
        // The strip is stored bottom-up: its rows count from the bottom.
        const int top = row * at.cy;
        // In class 0 a strip 84 high yields 56 for row 0 and 0 for the pressed row 2.
        const int fromBottom = static_cast<int>(strip->GetHeight()) - top - at.cy;
        const CRect source(m_nFrame * at.cx, fromBottom, (m_nFrame + 1) * at.cx,
                           fromBottom + at.cy);
        strip->DrawPart(&dc, &dest, &source);
        m_nFrame = (m_nFrame + 1) % frames;
    }
    ++m_nTicks;
}
