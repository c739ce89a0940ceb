#pragma once
// The X11 side of the SDL window, kept apart so X11's macros stay here.
#include "platform/gdi/surface.h"

#include <cstdint>
#include <functional>
#include <memory>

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

// Pixels in memory the X server reads itself (its shared-memory extension):
// the desktop kept there is shown without a copy into a window picture, and
// held once instead of twice.
class SharedPicture {
public:
    // Null where the server cannot share memory with us (a remote display)
    // or its window is not 32-bit XRGB.
    static std::unique_ptr<SharedPicture> Create(SDL_Window* w, int width, int height);
    ~SharedPicture();
    SharedPicture(const SharedPicture&) = delete;
    SharedPicture& operator=(const SharedPicture&) = delete;

    // Top row first; zero (black) when made.
    uint32_t* Pixels() const { return pixels_; }
    ptrdiff_t Stride() const { return stride_; } // in pixels
    // Shows the part (x, y, w, h) at the same place in the window; the
    // server has read it when this returns, so drawing may go on.
    void Show(int x, int y, int w, int h);
    // The connection is gone: the server's side is not asked to let go.
    void Abandon() { abandoned_ = true; }

private:
    SharedPicture() = default;
    struct X;
    std::unique_ptr<X> x_;
    uint32_t* pixels_ = nullptr;
    ptrdiff_t stride_ = 0;
    bool abandoned_ = false;
};
} // namespace pl::sdl
