#pragma once
// What the window manager needs of the display, in one place.
#include "platform/base/windef.h"
#include "platform/screen/screen.h"

namespace pl::user {
SIZE ScreenSize();
// The desktop picture every window draws into, and showing a part of it.
pl::Surface& ScreenSurface();
void PresentScreen(const RECT& r);
pl::Screen* CurrentScreen();
// The attached screen without attaching one; null before the first.
pl::Screen* AttachedScreen();
// Shows the current cursor on the attached screen.
void ApplyPointer();
void AttachToScreen();
DWORD UiThreadId();
bool OnUiThread();
} // namespace pl::user
