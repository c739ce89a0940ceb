// The link between the window manager and the display: the desktop picture,
// presenting, device events and the test screen's hooks.
#include "platform/user/src/screen_link.h"

#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "platform/user/src/paint.h"
#include "platform/user/src/queue.h"
#include "platform/user/src/raw_input.h"
#include "platform/user/src/winpos.h"

namespace pl::user {

namespace {
pl::Screen* g_screen = nullptr;
} // namespace

void AttachToScreen() {
    pl::Screen* s = &pl::GetScreen();
    if (s == g_screen)
        return;
    g_screen = s;
    pl::Surface& d = s->Desktop();
    ResizeDesktop(SIZE{d.Width(), d.Height()});
    if (auto* h = dynamic_cast<pl::HeadlessScreen*>(s)) {
        h->SetIdleRunner([] { RunUntilIdle(); });
        h->SetClockAdvancer([](uint32_t ms) { AdvanceTime(ms); });
    }
    ApplyPointer();
    // A new screen shows nothing yet: the whole desktop wants painting.
    InvalidateScreen(pl::Region(RECT{0, 0, d.Width(), d.Height()}));
}

void DetachScreen() {
    g_screen = nullptr;
}

pl::Screen* AttachedScreen() {
    return g_screen;
}

pl::Screen* CurrentScreen() {
    AttachToScreen();
    return g_screen;
}

SIZE ScreenSize() {
    if (!g_screen)
        return pl::ScreenSizeSetting();
    pl::Surface& d = g_screen->Desktop();
    return SIZE{d.Width(), d.Height()};
}

pl::Surface& ScreenSurface() {
    return CurrentScreen()->Desktop();
}

void PresentScreen(const RECT& r) {
    if (g_screen)
        g_screen->Present(r);
}

void PumpScreenEvents() {
    if (!g_screen)
        return;
    pl::InputEvent ev;
    while (g_screen->PollEvent(ev)) {
        // Device events wait as they came; each becomes a message only when the
        // program asks for input, so capture set meanwhile applies to the next.
        RawInput in;
        in.kind = static_cast<RawInput::Kind>(ev.kind);
        in.x = ev.x;
        in.y = ev.y;
        in.button = ev.button;
        in.down = ev.down;
        in.vk = ev.vk;
        in.ch = ev.ch;
        in.notches = ev.notches;
        PushRawInput(in);
    }
}

int ScreenWaitFd() {
    return g_screen ? g_screen->WaitDescriptor() : -1;
}

} // namespace pl::user
