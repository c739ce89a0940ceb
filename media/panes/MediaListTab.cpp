/*
 * Builds two panes on the shared list pane. One fills its rows from a filtered list it owns; the
 * other shows a list it borrows and opens a picture as soon as its row is selected. Both post
 * their state to the current feature window through PostPaneState. The rows hold bare CReference
 * pointers, so the references behind them must stay alive while the rows are shown.
 */
#include "media/panes/MediaListTab.h"

#include "core/data/MediaDisplayRef.h"
#include "core/data/Reference.h"
#include "core/data/ReferenceList.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/Messages.h"
#include "media/panes/PaneMessages.h"
#include "platform/user/commctrl.h"
#include "ui/lists/OVListWindow.h"

namespace {

constexpr DWORD kMediaListMask = 0x11BE00;

} // namespace

// wState is 1 on activation, otherwise the caller's show flag or SWP_ value. The pane travels as a
// bare pointer in a posted message, so it must still exist when that is handled. Without a current
// window nothing is sent.
void PostPaneState(WPARAM wState, CWnd* pPane) {
    IFeatureFrame* frame = OVGetFrame();
    CWnd* current = frame ? frame->GetCurrentMainWin() : nullptr;
    if (current && current->m_hWnd)
        current->PostMessage(WM_OV_INFO_SHOWN, wState, reinterpret_cast<LPARAM>(pPane));
}

IMPLEMENT_DYNAMIC(CMediaListTab, CReferenceTabWin)

BEGIN_MESSAGE_MAP(CMediaListTab, CReferenceTabWin)
ON_WM_CLOSE()
ON_WM_CHILDACTIVATE()
ON_WM_WINDOWPOSCHANGED()
ON_MESSAGE(WM_OV_MEDIA_LIST_REDRAW, OnRedraw)
END_MESSAGE_MAP()

CMediaListTab::CMediaListTab() {
    // Set before any SetList call, which passes it with each insertion; the base class starts with
    // TVI_LAST.
    m_hInsertAfter = TVI_SORT;
}

CMediaListTab::~CMediaListTab() {
    DestroyWindow();
}

// A NULL source leaves the former list and rows as they are. Before the pane has its window the
// copy is kept, but SetList adds no rows.
void CMediaListTab::SetMediaList(CReferenceList* pSource) {
    if (!pSource)
        return;
    auto list = std::make_unique<CReferenceList>();
    pSource->CopyByType(list.get(), kMediaListMask);
    m_pMedia = std::move(list);
    SetList(m_pMedia.get());
}

void CMediaListTab::OnClose() {
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, ID_MEDIA_BROWSE, 0);
}

void CMediaListTab::OnChildActivate() {
    CReferenceTabWin::OnChildActivate();
    PostPaneState(1, this);
}

void CMediaListTab::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
    CReferenceTabWin::OnWindowPosChanged(lpwndpos);
    if (lpwndpos->flags == SWP_SHOWWINDOW || lpwndpos->flags == SWP_HIDEWINDOW)
        PostPaneState(lpwndpos->flags, this);
}

LRESULT CMediaListTab::OnRedraw(WPARAM, LPARAM) {
    Invalidate(TRUE);
    return 0;
}

IMPLEMENT_DYNAMIC(CMediaOverlayTab, CReferenceTabWin)

BEGIN_MESSAGE_MAP(CMediaOverlayTab, CReferenceTabWin)
ON_NOTIFY(TVN_SELCHANGED, CReferenceTabWin::kListId, OnSelChanged)
ON_NOTIFY(NM_DBLCLK, CReferenceTabWin::kListId, OnDblClkNothing)
ON_WM_SHOWWINDOW()
ON_WM_CHILDACTIVATE()
END_MESSAGE_MAP()

void CMediaOverlayTab::OnSelChanged(NMHDR* pNotify, LRESULT* pResult) {
    *pResult = 0;
    auto* nm = reinterpret_cast<NM_TREEVIEW*>(pNotify);
    auto* ref = reinterpret_cast<CReference*>(nm->itemNew.lParam);
    CWnd* parent = GetParent();
    if (!ref || !parent)
        return;
    const DWORD type = ref->GetMediaType();
    if (type != OV_MEDIA_PICTURE && type != OV_MEDIA_PICTURE_SOUND)
        return;
    // The state object goes to the receiver with the message; if posting fails it is still ours
    // and is deleted here.
    auto* state = new CMediaDisplayRef(ref, m_pOverlays, TRUE);
    if (!parent->PostMessage(WM_OV_OPEN_MEDIA, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(state)))
        delete state;
}

// Takes the place of the base class's handler, so a double click does not open the reference a
// second time after the selection did.
void CMediaOverlayTab::OnDblClkNothing(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
}

void CMediaOverlayTab::OnShowWindow(BOOL bShow, UINT nStatus) {
    CReferenceTabWin::OnShowWindow(bShow, nStatus);
    CWnd* parent = GetParent();
    if (parent && parent->IsWindowVisible())
        PostPaneState(bShow, this);
}

void CMediaOverlayTab::OnChildActivate() {
    CReferenceTabWin::OnChildActivate();
    PostPaneState(1, this);
}
