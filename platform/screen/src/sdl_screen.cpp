// The SDL screen: a window showing the desktop scaled to fit, mouse,
// keyboard and text input, the text clipboard. The event loop polls one
// descriptor (an epoll set of the display connection and a wake-up eventfd),
// so it sleeps until something happens.
#include "platform/screen/src/sdl_screen.h"

#include "platform/base/cp1252.h"
#include "platform/screen/src/sdl_display.h"
#include "platform/screen/src/sdl_pointer.h"
#define OV_HOST_LEAK_SUPPRESSIONS
#include "platform/gdi/host_leaks.h"

#include <SDL2/SDL.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>

namespace pl {

namespace {

// Maps SDL's layout-dependent key symbols to Win32 virtual-key codes, where letters and digits
// equal their ASCII capitals: SDLK_c gives 0x43, SDLK_F5 gives 0x74. Zero means no code, and
// Translate then drops the key.
UINT VirtualKey(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<UINT>('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<UINT>('0' + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<UINT>(0x70 + (k - SDLK_F1));
    // SDL numbers keypad 1 to 9 in a row with 0 after 9, while the virtual-key codes start at 0,
    // so keypad 0 has its own case below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<UINT>(0x61 + (k - SDLK_KP_1));
    switch (k) {
    case SDLK_KP_0:
        return 0x60;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return 0x0D;
    case SDLK_ESCAPE:
        return 0x1B;
    case SDLK_BACKSPACE:
        return 0x08;
    case SDLK_TAB:
        return 0x09;
    case SDLK_SPACE:
        return 0x20;
    case SDLK_PAGEUP:
        return 0x21;
    case SDLK_PAGEDOWN:
        return 0x22;
    case SDLK_END:
        return 0x23;
    case SDLK_HOME:
        return 0x24;
    case SDLK_LEFT:
        return 0x25;
    case SDLK_UP:
        return 0x26;
    case SDLK_RIGHT:
        return 0x27;
    case SDLK_DOWN:
        return 0x28;
    case SDLK_INSERT:
        return 0x2D;
    case SDLK_DELETE:
        return 0x2E;
    // Left and right modifiers share one code here; the scan code still tells them apart.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return 0x10;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return 0x11;
    case SDLK_LALT:
    case SDLK_RALT:
        return 0x12;
    case SDLK_PAUSE:
        return 0x13;
    case SDLK_CAPSLOCK:
        return 0x14;
    case SDLK_KP_MULTIPLY:
        return 0x6A;
    case SDLK_KP_PLUS:
        return 0x6B;
    case SDLK_KP_MINUS:
        return 0x6D;
    case SDLK_KP_PERIOD:
        return 0x6E;
    case SDLK_KP_DIVIDE:
        return 0x6F;
    case SDLK_SEMICOLON:
        return 0xBA;
    case SDLK_EQUALS:
        return 0xBB;
    case SDLK_COMMA:
        return 0xBC;
    case SDLK_MINUS:
        return 0xBD;
    case SDLK_PERIOD:
        return 0xBE;
    case SDLK_SLASH:
        return 0xBF;
    case SDLK_BACKQUOTE:
        return 0xC0;
    case SDLK_LEFTBRACKET:
        return 0xDB;
    case SDLK_BACKSLASH:
        return 0xDC;
    case SDLK_RIGHTBRACKET:
        return 0xDD;
    case SDLK_QUOTE:
        return 0xDE;
    default:
        return 0;
    }
}

// USB usage codes (SDL scancodes) to the PC's set-1 scan codes; 0x100 marks
// extended keys.
UINT ScanCode(SDL_Scancode s) {
    // The scancode is itself the index, so entries must keep SDL's numbering; zero marks no key.
    // Scancodes past the end go to the switch.
    static const unsigned short kMain[] = {
        0,    0,     0,     0,     0x1E,  0x30,  0x2E,  0x20,  0x12,  0x21,  0x22,  0x23,
        0x17, 0x24,  0x25,  0x26,  0x32,  0x31,  0x18,  0x19,  0x10,  0x13,  0x1F,  0x14,
        0x16, 0x2F,  0x11,  0x2D,  0x15,  0x2C,  0x02,  0x03,  0x04,  0x05,  0x06,  0x07,
        0x08, 0x09,  0x0A,  0x0B,  0x1C,  0x01,  0x0E,  0x0F,  0x39,  0x0C,  0x0D,  0x1A,
        0x1B, 0x2B,  0x2B,  0x27,  0x28,  0x29,  0x33,  0x34,  0x35,  0x3A,  0x3B,  0x3C,
        0x3D, 0x3E,  0x3F,  0x40,  0x41,  0x42,  0x43,  0x44,  0x57,  0x58,  0x137, 0x46,
        0x45, 0x152, 0x147, 0x149, 0x153, 0x14F, 0x151, 0x14D, 0x14B, 0x150, 0x148};
    if (s < static_cast<int>(sizeof kMain / sizeof kMain[0]))
        return kMain[s];
    switch (s) {
    case SDL_SCANCODE_LCTRL:
        return 0x1D;
    case SDL_SCANCODE_LSHIFT:
        return 0x2A;
    case SDL_SCANCODE_LALT:
        return 0x38;
    case SDL_SCANCODE_RCTRL:
        return 0x11D;
    case SDL_SCANCODE_RSHIFT:
        return 0x36;
    case SDL_SCANCODE_RALT:
        return 0x138;
    case SDL_SCANCODE_KP_ENTER:
        return 0x11C;
    default:
        return 0;
    }
}

// Owns the window, the desktop's pixels and the descriptors the event loop sleeps on. Drawing goes
// into desktop_ and reaches the window through Present; input goes from SDL through Translate into
// pending_ and out by PollEvent. Once lost_ is set, the methods of the Screen interface make no
// more SDL calls.
class SdlScreen : public Screen {
public:
    // Only notes the size; Open makes the window and must succeed before the screen is used.
    SdlScreen(int w, int h) : width_(w), height_(h) {}
    ~SdlScreen() override {
        // On a connection that is gone, SDL's clean-up would wait for the server forever.
        if (!lost_) {
            // The cursor and the shared picture go while the window and its connection still
            // exist. src_ only borrows the desktop's pixels, so freeing it leaves them alone.
            pointer_.reset();
            shared_.reset();
            if (src_)
                SDL_FreeSurface(src_);
            if (win_)
                SDL_DestroyWindow(win_);
        } else {
            // The members are still destroyed after this body, so each is told first not to talk
            // to the server. src_ and win_ are left as they are.
            pointer_->Abandon();
            if (shared_)
                shared_->Abandon();
        }
        if (wake_ >= 0)
            close(wake_);
        if (timer_ >= 0)
            close(timer_);
        if (ep_ >= 0)
            close(ep_);
        // The video subsystem stays up: quitting it unloads the display
        // libraries SDL opened, and another screen may open later.
    }

    // Builds things in order of need: the window, the desktop's pixels, src_ over them, then the
    // descriptors. On false the destructor clears away whatever was made, as members not reached
    // are still null or -1.
    bool Open() {
        // Without this SDL opens an OpenGL context only to learn whether the
        // driver is one it trusts, and on others (Xvfb's, Mesa's) goes on
        // with the shared-memory picture anyway.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // By default SDL asks the window manager to switch compositing off for its windows, which
        // suits full-screen games. SDL reads the hint when it creates the window, so it has to
        // come first.
        SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "screen: SDL: %s\n", SDL_GetError());
            return false;
        }
        const int w = width_, h = height_;
        win_ = SDL_CreateWindow("Orvalen 2001", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                h, SDL_WINDOW_RESIZABLE);
        if (!win_)
            return false;
        // The desktop lives where the server reads it, when it can: shown at
        // its own size it then needs neither a window picture nor a copy.
        shared_ = sdl::SharedPicture::Create(win_, w, h);
        // With shared memory desktop_ is only a view and shared_ owns the pixels; otherwise
        // desktop_ has its own. src_ is then laid over the same memory without a copy, its pitch
        // in bytes being four times the stride in pixels, so desktop_ must not get other storage
        // while src_ lives.
        desktop_ =
            shared_ ? Surface::View(shared_->Pixels(), w, h, shared_->Stride()) : Surface(w, h);
        // Otherwise, and whenever the window is not the desktop's size, the
        // desktop's pixels as a surface are blitted into the window's own
        // picture: what is shown is exactly the desktop, scaled to fit.
        src_ = SDL_CreateRGBSurfaceWithFormatFrom(desktop_.Row(0), w, h, 32,
                                                  static_cast<int>(desktop_.Stride() * 4),
                                                  SDL_PIXELFORMAT_RGB888);
        // With a shared picture no window surface is asked for here, as that would hold the pixels
        // a second time; Present fetches one if the window is resized.
        if (!src_ || (!shared_ && !SDL_GetWindowSurface(win_)))
            return false;
        // Typed characters come as SDL_TEXTINPUT events, which SDL sends only while text input is
        // on.
        SDL_StartTextInput();
        ep_ = epoll_create1(EPOLL_CLOEXEC);
        wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
        Watch(wake_);
        int xfd = sdl::DisplayFd(win_);
        if (xfd >= 0) {
            Watch(xfd);
            // The callback may run on any thread that meets the break, inside the library, so it
            // only sets the flag and wakes the loop. The flag goes first, so that the woken
            // PollEvent sees it.
            sdl::OnDisplayLost(win_, [this] {
                lost_ = true;
                Wake();
            });
        } else {
            // Not on X11: no descriptor to wait on, so look for events at 100 Hz.
            timer_ = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
            // Ten million nanoseconds are 10 ms. The first pair is the interval, the second the
            // first expiry; a zero there would leave the timer unarmed.
            itimerspec its{{0, 10'000'000}, {0, 10'000'000}};
            timerfd_settime(timer_, 0, &its, nullptr);
            Watch(timer_);
        }
        Present(desktop_.Bounds());
        return true;
    }

    const char* Name() const override { return "sdl"; }
    Surface& Desktop() override { return desktop_; }

    // Shows a changed part of the desktop in one of three ways: from shared memory, by copying
    // just that part, or by scaling the whole desktop when the window has another size.
    void Present(const RECT& rr) override {
        if (lost_)
            return;
        // Clips to the desktop: on 640 by 480, (-5, 470, 20, 500) becomes (0, 470, 20, 480), 20 by
        // 10 pixels. A rectangle wholly outside ends up with no width or height and is turned away
        // on the one-to-one paths.
        RECT r{std::max<LONG>(rr.left, 0), std::max<LONG>(rr.top, 0),
               std::min<LONG>(rr.right, desktop_.Width()),
               std::min<LONG>(rr.bottom, desktop_.Height())};
        SDL_Rect frame = Frame();
        const bool oneToOne = frame.w == desktop_.Width() && frame.h == desktop_.Height() &&
                              frame.x == 0 && frame.y == 0;
        if (oneToOne && shared_) {
            if (r.right <= r.left || r.bottom <= r.top)
                return;
            shared_->Show(r.left, r.top, r.right - r.left, r.bottom - r.top);
            AfterDrawing();
            return;
        }
        // Fetched anew each time, because SDL drops the old window surface when the window changes
        // size.
        SDL_Surface* shown = SDL_GetWindowSurface(win_);
        if (!shown)
            return;
        if (oneToOne) {
            // The window is the desktop's size: copy and show only what changed.
            if (r.right <= r.left || r.bottom <= r.top)
                return;
            SDL_Rect sr{r.left, r.top, r.right - r.left, r.bottom - r.top};
            // SDL writes the clipped result back into the destination rectangle, so a copy is
            // passed and sr stays intact for the update.
            SDL_Rect dr = sr;
            SDL_BlitSurface(src_, &sr, shown, &dr);
            SDL_UpdateWindowSurfaceRects(win_, &sr, 1);
        } else {
            // The whole picture is redrawn whatever the rectangle was: the fill blackens the bars
            // beside the desktop, and the blit puts the scaled desktop between them.
            SDL_FillRect(shown, nullptr, 0);
            SDL_BlitScaled(src_, nullptr, shown, &frame);
            SDL_UpdateWindowSurface(win_);
        }
        AfterDrawing();
    }

    int WaitDescriptor() override { return ep_; }

    // Hands out one event per call and false when there is none. The descriptors are drained
    // before the queues are looked at, so a Wake that comes during the call leaves the descriptor
    // readable for the next wait.
    bool PollEvent(InputEvent& ev) override {
        Drain(wake_);
        if (timer_ >= 0)
            Drain(timer_);
        // Events still in pending_ are not handed out any more once the display is lost.
        if (lost_) {
            // The display is gone: the program is asked once to close, and SDL is left alone.
            if (lostReported_)
                return false;
            lostReported_ = true;
            ev = InputEvent{};
            ev.kind = InputEvent::Quit;
            return true;
        }
        if (pending_.empty()) {
            SDL_Event e;
            // Some SDL events translate to nothing, so this goes on until one yields an event or
            // SDL has no more.
            while (pending_.empty() && SDL_PollEvent(&e))
                Translate(e);
        }
        if (pending_.empty())
            return false;
        ev = pending_.front();
        pending_.pop_front();
        // What is left in pending_ shows on no other descriptor, so a caller that waits before
        // polling again would sleep over it.
        if (!pending_.empty())
            Wake();
        return true;
    }

    // Adds one to the eventfd's counter, which makes ep_ readable until PollEvent drains it. It
    // touches nothing of SDL, so other threads and the display-lost callback can call it.
    void Wake() override {
        uint64_t one = 1;
        if (write(wake_, &one, sizeof one) < 0) {
            // Already signalled.
        }
    }

    // SDL's clipboard is UTF-8 and the program's text is code page 1252. SDL allocates the text,
    // so it goes back through SDL_free once converted.
    std::optional<std::string> GetClipboardText() override {
        if (lost_ || !SDL_HasClipboardText())
            return std::nullopt;
        char* t = SDL_GetClipboardText();
        if (!t)
            return std::nullopt;
        std::string s = Utf8ToCp1252(t);
        SDL_free(t);
        return s;
    }

    void SetClipboardText(const std::string& text) override {
        if (!lost_)
            SDL_SetClipboardText(Cp1252ToUtf8(text).c_str());
    }

    void SetPointer(const PointerShape& shape) override {
        if (!lost_)
            pointer_->Set(shape, Scale());
    }
    void ShowPointer(bool visible) override {
        if (!lost_)
            pointer_->Show(visible);
    }
    // Acts only when the state differs. SDL_RestoreWindow also undoes a maximised window, so it is
    // called for a minimised one only.
    void ShowMinimized(bool minimized) override {
        if (lost_)
            return;
        const bool now = (SDL_GetWindowFlags(win_) & SDL_WINDOW_MINIMIZED) != 0;
        if (minimized && !now)
            SDL_MinimizeWindow(win_);
        else if (!minimized && now)
            SDL_RestoreWindow(win_);
    }

    void BringToFront() override {
        if (lost_)
            return;
        if (SDL_GetWindowFlags(win_) & SDL_WINDOW_MINIMIZED)
            SDL_RestoreWindow(win_);
        SDL_RaiseWindow(win_);
    }

    SDL_Window* Window() { return win_; }

private:
    // Drawing may have read events into the library's queue, where the
    // descriptor no longer shows them.
    void AfterDrawing() {
        // SDL_HasEvents looks only at SDL's own queue, so the pump first moves in what has already
        // been read from the connection.
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
            Wake();
    }
    // How much larger the desktop shows than its pixels (letterboxed to fit).
    double Scale() const {
        // The smaller ratio makes both sides fit: a 640 by 480 desktop in a 1280 by 720 window
        // gives min(2, 1.5) = 1.5. A window without size counts as unscaled.
        int ww = 0, wh = 0;
        SDL_GetWindowSize(win_, &ww, &wh);
        if (ww <= 0 || wh <= 0)
            return 1.0;
        return std::min(static_cast<double>(ww) / desktop_.Width(),
                        static_cast<double>(wh) / desktop_.Height());
    }
    // Where the desktop shows in the window: scaled to fit, centred.
    SDL_Rect Frame() const {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(win_, &ww, &wh);
        const double scale = Scale();
        // Adding 0.5 rounds to the nearest pixel. At 1.5 the 640 by 480 desktop takes 960 by 720,
        // and in a 1280 by 720 window it starts at (160, 0).
        const int fw = static_cast<int>(desktop_.Width() * scale + 0.5);
        const int fh = static_cast<int>(desktop_.Height() * scale + 0.5);
        return SDL_Rect{(ww - fw) / 2, (wh - fh) / 2, fw, fh};
    }
    // A window point as a desktop point.
    POINT ToDesktop(int x, int y) const {
        // The reverse of Frame. With the desktop at (160, 0) and 960 wide for 640, x = 640 gives
        // 480 * 640 / 960 = 320. A point in the left bar, x = 100, gives -40 and is clamped to 0,
        // so the bars act as the desktop's edge.
        const SDL_Rect f = Frame();
        if (f.w <= 0 || f.h <= 0)
            return POINT{x, y};
        return POINT{Clamp((x - f.x) * desktop_.Width() / f.w, desktop_.Width()),
                     Clamp((y - f.y) * desktop_.Height() / f.h, desktop_.Height())};
    }
    // Level-triggered: ep_ stays readable as long as the descriptor has something unread.
    void Watch(int fd) {
        epoll_event e{};
        e.events = EPOLLIN;
        e.data.fd = fd;
        epoll_ctl(ep_, EPOLL_CTL_ADD, fd, &e);
    }
    // Reads until nothing is left, which needs a non-blocking descriptor or the last read would
    // hang. One read takes all wakes or timer ticks gathered so far.
    static void Drain(int fd) {
        uint64_t v;
        while (read(fd, &v, sizeof v) > 0) {
        }
    }
    static int Clamp(int v, int hi) { return std::clamp(v, 0, hi - 1); }
    // Events other than mouse moves and buttons get the last known mouse position, which Translate
    // keeps in x_ and y_.
    void Add(InputEvent e) {
        if (e.kind != InputEvent::MouseMove && e.kind != InputEvent::MouseButton) {
            e.x = x_;
            e.y = y_;
        }
        pending_.push_back(e);
    }
    // Turns one SDL event into none, one or several entries in pending_; window events may also
    // redraw the desktop and rescale the pointer.
    void Translate(const SDL_Event& e) {
        InputEvent ev;
        switch (e.type) {
        case SDL_QUIT:
            ev.kind = InputEvent::Quit;
            Add(ev);
            break;
        case SDL_MOUSEMOTION: {
            ev.kind = InputEvent::MouseMove;
            const POINT p = ToDesktop(e.motion.x, e.motion.y);
            ev.x = x_ = p.x;
            ev.y = y_ = p.y;
            Add(ev);
            break;
        }
        case SDL_MOUSEWHEEL: {
            ev.kind = InputEvent::Wheel;
            // A flipped wheel ("natural" scrolling) reports the opposite sign, which is turned
            // back here. Purely sideways scrolling has y = 0 and adds nothing.
            ev.notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (ev.notches != 0)
                Add(ev);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            ev.kind = InputEvent::MouseButton;
            const POINT p = ToDesktop(e.button.x, e.button.y);
            ev.x = x_ = p.x;
            ev.y = y_ = p.y;
            ev.button = e.button.button == SDL_BUTTON_RIGHT    ? 1
                        : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                               : 0;
            ev.down = e.type == SDL_MOUSEBUTTONDOWN;
            Add(ev);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            ev.kind = InputEvent::Key;
            ev.vk = VirtualKey(e.key.keysym.sym);
            ev.scan = ScanCode(e.key.keysym.scancode);
            ev.down = e.type == SDL_KEYDOWN;
            ev.repeat = e.key.repeat != 0;
            if (ev.vk == 0)
                break;
            Add(ev);
            if (!ev.down)
                break;
            // Characters that arrive as no text input.
            BYTE ch = 0;
            // The Key event is already queued, so the character follows it. Auto-repeated presses
            // come here too and repeat the character.
            switch (ev.vk) {
            case 0x0D:
                ch = 0x0D;
                break;
            case 0x08:
                ch = 0x08;
                break;
            case 0x09:
                ch = 0x09;
                break;
            case 0x1B:
                ch = 0x1B;
                break;
            default:
                // Ctrl with a letter gives its control character: Ctrl+C is 'C' - 'A' + 1 = 3.
                if ((e.key.keysym.mod & KMOD_CTRL) && ev.vk >= 'A' && ev.vk <= 'Z')
                    ch = static_cast<BYTE>(ev.vk - 'A' + 1);
            }
            if (ch) {
                InputEvent c;
                c.kind = InputEvent::Char;
                c.ch = ch;
                Add(c);
            }
            break;
        }
        case SDL_TEXTINPUT: {
            // One SDL event can carry several characters, and each becomes its own Char event. An
            // é is two bytes in UTF-8 but the single byte 0xE9 after conversion; the cast keeps it
            // from turning negative where char is signed.
            for (char b : Utf8ToCp1252(e.text.text)) {
                InputEvent c;
                c.kind = InputEvent::Char;
                c.ch = static_cast<BYTE>(b);
                Add(c);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            // The window's old contents cannot be relied on after either event, so the whole
            // desktop is shown again.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Present(desktop_.Bounds());
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                pointer_->Rescale(Scale());
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) {
                // The user brought the window back: so are the program's minimised windows.
                ev.kind = InputEvent::Restore;
                Add(ev);
            }
            break;
        default:
            break;
        }
    }

    int width_, height_;
    // Declared before desktop_, so that on destruction the view goes before the memory it looks
    // at.
    std::unique_ptr<sdl::SharedPicture> shared_; // holds desktop_'s pixels when there is one
    Surface desktop_;
    SDL_Window* win_ = nullptr;
    SDL_Surface* src_ = nullptr;
    // Atomic because the thread that meets the break sets it while others read it. It is never
    // cleared.
    std::atomic<bool> lost_{false};
    bool lostReported_ = false;
    int ep_ = -1, wake_ = -1, timer_ = -1;
    int x_ = 0, y_ = 0;
    std::deque<InputEvent> pending_;
    // Held through a pointer so that the destructor can free the cursor before it destroys the
    // window.
    std::unique_ptr<sdl::Pointer> pointer_ = std::make_unique<sdl::Pointer>();
};

} // namespace

// Works before any screen is open, and leaves SDL's video running for the one that follows.
SIZE SdlDisplayFit() {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return SIZE{0, 0};
    SDL_Rect usable{};
    // Usable bounds leave out panels and docks; the full bounds stand in when SDL cannot tell
    // them.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 && SDL_GetDisplayBounds(0, &usable) != 0)
        return SIZE{0, 0};
    // Largest first, as the first fit wins: a usable area of 1366 by 728 is too low for 1024x768
    // and gives 800x600.
    for (SIZE s : {SIZE{1024, 768}, SIZE{800, 600}})
        if (s.cx <= usable.w && s.cy <= usable.h)
            return s;
    return SIZE{640, 480};
}

// When Open fails, the half-built screen is destroyed on return and its destructor releases what
// was made.
std::unique_ptr<Screen> OpenSdlScreen(int width, int height) {
    auto s = std::make_unique<SdlScreen>(width, height);
    if (!s->Open())
        return nullptr;
    return s;
}

Surface ReadSdlWindowPixels(Screen& screen) {
    auto* s = dynamic_cast<SdlScreen*>(&screen);
    // Any other kind of Screen has no SDL window and gives an empty surface.
    if (!s)
        return Surface();
    int w = 0, h = 0;
    SDL_GetWindowSize(s->Window(), &w, &h);
    return sdl::ReadWindow(s->Window(), w, h);
}

bool ResizeSdlWindow(Screen& screen, int width, int height) {
    auto* s = dynamic_cast<SdlScreen*>(&screen);
    if (!s)
        return false;
    SDL_SetWindowPosition(s->Window(), 0, 0);
    // The size change comes back as a window event, and Translate then redraws the desktop scaled
    // to the new size.
    SDL_SetWindowSize(s->Window(), width, height);
    return true;
}

} // namespace pl
