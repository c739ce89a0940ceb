// The start screen's program-wide functions and state.
#include "program/mainmenu/MainMenu.h"

#include "core/app/OVAppServices.h"
#include "core/mainwin/FeatureHost.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/event.h"
#include "program/mainmenu/MainMenuWnd.h"

namespace {

// Holds the one start screen and its pending choice in a single state that the program's free
// functions share. ControlMainMenu with action 5 creates the window, and SetMainMenuCommand or a
// click caught by PreTranslateMainMenuMessage stores a command. PumpMessagesFor notices the
// command, or a cleared pMenu, after a message, and RunMainMenu then hands the result to its
// caller. So pMenu must go null whenever the window goes, or the wait would not end.
struct MainMenuState {
    CMainMenuWnd* pMenu = nullptr;
    int nCommand = 0;
    int nArgument = 0;
    BOOL bFadeInProgress = FALSE;
    BOOL bSplashShown = FALSE;
    BOOL bSplashDone = FALSE;
    POINT splashAt{0, 0};
    // Set when the pump meets WM_QUIT and cleared by RunMainMenu. Without it RunMainMenu would
    // pump again, meet the reposted quit and never leave its loop.
    BOOL bQuitSeen = FALSE;
    DWORD nFadeStart = 0;
    DWORD nFadeMs = 0;
};

MainMenuState& State() {
    static MainMenuState state;
    return state;
}

// A name's index is its button number, so the order counts: entry 4 is SearchMaps. Other programs
// reach a button by registering the same string.
const char* const kNames[kMainMenuButtons] = {"OV:MainMenu:BrowseOrvalen",
                                              "OV:MainMenu:BrowseMedia",
                                              "OV:MainMenu:BrowseBrightmark",
                                              "OV:MainMenu:SearchTopics",
                                              "OV:MainMenu:SearchMaps",
                                              "OV:MainMenu:SearchDictionary",
                                              "OV:MainMenu:SearchErascope",
                                              "OV:MainMenu:WhatsOnline",
                                              "OV:MainMenu:UpdateNow",
                                              "OV:MainMenu:SailCenturies",
                                              "OV:MainMenu:Taskcraft",
                                              "OV:MainMenu:TMV",
                                              "OV:MainMenu:Exit"};

} // namespace

UINT g_nMainMenuMsg[kMainMenuButtons] = {};

const UINT* MainMenuMessages() {
    // Slot 0 doubles as the mark that registration is done, since a registered message number is
    // never 0.
    if (!g_nMainMenuMsg[0])
        for (int i = 0; i < kMainMenuButtons; ++i)
            g_nMainMenuMsg[i] = ::RegisterWindowMessage(kNames[i]);
    return g_nMainMenuMsg;
}

LPCTSTR MainMenuMessageName(int nButton) {
    return nButton >= 0 && nButton < kMainMenuButtons ? kNames[nButton] : nullptr;
}

CMainMenuWnd* GetMainMenu() {
    return State().pMenu;
}
// A choice or a closed start screen can come from a message sent by another
// program, which queues nothing: a posted null message wakes the wait for it.
static void WakeTheWait() {
    ::PostMessage(nullptr, WM_NULL, 0, 0);
}
void SetMainMenu(CMainMenuWnd* pMenu) {
    State().pMenu = pMenu;
    if (!pMenu)
        WakeTheWait();
}
int GetMainMenuCommand() {
    return State().nCommand;
}
// Storing 0 takes a choice back and wakes nobody.
void SetMainMenuCommand(int nCommand) {
    State().nCommand = nCommand;
    if (nCommand)
        WakeTheWait();
}
int GetMainMenuArgument() {
    return State().nArgument;
}
void SetMainMenuArgument(int nArgument) {
    State().nArgument = nArgument;
}
BOOL IsMainMenuOpen() {
    return State().pMenu != nullptr;
}
BOOL MainMenuSplashShown() {
    return State().bSplashShown;
}
BOOL MainMenuSplashDone() {
    return State().bSplashDone;
}
POINT MainMenuSplashPosition() {
    return State().splashAt;
}
void SetMainMenuSplash(BOOL bShown, BOOL bDone, POINT at) {
    State().bSplashShown = bShown;
    State().bSplashDone = bDone;
    State().splashAt = at;
}
BOOL IsMainMenuFadeInProgress() {
    return State().bFadeInProgress;
}
// Only a change of the flag moves the clock. On at 1000, on again at 1200 and off at 1500 adds 500
// ms; a second off adds nothing.
void SetMainMenuFadeInProgress(BOOL bOn) {
    MainMenuState& s = State();
    if (bOn && !s.bFadeInProgress)
        s.nFadeStart = ::GetTickCount();
    else if (!bOn && s.bFadeInProgress)
        s.nFadeMs += ::GetTickCount() - s.nFadeStart;
    s.bFadeInProgress = bOn;
}

DWORD MainMenuFadeMilliseconds() {
    return State().nFadeMs;
}

void ResetMainMenuState() {
    MainMenuState& s = State();
    if (s.pMenu && s.pMenu->m_hWnd)
        s.pMenu->DestroyWindow();
    // Cleared after the window is destroyed, so whatever its destruction leaves in the state goes
    // too.
    s = MainMenuState{};
}

// Action 5 opens the start screen and bFlag says whether it lies over the frame; action 0 fades it
// out and bFlag says whether it is also destroyed. Other actions do nothing, and opening one that
// is already open only clears the argument.
void ControlMainMenu(int nAction, int nFadeSteps, BOOL bFlag) {
    MainMenuState& s = State();
    if (nAction == 5) {
        s.nArgument = 0;
        if (s.pMenu)
            return;
        auto* menu = new CMainMenuWnd;
        // Stored before Create so that code run while the window is being made finds it through
        // GetMainMenu.
        s.pMenu = menu;
        if (!menu->Create()) {
            // Without its window the object goes; the wait does not wait for it.
            if (menu->m_hWnd)
                menu->DestroyWindow();
            else
                delete menu;
            s.pMenu = nullptr;
            return;
        }
        menu->CenterWindow();
        menu->SetOverFrame(bFlag);
        menu->OnSplash(0, 0);
        // Read again from the state, not from the local pointer: the start screen may have gone
        // during OnSplash.
        if (s.pMenu)
            s.pMenu->SetFadeSteps(nFadeSteps);
        return;
    }
    if (nAction != 0 || !s.pMenu)
        return;
    CMainMenuWnd* menu = s.pMenu;
    if (!menu->IsFadedOut())
        menu->FadeOutMenu();
    if (bFlag) {
        menu->ShowWindow(SW_HIDE);
        // Cleared before DestroyWindow, so code that runs during destruction already sees no start
        // screen.
        s.pMenu = nullptr;
        menu->DestroyWindow();
    }
}

void OpenMainMenu(int nAction, int nFadeSteps, BOOL bFlag) {
    ControlMainMenu(nAction, nFadeSteps, bFlag);
}

void FadeMainMenu(int, int, BOOL bDestroy) {
    MainMenuState& s = State();
    CMainMenuWnd* menu = s.pMenu;
    if (!menu)
        return;
    if (CFadeDib* splash = menu->GetSplashPicture()) {
        {
            // The inner block releases the device context before the window is redrawn or
            // destroyed below.
            CClientDC dc(menu);
            // Fifteen steps lower each byte by 255 / 15 = 17 and draw 16 times, at least 33 ms
            // apart: about half a second.
            splash->FadeOut(&dc, 15);
        }
        menu->DeleteSplashPicture();
        // Only after the fade: until this is set, each fade step draws at the splash position, and
        // afterwards at 0, 0.
        s.bSplashDone = TRUE;
        s.bSplashShown = FALSE;
    }
    if (bDestroy) {
        menu->ShowWindow(SW_HIDE);
        s.pMenu = nullptr;
        menu->DestroyWindow();
    } else if (menu->GetMainPicture()) {
        menu->OnSplash(0, 0);
    }
}

BOOL WaitForFade() {
    MainMenuState& s = State();
    if (s.pMenu && s.bFadeInProgress)
        PumpMessagesFor(1000);
    // TRUE means a fade is still running after this one slice; a caller that needs its end must
    // ask again.
    return s.bFadeInProgress;
}

DWORD PumpMessagesFor(DWORD dwMilliseconds, BOOL bUntilChoice) {
    DWORD now = ::GetTickCount();
    const DWORD end = now + dwMilliseconds;
    MSG msg;
    BOOL idle = TRUE;
    LONG idleCount = 0;
    // The signed difference survives the tick count's wrap: from 0xFFFFFFF0, 1000 ms on is 0x3D8,
    // and the difference is still 1000.
    while (static_cast<int>(end - now) > 0) {
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The quit is for the loop outside this one.
                ::PostQuitMessage(static_cast<int>(msg.wParam));
                State().bQuitSeen = TRUE;
                return ::GetTickCount();
            }
            if (!PreTranslateMainMenuMessage(&msg)) {
                ::TranslateMessage(&msg);
                ::DispatchMessage(&msg);
            }
            // A choice is acted on at once, not when the slice is over.
            if (bUntilChoice && (State().nCommand || !State().pMenu))
                return ::GetTickCount();
            idle = TRUE;
            idleCount = 0;
        }
        // While the reader chooses, the application has its idle time as in
        // its own loop (the screenshot of the start screen is taken there).
        if (bUntilChoice && idle) {
            CWinApp* app = AfxGetApp();
            // The cap of 64 lets the loop reach its sleep even if OnIdle always asks for more.
            while (app && idle && idleCount < 64)
                idle = app->OnIdle(idleCount++);
            idle = FALSE;
            if (State().nCommand || !State().pMenu)
                return ::GetTickCount();
            // Idle work may have queued a message. It is handled before sleeping, because the wait
            // below wakes for new input and not for messages a peek has already seen.
            if (::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE))
                continue;
        }
        now = ::GetTickCount();
        if (static_cast<int>(end - now) <= 0)
            break;
        // Sleep until a message comes or the time is up, rather than asking
        // again and again. Only a message brings a choice, so the wait for
        // one sleeps until a message comes: no wake-up once a slice.
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, bUntilChoice ? INFINITE : end - now,
                                    QS_ALLINPUT);
        now = ::GetTickCount();
    }
    return now;
}

BOOL PreTranslateMainMenuMessage(const MSG* pMsg) {
    MainMenuState& s = State();
    CMainMenuWnd* menu = s.pMenu;
    if (!menu || !menu->m_hWnd || s.bFadeInProgress || s.bSplashShown || !pMsg)
        return FALSE;
    if (pMsg->message != WM_MOUSEMOVE && pMsg->message != WM_LBUTTONUP)
        return FALSE;
    // The message may belong to any window, so its screen position is converted rather than its
    // client coordinates used.
    CPoint pt = pMsg->pt;
    menu->ScreenToClient(&pt);
    const UINT hit = menu->HitTest(pt);
    if (pMsg->message == WM_MOUSEMOVE) {
        if (hit) {
            menu->Highlight(hit);
        } else {
            menu->RestoreCaptions();
            menu->Unhighlight();
        }
        return FALSE;
    }
    if (!hit) {
        menu->Unhighlight();
        return FALSE;
    }
    menu->Highlight(hit);
    s.nCommand = menu->GetCommandForPicture(hit);
    // The suite menu is no choice to end the wait with: the command is cleared after the launch,
    // unless the launch put another in its place.
    if (s.nCommand == cmdSuiteMenu) {
        if (COVAppServices* app = OVGetAppServices())
            app->LaunchSuiteMenu();
        if (s.nCommand == cmdSuiteMenu)
            s.nCommand = 0;
    } else if (menu->IsOverFrame()) {
        menu->DismissToFrame();
    }
    return TRUE;
}

int RunMainMenu(int* pArgument) {
    MainMenuState& s = State();
    // Other programs learn from these that the buttons take choices, and
    // when the wait is over.
    HANDLE extant = ::CreateEvent(nullptr, TRUE, FALSE, "OVMainMenu:ButtonsExtant");
    // Manual reset, so it stays signalled for the whole wait; the other event is only pulsed and
    // reaches just those waiting at that moment.
    if (extant)
        ::SetEvent(extant);
    HANDLE extinct = ::CreateEvent(nullptr, FALSE, FALSE, "OVMainMenu:ButtonsExtinct");
    auto done = [&](int command, int argument) {
        if (extant) {
            ::ResetEvent(extant);
            ::CloseHandle(extant);
        }
        if (extinct) {
            ::PulseEvent(extinct);
            ::CloseHandle(extinct);
        }
        if (pArgument)
            *pArgument = argument;
        return command;
    };
    for (;;) {
        // Tested before the missing window, since a choice may also close the start screen and
        // would otherwise come back as Exit. The command stays stored, so a further call returns
        // it at once until it is cleared.
        if (s.nCommand)
            return done(s.nCommand, s.nArgument);
        if (!s.pMenu || s.bQuitSeen) {
            // The start screen went without a choice (or never came up), or
            // the program is asked to end: the wait ends as Exit.
            s.bQuitSeen = FALSE;
            return done(cmdExit, 0);
        }
        PumpMessagesFor(1000, TRUE);
    }
}
