#pragma once
// What the window manager needs of the display, in one place.
#include "platform/base/windef.h"

namespace pl::user {
SIZE ScreenSize();
DWORD UiThreadId();
bool OnUiThread();
}
