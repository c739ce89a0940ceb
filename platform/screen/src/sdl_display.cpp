/*
 * Reaches past SDL to the X11 connection under a window, for what is done here with Xlib directly:
 * waiting on the connection, hearing of its loss, reading the window back and showing a picture
 * from shared memory. Each entry point that takes an SDL window first asks SDL for the native
 * handles and gives up quietly when the window is not an X11 one. A shared picture is created
 * once, its pixels are filled in by the process, and Show has the server copy a part to the
 * window. The lost-connection callback and the attach-failure flag are globals, because Xlib's
 * handlers are plain functions.
 */
#include "platform/screen/src/sdl_display.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdio>

namespace pl::sdl {

int DisplayFd(SDL_Window* w) {
    SDL_SysWMinfo info;
    // SDL needs the caller's version in the structure before it will fill it in.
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
    // Stored before the handlers are installed, so a loss right after finds it. There is one slot:
    // a later call replaces the callback.
    g_lost = std::move(lost);
    XSetIOErrorHandler(SayDisplayLost);
    XSetIOErrorExitHandler(info.info.x11.display, DisplayLost, nullptr);
}

// Reads the window's pixels back from the server. The result may be smaller than asked, and is a
// default Surface on failure.
Surface ReadWindow(SDL_Window* w, int width, int height) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11)
        return Surface();
    Display* d = info.info.x11.display;
    // Lets the server finish the drawing already sent before the pixels are read.
    XSync(d, False);
    // The server may not have the size SDL was asked for yet.
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, info.info.x11.window, &a))
        return Surface();
    // XGetImage raises an X error for an area that reaches outside the window.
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
            // The mask's trailing zero bits give the shift: for red_mask 0xFF0000 it is 16, so
            // 0x112233 yields 0x11.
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

// Create fills this step by step, and the destructor releases just what was reached, so an early
// return there needs no cleanup of its own.
struct SharedPicture::X {
    Display* display = nullptr;
    Window window = 0;
    GC gc = nullptr;
    XImage* image = nullptr;
    XShmSegmentInfo segment{};
    bool attached = false;
};

namespace {
bool g_attachFailed = false;
int NoteAttachFailure(Display*, XErrorEvent*) {
    g_attachFailed = true;
    return 0;
}
} // namespace

std::unique_ptr<SharedPicture> SharedPicture::Create(SDL_Window* w, int width, int height) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "XRGB words as the server's bytes");
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    Display* d = info.info.x11.display;
    // The picture's words go to the server unconverted, so the window must use exactly the
    // 0xRRGGBB layout; anything else gives null.
    XWindowAttributes a{};
    if (!XShmQueryExtension(d) || !XGetWindowAttributes(d, info.info.x11.window, &a) ||
        a.depth != 24 || !a.visual || a.visual->red_mask != 0xFF0000 ||
        a.visual->green_mask != 0xFF00 || a.visual->blue_mask != 0xFF)
        return nullptr;
    std::unique_ptr<SharedPicture> p(new SharedPicture);
    p->x_ = std::make_unique<X>();
    X& x = *p->x_;
    x.display = d;
    x.window = info.info.x11.window;
    x.segment.shmid = -1;
    x.image =
        XShmCreateImage(d, a.visual, static_cast<unsigned>(a.depth), ZPixmap, nullptr, &x.segment,
                        static_cast<unsigned>(width), static_cast<unsigned>(height));
    if (!x.image || x.image->bits_per_pixel != 32 || x.image->byte_order != LSBFirst ||
        x.image->bytes_per_line % 4 != 0)
        return nullptr;
    const size_t bytes = static_cast<size_t>(x.image->bytes_per_line) * static_cast<size_t>(height);
    x.segment.shmid = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (x.segment.shmid < 0)
        return nullptr;
    void* at = shmat(x.segment.shmid, nullptr, 0);
    // Removed now, the segment goes away once both sides have let go of it.
    shmctl(x.segment.shmid, IPC_RMID, nullptr);
    if (at == reinterpret_cast<void*>(-1))
        return nullptr;
    x.segment.shmaddr = x.image->data = static_cast<char*>(at);
    x.segment.readOnly = False;
    // A server that cannot reach our memory says so only as an error event.
    XSync(d, False);
    // The sync above hands earlier errors to the old handler, so they are not taken for a failed
    // attach. The sync after XShmAttach waits for the server's answer while NoteAttachFailure is
    // still installed.
    g_attachFailed = false;
    auto* previous = XSetErrorHandler(NoteAttachFailure);
    const Bool asked = XShmAttach(d, &x.segment);
    XSync(d, False);
    XSetErrorHandler(previous);
    if (!asked || g_attachFailed)
        return nullptr;
    x.attached = true;
    x.gc = XCreateGC(d, x.window, 0, nullptr);
    if (!x.gc)
        return nullptr;
    p->pixels_ = reinterpret_cast<uint32_t*>(at);
    // Counted in pixels, not bytes: 4096 bytes a line make a stride of 1024.
    p->stride_ = x.image->bytes_per_line / 4;
    return p;
}

SharedPicture::~SharedPicture() {
    if (!x_)
        return;
    X& x = *x_;
    // An abandoned picture sends nothing more to the display; the memory on this side is still
    // released below.
    if (!abandoned_) {
        if (x.attached)
            XShmDetach(x.display, &x.segment);
        if (x.gc)
            XFreeGC(x.display, x.gc);
        XSync(x.display, False);
    }
    if (x.image) {
        x.image->data = nullptr; // the segment's, let go of below
        XDestroyImage(x.image);
    }
    if (x.segment.shmaddr)
        shmdt(x.segment.shmaddr);
}

// Copies the part to the same place in the window as in the picture. The sync returns once the
// server has read the segment, so the pixels may then be changed without tearing this copy.
void SharedPicture::Show(int left, int top, int w, int h) {
    X& x = *x_;
    XShmPutImage(x.display, x.window, x.gc, x.image, left, top, left, top, static_cast<unsigned>(w),
                 static_cast<unsigned>(h), False);
    XSync(x.display, False);
}

} // namespace pl::sdl
