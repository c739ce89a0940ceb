#pragma once
// The X11 side of the SDL window, kept apart so X11's macros stay here.
#include "platform/gdi/surface.h"

#include <functional>

struct SDL_Window;

namespace pl::sdl {
// The display connection's descriptor, or -1 when not on X11.
int DisplayFd(SDL_Window* w);
// Calls lost (on the thread that met it, inside the library) when the
// connection to the X server breaks, instead of ending the process there;
// after that nothing may use the connection again.
void OnDisplayLost(SDL_Window* w, std::function<void()> lost);
// The window's pixels from the X server, at most width by height (fewer while
// the server has not made the window that large); empty when not on X11.
Surface ReadWindow(SDL_Window* w, int width, int height);
} // namespace pl::sdl
