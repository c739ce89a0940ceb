#pragma once
// The size of the virtual desktop: OV_SCREEN_SIZE=WxH (640x480, 800x600 or
// 1024x768) or the setter; 1024x768 by default. GetSystemMetrics and
// GetDeviceCaps report it; the screen opens its desktop at it.
#include "platform/base/windef.h"

namespace pl {
SIZE DesktopSize();
// Only the three sizes of the product are accepted; returns false otherwise.
bool SetDesktopSize(int width, int height);
// Without OV_SCREEN_SIZE or the setter, the size the chooser gives (the
// screen module's: the largest that fits the display) when it is one of the
// three; 1024x768 otherwise. Asked once, on first use of the size.
using DesktopSizeChooser = SIZE (*)();
void SetDesktopSizeChooser(DesktopSizeChooser chooser);
} // namespace pl
