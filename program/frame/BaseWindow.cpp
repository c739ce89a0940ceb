// The frame: its window, its bands, the feature-window factory, showing one
// feature window at a time, the tabs and the frame's own window messages.
#include "program/frame/BaseWindow.h"

#include <algorithm>
#include <utility>

#include "core/app/OVAppServices.h"
#include "core/services/DataFileLocatorService.h"
#include "platform/res/module_table.h"
#include "platform/user/desktop.h"
#include "platform/user/richedit.h"
#include "program/frame/EraglassDispatch.h"

IMPLEMENT_DYNAMIC(CBaseWindow, CFrameWnd)

namespace {

constexpr LPCTSTR kScreen = "Screen";
constexpr UINT kExitTimer = 128;
// Looks again whether a close put off behind a modal loop can go ahead.
constexpr UINT kCloseLaterTimer = 129;
constexpr UINT kCloseLaterMs = 50;
constexpr UINT kFrameIcon = 31234;
// What the content area shows while no feature window covers it: the blank
// window's colour.
constexpr COLORREF kClearColour = RGB(255, 255, 231);

int SizeClass() {
    COVAppServices* app = OVGetAppServices();
    return app ? app->GetScreenSizeClass() : 2;
}

SIZE AppScreenSize() {
    COVAppServices* app = OVGetAppServices();
    if (app && app->GetScreenWidth() > 0)
        return SIZE{app->GetScreenWidth(), app->GetScreenHeight()};
    return SIZE{::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

int ProfileInt(LPCTSTR section, LPCTSTR key, int def) {
    CWinApp* app = AfxGetApp();
    return app ? static_cast<int>(app->GetProfileInt(section, key, def)) : def;
}

void WriteProfileInt(LPCTSTR section, LPCTSTR key, int value) {
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(section, key, value);
}

} // namespace

UINT CBaseWindow::s_nInitCloudMsg = 0;

CBaseWindow::CBaseWindow() {
    // Registered with the first frame: the message numbers are the user's
    // session's, which is not there yet while the program is being loaded.
    if (!s_nInitCloudMsg)
        s_nInitCloudMsg = ::RegisterWindowMessage("CBaseWindow:InitCloud");
}

CBaseWindow::~CBaseWindow() {
    // The forward list goes first, then the back list; the status line and
    // the frame's window after them.
    m_forwardList.DeleteAll();
    m_backList.DeleteAll();
}

void CBaseWindow::SetFeatureMaker(UINT nId, FeatureMaker maker) {
    m_makers[nId] = std::move(maker);
}

void CBaseWindow::SetTabMaker(UINT nId, TabMaker maker) {
    m_tabMakers[nId] = std::move(maker);
}

BOOL CBaseWindow::PreCreateWindow(CREATESTRUCT& cs) {
    if (cs.hMenu && ::IsMenu(cs.hMenu))
        ::DestroyMenu(cs.hMenu);
    cs.hInstance = AfxGetInstanceHandle();
    // The program's own menu, else the one of the screen-size library.
    cs.hMenu = ::LoadMenu(AfxGetResourceHandle(), MAKEINTRESOURCE(IDR_OV_FRAME_MENU));
    if (!cs.hMenu)
        if (HMODULE lib = OVGetResolutionLibrary())
            cs.hMenu = ::LoadMenu(lib, "OVMENU");
    return CFrameWnd::PreCreateWindow(cs);
}

BOOL CBaseWindow::PreTranslateMessage(MSG* pMsg) {
    // A box being typed in copies its own text, and a modal window over the
    // frame (the frame disabled) keeps its keys: no frame keys for either.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST) {
        char name[32] = {};
        if (HWND focus = ::GetFocus())
            ::GetClassName(focus, name, sizeof name);
        const CString cls(name);
        const BOOL typing = cls.CompareNoCase("Edit") == 0 ||
                            cls.CompareNoCase(RICHEDIT_CLASSA) == 0 ||
                            cls.CompareNoCase(RICHEDIT_CLASS10A) == 0;
        if (typing || !IsWindowEnabled())
            return CWnd::PreTranslateMessage(pMsg);
    }
    return CFrameWnd::PreTranslateMessage(pMsg);
}

BOOL CBaseWindow::CreateFrame() {
    HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(kFrameIcon));
    if (!icon)
        if (HMODULE lib = OVGetResolutionLibrary())
            icon = ::LoadIcon(lib, MAKEINTRESOURCE(kFrameIcon));
    LPCTSTR cls = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                                      ::LoadCursor(nullptr, IDC_ARROW), nullptr, icon);
    const SIZE screen = AppScreenSize();
    CRect r(ProfileInt(kScreen, "left", -1), ProfileInt(kScreen, "top", -1),
            ProfileInt(kScreen, "right", -1), ProfileInt(kScreen, "bottom", -1));
    CRect saved = r;
    saved.NormalizeRect();
    if (!(r.left == -1 && r.top == -1 && r.right == -1 && r.bottom == -1)) {
        r.right = std::min<LONG>(r.right, screen.cx);
        r.bottom = std::min<LONG>(r.bottom, screen.cy);
        r.NormalizeRect();
    }
    CRect whole(0, 0, screen.cx, screen.cy);
    CRect meet;
    if (!r.IsRectEmpty() && meet.IntersectRect(&r, &whole)) {
        // Saved on a larger desktop: the saved size, as far as it fits, moved
        // wholly onto this one rather than cut to a sliver at its edge.
        const LONG cx = std::min<LONG>(saved.Width(), screen.cx);
        const LONG cy = std::min<LONG>(saved.Height(), screen.cy);
        r.left = std::clamp<LONG>(saved.left, 0, screen.cx - cx);
        r.top = std::clamp<LONG>(saved.top, 0, screen.cy - cy);
        r.right = r.left + cx;
        r.bottom = r.top + cy;
    } else {
        const int cx = std::min<int>(screen.cx, 800) - 4;
        const int cy = std::min<int>(screen.cy, 600) - 4;
        r.left = (screen.cx - cx) / 2;
        r.top = (screen.cy - cy) / 2;
        r.right = r.left + cx;
        r.bottom = r.top + cy;
    }
    CWinApp* app = AfxGetApp();
    LPCTSTR title = app && app->m_pszAppName ? app->m_pszAppName : "Orvalen 2001";
    return Create(cls, title, WS_OVERLAPPEDWINDOW, r, nullptr, nullptr);
}

void CBaseWindow::OnClose() {
    // The creation may be waiting in a disc prompt: the frame goes once it
    // is whole, not from under its own creation.
    if (m_bCreating) {
        m_bCloseWanted = TRUE;
        return;
    }
    // A modal loop runs (a box opened by a feature window, a menu): the
    // window whose call runs it must not go from under it. The frame
    // closes once every loop has ended.
    if (pl::user::ModalLoopDepth() > 0) {
        // An open menu waits for a click that may never come (the close can
        // come from another program): it is shut, and its loop ends.
        ::EndMenu();
        SetTimer(kCloseLaterTimer, kCloseLaterMs, nullptr);
        return;
    }
    PaintDesktopOverFrame();
    ShowWindow(SW_HIDE);
    CFrameWnd::OnClose();
}

int CBaseWindow::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    m_bCreating = TRUE;
    const int result = CreateBands(lpCreateStruct);
    m_bCreating = FALSE;
    if (result == 0 && m_bCloseWanted)
        PostMessage(WM_CLOSE);
    return result;
}

int CBaseWindow::CreateBands(LPCREATESTRUCT lpCreateStruct) {
    if (Default() == -1)
        return -1;
    (void)lpCreateStruct;
    InstallMenuHook();
    // The Edit menu shows Copy as Ctrl+C: the key is the command wherever
    // the menu's Copy would be.
    ACCEL copy{FVIRTKEY | FCONTROL, 'C', ID_OV_EDIT_COPY};
    m_hAccelTable = ::CreateAcceleratorTable(&copy, 1);
    CRect client;
    GetClientRect(&client);
    if (!m_wndToolbar.Create(this))
        return -1;
    {
        static const int heights[3] = {50, 58, 76};
        const int sc = SizeClass();
        CRect tb;
        m_wndToolbar.GetWindowRect(&tb);
        m_wndToolbar.MoveWindow(0, 0, client.Width(),
                                sc >= 0 && sc <= 2 ? heights[sc] : tb.Height());
    }
    if (!m_wndStatus.Create(this))
        return -1;
    CRect status;
    m_wndStatus.GetWindowRect(&status);
    m_wndStatus.MoveWindow(0, client.bottom - status.Height(), client.Width(), status.Height());
    m_wndStatus.ShowWindow(SW_SHOW);

    if (COVMainWin* clear = CreateMainWin(idClearWin))
        m_pCurrentMainWin = clear;
    CreateMainWin(idArticleWin);
    // A tab that this program has no window for is not present; one that
    // exists and cannot be made stops the frame.
    if (m_tabMakers.count(idSearchTab) && !CreateTabWin(idSearchTab))
        return -1;
    if (m_tabMakers.count(idDictionaryTab) && !CreateTabWin(idDictionaryTab))
        return -1;
    CreateMainWin(idTableWin);
    PostMessage(s_nInitCloudMsg, 0, 0);
    return 0;
}

LRESULT CBaseWindow::OnInitCloud(WPARAM, LPARAM) {
    // The online manager is looked up here once it is part of the program.
    return 0;
}

void CBaseWindow::GetContentRect(CRect& rc) {
    CRect client;
    GetClientRect(&client);
    int top = 0;
    if (m_wndToolbar.m_hWnd) {
        CRect tb;
        m_wndToolbar.GetWindowRect(&tb);
        top = tb.Height();
        m_wndToolbar.MoveWindow(0, 0, client.Width(), top, TRUE);
        m_wndToolbar.UpdateWindow();
    }
    int statusHeight = 0;
    if (m_wndStatus.m_hWnd) {
        CRect st;
        m_wndStatus.GetWindowRect(&st);
        statusHeight = st.Height();
    }
    rc.SetRect(0, top, client.Width(), client.Height() - statusHeight);
    if (rc.bottom < rc.top)
        rc.bottom = rc.top;
}

void CBaseWindow::InvalidateTree(CWnd* pWnd) {
    if (!pWnd || !pWnd->m_hWnd)
        return;
    pWnd->Invalidate(TRUE);
    for (CWnd* child = pWnd->GetWindow(GW_CHILD); child; child = child->GetWindow(GW_HWNDNEXT))
        InvalidateTree(child);
}

void CBaseWindow::LayoutTab(CWnd* pMain, CWnd* pTab) {
    if (!pMain || !pTab || !pTab->m_hWnd)
        return;
    const int sc = SizeClass();
    const int cx = sc == 1 ? 235 : sc == 2 ? 292 : 237;
    CRect client;
    pMain->GetClientRect(&client);
    pTab->SetWindowPos(nullptr, 10, 10, cx, client.Height() - 20,
                       SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    InvalidateTree(pMain);
}

void CBaseWindow::OnSize(UINT nType, int cx, int cy) {
    CFrameWnd::OnSize(nType, cx, cy);
    CRect rc;
    GetContentRect(rc);
    if (m_pCurrentMainWin && m_pCurrentMainWin->m_hWnd)
        m_pCurrentMainWin->MoveWindow(&rc, FALSE);
    if (m_pClear && m_pClear != m_pCurrentMainWin && m_pClear->m_hWnd)
        m_pClear->MoveWindow(&rc, FALSE);
    LayoutTab(m_pCurrentMainWin, m_pSearchTab);
    LayoutTab(m_pCurrentMainWin, m_pDictionaryTab);
    GetContentRect(rc);
    if (m_pCurrentMainWin && m_pCurrentMainWin->m_hWnd) {
        m_pCurrentMainWin->MoveWindow(&rc, FALSE);
        m_pCurrentMainWin->Invalidate(TRUE);
        m_pCurrentMainWin->UpdateWindow();
    } else {
        // Nothing covers the content area: it shows the blank colour.
        InvalidateRect(&rc, FALSE);
    }
    if (m_wndStatus.m_hWnd) {
        CRect st;
        m_wndStatus.GetWindowRect(&st);
        m_wndStatus.MoveWindow(0, cy - st.Height(), cx, st.Height(), TRUE);
        m_wndStatus.UpdateWindow();
    }
}

COVMainWin** CBaseWindow::MemberFor(UINT nId) {
    switch (nId) {
    case idArticleWin:
        return &m_pArticle;
    case idWanderlaneWin:
        return &m_pWanderlane;
    case idAtlasWin:
        return &m_pAtlas;
    case idTableWin:
        return &m_pTable;
    case idMediaWin:
        return &m_pMedia;
    case idErascopeWin:
        return &m_pErascope;
    case idPlusWin:
        return &m_pPlus;
    case idClearWin:
        return &m_pClear;
    default:
        return nullptr;
    }
}

COVMainWin* CBaseWindow::CreateMainWin(UINT nId) {
    CRect client, content;
    GetClientRect(&client);
    GetContentRect(content);
    if (nId != idMediaWin && !LocateDisc(1, 1))
        return nullptr;
    COVMainWin** member = MemberFor(nId);
    if (!member) {
        AfxMessageBox("Cannot Create Unknown Main Window ID", MB_OK);
        return nullptr;
    }
    // A feature window of the table that this program does not have yet is
    // refused as one whose creation failed: no window, nothing said.
    auto maker = m_makers.find(nId);
    if (maker == m_makers.end())
        return nullptr;
    COVMainWin* win = maker->second.construct();
    *member = win;
    if (!win || !maker->second.create(win, nId == idClearWin ? client : content, this)) {
        delete win;
        *member = nullptr;
        return nullptr;
    }
    return win;
}

CWnd* CBaseWindow::CreateTabWin(UINT nId) {
    if (nId != idSearchTab && nId != idDictionaryTab) {
        AfxMessageBox("Cannot Create Unknown Tab Window ID", MB_OK);
        return nullptr;
    }
    auto maker = m_tabMakers.find(nId);
    if (maker == m_tabMakers.end())
        return nullptr; // not part of this program yet
    CWnd* tab = maker->second.construct();
    if (!tab)
        return nullptr;
    maker->second.create(tab, nId == idSearchTab ? CPoint(10, 16) : CPoint(10, 10), this);
    (nId == idSearchTab ? m_pSearchTab : m_pDictionaryTab) = tab;
    return tab;
}

COVMainWin* CBaseWindow::GetWanderlaneMainWin(BOOL bCreate) {
    if (!m_pWanderlane && bCreate)
        CreateMainWin(idWanderlaneWin);
    return m_pWanderlane;
}

COVMainWin* CBaseWindow::FindOrMake(UINT nId) {
    if (CWnd* child = GetDlgItem(static_cast<int>(nId)))
        if (auto* win = dynamic_cast<COVMainWin*>(CWnd::FromHandlePermanent(child->m_hWnd)))
            return win;
    return CreateMainWin(nId);
}

BOOL CBaseWindow::LocateDisc(int nKind, int nDisc) {
    std::string folder;
    return OVLocateDataFile(folder, nKind, nDisc, TRUE);
}

void CBaseWindow::RecordTabsInArticle() {
    auto inArticle = [this](CWnd* tab) {
        return tab && tab->m_hWnd && tab->IsWindowVisible() && m_pArticle &&
               tab->GetParent() == m_pArticle;
    };
    m_bSearchInArticle = inArticle(m_pSearchTab);
    m_bDictionaryInArticle = inArticle(m_pDictionaryTab);
}

LRESULT CBaseWindow::ShowMainWin(UINT nId, BOOL bNoTabRestore) {
    COVMainWin* win = FindOrMake(nId);
    if (!win)
        return FALSE;
    if (!m_bForceShow && win == m_pCurrentMainWin) {
        m_bForceShow = FALSE;
        return FALSE;
    }
    COVMainWin* old = m_pCurrentMainWin;
    if (old && old == m_pArticle)
        RecordTabsInArticle();
    if (!m_bForceShow && old && old->m_hWnd) {
        old->OnActivateMainWin(FALSE);
        old->ShowWindow(SW_HIDE);
    }
    if (old && old != m_pClear && old != m_pArticle) {
        for (CWnd* tab : {m_pSearchTab, m_pDictionaryTab})
            if (tab && tab->m_hWnd && tab->GetParent() == old)
                tab->ShowWindow(SW_HIDE);
    }
    CRect rc;
    GetContentRect(rc);
    m_pCurrentMainWin = win;
    // The Edit menu's article-only items belong with the menus; the font
    // size is the article window's once, the first time it shows.
    HMENU menu = ::GetMenu(m_hWnd);
    if (menu) {
        const UINT state = win == m_pArticle ? MF_ENABLED : MF_GRAYED;
        ::EnableMenuItem(menu, ID_OV_FILE_SAVE_AS, MF_BYCOMMAND | state);
        ::EnableMenuItem(menu, ID_OV_EDIT_SELECT_ALL, MF_BYCOMMAND | state);
        // The Font size submenu has no command of its own: by its place.
        if (HMENU edit = ::GetSubMenu(menu, 1))
            ::EnableMenuItem(edit, 4, MF_BYPOSITION | state);
    }
    if (win == m_pArticle && m_bFontSizePending) {
        int size = ProfileInt(kScreen, "Font Size", -1);
        if (size < 0)
            size = SizeClass();
        if (size >= 0 && size <= 2) {
            if (menu)
                for (UINT id = ID_OV_FONT_SMALL; id <= ID_OV_FONT_LARGE; ++id)
                    ::CheckMenuItem(menu, id,
                                    MF_BYCOMMAND | (id == ID_OV_FONT_SMALL + static_cast<UINT>(size)
                                                        ? MF_CHECKED
                                                        : MF_UNCHECKED));
            win->SendMessage(WM_OV_FONT_SIZE, 0, size);
        }
        m_bFontSizePending = FALSE;
    }
    win->SetWindowPos(&CWnd::wndTop, rc.left, rc.top, rc.Width(), rc.Height(), SWP_SHOWWINDOW);
    win->SetFocus();
    win->OnActivateMainWin(TRUE);
    win->Invalidate(TRUE);
    if (!bNoTabRestore && win == m_pArticle) {
        if (m_bSearchInArticle)
            OnShowSearchTab(0, 0);
        else if (m_bDictionaryInArticle)
            OnShowDictionaryTab(0, 0);
    }
    if (win != m_pClear) {
        auto visibleIn = [win](CWnd* tab) {
            return tab && tab->m_hWnd && tab->IsWindowVisible() && tab->GetParent() == win;
        };
        ToToolbar(FALSE, visibleIn(m_pSearchTab) ? WM_OV_BUTTON_PRESSED : WM_OV_BUTTON_RELEASED, 0,
                  1);
        ToToolbar(FALSE, visibleIn(m_pDictionaryTab) ? WM_OV_BUTTON_PRESSED : WM_OV_BUTTON_RELEASED,
                  0, 2);
        ToToolbar(TRUE, WM_OV_TOOLBAR_FEATURE, nId, 0);
        ToToolbar(TRUE, WM_OV_MEDIA_PLAY_STATE, 0, 0);
    }
    m_bForceShow = FALSE;
    return TRUE;
}

void CBaseWindow::ToToolbar(BOOL bPost, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (!m_wndToolbar.m_hWnd)
        return;
    if (bPost)
        m_wndToolbar.PostMessage(nMsg, wParam, lParam);
    else
        m_wndToolbar.SendMessage(nMsg, wParam, lParam);
}

CWnd* CBaseWindow::GetToolkitWnd() const {
    return GetToolkit();
}

void CBaseWindow::CollapseToolkit() {
    if (CToolkit* kit = GetToolkit(); kit && kit->m_hWnd)
        kit->Collapse();
}

void CBaseWindow::StopMediaForHome() {
    if (m_pMedia && m_pMedia->m_hWnd)
        if (auto* media = dynamic_cast<IMediaDisplayWindow*>(m_pMedia))
            media->StopMedia();
    if (m_pArticle && m_pArticle->m_hWnd)
        if (auto* article = dynamic_cast<IArticleWindow*>(m_pArticle)) {
            article->CancelFilmStripScroll();
            article->StopTextSound();
        }
}

void CBaseWindow::HideTabs() {
    for (CWnd* tab : {m_pSearchTab, m_pDictionaryTab})
        if (tab && tab->m_hWnd)
            tab->ShowWindow(SW_HIDE);
}

BOOL CBaseWindow::ShowClearWindow(COLORREF cr) {
    HideTabs();
    if (!m_pClear) {
        // Without the blank window the frame paints the blank colour itself.
        Invalidate(FALSE);
        return FALSE;
    }
    if (setClearColour)
        setClearColour(m_pClear, cr);
    ShowMainWin(idClearWin, FALSE);
    m_bForceShow = TRUE;
    return TRUE;
}

void CBaseWindow::ShowSearchTab() {
    ShowTab(idSearchTab);
}

void CBaseWindow::ShowDictionaryTab() {
    ShowTab(idDictionaryTab);
}

void CBaseWindow::ShowTab(UINT nId) {
    const BOOL search = nId == idSearchTab;
    CWnd*& tab = search ? m_pSearchTab : m_pDictionaryTab;
    CWnd* other = search ? m_pDictionaryTab : m_pSearchTab;
    BOOL& firstShow = search ? m_bSearchFirstShow : m_bDictionaryFirstShow;
    const LPARAM code = search ? 1 : 2;
    try {
        if (!LocateDisc(1, 1) || (!tab && !CreateTabWin(nId))) {
            // The tab's button does not stay down.
            ToToolbar(TRUE, WM_OV_BUTTON_RELEASED, 0, code);
            return;
        }
        if (m_pCurrentMainWin && tab->GetParent() != m_pCurrentMainWin)
            m_pCurrentMainWin->AdoptChild(tab);
        if (firstShow) {
            LayoutTab(m_pCurrentMainWin, tab);
            firstShow = FALSE;
        }
        if (other && other->m_hWnd)
            other->ShowWindow(SW_HIDE);
        if (m_pCurrentMainWin && m_pCurrentMainWin->GetDlgCtrlID() == idArticleWin)
            m_pCurrentMainWin->SendMessage(WM_OV_TAB_SHOWN, 0, code);
        if (tab->m_hWnd && !tab->IsWindowVisible())
            tab->ShowWindow(SW_SHOW);
    } catch (CUserException* e) {
        e->Delete();
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
    }
}

LRESULT CBaseWindow::OnAutomationSearch(WPARAM wParam, LPARAM lParam) {
    auto* query = reinterpret_cast<CString*>(lParam);
    auto* tab = dynamic_cast<ISearchTab*>(GetSearchTabWin());
    if (!tab) {
        delete query;
        return 0;
    }
    tab->SearchFor(query, static_cast<BOOL>(wParam));
    return 1;
}

LRESULT CBaseWindow::OnShowSearchTab(WPARAM, LPARAM) {
    ShowSearchTab();
    ToToolbar(FALSE, WM_OV_BUTTON_PRESSED, 0, 1);
    return 0;
}

LRESULT CBaseWindow::OnShowDictionaryTab(WPARAM, LPARAM) {
    ShowDictionaryTab();
    ToToolbar(FALSE, WM_OV_BUTTON_PRESSED, 0, 2);
    return 0;
}

void CBaseWindow::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CFrameWnd::OnActivate(nState, pWndOther, bMinimized);
    // The connection may have come or gone while another program was active.
    if (nState != WA_INACTIVE && m_pOnline)
        m_pOnline->UpdateState();
    // The atlas calculator comes with the atlas window.
    if (m_pCurrentMainWin && m_pCurrentMainWin == m_pArticle) {
        if (nState == WA_INACTIVE) {
            CWnd* focus = CWnd::GetFocus();
            m_hArticleFocus = focus ? focus->m_hWnd : nullptr;
        } else {
            if (m_hArticleFocus && ::IsWindow(m_hArticleFocus))
                ::SetFocus(m_hArticleFocus);
            InvalidateTree(m_pArticle);
        }
    }
}

void CBaseWindow::OnSysCommand(UINT nID, LPARAM lParam) {
    CFrameWnd::OnSysCommand(nID, lParam);
}

BOOL CBaseWindow::OnQueryNewPalette() {
    if (!m_pCurrentMainWin || !m_pCurrentMainWin->m_hWnd)
        return FALSE;
    return static_cast<BOOL>(m_pCurrentMainWin->SendMessage(WM_QUERYNEWPALETTE));
}

void CBaseWindow::OnPaletteChanged(CWnd* pFocusWnd) {
    IFeatureApp* app = OVGetFeatureApp();
    if (!m_pCurrentMainWin || !m_pCurrentMainWin->m_hWnd || (app && app->IsStartScreenOpen()))
        return;
    m_pCurrentMainWin->SendMessage(
        WM_PALETTECHANGED, reinterpret_cast<WPARAM>(pFocusWnd ? pFocusWnd->m_hWnd : nullptr));
}

BOOL CBaseWindow::OnEraseBkgnd(CDC*) {
    return TRUE;
}

void CBaseWindow::OnPaint() {
    CPaintDC dc(this);
    // The feature windows cover the content area; while none does, the
    // area shows the blank colour rather than whatever lay there before.
    if (m_pCurrentMainWin && m_pCurrentMainWin->m_hWnd && m_pCurrentMainWin->IsWindowVisible())
        return;
    CRect rc;
    GetContentRect(rc);
    dc.FillSolidRect(&rc, kClearColour);
}

void CBaseWindow::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent == kExitTimer) {
        KillTimer(kExitTimer);
        SendMessage(WM_CLOSE);
        return;
    }
    if (nIDEvent == kCloseLaterTimer) {
        if (pl::user::ModalLoopDepth() == 0) {
            KillTimer(kCloseLaterTimer);
            PostMessage(WM_CLOSE);
        }
        return;
    }
    CFrameWnd::OnTimer(nIDEvent);
}

void CBaseWindow::OnDestroy() {
    WINDOWPLACEMENT wp;
    wp.length = sizeof wp;
    if (GetWindowPlacement(&wp)) {
        WriteProfileInt(kScreen, "max", IsZoomed() ? 1 : 0);
        WriteProfileInt(kScreen, "left", wp.rcNormalPosition.left);
        WriteProfileInt(kScreen, "top", wp.rcNormalPosition.top);
        WriteProfileInt(kScreen, "right", wp.rcNormalPosition.right);
        WriteProfileInt(kScreen, "bottom", wp.rcNormalPosition.bottom);
    }
    RemoveMenuHook();
    if (m_hAccelTable) {
        ::DestroyAcceleratorTable(m_hAccelTable);
        m_hAccelTable = nullptr;
    }
    if (m_bEraglassUsed) {
        // The timeline viewer this frame drove goes with it.
        CEraglassDispatch viewer;
        if (viewer.AttachRunning())
            viewer.Close();
    }
    m_pCurrentMainWin = nullptr;
    for (COVMainWin** w : {&m_pArticle, &m_pClear, &m_pWanderlane, &m_pAtlas, &m_pErascope,
                           &m_pMedia, &m_pTable, &m_pPlus}) {
        if (*w) {
            (*w)->DestroyWindow();
            delete *w;
            *w = nullptr;
        }
    }
    for (CWnd** t : {&m_pSearchTab, &m_pDictionaryTab}) {
        if (*t) {
            (*t)->DestroyWindow();
            delete *t;
            *t = nullptr;
        }
    }
    CFrameWnd::OnDestroy();
}
