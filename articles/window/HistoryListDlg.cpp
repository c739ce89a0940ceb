/*
 * Fills a modal list from the back list and, when a line is chosen, posts a clone of that line's
 * state to the frame. Setup runs in a fixed order: the window takes its final size, the buttons
 * are laid out along the bottom and report how much height is left, the list takes that height,
 * and the lines are added last. Each line holds a plain pointer to a state it does not own, so
 * those states must stay alive while the dialog is open.
 */
#include "articles/window/HistoryListDlg.h"
#include "core/mainwin/Messages.h"

#include <algorithm>
#include <memory>

#include "articles/window/FramePost.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/PaletteSelector.h"

IMPLEMENT_DYNAMIC(CHistoryListDlg, CGenericTabWinDialog)

BEGIN_MESSAGE_MAP(CHistoryListDlg, CGenericTabWinDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// An index into the logical palette, not an RGB value: it gives the intended colour only while the
// matching palette is selected, hence the selector ahead of each fill.
constexpr COLORREF kBackground = PALETTEINDEX(56);

// A visible owner-drawn picture button sized to its up image; NULL when it
// cannot be made.
CDibButton* MakeButton(CWnd* pParent, UINT nID, UINT nUp, UINT nSelected) {
    auto button = std::make_unique<CDibButton>(FALSE);
    if (!button->Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 0, 0), pParent, nID))
        return nullptr;
    button->LoadImages(nUp, nSelected, 0, 0);
    button->SizeToContent();
    return button.release();
}

CSize SizeOf(CWnd* pWnd) {
    CRect r;
    pWnd->GetWindowRect(&r);
    return r.Size();
}

} // namespace

CHistoryListDlg::CHistoryListDlg(LPCTSTR pszTitle, CWayBackList* pBackList)
    : CGenericTabWinDialog(pszTitle), m_pBackList(pBackList) {}

CHistoryListDlg::~CHistoryListDlg() {
    // The children go with the window, which goes first.
    if (m_hWnd)
        DestroyWindow();
    delete m_pCancel;
    delete m_pOK;
    delete m_pList;
}

BOOL CHistoryListDlg::OnInitDialog() {
    CGenericTabWinDialog::OnInitDialog();
    // A third of the way into the feature window shown now (or the owner).
    CRect place(0, 0, 0, 0);
    IFeatureFrame* frame = OVGetFrame();
    CWnd* current = frame ? frame->GetCurrentMainWin() : nullptr;
    if (current && current->m_hWnd) {
        current->GetWindowRect(&place);
    } else if (CWnd* owner = GetTopLevelOwner()) {
        owner->GetClientRect(&place);
    }
    // Centres the dialog on the point a third of the way in: half of 206 is 103, and half of 185
    // is 92, rounded down. A window 900 wide at left 90 gives 90 + 300 - 103 = 287.
    SetWindowPos(nullptr, place.left + place.Width() / 3 - kWidth / 2,
                 place.top + place.Height() / 3 - 92, kWidth, kHeight,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    int bottom = 0;
    CreateButtons(bottom);
    CreateList(bottom);
    if (m_pList && m_pList->m_hWnd) {
        m_pList->DeleteAllItems();
        FillList();
    }
    return TRUE;
}

void CHistoryListDlg::CreateButtons(int& nBottom) {
    CRect client;
    GetClientRect(&client);
    nBottom = client.bottom - kGap;
    m_pCancel = MakeButton(this, IDCANCEL, 350, 349);
    m_pOK = MakeButton(this, IDOK, 352, 351);
    int right = client.right - kGap;
    // Placed from the right, Cancel first; a button that could not be made leaves no gap. In a
    // client area 200 by 160 with buttons 60 by 20, Cancel lands at (137, 137), OK at (74, 137),
    // and nBottom becomes 134.
    for (CDibButton* button : {m_pCancel, m_pOK}) {
        if (!button)
            continue;
        const CSize size = SizeOf(button);
        const int top = client.bottom - kGap - size.cy;
        button->SetWindowPos(nullptr, right - size.cx, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        right -= size.cx + kGap;
        nBottom = std::min<int>(nBottom, top - kGap);
    }
}

void CHistoryListDlg::CreateList(int nBottom) {
    CRect client;
    GetClientRect(&client);
    auto list = std::make_unique<COVListWindow>();
    const CRect r(client.left + kGap, kGap, client.Width() - kGap, nBottom);
    // On failure the list object is freed and m_pList stays null, which OnInitDialog, FillList and
    // OpenSelected test for.
    if (!list->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, r, this,
                      IDC_LIST))
        return;
    m_pList = list.release();
}

void CHistoryListDlg::FillList() {
    if (!m_pBackList || !m_pList)
        return;
    for (POSITION pos = m_pBackList->GetHeadPosition(); pos;) {
        auto* state = static_cast<COVStateObj*>(m_pBackList->GetNext(pos));
        if (!state)
            continue;
        CString title = state->GetText();
        if (title.IsEmpty())
            title = "No Title!";
        title.TrimRight();
        const int line = m_pList->AddString(title);
        if (line < 0)
            break;
        m_pList->SetItemData(m_pList->GetItemAt(line), reinterpret_cast<DWORD_PTR>(state));
    }
}

void CHistoryListDlg::OpenSelected() {
    if (m_pList) {
        const HTREEITEM item = m_pList->GetItemAt(m_pList->GetCurSel());
        // With no item or no state nothing is posted, yet the dialog still closes with IDOK.
        auto* state = item ? reinterpret_cast<COVStateObj*>(m_pList->GetItemData(item)) : nullptr;
        // The frame owns the copy once it is posted; the back list is not touched.
        if (COVStateObj* copy = state ? state->Clone() : nullptr)
            PostToFrame(WM_OV_HISTORY_RESTORE, copy->GetWindowId(), copy);
    }
    EndDialog(IDOK);
}

BOOL CHistoryListDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if ((id == IDOK && code == BN_CLICKED) || (id == IDC_LIST && code == LBN_DBLCLK)) {
        OpenSelected();
        return TRUE;
    }
    return CGenericTabWinDialog::OnCommand(wParam, lParam);
}

void CHistoryListDlg::OnPaint() {
    CPaintDC dc(this);
    CAppPaletteSelector palette(&dc, FALSE);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kBackground);
    CBrush black(RGB(0, 0, 0));
    dc.FrameRect(&client, &black);
}

BOOL CHistoryListDlg::OnEraseBkgnd(CDC* pDC) {
    CAppPaletteSelector palette(pDC, FALSE);
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, kBackground);
    // TRUE tells Windows the background is done, so it is not erased again with another colour.
    return TRUE;
}
