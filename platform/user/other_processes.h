#pragma once
// What reaches the windows of the user's other programs. EnumWindows (after
// this program's own windows), FindWindow,
// GetLastActivePopup, IsWindow, IsIconic, IsWindowVisible, GetWindowText,
// GetWindowThreadProcessId, ShowWindow, SetForegroundWindow, PostMessage and
// SendMessage work on another program's top-level windows too; their handles
// stand for those windows in this program only.
//
// Only messages that carry numbers cross: registered messages, WM_NULL,
// WM_CLOSE, WM_COMMAND without a control handle and WM_SYSCOMMAND's
// minimise, maximise, restore and close. Anything else is refused by the
// receiving program (FALSE, ERROR_ACCESS_DENIED). A send to a program that
// has ended, or does not answer within 5 seconds, returns 0 with
// ERROR_INVALID_WINDOW_HANDLE or ERROR_TIMEOUT.
#include "platform/base/windef.h"

#define SMTO_NORMAL 0x0000
#define SMTO_BLOCK 0x0001
#define SMTO_ABORTIFHUNG 0x0002
#define SMTO_NOTIMEOUTIFNOTHUNG 0x0008

// As SendMessage, waiting at most uTimeout ms for another program's answer
// (a window of this program is sent to at once). 0 on failure or time-out.
LRESULT SendMessageTimeout(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam, UINT fuFlags,
                           UINT uTimeout, PDWORD_PTR lpdwResult);

// Waits until the started program takes messages in its message loop: 0 when
// it does, WAIT_TIMEOUT, or WAIT_FAILED (0xFFFFFFFF) when it has ended or the
// handle is not a process's.
DWORD WaitForInputIdle(HANDLE hProcess, DWORD dwMilliseconds);
