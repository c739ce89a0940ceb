#pragma once
// The start screen's program-wide side: opening and closing it, the wait
// for the reader's choice, the message pump of that wait, the mouse
// pre-translation, the registered messages and the splash and fade state.
#include "platform/afx/win/afxwin.h"

class CMainMenuWnd;

// The commands of the start screen's choices, as the frame takes them.
enum MainMenuCommand {
    cmdBrowseOrvalen = 8002,
    cmdBrowseMedia = 8005,
    cmdBrowseBrightmark = 9040,
    cmdSearchTopics = 8007,
    cmdSearchMaps = 8003,
    cmdSearchDictionary = 8008,
    cmdSearchErascope = 8006,
    cmdWhatsOnline = 8009,
    cmdSailCenturies = 202,
    cmdTaskcraft = 201,
    cmdSuiteMenu = 203,
    cmdExit = 9004,
    cmdClearWindow = 8015
};

enum { kMainMenuButtons = 13 };

// Action 5 opens the start screen (bFlag: over the frame), action 0 closes
// it (bFlag: destroy it too); other actions do nothing.
void ControlMainMenu(int nAction, int nFadeSteps, BOOL bFlag);
void OpenMainMenu(int nAction, int nFadeSteps, BOOL bFlag);
// Ends the splash; then destroys the start screen or fades its picture in.
void FadeMainMenu(int, int, BOOL bDestroy);
// Waits for a choice; the pending command (0 while none) and its argument.
int RunMainMenu(int* pArgument);
// Handles messages for the given time, sleeping while none come; the last
// tick count read. bUntilChoice: the wait for a choice, which ends as soon as
// one is made (or the start screen goes) and gives the application its idle
// time whenever the queue is empty.
DWORD PumpMessagesFor(DWORD dwMilliseconds, BOOL bUntilChoice = FALSE);
// TRUE when it acted on a click (the pump then does not dispatch it).
BOOL PreTranslateMainMenuMessage(const MSG* pMsg);
BOOL IsMainMenuOpen();
BOOL WaitForFade();

// The open start screen, or NULL.
CMainMenuWnd* GetMainMenu();
void SetMainMenu(CMainMenuWnd* pMenu);
int GetMainMenuCommand();
void SetMainMenuCommand(int nCommand);
int GetMainMenuArgument();
void SetMainMenuArgument(int nArgument);

// The thirteen registered messages ("OV:MainMenu:..."), registered at the
// first call; button order.
const UINT* MainMenuMessages();
extern UINT g_nMainMenuMsg[kMainMenuButtons];
LPCTSTR MainMenuMessageName(int nButton);

// Splash and fade state (it outlives every start screen).
BOOL MainMenuSplashShown();
BOOL MainMenuSplashDone();
POINT MainMenuSplashPosition();
void SetMainMenuSplash(BOOL bShown, BOOL bDone, POINT at);
BOOL IsMainMenuFadeInProgress();
void SetMainMenuFadeInProgress(BOOL bOn);
// The time spent in fades so far this run.
DWORD MainMenuFadeMilliseconds();
// The next start screen shows the splash again (a new run of the program).
void ResetMainMenuState();
