/*
 * Runs a small panel that shows the current theme's name, a close button, a drop-down of overlays
 * and a legend picture. DecideLabelMode measures the name and picks one or two lines; OnSize and
 * OnPaint both start from that choice, so the list, the legend band and the frame follow the
 * label's height. A click on the label and a press of the close button travel as posted messages,
 * the latter to the owner window. A legend request arrives as a message, swaps the picture and
 * ends in a posted WM_SIZE, which is what places and shows it.
 */
#include "atlas/window/AtlasControlPad.h"

#include <string>

#include "atlas/geo/AtlasGeo.h"
#include "atlas/window/AtlasMessages.h"
#include "atlas/window/AtlasOverlayListWnd.h"
#include "core/app/DataFileKind.h"
#include "core/data/AtlasGlobals.h"
#include "core/services/DataFileLocatorService.h"
#include "core/services/MessageBoxService.h"
#include "ui/controls/DibButton.h"
#include "ui/dib/Dib.h"
#include "ui/palette/DibWin.h"

IMPLEMENT_DYNAMIC(CAtlasControlPad, CPaletteMainWin)

BEGIN_MESSAGE_MAP(CAtlasControlPad, CPaletteMainWin)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_COMMAND(ID_ATLAS_PAD_LIST_TOGGLE, OnToggleCommand)
ON_COMMAND(ID_ATLAS_PAD_CLOSE, OnCloseButton)
ON_MESSAGE(WM_ATLAS_SHOW_LEGEND, OnShowLegend)
END_MESSAGE_MAP()

CReferenceList* CAtlasControlPad::s_pFilledFor = nullptr;

namespace {
constexpr UINT kBackground = 315, kDropMark = 440;
// With 16 pixels to a line, the two text lines meet at 29 + 16 = 45, the figure OnPaint uses.
constexpr int kLabelLeft = 10, kLabelTop = 29;
// The label's text band, 16 to 169.
constexpr int kTextLeft = 16, kTextRight = 169;
} // namespace

CAtlasControlPad::CAtlasControlPad() = default;

// The child controls go while their parent window still exists. The pad's own window is destroyed
// here, not in a base destructor, so its last messages still find this class whole.
CAtlasControlPad::~CAtlasControlPad() {
    m_pClose.reset();
    m_pLegend.reset();
    m_pList.reset();
    if (m_hWnd)
        DestroyWindow();
}

// With no list noted, the next ToggleList that finds overlays builds the drop-down anew.
void CAtlasControlPad::ResetRunState() {
    s_pFilledFor = nullptr;
}

BOOL CAtlasControlPad::Create(int x, int y, CWnd* pParent, UINT nID) {
    LPCTSTR cls =
        AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    try {
        // The picture has to be loaded before the rectangle is worked out, as GetWidth and
        // GetHeight answer 0 without it.
        m_pBack = std::make_unique<CDib>(kBackground);
    } catch (CException* e) {
        e->Delete();
        m_pBack.reset();
        return FALSE;
    }
    const CRect r(x, y, x + GetWidth(), y + GetHeight());
    if (!COVMainWin::Create(cls, "Overlay Control Pad", r, pParent, nID))
        return FALSE;
    ShowWindow(SW_SHOW);
    m_pOwner = pParent;
    return TRUE;
}

int CAtlasControlPad::GetWidth() const {
    return m_pBack ? static_cast<int>(m_pBack->GetWidth()) : 0;
}

int CAtlasControlPad::GetHeight() const {
    return m_pBack ? static_cast<int>(m_pBack->GetHeight()) : 0;
}

// The button starts with an empty rectangle, takes its size from its images, and is put in place
// by OnSize. If it can't be created the pad still opens without it.
int CAtlasControlPad::OnCreate(LPCREATESTRUCT) {
    Default();
    m_pClose = std::make_unique<CDibButton>();
    if (m_pClose->Create("", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW,
                         CRect(0, 0, 0, 0), this, ID_ATLAS_PAD_CLOSE)) {
        m_pClose->LoadImages(429, 428, 429, 429);
        m_pClose->SizeToContent();
    }
    return 0;
}

CRect CAtlasControlPad::LabelBox() const {
    return CRect(kLabelLeft, kLabelTop, kLabelLeft + 182, kLabelTop + m_nLabelHeight);
}

void CAtlasControlPad::DecideLabelMode() {
    // With overlays the text must end 20 pixels short of the drop mark at 173, so the limit is
    // 153; without them it is 192 - 20 = 172. A name 160 wide thus takes two lines in the first
    // case and one in the second. With no window the width stays 0, which means one line.
    const int limit = (g_pAtlasOverlays ? 173 : 192) - 20;
    int width = 0;
    if (m_hWnd) {
        CClientDC dc(this);
        width = dc.GetTextExtent(g_strAtlasTheme).cx;
    }
    m_bTwoLines = width >= limit;
    m_nLabelHeight = m_bTwoLines ? kTwoLines : kOneLine;
}

void CAtlasControlPad::OnSize(UINT, int, int) {
    Default();
    // The legend posts a size of its own (0, 0): the client area is what counts.
    CRect client;
    GetClientRect(&client);
    const int cx = client.Width(), cy = client.Height();
    if (m_pClose && m_pClose->m_hWnd) {
        CRect r;
        m_pClose->GetWindowRect(&r);
        m_pClose->SetWindowPos(nullptr, 173, 7, r.Width(), r.Height(),
                               SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    // The mode must be settled before the rectangles: the list and the legend band begin at 45
    // under one line and at 61 under two.
    DecideLabelMode();
    const int labelBottom = kLabelTop + m_nLabelHeight;
    m_nLegendTop = labelBottom;
    m_nLegendBottom = cy - 10;
    m_rectList.SetRect(kLabelLeft, labelBottom,
                       kLabelLeft + ::GetSystemMetrics(SM_CXVSCROLL) + 170 -
                           ::GetSystemMetrics(SM_CXBORDER) - 3,
                       labelBottom + 141);
    if (m_pList && m_pList->m_hWnd)
        m_pList->SetWindowPos(&CWnd::wndTop, m_rectList.left, m_rectList.top, m_rectList.Width(),
                              m_rectList.Height(), SWP_NOACTIVATE);
    if (m_pLegend && m_pLegend->m_hWnd) {
        const int w = static_cast<int>(m_pLegend->GetDib().GetWidth());
        const int h = static_cast<int>(m_pLegend->GetDib().GetHeight());
        // The legend is centred in the band. In a client of 202 by 300 with a one-line label, a
        // 150 by 200 picture gets x = 26 and y = 45 + (245 - 200) / 2 = 67.
        const int x = (cx - w) / 2;
        const int y = m_nLegendTop + (m_nLegendBottom - m_nLegendTop - h) / 2;
        m_rectLegend.SetRect(x, y, x + w, y + h);
        m_pLegend->MoveWindow(&m_rectLegend, TRUE);
        m_pLegend->ShowWindow(SW_SHOW);
    }
    CRgn round;
    round.CreateRoundRectRgn(0, 0, GetWidth() + 2, GetHeight() + 2, 36, 36);
    // The system owns the region once it is set, so it is detached to keep the CRgn destructor
    // from deleting it.
    SetWindowRgn(static_cast<HRGN>(round.Detach()), TRUE);
}

void CAtlasControlPad::OnPaint() {
    CPaintDC dc(this);
    if (m_pBack)
        m_pBack->Draw(&dc, 0, 0);
    // Measured again so that the frame and the text below suit the theme at the time of painting.
    DecideLabelMode();
    dc.Rectangle(kLabelLeft, 28, kLabelLeft + 182, 28 + (m_bTwoLines ? 36 : 19));
    if (g_pAtlasOverlays) {
        // A drop mark that won't load is left out, and the rest of the label is still painted.
        try {
            CDib mark(kDropMark);
            mark.Draw(&dc, 173, 33);
        } catch (CException* e) {
            e->Delete();
        }
    }
    CFont font;
    font.CreatePointFont(110, "Arial", &dc);
    CFont* old = dc.SelectObject(&font);
    dc.SetTextColor(PALETTERGB(0, 0, 0));
    dc.SetBkMode(OPAQUE);
    if (!m_bTwoLines) {
        CRect r(kTextLeft, kLabelTop, kTextRight, kLabelTop + kOneLine);
        dc.DrawText(g_strAtlasTheme, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    } else {
        CString first, second;
        // The measuring function uses this DC, with the font already selected, so the split is
        // made for the widths that will be drawn.
        atlasgeo::SplitLabel(
            g_strAtlasTheme, [&dc](const CString& s) { return dc.GetTextExtent(s).cx; },
            kTextRight - kTextLeft, &first, &second);
        CRect top(kTextLeft, kLabelTop, kTextRight, 45);
        dc.DrawText(first, &top, DT_SINGLELINE | DT_BOTTOM | DT_LEFT);
        CRect bottom(kTextLeft, 45, kTextRight, kLabelTop + kTwoLines);
        dc.DrawText(second, &bottom, DT_SINGLELINE | DT_LEFT);
    }
    // The font must leave the DC before the local CFont is destroyed.
    dc.SelectObject(old);
}

void CAtlasControlPad::OnLButtonDown(UINT, CPoint point) {
    if (LabelBox().PtInRect(point))
        PostMessage(WM_COMMAND, ID_ATLAS_PAD_LIST_TOGGLE, 0);
}

void CAtlasControlPad::OnToggleCommand() {
    ToggleList();
}

// Builds the drop-down once for each change of overlay list, judged by pointer and not by content,
// then flips its visibility.
void CAtlasControlPad::ToggleList() {
    CReferenceList* overlays = g_pAtlasOverlays;
    if (overlays && overlays != s_pFilledFor) {
        s_pFilledFor = overlays;
        m_pList.reset();
        auto list = std::make_unique<CAtlasOverlayListWnd>();
        if (list->Create("Atlas Overlays List Control", 0, 0, this, ID_ATLAS_OVERLAY_LIST)) {
            // Hidden on purpose: the test below then takes the branch that shows the list at
            // m_rectList.
            list->ShowWindow(SW_HIDE);
            list->Fill(overlays);
            m_pList = std::move(list);
        }
    }
    // Without overlays a visible list can still be hidden, but a hidden one isn't shown.
    if (m_pList && m_pList->m_hWnd) {
        if (m_pList->IsWindowVisible()) {
            m_pList->ShowWindow(SW_HIDE);
            m_bListShown = FALSE;
        } else if (overlays) {
            m_pList->SetWindowPos(&CWnd::wndTop, m_rectList.left, m_rectList.top,
                                  m_rectList.Width(), m_rectList.Height(),
                                  SWP_NOACTIVATE | SWP_SHOWWINDOW);
            m_bListShown = TRUE;
        }
    }
    Invalidate(TRUE);
}

// The pad doesn't hide itself; it asks the owner to toggle it.
void CAtlasControlPad::OnCloseButton() {
    if (m_pOwner)
        m_pOwner->PostMessage(WM_ATLAS_TOGGLE_PAD, 0, 0);
}

LRESULT CAtlasControlPad::OnShowLegend(WPARAM, LPARAM lParam) {
    try {
        ShowLegend(static_cast<DWORD>(lParam));
    } catch (CException* e) {
        // A CUserException stays silent here, since ShowLegend uses it to give up; other
        // exceptions are reported.
        if (!e->IsKindOf(RUNTIME_CLASS(CUserException)))
            e->ReportError();
        e->Delete();
    }
    return 0;
}

// Takes the old legend down first, so a failed load leaves the pad with none.
void CAtlasControlPad::ShowLegend(DWORD dwPosition) {
    if (m_pList && m_pList->m_hWnd && m_pList->IsWindowVisible()) {
        m_pList->ShowWindow(SW_HIDE);
        m_bListShown = FALSE;
    }
    Invalidate(TRUE);
    if (m_pLegend) {
        if (m_pLegend->m_hWnd) {
            CRect r;
            m_pLegend->GetWindowRect(&r);
            ScreenToClient(&r);
            m_pLegend->ShowWindow(SW_HIDE);
            InvalidateRect(&r, TRUE);
            // Paints the background over the old picture at once, before the new one is loaded.
            UpdateWindow();
        }
        m_pLegend.reset();
    }
    std::string folder;
    if (!OVLocateDataFile(folder, kindArticleStore, 1, TRUE))
        AfxThrowUserException();
    // The name is joined straight on, so the folder must end in a separator.
    const CString file = CString(folder.c_str()) + "ov.dat";
    std::unique_ptr<CDibWin> legend;
    try {
        legend = std::make_unique<CDibWin>(file, static_cast<long>(dwPosition));
    } catch (CException* e) {
        e->Delete();
        legend.reset();
    }
    // A failed load and a failed window end in the same message. The window is created without
    // WS_VISIBLE and stays hidden until OnSize has centred it.
    if (!legend || !legend->Create(nullptr, "Map Locator/Legend Win.", WS_CHILD | WS_CLIPSIBLINGS,
                                   CRect(0, 0, 1, 1), this, 0)) {
        OVMessageBox("Unable to create Map Locator/Legend window.", nullptr, MB_ICONEXCLAMATION);
        AfxThrowUserException();
    }
    m_pLegend = std::move(legend);
    m_pLegend->SizeToDib();
    DecideLabelMode();
    PostMessage(WM_SIZE, 0, 0);
    // Two lines high, to cover the label in either mode.
    CRect band(kLabelLeft, kLabelTop, kLabelLeft + 182, kLabelTop + kTwoLines);
    InvalidateRect(&band, FALSE);
}
