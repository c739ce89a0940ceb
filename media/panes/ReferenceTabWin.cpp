/*
 * Provides a list pane with a tree of given references and, behind two optional radio buttons, a
 * list of all media. OnCreate makes the child windows, SetList fills the tree, ApplyView shows one
 * of the two views according to the buttons, and LayOutViews sizes both. Opening a row from either
 * view ends in OpenReference, which posts a heap object to the top-level window. The choice to
 * have buttons must be made before the window is created, since OnCreate reads it.
 */
#include "media/panes/ReferenceTabWin.h"

#include <algorithm>

#include "core/app/OVAppServices.h"
#include "core/data/AtlasGlobals.h"
#include "core/data/MediaDisplayRef.h"
#include "core/data/Reference.h"
#include "core/data/ReferenceFactory.h"
#include "core/data/ReferenceList.h"
#include "core/mainwin/FeatureHost.h"
#include "core/mainwin/FeatureWindowId.h"
#include "core/mainwin/Messages.h"
#include "core/mainwin/PaletteSelector.h"
#include "media/panes/BrowseMediaListBox.h"
#include "platform/user/commctrl.h"
#include "ui/controls/RadioButton.h"
#include "ui/lists/OVListWindow.h"

namespace {

constexpr DWORD kMediaKinds = OV_MEDIA_ANIMATION | OV_MEDIA_VIDEO | OV_MEDIA_PICTURE |
                              OV_MEDIA_PICTURE_SOUND | OV_MEDIA_SIMULATION | OV_MEDIA_VR |
                              OV_MEDIA_SOUND | OV_MEDIA_BUBBLE;

struct RadioPlaces {
    CRect all, current;
};
// Places are in client pixels for each screen size class; a class outside 0 to 2 takes the
// default.
RadioPlaces RadioPlacesFor(int nClass) {
    switch (nClass) {
    case 0:
        return {{4, 8, 94, 23}, {95, 8, 190, 23}};
    case 1:
        return {{4, 8, 94, 23}, {99, 8, 190, 23}};
    case 2:
        return {{10, 8, 129, 23}, {131, 8, 218, 23}};
    default:
        return {{6, 8, 94, 23}, {95, 8, 190, 23}};
    }
}

int SizeClass() {
    COVAppServices* app = OVGetAppServices();
    return app ? app->GetScreenSizeClass() : 0;
}

} // namespace

IMPLEMENT_DYNAMIC(CReferenceTabWin, CGenericTabWin)

BEGIN_MESSAGE_MAP(CReferenceTabWin, CGenericTabWin)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_SHOWWINDOW()
ON_WM_LBUTTONDBLCLK()
ON_NOTIFY(NM_DBLCLK, CReferenceTabWin::kListId, OnListDblClk)
ON_MESSAGE(CRadioButton::WM_RADIOCHECKED, OnRadioChecked)
END_MESSAGE_MAP()

CReferenceTabWin::CReferenceTabWin() : m_hInsertAfter(TVI_LAST) {}

// The children are dropped while the pane's window still exists, so if DestroyWindow sets off a
// resize or show message, the checks in LayOutViews and OnShowWindow see null pointers.
CReferenceTabWin::~CReferenceTabWin() {
    m_pList.reset();
    m_pAllMedia.reset();
    m_pAllButton.reset();
    m_pCurrentButton.reset();
    DestroyWindow();
}

UINT CReferenceTabWin::IconFor(DWORD dwMediaType) {
    switch (dwMediaType) {
    case OV_MEDIA_ANIMATION:
        return 4030;
    case OV_MEDIA_VIDEO:
        return 4031;
    case OV_MEDIA_PICTURE_SOUND:
    case OV_MEDIA_SOUND:
        return 187;
    case OV_MEDIA_SIMULATION:
        return 4033;
    case OV_MEDIA_VR:
    case OV_MEDIA_BUBBLE:
        return 4035;
    case OV_MEDIA_MAP:
        return 0;
    default:
        return 4032;
    }
}

BOOL CReferenceTabWin::Create(LPCTSTR pszTitle, int x, int y, CWnd* pParent, UINT nID) {
    static const CSize kSizes[3] = {{174, 237}, {174, 297}, {218, 401}};
    const CSize size = kSizes[std::clamp(SizeClass(), 0, 2)];
    CRect r(CPoint(x, y), size);
    if (pParent) {
        CRect client;
        pParent->GetClientRect(&client);
        // Only the height gives way to the parent: at y 20 a 237-pixel pane would end at 257, but
        // a client area 240 high cuts it to 228.
        r.bottom = std::min(r.bottom, client.bottom - 12);
    }
    LPCTSTR cls =
        AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return CGenericTabWin::Create(cls, pszTitle, WS_CAPTION | WS_THICKFRAME, r, pParent, nID,
                                  UINT{0});
}

// Without buttons the view takes the full width, with 4 pixels free above and below. With them, a
// client area of 174 by 237 gives left 10, right 164 and bottom 223, and the top lies just under
// the button row.
CRect CReferenceTabWin::ViewRect() const {
    CRect r;
    GetClientRect(&r);
    if (!m_bRadioShown) {
        r.top = 4;
        r.bottom -= 4;
        return r;
    }
    r.DeflateRect(10, 10);
    r.top = kRowHeight + 1;
    r.bottom -= 4;
    return r;
}

int CReferenceTabWin::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CGenericTabWin::OnCreate(lpCreateStruct) == -1)
        AfxThrowUserException();
    m_rcView = ViewRect();
    if (m_bRadioShown) {
        const RadioPlaces places = RadioPlacesFor(SizeClass());
        m_pAllButton = std::make_unique<CRadioButton>();
        m_pCurrentButton = std::make_unique<CRadioButton>();
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                            BS_OWNERDRAW | BS_AUTORADIOBUTTON;
        // Both buttons can share one id, since OnRadioChecked looks at their check state and not
        // at the sender.
        if (!m_pAllButton->Create("ALL MEDIA", style, places.all, this, kRadioId) ||
            !m_pCurrentButton->Create("CURRENT", style, places.current, this, kRadioId))
            AfxThrowUserException();
        for (CRadioButton* b : {m_pAllButton.get(), m_pCurrentButton.get()}) {
            b->SetBkColor(PALETTEINDEX(56));
            b->LoadImages(kRadioUp, kRadioSelected, 0, 0);
        }
        m_pCurrentButton->SetCheck(TRUE);
    }
    m_pList = std::make_unique<COVListWindow>();
    if (!m_pList->Create(0x44A10141, m_rcView, this, kListId))
        AfxThrowUserException();
    m_pList->SetExpandOnDblClk(FALSE);
    m_pAllMedia = std::make_unique<CBrowseMediaListBox>();
    CRect all = m_rcView;
    // This comes to kRowHeight + 2 pixels off the bottom, and holds only until LayOutViews gives
    // the list the full view.
    all.bottom -= 60 - (58 - kRowHeight);
    if (!m_pAllMedia->Create(all, this, kAllMediaId))
        AfxThrowUserException();
    m_pAllMedia->ShowWindow(SW_HIDE);
    m_pList->ShowWindow(SW_SHOW);
    return 0;
}

// Does nothing until the tree has a window. SetWindowPos gets no show flag, so a hidden view stays
// hidden and both can be laid out together.
void CReferenceTabWin::LayOutViews() {
    if (!m_pList || !m_pList->m_hWnd)
        return;
    m_rcView = ViewRect();
    m_pList->SetWindowPos(&wndTop, m_rcView.left, m_rcView.top, m_rcView.Width(), m_rcView.Height(),
                          0);
    if (m_pAllMedia && m_pAllMedia->m_hWnd) {
        m_pAllMedia->SetWindowPos(&wndTop, m_rcView.left, m_rcView.top, m_rcView.Width(),
                                  m_rcView.Height(), 0);
        if (COVVListWnd* inner = m_pAllMedia->GetList()) {
            CRect r(0, 0, m_rcView.Width() - 2, m_rcView.Height() - 2);
            inner->MoveWindow(&r, TRUE);
            inner->SendMessage(WM_VSCROLL, SB_LINEUP, 0);
            inner->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
        }
    }
}

void CReferenceTabWin::OnSize(UINT nType, int cx, int cy) {
    CGenericTabWin::OnSize(nType, cx, cy);
    LayOutViews();
}

void CReferenceTabWin::OnPaint() {
    CPaintDC dc(this);
    // The palette has to be selected before the fill, which names its colour by palette entry.
    CAppPaletteSelector palette(&dc, FALSE);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, PALETTEINDEX(56));
}

// A pane without radio buttons has only the current view.
BOOL CReferenceTabWin::IsCurrentView() const {
    return !m_pCurrentButton || m_pCurrentButton->GetCheck();
}

// A NULL list leaves the old rows standing; ClearList is the way to empty them. A call before the
// tree has its window fills nothing.
void CReferenceTabWin::SetList(CReferenceList* pList) {
    if (!pList || !m_pList || !m_pList->m_hWnd)
        return;
    m_pList->DeleteAllItems();
    for (int i = 0; i < pList->GetCount(); ++i) {
        CReference* ref = pList->GetAt(i);
        if (!ref)
            continue;
        TV_INSERTSTRUCT insert{};
        insert.hParent = nullptr;
        insert.hInsertAfter = m_hInsertAfter;
        insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM;
        CString title = ref->GetTitle();
        insert.item.pszText = const_cast<LPSTR>(static_cast<LPCSTR>(title));
        insert.item.iImage = static_cast<int>(IconFor(ref->GetMediaType()));
        // The row keeps the pointer itself, for OnListDblClk to read back, so the reference must
        // outlive the row.
        insert.item.lParam = reinterpret_cast<LPARAM>(ref);
        m_pList->InsertItem(&insert);
    }
}

void CReferenceTabWin::ClearList() {
    if (m_pList && m_pList->m_hWnd)
        m_pList->DeleteAllItems();
}

// 1 picks all media, any other number the current list. The buttons are set first because
// ApplyView reads the choice back from them.
void CReferenceTabWin::SelectView(int n) {
    if (m_pAllButton && m_pCurrentButton) {
        m_pAllButton->SetCheck(n == 1);
        m_pCurrentButton->SetCheck(n != 1);
        m_pAllButton->Invalidate();
        m_pCurrentButton->Invalidate();
    }
    ApplyView();
    if (m_pAllMedia && m_pAllMedia->GetList())
        m_pAllMedia->GetList()->SendMessage(WM_VSCROLL, SB_LINEUP, 0);
}

void CReferenceTabWin::ApplyView() {
    if (!m_pList || !m_pList->m_hWnd)
        return;
    if (IsCurrentView()) {
        m_pList->SendMessage(WM_VSCROLL, SB_TOP, 0);
        m_pList->ShowWindow(SW_SHOW);
        if (m_pAllMedia && m_pAllMedia->m_hWnd)
            m_pAllMedia->ShowWindow(SW_HIDE);
    } else if (m_pAllMedia && m_pAllMedia->m_hWnd) {
        // The data is reloaded before the window appears.
        m_pAllMedia->Reload();
        if (m_pAllMedia->GetData())
            m_pAllMedia->GetData()->FillCache(1);
        m_pList->ShowWindow(SW_HIDE);
        m_pAllMedia->Invalidate();
        m_pAllMedia->ShowWindow(SW_SHOW);
    }
    LayOutViews();
}

LRESULT CReferenceTabWin::OnRadioChecked(WPARAM, LPARAM) {
    Invalidate();
    ApplyView();
    return 0;
}

// bShow is not tested, so the reset happens on hiding as well as on showing. An empty list keeps
// the view it had.
void CReferenceTabWin::OnShowWindow(BOOL bShow, UINT nStatus) {
    CGenericTabWin::OnShowWindow(bShow, nStatus);
    // A tab with lines comes back on its "CURRENT" view, and shows it.
    if (m_pList && m_pList->GetItemCount() > 0 && !IsCurrentView()) {
        SelectView(0);
        Invalidate();
    }
}

// TRUE says that the type is one handled here, not that the message was posted. Articles, tables
// and maps must match the type exactly, while the media kinds are tested as bits.
BOOL CReferenceTabWin::OpenReference(const CReference& ref) {
    CWnd* top = GetTopLevelParent();
    if (!top)
        return FALSE;
    const DWORD type = ref.GetMediaType();
    if (type == OV_MEDIA_ARTICLE || type == OV_MEDIA_TABLE || type == OV_MEDIA_MAP) {
        // The message is handled later, when ref may be gone, so a copy goes with it. The receiver
        // then owns the copy; if posting fails it is deleted here.
        CReference* copy = ref.Clone();
        const WPARAM target = type == OV_MEDIA_MAP ? idAtlasWin : idArticleWin;
        // The atlas keeps the theme the line gave instead of reading the map's title.
        if (type == OV_MEDIA_MAP)
            g_bAtlasThemeGiven = 1;
        if (!top->PostMessage(WM_OV_OPEN_REFERENCE, target, reinterpret_cast<LPARAM>(copy)))
            delete copy;
        return TRUE;
    }
    if (type & kMediaKinds) {
        auto* state = new CMediaDisplayRef(&ref, nullptr, TRUE);
        if (!top->PostMessage(WM_OV_OPEN_MEDIA, idMediaWin, reinterpret_cast<LPARAM>(state)))
            delete state;
        return TRUE;
    }
    return FALSE;
}

void CReferenceTabWin::OnListDblClk(NMHDR* pNotify, LRESULT* pResult) {
    *pResult = 0;
    HTREEITEM h = m_pList ? m_pList->GetSelectedItem() : nullptr;
    if (!h || h == reinterpret_cast<HTREEITEM>(static_cast<LONG_PTR>(LB_ERR)))
        return;
    auto* ref = reinterpret_cast<CReference*>(m_pList->GetItemData(h));
    (void)pNotify;
    if (!ref)
        return;
    // Set before OpenReference, which raises the flag for a map only; for other types it stays 0.
    g_strAtlasTheme = m_pList->GetItemText(h);
    g_bAtlasThemeGiven = 0;
    OpenReference(*ref);
}

void CReferenceTabWin::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // A double click by mouse carries MK_LBUTTON, so zero flags at point (0, 0) mark a message
    // sent by code. Only that opens the selected row of the all-media list; the rest goes to the
    // base class.
    if (nFlags != 0 || point != CPoint(0, 0)) {
        CGenericTabWin::OnLButtonDblClk(nFlags, point);
        return;
    }
    long rin = 0;
    CString title;
    // Only a row read through the list's window opens anything.
    if (!m_pAllMedia || !m_pAllMedia->GetSelectedRow(&rin, &title))
        return;
    std::unique_ptr<CReference> ref;
    try {
        ref.reset(CReferenceFactory().CreateReference(rin, title, 0));
    } catch (CException* e) {
        // When the row's reference cannot be made, nothing opens. An MFC exception caught by
        // pointer must be released with Delete.
        e->Delete();
        return;
    }
    if (ref)
        OpenReference(*ref);
}
