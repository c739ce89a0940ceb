#pragma once
// The size of the virtual desktop: OV_SCREEN_SIZE=WxH (640x480, 800x600 or
// 1024x768) or the setter; 1024x768 by default. GetSystemMetrics and
// GetDeviceCaps report it; the screen opens its desktop at it.
#include "platform/base/windef.h"

namespace pl {
SIZE DesktopSize();
// Only the three sizes of the product are accepted; returns false otherwise.
bool SetDesktopSize(int width, int height);
} // namespace pl
