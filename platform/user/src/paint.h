#pragma once
// Update regions and painting, shared by the parts of the window manager.
#include "platform/user/src/wnd.h"

namespace pl::user {
HWND NextPaintWindow(HWND filter);
void ValidateAfterPaint(HWND hwnd);
void RedrawFrame(Window* w);
bool EraseWithBrush(Window* w, HDC dc, HBRUSH brush);
HBRUSH DefaultControlColor(HDC dc, UINT msg);
void DefaultPaint(Window* w);
}
