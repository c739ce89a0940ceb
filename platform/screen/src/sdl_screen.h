#pragma once
// The real-window screen over SDL2.
#include "platform/screen/screen.h"

namespace pl {
// Null when no window can be opened (no display).
std::unique_ptr<Screen> OpenSdlScreen(int width, int height);
// The largest of 1024x768, 800x600 and 640x480 that fits the display's usable
// area (640x480 when none does); 0x0 when SDL has no display.
SIZE SdlDisplayFit();
// For checks under a virtual X server: the window's pixels as the X server
// holds them, top row first (0x00RRGGBB); empty when not on X11.
Surface ReadSdlWindowPixels(Screen& screen);
// Moves the window to the top left of the X screen and resizes it, as a user
// would (the desktop keeps its size).
bool ResizeSdlWindow(Screen& screen, int width, int height);
} // namespace pl
