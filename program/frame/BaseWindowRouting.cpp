// The frame as the post office between windows: routed requests with their
// disc check, the activation commands and the start screen's commands.
#include "core/app/OVAppServices.h"
#include "program/frame/BaseWindow.h"

namespace {

// Receives requests addressed to a main window and passes them on, with the target's id in wParam
// and often a heap object in lParam. DeliverWithDiscCheck asks the target which disc it needs, has
// that disc located and only then delivers, deleting the object if the request fails on the way.
// Menu choices arrive in OnMainMenuCommand, which turns them into frame commands through
// RunCommand; their handlers mostly end in ActivateFeature. As those handlers take no parameters,
// m_nActivationArg carries the argument and has to be set before the command is sent.
constexpr UINT kExitTimer = 128;
constexpr COLORREF kClearColour = RGB(255, 255, 231);

// What travels in lParam is a heap object of the data model (or nothing).
void DeleteRouted(LPARAM lParam) {
    // Deleting through CObject relies on its virtual destructor, so lParam must point to a
    // CObject-derived object or be zero. Status text is a CString and is deleted under its own
    // type in OnSetStatusText.
    delete reinterpret_cast<CObject*>(lParam);
}

} // namespace

// The six start messages share OnStartProgram, which tells them apart by message number. The cloud
// message needs the registered form because its number is held in a variable, not a constant.
BEGIN_MESSAGE_MAP(CBaseWindow, CFrameWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_CLOSE()
ON_WM_SIZE()
ON_WM_ACTIVATE()
ON_WM_SYSCOMMAND()
ON_WM_QUERYNEWPALETTE()
ON_WM_PALETTECHANGED()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_TIMER()
ON_MESSAGE(WM_OV_OPEN_REFERENCE, OnOpenReference)
ON_MESSAGE(WM_OV_OPEN_MEDIA, OnOpenMedia)
ON_MESSAGE(WM_OV_PUSH_STATE, OnPushState)
ON_MESSAGE(WM_OV_STATUS_TEXT, OnSetStatusText)
ON_MESSAGE(WM_OV_HISTORY_RESTORE, OnRestoreState)
ON_MESSAGE(WM_OV_OPEN_TIMELINE_ITEM, OnOpenTimelineItem)
ON_MESSAGE(WM_OV_BUTTON_RELEASED, OnSetButtonState)
ON_MESSAGE(WM_OV_OPEN_SEARCH_HIT, OnOpenSearchHit)
ON_MESSAGE(WM_OV_SHOW_SEARCH_TAB, OnShowSearchTab)
ON_MESSAGE(WM_OV_AUTOMATION_SEARCH, OnAutomationSearch)
ON_MESSAGE(WM_OV_MAIN_MENU_COMMAND, OnMainMenuCommand)
ON_MESSAGE(WM_OV_OPTIONS_CHANGED, OnOptionsChanged)
ON_MESSAGE(WM_OV_MEDIA_PLAY_STATE, OnMediaPlayState)
ON_MESSAGE(WM_OV_OPEN_NOTE_ARTICLE, OnOpenNoteArticle)
ON_MESSAGE(WM_OV_MOVIE_NOTICE, OnMovieNotice)
ON_REGISTERED_MESSAGE(CBaseWindow::s_nInitCloudMsg, OnInitCloud)
ON_MESSAGE(WM_OV_RECENT_TITLES, OnRecentTitles)
ON_MESSAGE(WM_OV_WIZARD_SELECTION, OnTaskcraft)
ON_MESSAGE(WM_OV_START_REPORT_WIZARD, OnStartProgram)
ON_MESSAGE(WM_OV_START_CHART_WIZARD, OnStartProgram)
ON_MESSAGE(WM_OV_START_TIMELINE_WIZARD, OnStartProgram)
ON_MESSAGE(WM_OV_START_WEB_PAGE_WIZARD, OnStartProgram)
ON_MESSAGE(WM_OV_START_QUIZ_WIZARD, OnStartProgram)
ON_MESSAGE(WM_OV_MILLENNIUM, OnStartProgram)
ON_MESSAGE(WM_OV_START_ERAGLASS, OnStartEraglass)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
ON_COMMAND(ID_OV_SHOW_ARTICLE, OnShowArticleWin)
ON_COMMAND(ID_OV_SHOW_WANDERLANE, OnShowWanderlane)
ON_COMMAND(ID_OV_SHOW_ATLAS, OnShowAtlas)
ON_COMMAND(ID_OV_SHOW_ERASCOPE, OnShowErascope)
ON_COMMAND(ID_OV_SHOW_PLUS, OnShowPlus)
ON_COMMAND(ID_OV_SHOW_MEDIA, OnShowMediaWin)
ON_COMMAND(ID_OV_SEARCH_TAB, ShowSearchTab)
ON_COMMAND(ID_OV_DICTIONARY_TAB, ShowDictionaryTab)
ON_COMMAND(ID_OV_GO_BACK, OnGoBack)
ON_COMMAND(ID_OV_GO_FORWARD, OnGoForward)
ON_COMMAND(ID_OV_FILE_HISTORY, OnShowHistory)
END_MESSAGE_MAP()

BOOL CBaseWindow::EnsureDiscFor(UINT nId, LPARAM lParam) {
    COVMainWin* win = FindOrMake(nId);
    if (!win)
        return FALSE;
    // The window answers with the data kind in the high word and the disc number in the low word:
    // a reply of 0x00020003 leads to LocateDisc(2, 3). An exception from LocateDisc passes to the
    // caller, so callers need their own catch.
    const LRESULT need = win->SendMessage(WM_OV_WHICH_DISC, 0, lParam);
    return LocateDisc(HIWORD(need), LOWORD(need));
}

// Owns the object in lParam until the final SendMessage, which hands it to the target; each
// earlier exit must delete it. With bMustExist the target also needs a live window handle, not
// just a window object.
LRESULT CBaseWindow::DeliverWithDiscCheck(UINT nMsg, WPARAM wParam, LPARAM lParam,
                                          BOOL bMustExist) {
    const UINT nId = static_cast<UINT>(wParam);
    COVMainWin* win = FindOrMake(nId);
    if (!win || (bMustExist && !::IsWindow(win->m_hWnd))) {
        DeleteRouted(lParam);
        return 0;
    }
    try {
        if (!EnsureDiscFor(nId, lParam)) {
            DeleteRouted(lParam);
            return 0;
        }
    } catch (CException* e) {
        // A disc this edition does not have: the request goes, and so does
        // its object, which nobody else holds any more.
        DeleteRouted(lParam);
        e->ReportError();
        e->Delete();
        return 0;
    }
    // Outside the try block, because from here on the object is no longer this function's to
    // delete.
    return win->SendMessage(nMsg, wParam, lParam);
}

LRESULT CBaseWindow::OnOpenReference(WPARAM wParam, LPARAM lParam) {
    return DeliverWithDiscCheck(WM_OV_OPEN_REFERENCE, wParam, lParam, FALSE);
}

LRESULT CBaseWindow::OnOpenSearchHit(WPARAM wParam, LPARAM lParam) {
    return DeliverWithDiscCheck(WM_OV_OPEN_SEARCH_HIT, wParam, lParam, TRUE);
}

LRESULT CBaseWindow::OnOpenNoteArticle(WPARAM wParam, LPARAM lParam) {
    return DeliverWithDiscCheck(WM_OV_OPEN_NOTE_ARTICLE, wParam, lParam, TRUE);
}

LRESULT CBaseWindow::OnOpenMedia(WPARAM wParam, LPARAM lParam) {
    COVMainWin* win = FindOrMake(static_cast<UINT>(wParam));
    if (!win) {
        DeleteRouted(lParam);
        return 0;
    }
    // Posted, so the caller goes on before the media window acts, and the object must live until
    // then. No disc is checked on this path.
    win->PostMessage(WM_OV_OPEN_MEDIA, wParam, lParam);
    return 0;
}

LRESULT CBaseWindow::OnOpenTimelineItem(WPARAM wParam, LPARAM lParam) {
    if (COVMainWin* win = FindOrMake(static_cast<UINT>(wParam)))
        win->SendMessage(WM_OV_OPEN_TIMELINE_ITEM, wParam, lParam);
    return 0;
}

LRESULT CBaseWindow::OnMovieNotice(WPARAM wParam, LPARAM lParam) {
    if (COVMainWin* win = FindOrMake(static_cast<UINT>(wParam)))
        win->SendMessage(WM_OV_MOVIE_NOTICE, wParam, lParam);
    return 0;
}

LRESULT CBaseWindow::OnSetStatusText(WPARAM, LPARAM lParam) {
    // Before the status bar exists, or after it is gone, nobody would take the string, so it is
    // freed here.
    if (!m_wndStatus.m_hWnd) {
        delete reinterpret_cast<CString*>(lParam);
        return 0;
    }
    return m_wndStatus.SendMessage(WM_OV_STATUS_TEXT, 0, lParam);
}

LRESULT CBaseWindow::OnSetButtonState(WPARAM, LPARAM lParam) {
    ToToolbar(FALSE, WM_OV_BUTTON_RELEASED, 0, lParam);
    return 0;
}

LRESULT CBaseWindow::OnMediaPlayState(WPARAM, LPARAM lParam) {
    ToToolbar(TRUE, WM_OV_MEDIA_PLAY_STATE, 0, lParam);
    return 0;
}

LRESULT CBaseWindow::OnOptionsChanged(WPARAM, LPARAM) {
    if (m_pCurrentMainWin && m_pCurrentMainWin->m_hWnd)
        m_pCurrentMainWin->SendMessage(WM_OV_OPTIONS_CHANGED, 0, 0);
    return 0;
}

// Shows a main window by id once its disc is found. A missing window or a declined disc ends the
// call quietly, while an exception from the disc check is reported; in each case the current
// window stays as it was.
void CBaseWindow::ActivateFeature(UINT nId, LPARAM lArg) {
    COVMainWin* win = FindOrMake(nId);
    if (!win)
        return;
    try {
        // Zero stands for no particular item, so the window names the disc it needs in general.
        if (!EnsureDiscFor(nId, 0))
            return;
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        return;
    }
    win->SendMessage(WM_OV_ACTIVATE, nId, lArg);
}

void CBaseWindow::OnShowArticleWin() {
    ActivateFeature(idArticleWin, m_nActivationArg);
}

void CBaseWindow::OnShowWanderlane() {
    // The reader waits while the browse list fills.
    EnableWindow(FALSE);
    // Sends its message and so returns only when the window has finished. Exceptions from the disc
    // check are caught inside, so the frame is still enabled again afterwards.
    ActivateFeature(idWanderlaneWin, 0);
    EnableWindow(TRUE);
}

void CBaseWindow::OnShowAtlas() {
    ActivateFeature(idAtlasWin, m_nActivationArg);
}

void CBaseWindow::OnShowErascope() {
    ActivateFeature(idErascopeWin, m_nActivationArg);
}

void CBaseWindow::OnShowPlus() {
    ActivateFeature(idPlusWin, m_nActivationArg);
    // Cleared here as well, so that a later command not coming from the main menu doesn't reuse
    // the argument.
    m_nActivationArg = 0;
}

// Shows the media window only if it already exists and isn't current; unlike ActivateFeature it
// neither creates a window nor checks a disc.
void CBaseWindow::OnShowMediaWin() {
    if (!m_pMedia || m_pMedia == m_pCurrentMainWin)
        return;
    if (m_pCurrentMainWin && m_pCurrentMainWin->m_hWnd) {
        m_pCurrentMainWin->ShowWindow(SW_HIDE);
        // The old window is told it is inactive while m_pCurrentMainWin still points to it; the
        // pointer moves on afterwards, before the media window is activated.
        m_pCurrentMainWin->OnActivateMainWin(FALSE);
    }
    m_pCurrentMainWin = m_pMedia;
    CRect rc;
    GetContentRect(rc);
    m_pMedia->SetWindowPos(&CWnd::wndTop, rc.left, rc.top, rc.Width(), rc.Height(), SWP_SHOWWINDOW);
    m_pMedia->OnActivateMainWin(TRUE);
    m_pMedia->Invalidate(TRUE);
}

// Sends rather than posts, so the command handler has finished before the caller resets
// m_nActivationArg. With a zero lParam MFC treats the message as a menu command, so the high word
// never reaches the ON_COMMAND handlers.
void CBaseWindow::RunCommand(UINT nCommand, LPARAM lParam) {
    SendMessage(WM_COMMAND, MAKEWPARAM(nCommand, LOWORD(lParam)), 0);
}

// Cases that break share the reset of m_nActivationArg at the end. Cases that return by themselves
// must reset it first if they set it, or the next activation would receive a stale value.
LRESULT CBaseWindow::OnMainMenuCommand(WPARAM wParam, LPARAM lParam) {
    const int command = static_cast<int>(wParam);
    switch (command) {
    case idClearWin:
        HideTabs();
        if (m_pClear) {
            if (setClearColour)
                setClearColour(m_pClear, kClearColour);
            ShowMainWin(idClearWin, FALSE);
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            m_bForceShow = TRUE;
        } else {
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        }
        return 1;
    case idMediaWin:
        // Passes through this frame's own OnOpenMedia with no object, which finds or makes the
        // media window and posts the request on.
        SendMessage(WM_OV_OPEN_MEDIA, idMediaWin, 0);
        return 1;
    case idWanderlaneWin:
        RunCommand(ID_OV_SHOW_WANDERLANE, lParam);
        break;
    case idAtlasWin:
        m_nActivationArg = 1;
        RunCommand(ID_OV_SHOW_ATLAS, lParam);
        break;
    case idErascopeWin:
        m_nActivationArg = 1;
        RunCommand(ID_OV_SHOW_ERASCOPE, lParam);
        break;
    case idPlusWin:
        m_nActivationArg = static_cast<int>(lParam);
        RunCommand(ID_OV_SHOW_PLUS, lParam);
        break;
    case 9040:
    case idSearchTab:
        // Both ids open the article window with the search tab; 9040 differs only in passing 1 as
        // the activation argument.
        if (command == 9040)
            m_nActivationArg = 1;
        RunCommand(ID_OV_SHOW_ARTICLE, lParam);
        m_nActivationArg = 0;
        // The article window is activated by the sent command first; the tab command is posted and
        // so runs after this handler, on top of it.
        PostMessage(WM_COMMAND, ID_OV_SEARCH_TAB, 0);
        ToToolbar(TRUE, WM_OV_BUTTON_RELEASED, 0, 2);
        ToToolbar(TRUE, WM_OV_BUTTON_PRESSED, 0, 1);
        return 1;
    case idDictionaryTab:
        RunCommand(ID_OV_SHOW_ARTICLE, lParam);
        m_nActivationArg = 0;
        PostMessage(WM_COMMAND, ID_OV_DICTIONARY_TAB, 0);
        // Mirrors the search case: button 1 is released and 2 pressed, so the toolbar shows one of
        // the two tabs as active.
        ToToolbar(TRUE, WM_OV_BUTTON_RELEASED, 0, 1);
        ToToolbar(TRUE, WM_OV_BUTTON_PRESSED, 0, 2);
        return 1;
    case 201:
        RunCommand(ID_OV_SHOW_ARTICLE, lParam);
        m_nActivationArg = 0;
        // Posted, so the modal wizard selection opens after this handler has returned and the
        // article window is already up.
        PostMessage(WM_OV_WIZARD_SELECTION, 0, 0);
        return 1;
    case 202:
        RunCommand(ID_OV_SHOW_ARTICLE, lParam);
        m_nActivationArg = 0;
        PostMessage(WM_OV_MILLENNIUM, 0, 0);
        return 1;
    case 203:
        RunCommand(ID_OV_SHOW_ARTICLE, lParam);
        break;
    case 9004:
        // The frame disappears at once but is not destroyed here; the timer message follows after
        // two seconds.
        SetTimer(kExitTimer, 2000, nullptr);
        ShowWindow(SW_HIDE);
        EnableWindow(FALSE);
        return 1;
    default:
        return 1;
    }
    m_nActivationArg = 0;
    return 1;
}
