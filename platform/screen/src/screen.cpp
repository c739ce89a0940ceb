// The program's screen: chosen once, by setting or by the presence of a display.
#include "platform/gdi/desktop_size.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/src/sdl_screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pl {

namespace {
std::unique_ptr<Screen>& Current() {
    static std::unique_ptr<Screen> s;
    return s;
}

// The screen GetScreen would open: the setting, else SDL where a display is.
std::string WantedBackend() {
    const char* want = std::getenv("OV_SCREEN");
    if (want && *want)
        return want;
    const char* d = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (d && *d) || (w && *w) ? "sdl" : "headless";
}

// Unless sized otherwise, the desktop of an SDL screen is the largest of the
// product's sizes that fits the display, not a larger window cut off by it.
SIZE ChooseDesktopSize() {
    if (Current() || WantedBackend() != "sdl")
        return SIZE{0, 0};
    return SdlDisplayFit();
}

[[maybe_unused]] const bool g_chooserSet = [] {
    SetDesktopSizeChooser(&ChooseDesktopSize);
    return true;
}();
} // namespace

SIZE ScreenSizeSetting() {
    return DesktopSize();
}
void SetScreenSize(int width, int height) {
    if (!SetDesktopSize(width, height))
        std::fprintf(stderr, "screen: %dx%d is not 640x480, 800x600 or 1024x768; size kept\n",
                     width, height);
}

std::unique_ptr<Screen> OpenScreen(const std::string& backend) {
    SIZE s = DesktopSize();
    if (backend == "headless") {
        auto h = std::make_unique<HeadlessScreen>(s.cx, s.cy);
        if (const char* input = std::getenv("OV_SCREEN_INPUT"); input && *input) {
            if (!h->ReadInputFrom(input))
                std::fprintf(stderr, "screen: cannot read input from %s\n", input);
            // The input is this program's: a program it starts would read
            // lines meant for it.
            ::unsetenv("OV_SCREEN_INPUT");
        }
        return h;
    }
    if (backend == "sdl")
        return OpenSdlScreen(s.cx, s.cy);
    return nullptr;
}

Screen& GetScreen() {
    auto& cur = Current();
    if (cur)
        return *cur;
    const std::string backend = WantedBackend();
    cur = OpenScreen(backend);
    if (!cur) {
        std::fprintf(stderr, "screen: cannot open \"%s\"; using the headless screen\n",
                     backend.c_str());
        cur = OpenScreen("headless");
    }
    return *cur;
}

void SetScreen(std::unique_ptr<Screen> screen) {
    Current() = std::move(screen);
}

} // namespace pl
