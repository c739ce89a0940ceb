// The frame's menu bar: its commands, the state of each item before a menu
// opens and before a command runs, font sizes, the recent titles, help, the
// end of the program and the hook that opens a menu under the resting pointer.
#include "core/app/OVAppServices.h"
#include "platform/shell/help.h"
#include "platform/user/desktop.h"
#include "program/frame/BaseWindow.h"

namespace {

// The profile section that holds LOCKED and CD2. Reading and writing must use the same text, or a
// restored value lands where nobody looks for it.
constexpr LPCTSTR kEdition = "Orvalen 2001";
// Positions 0 to 5 of the File menu stay as they are. Everything from position 6 on is thrown away
// and rebuilt with the recent titles, so an item added to the fixed part has to raise this number.
constexpr int kFileMenuFixedItems = 6;
constexpr int kMaxRecentTitles = 5;

CString ProfileString(LPCTSTR section, LPCTSTR key) {
    CWinApp* app = AfxGetApp();
    return app ? app->GetProfileString(section, key, "") : CString();
}

void WriteProfileText(LPCTSTR section, LPCTSTR key, LPCTSTR value) {
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(section, key, value);
}

// The one frame whose menu bar the mouse hook watches.
CBaseWindow* g_pHookFrame = nullptr;

// Gives the zero-based position of the menu bar item at a screen point, or -1 when the window has
// no menu or the point is on no item. The hook relies on -1 to mean "not on the bar".
int MenuBarItemAt(HWND hWnd, POINT pt) {
    HMENU menu = hWnd ? ::GetMenu(hWnd) : nullptr;
    return menu ? ::MenuItemFromPoint(hWnd, menu, pt) : -1;
}

// Without application services help is refused. A missing feature application only means that no
// start screen can be in the way, so it does not block help.
BOOL HelpAllowed() {
    COVAppServices* app = OVGetAppServices();
    IFeatureApp* feature = OVGetFeatureApp();
    return app && app->IsHelpEnabled() && !(feature && feature->IsStartScreenOpen());
}

// The help file beside the program: its name with ".htm", a page the desktop's
// browser shows, each topic an anchor named by its context number.
CString HelpFile() {
    CWinApp* app = AfxGetApp();
    // A path the application has set wins over the one built below.
    if (app && app->m_pszHelpFilePath)
        return app->m_pszHelpFilePath;
    COVAppServices* services = OVGetAppServices();
    CString folder = services ? services->GetProgramFolder() : CString();
    // The parts are joined without a separator, so the program folder has to end in one. The
    // literal name serves only when the application has no executable name.
    return folder + (app && app->m_pszExeName ? app->m_pszExeName : "ov01k7ms") + ".htm";
}

// Help that cannot be shown says so to the reader, not only on stderr.
void ShowHelp(HWND hwnd, UINT command, ULONG_PTR data) {
    const CString file = HelpFile();
    ::SetLastError(0);
    // The last error was cleared just before this call, so ERROR_FILE_NOT_FOUND below belongs to
    // this attempt and not to some earlier failure.
    if (::WinHelp(hwnd, file, command, data))
        return;
    CString text;
    if (::GetLastError() == ERROR_FILE_NOT_FOUND)
        text.Format("The help file %s could not be found. Install Orvalen again to put it back.",
                    static_cast<LPCTSTR>(file));
    else
        text = "Help could not be shown: no web browser could be started on this desktop.";
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

// Which commands the frame answers itself; the feature and tab commands of
// the toolbar have their entries in the message map.
struct CBaseWindow::CommandRow {
    // Both ends belong to the range. A row for a single command has the same value in both.
    UINT first;
    UINT last;
};

// Finds the range that holds a command, or null. The ranges depend on the numeric order of the
// identifiers: giving a command a new number can move it in or out of a row, and a command in no
// row goes on to the message map instead of RunMenuCommand.
const CBaseWindow::CommandRow* CBaseWindow::FindCommand(UINT nId) {
    static const CommandRow rows[] = {
        {ID_OV_FILE_SAVE_AS, ID_OV_EDIT_COPY},
        {ID_OV_EDIT_SELECT_ALL, ID_OV_ONLINE_DISCONNECT},
        {ID_OV_ONLINE_CONFIGURE, ID_OV_ONLINE_CONFIGURE},
        {ID_OV_TOOLS_STICKY_LIST, ID_OV_TOOLS_CLEAR_HIGHLIGHTS},
        {ID_OV_HELP_ABOUT, ID_OV_HELP_ABOUT},
        {ID_OV_HELP_BRIGHTMARK, ID_OV_HELP_BRIGHTMARK},
        {ID_OV_FONT_SMALL, ID_OV_FONT_LARGE},
        {ID_OV_RECENT_FIRST, ID_OV_CONTRIBUTORS_LAST},
        {ID_OV_ONLINE_DOWNLOAD_DIR, ID_OV_ONLINE_DOWNLOAD_DIR},
        {ID_OV_TOOLS_NOTEPAD, ID_OV_FILE_OPTIONS},
        {ID_OV_TOOLS_WIZARDS, ID_OV_TOOLS_WIZARDS},
        {ID_OV_TOOLS_WORD_PROCESSOR, ID_OV_TOOLS_SAIL_CENTURIES},
        {ID_OV_HELP_FINDER, ID_OV_HELP_FINDER},
        {ID_OV_CONTEXT_HELP, ID_OV_HELP_TOPICS},
    };
    for (const CommandRow& r : rows)
        if (nId >= r.first && nId <= r.last)
            return &r;
    return nullptr;
}

// Takes the listed commands before the normal routing sees them. Update requests go to
// UpdateMenuCommand and clicks to RunMenuCommand, while other notification codes and unlisted
// commands take the base class's route.
BOOL CBaseWindow::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (FindCommand(nID)) {
        if (nCode == static_cast<int>(CN_UPDATE_COMMAND_UI)) {
            UpdateMenuCommand(nID, static_cast<CCmdUI*>(pExtra));
            return TRUE;
        }
        if (nCode == CN_COMMAND) {
            // With pHandlerInfo set, the caller only asks whether a handler exists. The answer is
            // TRUE, but the command must not run.
            if (!pHandlerInfo)
                RunMenuCommand(nID);
            return TRUE;
        }
    }
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// Null when the article window was never made, has lost its window or lacks the interface, so
// callers test the result before each use.
IArticleWindow* CBaseWindow::Article() const {
    return m_pArticle && m_pArticle->m_hWnd ? dynamic_cast<IArticleWindow*>(m_pArticle) : nullptr;
}

// Only "y" or "Y" locks; "yes" does not. The profile is read on each call, so a change counts the
// next time a menu item is updated.
BOOL CBaseWindow::IsLocked() const {
    return ProfileString(kEdition, "LOCKED").CompareNoCase("y") == 0;
}

// True when the visible dictionary tab, or a child inside it, has the keyboard focus. Copy asks
// this both when its item is updated and when it runs, so both speak of the same window. The
// interface is tested here, which is why those two places use their cast without checking it.
BOOL CBaseWindow::DictionaryDecides() const {
    if (!m_pDictionaryTab || !m_pDictionaryTab->m_hWnd || !m_pDictionaryTab->IsWindowVisible() ||
        !dynamic_cast<IDictionaryTab*>(m_pDictionaryTab))
        return FALSE;
    CWnd* focus = CWnd::GetFocus();
    return focus && (focus->m_hWnd == m_pDictionaryTab->m_hWnd ||
                     ::IsChild(m_pDictionaryTab->m_hWnd, focus->m_hWnd));
}

// Sets the state of one item from the current window, the article window and the online manager,
// each of which may be missing. Rules that need the article on show test articleCurrent; clearing
// an article's highlights needs only that the article window exists.
void CBaseWindow::UpdateMenuCommand(UINT nId, CCmdUI* pCmdUI) {
    COVMainWin* current = m_pCurrentMainWin;
    const BOOL articleCurrent = current && current == m_pArticle;
    IArticleWindow* article = Article();
    IOnlineManager* online = m_pOnline;
    switch (nId) {
    case ID_OV_FILE_SAVE_AS:
        pCmdUI->Enable(articleCurrent);
        break;
    case ID_OV_FILE_PRINT:
        pCmdUI->Enable(current && current->CanPrint());
        break;
    case ID_OV_EDIT_COPY:
        if (DictionaryDecides())
            dynamic_cast<IDictionaryTab*>(m_pDictionaryTab)->OnUpdateCopy(pCmdUI);
        else if (current)
            current->OnUpdateCopy(pCmdUI);
        else
            pCmdUI->Enable(FALSE);
        break;
    case ID_OV_EDIT_SELECT_ALL:
        if (articleCurrent)
            pCmdUI->Enable(article && article->IsTextFocused());
        else if (current)
            current->OnUpdateSelectAll(pCmdUI);
        else
            pCmdUI->Enable(FALSE);
        break;
    case ID_OV_EDIT_FIND:
        pCmdUI->Enable(articleCurrent && article && article->GetLocalArticleRin() != 0);
        break;
    case ID_OV_EDIT_FIND_NEXT:
        pCmdUI->Enable(articleCurrent && article && article->GetLocalArticleRin() != 0 &&
                       article->CanFindNext());
        break;
    case ID_OV_ONLINE_CONNECT: {
        // Connect and Disconnect work as a pair of check marks. When both are enabled, being
        // online checks Connect and being offline checks Disconnect; a disabled one carries no
        // mark.
        const BOOL on = online && online->IsAvailable() && !online->IsIspNotConnected();
        pCmdUI->Enable(on);
        pCmdUI->SetCheck(on && online->IsOnline() ? 1 : 0);
        break;
    }
    case ID_OV_ONLINE_DISCONNECT: {
        const BOOL on = online && online->IsAvailable() && !online->IsConnectionExternal();
        pCmdUI->Enable(on);
        pCmdUI->SetCheck(on && !online->IsOnline() ? 1 : 0);
        break;
    }
    case ID_OV_ONLINE_CONFIGURE:
    case ID_OV_ONLINE_DOWNLOAD_DIR:
    case ID_OV_FILE_OPTIONS:
        pCmdUI->Enable(!IsLocked());
        break;
    case ID_OV_TOOLS_CLEAR_ARTICLE_HIGHLIGHTS:
        pCmdUI->Enable(article && article->HasHighlights());
        break;
    case ID_OV_TOOLS_STICKY_LIST:
    case ID_OV_TOOLS_NOTEPAD:
    case ID_OV_TOOLS_SAIL_CENTURIES:
        break; // as the menu has them
    default:
        // Without a rule of its own an item is enabled: the frame handles it.
        pCmdUI->Enable(TRUE);
        break;
    }
}

// Both Help commands go through the article window, made here if need be, and its disc. Without
// either of them nothing happens, not even the About window. lArg is 0 for About and 1 for the
// other command.
void CBaseWindow::OnFeatureActivation(UINT nId, LPARAM lArg) {
    COVMainWin* win = FindOrMake(idArticleWin);
    if (!win || !EnsureDiscFor(idArticleWin, 0))
        return;
    // The send returns only after the article window has handled the activation, so the About
    // window opens after that.
    win->SendMessage(WM_OV_ACTIVATE, idArticleWin, lArg);
    if (nId == ID_OV_HELP_ABOUT && commandWindows.about) {
        CWaitCursor wait;
        commandWindows.about(this);
    }
}

void CBaseWindow::RunMenuCommand(UINT nId) {
    COVMainWin* current = m_pCurrentMainWin;
    const BOOL articleCurrent = current && current == m_pArticle;
    // Sends to the article window only if it already exists. These commands do not make one.
    auto toArticle = [this](UINT msg, WPARAM w, LPARAM l) {
        if (m_pArticle && m_pArticle->m_hWnd)
            m_pArticle->SendMessage(msg, w, l);
    };
    // The recent titles are counted from 0: ID_OV_RECENT_FIRST + 2 sends 2, the third title in the
    // menu.
    if (nId >= ID_OV_RECENT_FIRST && nId <= ID_OV_RECENT_LAST) {
        toArticle(WM_OV_OPEN_RECENT, 0, static_cast<LPARAM>(nId - ID_OV_RECENT_FIRST));
        return;
    }
    // The contributors are counted from 1, unlike the recent titles: the first identifier sends 1.
    // Here the article window is made if it is missing.
    if (nId >= ID_OV_CONTRIBUTORS_FIRST && nId <= ID_OV_CONTRIBUTORS_LAST) {
        COVMainWin* win = FindOrMake(idArticleWin);
        if (win && EnsureDiscFor(idArticleWin, 0))
            win->SendMessage(WM_OV_CONTRIBUTORS, idArticleWin,
                             static_cast<LPARAM>(nId - ID_OV_CONTRIBUTORS_FIRST + 1));
        return;
    }
    switch (nId) {
    case ID_OV_FILE_SAVE_AS:
        if (articleCurrent)
            current->SendMessage(WM_OV_SAVE_AS);
        break;
    case ID_OV_FILE_PRINT:
        if (current)
            current->Print();
        break;
    case ID_OV_FILE_PRINT_SETUP:
        if (CWinApp* app = AfxGetApp())
            app->OnFilePrintSetup();
        break;
    case ID_OV_FILE_EXIT:
        OnFileExit();
        break;
    case ID_OV_EDIT_COPY:
        if (DictionaryDecides())
            dynamic_cast<IDictionaryTab*>(m_pDictionaryTab)->Copy();
        else if (current)
            current->Copy();
        break;
    case ID_OV_EDIT_SELECT_ALL:
        if (articleCurrent)
            current->SendMessage(WM_OV_SELECT_ALL);
        else if (current)
            current->SelectAll();
        break;
    case ID_OV_EDIT_FIND:
        OnFind();
        break;
    case ID_OV_EDIT_FIND_NEXT:
        if (current && current->GetDlgCtrlID() == static_cast<int>(idArticleWin))
            current->SendMessage(WM_OV_FIND_NEXT);
        break;
    case ID_OV_ONLINE_CONNECT:
        // Choosing Connect while already online does nothing, just as Disconnect does nothing
        // while offline.
        if (m_pOnline && !m_pOnline->IsOnline())
            m_pOnline->Connect();
        break;
    case ID_OV_ONLINE_DISCONNECT:
        if (m_pOnline && m_pOnline->IsOnline()) {
            if (m_pOnline->IsDownloading())
                AfxMessageBox("Sorry.  You cannot disconnect while a download is in progress.");
            else
                m_pOnline->Disconnect();
        }
        break;
    case ID_OV_ONLINE_CONFIGURE:
        if (m_pOnline)
            m_pOnline->ChangeCacheDirectory();
        break;
    case ID_OV_ONLINE_DOWNLOAD_DIR:
        if (m_pOnline)
            m_pOnline->DeleteDownloadedFiles();
        break;
    case ID_OV_TOOLS_STICKY_LIST:
        if (commandWindows.stickyList)
            if (CWnd* list = commandWindows.stickyList()) {
                // The send runs the list and returns when it is done. The object belongs to the
                // frame, so its class must not delete itself when its window goes.
                list->SendMessage(WM_OV_STICKY_LIST_RUN, static_cast<WPARAM>(-1), 0);
                // The list may have closed its own window while it ran, in which case only the
                // object is left to delete.
                if (list->m_hWnd)
                    list->DestroyWindow();
                delete list;
            }
        break;
    case ID_OV_TOOLS_CLEAR_HIGHLIGHTS:
        toArticle(WM_OV_CLEAR_ALL_HIGHLIGHTS, 0, 0);
        break;
    case ID_OV_TOOLS_CLEAR_ARTICLE_HIGHLIGHTS:
        toArticle(WM_OV_CLEAR_ARTICLE_HIGHLIGHTS, 0, 0);
        break;
    case ID_OV_HELP_ABOUT:
        OnFeatureActivation(nId, 0);
        break;
    case ID_OV_HELP_BRIGHTMARK:
        OnFeatureActivation(nId, 1);
        break;
    case ID_OV_FONT_SMALL:
    case ID_OV_FONT_MEDIUM:
    case ID_OV_FONT_LARGE:
        OnFontSize(nId);
        break;
    case ID_OV_TOOLS_NOTEPAD:
        OnToolsNotepad();
        break;
    case ID_OV_TOOLS_WORD_PROCESSOR:
        OnToolsWordProcessor();
        break;
    case ID_OV_FILE_OPTIONS:
        OnOptions();
        break;
    case ID_OV_TOOLS_WIZARDS:
        OnTaskcraft(0, 0);
        break;
    case ID_OV_TOOLS_SAIL_CENTURIES:
        SendMessage(WM_OV_MILLENNIUM, 0, 0);
        break;
    case ID_OV_HELP_TOPICS:
    case ID_OV_HELP_FINDER:
        if (HelpAllowed())
            ShowHelp(m_hWnd, HELP_FINDER, 0);
        break;
    case ID_OV_HELP:
        // Help on what is shown, as F1 gives it.
        SendMessage(WM_COMMANDHELP, 0, 0);
        break;
    case ID_OV_CONTEXT_HELP:
        OnContextHelp();
        break;
    default:
        break;
    }
}

// Checks the chosen size in the menu, stores it and then tells the window on show. Hidden feature
// windows get no message from here.
void CBaseWindow::OnFontSize(UINT nId) {
    // The size is the distance from the first identifier, so Small is 0 and the identifiers have
    // to stay in sequence.
    const int value = static_cast<int>(nId - ID_OV_FONT_SMALL);
    if (HMENU menu = ::GetMenu(m_hWnd))
        for (UINT id = ID_OV_FONT_SMALL; id <= ID_OV_FONT_LARGE; ++id)
            ::CheckMenuItem(menu, id, MF_BYCOMMAND | (id == nId ? MF_CHECKED : MF_UNCHECKED));
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt("Screen", "Font Size", value);
    if (m_pCurrentMainWin && m_pCurrentMainWin->m_hWnd)
        m_pCurrentMainWin->SendMessage(WM_OV_FONT_SIZE, 0, value);
}

// Rebuilds the tail of the File menu. wParam is the number of titles and lParam a CStringArray
// that the sender hands over and must not use again; it is freed on the early return as well.
LRESULT CBaseWindow::OnRecentTitles(WPARAM wParam, LPARAM lParam) {
    // The list is the frame's in every case.
    std::unique_ptr<CStringArray> titles(reinterpret_cast<CStringArray*>(lParam));
    HMENU menu = ::GetMenu(m_hWnd);
    HMENU file = menu ? ::GetSubMenu(menu, 0) : nullptr;
    if (!file || !titles)
        return 0;
    // Deleting position 6 moves the following items up, so the same position is deleted until six
    // remain. The break keeps a failing DeleteMenu from looping for ever.
    while (::GetMenuItemCount(file) > kFileMenuFixedItems)
        if (!::DeleteMenu(file, kFileMenuFixedItems, MF_BYPOSITION))
            break;
    ::AppendMenu(file, MF_SEPARATOR, 0, nullptr);
    // The smallest of the three counts wins, so GetAt stays inside the array: wParam 8 with 3
    // titles gives 3, and wParam 8 with 7 titles gives 5.
    const int n = std::min({static_cast<int>(wParam), kMaxRecentTitles, titles->GetSize()});
    for (int i = 0; i < n; ++i) {
        CString text;
        // The ampersand makes the number the item's access key, so the first title reads "&1" and
        // its text. Its identifier is ID_OV_RECENT_FIRST + i, from which RunMenuCommand gets i
        // back.
        text.Format("&%d %s", i + 1, static_cast<LPCTSTR>(titles->GetAt(i)));
        ::AppendMenu(file, MF_STRING, ID_OV_RECENT_FIRST + static_cast<UINT>(i), text);
    }
    DrawMenuBar();
    return 0;
}

void CBaseWindow::OnFind() {
    try {
        // LocateDisc takes the kind first and the disc second. If disc 1 cannot be located, the
        // find does not start.
        if (!LocateDisc(1, 1))
            return;
        IArticleWindow* article = Article();
        const long rin = article ? article->GetArticleRin() : 0;
        if (!rin || !commandWindows.find)
            return;
        // The reference is posted, not sent, so it is opened after this method has returned and
        // outside its try block. The pointer travels with the message and is not kept here.
        if (CObject* found = commandWindows.find(this, rin))
            m_pArticle->PostMessage(WM_OV_OPEN_REFERENCE, 1, reinterpret_cast<LPARAM>(found));
    } catch (CUserException* e) {
        // CUserException derives from CException and so has to be caught first. It stands for an
        // operation the user stopped or was already told about, so it is dropped without a second
        // message.
        e->Delete();
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
    }
}

void CBaseWindow::OnOptions() {
    if (!commandWindows.options)
        return;
    // Asks the current window which disc it needs before the dialog changes anything. The low word
    // is the disc and the high word the kind; with no window the answer is disc 1 of kind 1.
    const LRESULT need = m_pCurrentMainWin && m_pCurrentMainWin->m_hWnd
                             ? m_pCurrentMainWin->SendMessage(WM_OV_WHICH_DISC, 0, 0)
                             : MAKELONG(1, 1);
    const int disc = LOWORD(need);
    const int kind = HIWORD(need);
    if (!LocateDisc(1, 1))
        return;
    // Disc 1's place is the locator's own key, which the dialog writes.
    COVAppServices* app = OVGetAppServices();
    // Both places are read before the dialog runs, because it may overwrite them and they are
    // needed to undo a bad choice.
    const CString cd1 = app ? app->GetDiscLocation() : CString();
    const CString cd2 = ProfileString(kEdition, "CD2");
    const INT_PTR result = commandWindows.options(this);
    // The new places are tried only after OK; a cancelled dialog leaves the old ones in force.
    if (result == IDOK && app && !app->LocateDataDirectory()) {
        // The new disc places lead nowhere: the old ones come back.
        app->SetDiscLocation(cd1);
        WriteProfileText(kEdition, "CD2", cd2);
        // Located once more, so that the application works from the restored place and not from
        // the failed attempt.
        app->LocateDataDirectory();
    }
    // Disc 1 was located for the dialog, so a window that needs another disc gets it back, after
    // Cancel too. An answer of MAKELONG(2, 1) means disc 2 of kind 1 and ends in LocateDisc(1, 2).
    if (disc != 1)
        LocateDisc(kind, disc);
}

void CBaseWindow::OnContextHelp() {
    // When some window already holds the mouse, taking it over would break off a drag or another
    // mode.
    if (!HelpAllowed() || ::GetCapture())
        return;
    // The next click names the window to explain; Esc, the right button or
    // losing the mouse ends the mode without help.
    pl::user::ModalLoopScope loop;
    // With the capture, clicks on the program's other windows come to this loop too, so the window
    // being asked about does not act on them.
    SetCapture();
    HCURSOR before = ::SetCursor(::LoadCursor(nullptr, IDC_CROSS));
    LPARAM context = 0;
    // Needed besides context, because a context of 0 asks OnCommandHelp for help on the current
    // window. Without this flag, Esc would open help.
    bool chosen = false;
    MSG msg;
    while (::GetCapture() == m_hWnd && !pl::user::TerminationRequested()) {
        // The quit message has been taken from the queue here, so it is posted again for the outer
        // message loop to end on.
        if (!::GetMessage(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (msg.message == WM_LBUTTONDOWN) {
            // A point left of or above the client area has negative coordinates while the mouse is
            // captured. The low word 0xFFF6 must become -10; without the cast to short it would be
            // 65526.
            POINT pt{static_cast<short>(LOWORD(msg.lParam)),
                     static_cast<short>(HIWORD(msg.lParam))};
            ::ClientToScreen(msg.hwnd, &pt);
            context = ContextHelpAt(pt);
            chosen = true;
            break;
        }
        if (msg.message == WM_RBUTTONDOWN || msg.message == WM_CANCELMODE ||
            (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE))
            break;
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_SETCURSOR)
            continue; // the mode's cursor stays
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
    // Releases the mouse only if the frame still holds it; another window may have taken it and so
    // ended the loop.
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    ::SetCursor(before);
    // Sent only after the capture and the cursor are back to normal, so help does not start inside
    // the mode.
    if (chosen)
        SendMessage(WM_COMMANDHELP, 0, context);
}

// Climbs from the innermost window under the point towards the frame, so a click on a control
// inside a feature window finds that feature window. FromHandlePermanent gives only objects
// already attached to a handle and makes no temporary ones.
LPARAM CBaseWindow::ContextHelpAt(POINT pt) const {
    // The feature window under the point, else whatever else of the frame
    // (the toolbar, the status line), which has no topic of its own.
    for (HWND h = ::WindowFromPoint(pt); h && h != m_hWnd; h = ::GetParent(h))
        if (dynamic_cast<COVMainWin*>(CWnd::FromHandlePermanent(h)))
            return static_cast<LPARAM>(::GetDlgCtrlID(h));
    // Not 0, which OnCommandHelp would replace with the current window. -1 matches no topic there
    // and opens the help finder.
    return -1;
}

// Answers TRUE in every case, even when help is not allowed, so that the sender takes the request
// as handled.
LRESULT CBaseWindow::OnCommandHelp(WPARAM, LPARAM lParam) {
    if (!HelpAllowed())
        return TRUE;
    LPARAM context = lParam;
    // A context of 0, as F1 and the Help command send it, stands for the feature window on show.
    if (!context && m_pCurrentMainWin && m_pCurrentMainWin->m_hWnd)
        context = m_pCurrentMainWin->GetDlgCtrlID();
    // The feature windows' control identifiers serve as topic numbers in the help file as well. A
    // new feature window with a topic of its own needs a case here, or its help opens the finder.
    switch (context) {
    case idArticleWin:
    case idWanderlaneWin:
    case idAtlasWin:
    case idMediaWin:
    case idErascopeWin:
    case idPlusWin:
        ShowHelp(m_hWnd, HELP_CONTEXT, static_cast<ULONG_PTR>(context));
        break;
    default:
        ShowHelp(m_hWnd, HELP_FINDER, 0);
        break;
    }
    return TRUE;
}

void CBaseWindow::PaintDesktopOverFrame() {
    // A window DC covers the title bar, menu and borders too, and its origin is the window's
    // corner. GetWindowRect gives screen coordinates, so only the size is used: a frame from (100,
    // 50) to (900, 650) is filled from (0, 0) with 800 by 600.
    CWindowDC dc(this);
    CRect r;
    GetWindowRect(&r);
    dc.FillSolidRect(0, 0, r.Width(), r.Height(), ::GetSysColor(COLOR_BACKGROUND));
}

// The painting has to come first, since a hidden window shows nothing of what is drawn on it.
void CBaseWindow::OnFileExit() {
    PaintDesktopOverFrame();
    ShowWindow(SW_HIDE);
    DestroyWindow();
}

void CBaseWindow::InstallMenuHook() {
    // Set before the hook goes in, because the hook procedure has no object of its own and finds
    // the frame through this pointer. Only one frame at a time can be watched.
    g_pHookFrame = this;
    m_nLastMenuItem = -1;
    m_bMenuJustClicked = FALSE;
    // The hook is limited to the calling thread, so this must run on the thread that handles the
    // frame's messages.
    m_hMouseHook =
        ::SetWindowsHookEx(WH_MOUSE, &CBaseWindow::MouseHookProc, nullptr, ::GetCurrentThreadId());
}

void CBaseWindow::RemoveMenuHook() {
    if (m_hMouseHook)
        ::UnhookWindowsHookEx(m_hMouseHook);
    m_hMouseHook = nullptr;
    // Another frame may have installed its hook since; its pointer is left alone.
    if (g_pHookFrame == this)
        g_pHookFrame = nullptr;
}

// Opens a menu when the pointer moves over its bar item, by sending a click at the pointer's
// place. It only watches: each message goes on to the next hook, whatever was done here.
LRESULT CALLBACK CBaseWindow::MouseHookProc(int nCode, WPARAM wParam, LPARAM lParam) {
    CBaseWindow* f = g_pHookFrame;
    HHOOK hook = f ? f->m_hMouseHook : nullptr;
    // A negative code has to be passed on without being looked at, as the hook rules demand.
    if (nCode >= 0 && f && lParam) {
        const auto* m = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        if (wParam == WM_LBUTTONUP) {
            // Remembers the item under the released button, or -1 when the release was elsewhere.
            f->m_nLastMenuItem = MenuBarItemAt(m->hwnd, m->pt);
            if (f->m_nLastMenuItem >= 0)
                f->m_bMenuJustClicked = TRUE;
        } else if (wParam == WM_NCMOUSEMOVE) {
            const int item = m->wHitTestCode == HTMENU ? MenuBarItemAt(m->hwnd, m->pt) : -1;
            // After a click on item 0, moves over item 0 do nothing. The first move onto item 1
            // only clears the flag, and the next move there sends the click that opens it.
            if (f->m_bMenuJustClicked) {
                // The menu just closed by a click stays shut until the
                // pointer has left its item.
                if (item < 0 || item != f->m_nLastMenuItem) {
                    f->m_bMenuJustClicked = FALSE;
                    f->m_nLastMenuItem = -1;
                }
            } else if (item >= 0) {
                ::mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
                ::mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
            }
        }
    }
    // Returning the next hook's answer lets the mouse message reach its window unless another hook
    // stops it.
    return ::CallNextHookEx(hook, nCode, wParam, lParam);
}
