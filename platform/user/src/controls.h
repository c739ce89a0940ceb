#pragma once
// The standard controls' window procedures and what they share.
#include "platform/user/winuser.h"

#include <string>

namespace pl::user {
LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ScrollBarProc(HWND, UINT, WPARAM, LPARAM);

// The font a control draws with: its WM_SETFONT font, else the dialog font "MS Sans Serif" 8.
HFONT ControlFont(HFONT set);
// Asks the parent for the colours of a control (WM_CTLCOLOR*); returns the brush.
HBRUSH ControlColors(HWND ctl, HDC dc, UINT msg);
void Notify(HWND ctl, WORD code);
std::string WindowTextOf(HWND h);
// The clipboard as text (clipboard.cpp).
HGLOBAL GlobalAllocText(const std::string& s);
std::string ClipboardTextNow();
}
