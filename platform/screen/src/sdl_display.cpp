#include "platform/screen/src/sdl_display.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cstdio>

namespace pl::sdl {

int DisplayFd(SDL_Window* w) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11)
        return -1;
    return ConnectionNumber(info.info.x11.display);
}

namespace {
std::function<void()> g_lost;

int SayDisplayLost(Display*) {
    std::fprintf(stderr, "screen: the connection to the display is lost\n");
    return 0;
}

// Returning lets the program end in order; Xlib's own choice here is exit().
void DisplayLost(Display*, void*) {
    if (g_lost)
        g_lost();
}
} // namespace

void OnDisplayLost(SDL_Window* w, std::function<void()> lost) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    g_lost = std::move(lost);
    XSetIOErrorHandler(SayDisplayLost);
    XSetIOErrorExitHandler(info.info.x11.display, DisplayLost, nullptr);
}

Surface ReadWindow(SDL_Window* w, int width, int height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11)
        return Surface();
    Display* d = info.info.x11.display;
    XSync(d, False);
    // The server may not have the size SDL was asked for yet.
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, info.info.x11.window, &a))
        return Surface();
    width = std::min(width, a.width);
    height = std::min(height, a.height);
    XImage* img = XGetImage(d, info.info.x11.window, 0, 0, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!img)
        return Surface();
    Surface s(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            unsigned long p = XGetPixel(img, x, y);
            uint32_t r =
                static_cast<uint32_t>((p & img->red_mask) >> __builtin_ctzl(img->red_mask));
            uint32_t g =
                static_cast<uint32_t>((p & img->green_mask) >> __builtin_ctzl(img->green_mask));
            uint32_t b =
                static_cast<uint32_t>((p & img->blue_mask) >> __builtin_ctzl(img->blue_mask));
            s.Row(y)[x] = (r << 16) | (g << 8) | b;
        }
    XDestroyImage(img);
    return s;
}

} // namespace pl::sdl
