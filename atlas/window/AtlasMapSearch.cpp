/*
 * Runs a search pane that turns typed text into a selected row of the place list, and a selected
 * row into a request to open a map. OnKeyDown arms a one-shot timer, Find moves the selection when
 * it fires, and OpenSelected posts a reference for that selection to the top-level window. The
 * place data and the list control are separate objects sharing one CAtlasVirtualList, which Find
 * and OpenSelected query directly. OnSize computes the rectangles that OnCreate and OnPaint use,
 * so it has to run before either.
 */
#include "atlas/window/AtlasMapSearch.h"

#include <memory>

#include "atlas/places/AtlasVirtualList.h"
#include "atlas/window/AtlasMessages.h"
#include "atlas/window/AtlasPlaceOpening.h"
#include "atlas/window/AtlasTreeControl.h"
#include "core/data/Reference.h"
#include "ui/controls/DibButton.h"

IMPLEMENT_DYNAMIC(CAtlasMapSearch, CGenericTabWin)

BEGIN_MESSAGE_MAP(CAtlasMapSearch, CGenericTabWin)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_KEYDOWN()
ON_WM_TIMER()
ON_WM_CLOSE()
ON_CONTROL(COVVListWnd::NotifyClick, ID_ATLAS_SEARCH_LIST, OnListClick)
ON_COMMAND(ID_ATLAS_SEARCH_CLOSE, OnCloseCommand)
END_MESSAGE_MAP()

namespace {
constexpr UINT kCaptionIcon = 443;
constexpr int kMaxFindText = 99;
} // namespace

CAtlasMapSearch::CAtlasMapSearch() : CAtlasMapSearch(new CAtlasVirtualList) {}

// The control gets a plain pointer to the list that m_pPlaces owns. m_pPlaces is declared before
// m_pListWnd in the class, so the list is destroyed after the control; keep that order.
CAtlasMapSearch::CAtlasMapSearch(CAtlasVirtualList* pList)
    : m_pPlaces(pList), m_pListWnd(std::make_unique<CAtlasTreeControl>(pList)) {}

// The child windows go before the pane itself, and the place list outlives them because members
// are destroyed only after this body has run.
CAtlasMapSearch::~CAtlasMapSearch() {
    KillFindTimer();
    m_pListWnd.reset();
    if (m_edit.m_hWnd)
        m_edit.DestroyWindow();
    if (m_hWnd)
        DestroyWindow();
}

BOOL CAtlasMapSearch::Create(const RECT& rect, CWnd* pParent, UINT nID) {
    LPCTSTR cls =
        AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW));
    return CGenericTabWin::Create(cls, "Map Search", WS_CHILD | WS_CLIPSIBLINGS, rect, pParent, nID,
                                  kCaptionIcon);
}

BOOL CAtlasMapSearch::SetFocusToEdit() {
    return m_edit.m_hWnd && m_edit.SetFocus() != nullptr;
}

// The IsDataOpen test here and in CloseFiles makes a repeated call do nothing.
void CAtlasMapSearch::ReopenFiles() {
    if (m_pPlaces && !m_pPlaces->IsDataOpen())
        m_pPlaces->ReopenFiles();
}

void CAtlasMapSearch::CloseFiles() {
    if (m_pPlaces && m_pPlaces->IsDataOpen())
        m_pPlaces->CloseFiles();
}

int CAtlasMapSearch::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CGenericTabWin::OnCreate(lpCreateStruct) == -1)
        return -1;
    CRect client;
    GetClientRect(&client);
    // Called by hand because the edit box is created from m_rectEdit. Neither child has a window
    // yet, so OnSize only fills in the rectangles.
    OnSize(0, client.Width(), client.Height());
    if (!m_edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, m_rectEdit,
                       this, ID_ATLAS_SEARCH_EDIT))
        return -1;
    if (!m_pListWnd->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_VSCROLL, 0,
                            CRect(0, 0, 200, 400), this, ID_ATLAS_SEARCH_LIST))
        return -1;
    m_pListWnd->Refresh();
    m_pListWnd->ShowWindow(SW_SHOW);
    m_pListWnd->SetWindowPos(&CWnd::wndTop, m_rectList.left, m_rectList.top, m_rectList.Width(),
                             m_rectList.Height(), SWP_NOACTIVATE);
    return 0;
}

void CAtlasMapSearch::OnSize(UINT, int cx, int cy) {
    const CRect c(0, 0, cx, cy);
    m_rectEdit.SetRect(c.left + 10, c.top + 20, c.right - 10, c.top + 44);
    // In a 200 by 300 client the edit box is (10,20)-(190,44), the frame (10,52)-(190,297) and the
    // list (18,53)-(189,296). The one-pixel inset keeps the list off the black border that OnPaint
    // draws.
    m_rectFrame.SetRect(c.left + 10, c.top + m_nListTop, c.right - 10, c.bottom - 3);
    m_rectList.SetRect(m_rectFrame.left + 8, m_rectFrame.top + 1, m_rectFrame.right - 1,
                       m_rectFrame.bottom - 1);
    if (m_edit.m_hWnd)
        m_edit.MoveWindow(&m_rectEdit, TRUE);
    if (m_pListWnd && m_pListWnd->m_hWnd)
        m_pListWnd->MoveWindow(&m_rectList, TRUE);
}

void CAtlasMapSearch::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBrush back(RGB(198, 198, 222));
    dc.FillRect(&client, &back);
    CFont font;
    font.CreatePointFont(100, "Arial Bold", &dc);
    CFont* old = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(10, 1, "ENTER LOCATION");
    dc.SelectObject(old);
    CBrush white(RGB(255, 255, 255));
    CPen black(PS_SOLID, 1, RGB(0, 0, 0));
    CBrush* oldBrush = dc.SelectObject(&white);
    CPen* oldPen = dc.SelectObject(&black);
    dc.Rectangle(&m_rectFrame);
    dc.SelectObject(oldBrush);
    dc.SelectObject(oldPen);
}

void CAtlasMapSearch::OnKeyDown(UINT nChar, UINT, UINT) {
    if (nChar == VK_RETURN) {
        // A pending timer means the selection does not yet reflect the last keys, so the search
        // runs now and Enter opens what was typed. If Find matches nothing, the earlier selection
        // is opened.
        if (m_nFindTimer) {
            KillFindTimer();
            Find();
        }
        OpenSelected();
        return;
    }
    KillFindTimer();
    m_nFindTimer = SetTimer(ID_ATLAS_FIND_TIMER, kFindDelayMs, nullptr);
}

void CAtlasMapSearch::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != ID_ATLAS_FIND_TIMER)
        return;
    // A Windows timer repeats until killed, so it is stopped here to give one search per pause in
    // typing.
    KillFindTimer();
    Find();
}

void CAtlasMapSearch::KillFindTimer() {
    if (m_nFindTimer && m_hWnd)
        KillTimer(m_nFindTimer);
    m_nFindTimer = 0;
}

void CAtlasMapSearch::Find() {
    if (!m_edit.m_hWnd || !m_pPlaces)
        return;
    CString text;
    m_edit.GetWindowText(text);
    text = text.Left(kMaxFindText);
    // A null result leaves the selection where it was.
    if (HTREEITEM found = m_pPlaces->FindItem(text))
        m_pListWnd->SelectItem(found);
}

void CAtlasMapSearch::OnListClick() {
    OpenSelected();
}

void CAtlasMapSearch::OpenSelected() {
    HTREEITEM place = m_pListWnd ? m_pListWnd->GetSelectedPlace() : nullptr;
    if (!place)
        return;
    VirtualDataEntry e;
    const long rin = m_pPlaces->GetRecord(place, &e);
    if (!rin)
        return;
    std::unique_ptr<CReference> ref(MakePlaceReference(rin, e.nNumber1, e.nNumber2, e.nNumber3));
    CWnd* top = GetTopLevelParent();
    // The reference travels as a raw pointer, and whoever handles the message takes it over. It is
    // released only once the post succeeds; otherwise the unique_ptr deletes it.
    if (top &&
        top->PostMessage(WM_OV_OPEN_REFERENCE, idAtlasWin, reinterpret_cast<LPARAM>(ref.get())))
        ref.release();
}

void CAtlasMapSearch::OnCloseCommand() {
    OnClose();
}

void CAtlasMapSearch::OnClose() {
    ShowWindow(SW_HIDE);
    if (CWnd* parent = GetParent()) {
        parent->Invalidate(TRUE);
        parent->SetFocus();
        // The parent's button is unchecked here so that it matches the hidden pane when closing
        // starts from the pane itself.
        if (auto* button = dynamic_cast<CDibButton*>(parent->GetDlgItem(ID_ATLAS_MAP_SEARCH)))
            button->SetCheck(FALSE);
    }
    CGenericTabWin::OnClose();
}
