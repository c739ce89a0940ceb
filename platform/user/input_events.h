#pragma once
// Input made by the program itself, and the key that types a character.
#include "platform/base/windef.h"

#define MOUSEEVENTF_MOVE 0x0001
#define MOUSEEVENTF_LEFTDOWN 0x0002
#define MOUSEEVENTF_LEFTUP 0x0004
#define MOUSEEVENTF_RIGHTDOWN 0x0008
#define MOUSEEVENTF_RIGHTUP 0x0010
#define MOUSEEVENTF_MIDDLEDOWN 0x0020
#define MOUSEEVENTF_MIDDLEUP 0x0040
#define MOUSEEVENTF_ABSOLUTE 0x8000

// Queues mouse input as the device would give it (on the UI thread): a move
// by dx, dy pixels, or with MOUSEEVENTF_ABSOLUTE to dx, dy in 0..65535 across
// the desktop, then the button presses and releases at the pointer.
void mouse_event(DWORD dwFlags, DWORD dx, DWORD dy, DWORD dwData, ULONG_PTR dwExtraInfo);

// The key that types ch on the US keyboard: the virtual-key code in the low
// byte, the shift state in the high byte (1 Shift, 2 Ctrl); -1 when none does.
SHORT VkKeyScan(CHAR ch);
