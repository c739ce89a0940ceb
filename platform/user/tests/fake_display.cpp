// Stand-ins for the screen and the font renderer while those modules are not
// in the build: an in-memory desktop with the headless test API, and text that
// is measured at a fixed 6 x 13 cell and drawn as nothing. Only tests link it.
#include "platform/font/wintext.h"
#include "platform/gdi/desktop_size.h"
#include "platform/screen/headless_screen.h"

#include <cstring>
#include <sys/eventfd.h>
#include <unistd.h>

namespace pl {

// Keeps a desktop in memory and plays the input devices for tests. The Inject calls build events
// and hand them to Push, and PollEvent takes them out in the same order under the same mutex.
// Present gathers the painted area until TakePresented collects it, while the idle and clock calls
// pass on to functions installed from outside. GetScreen creates a screen on first use unless
// SetScreen has installed one. The text functions below agree on one cell size, so measured
// layouts are the same on every machine.
HeadlessScreen::HeadlessScreen(int width, int height) : desktop_(width, height) {
    // Non-blocking, so neither end can hang on the descriptor. A failed call leaves -1, which the
    // destructor checks for.
    fd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}
HeadlessScreen::~HeadlessScreen() {
    if (fd_ >= 0)
        ::close(fd_);
}
// Grows one bounding box instead of keeping a list: {0,0,10,10} and then {50,40,60,50} give
// {0,0,60,50}. A box without width counts as empty and is replaced.
void HeadlessScreen::Present(const RECT& r) {
    if (presented_.right <= presented_.left)
        presented_ = r;
    else {
        presented_.left = std::min(presented_.left, r.left);
        presented_.top = std::min(presented_.top, r.top);
        presented_.right = std::max(presented_.right, r.right);
        presented_.bottom = std::max(presented_.bottom, r.bottom);
    }
}
// Does not wait: with nothing queued it returns false and leaves ev as it was.
bool HeadlessScreen::PollEvent(InputEvent& ev) {
    std::lock_guard lock(mutex_);
    if (queue_.empty())
        return false;
    ev = queue_.front();
    queue_.pop_front();
    return true;
}
void HeadlessScreen::Wake() {
    uint64_t one = 1;
    // An eventfd takes exactly 8 bytes and adds them to its counter, which makes it readable. The
    // result is dropped, since a write refused because the counter is full finds it readable
    // already.
    [[maybe_unused]] ssize_t n = ::write(fd_, &one, sizeof one);
}
std::optional<std::string> HeadlessScreen::GetClipboardText() { return clipboard_; }
void HeadlessScreen::SetClipboardText(const std::string& t) { clipboard_ = t; }
void HeadlessScreen::Push(const InputEvent& ev) {
    std::lock_guard lock(mutex_);
    queue_.push_back(ev);
}
void HeadlessScreen::InjectMouseMove(int x, int y) {
    // Remembered because key and character events carry a position too, and their calls are given
    // none.
    lastX_ = x;
    lastY_ = y;
    Push(InputEvent{InputEvent::MouseMove, x, y});
}
void HeadlessScreen::InjectMouseButton(int x, int y, int button, bool down) {
    lastX_ = x;
    lastY_ = y;
    InputEvent e{InputEvent::MouseButton, x, y, button, down};
    Push(e);
}
void HeadlessScreen::InjectKey(UINT vk, bool down, UINT scan, bool repeat) {
    // Filled by position, so the arguments must follow the order of InputEvent's fields; the 0
    // stands in the button's place.
    InputEvent e{InputEvent::Key, lastX_, lastY_, 0, down, repeat, vk, scan};
    Push(e);
}
void HeadlessScreen::InjectChar(BYTE ch) {
    InputEvent e{InputEvent::Char, lastX_, lastY_};
    e.ch = ch;
    Push(e);
}
void HeadlessScreen::InjectQuit() { Push(InputEvent{InputEvent::Quit}); }
// Queues both events without running them; RunUntilIdle has to follow before a window sees the
// click.
void HeadlessScreen::InjectClick(int x, int y, int button) {
    InjectMouseButton(x, y, button, true);
    InjectMouseButton(x, y, button, false);
}
bool HeadlessScreen::SavePng(const std::string&) const { return false; }
bool HeadlessScreen::SavePng(const std::string&, const RECT&) const { return false; }
void HeadlessScreen::SetIdleRunner(std::function<void()> f) { idle_ = std::move(f); }
void HeadlessScreen::SetClockAdvancer(std::function<void(uint32_t)> f) { advance_ = std::move(f); }
void HeadlessScreen::RunUntilIdle() {
    // Does nothing until a runner has been installed.
    if (idle_)
        idle_();
}
void HeadlessScreen::AdvanceClock(uint32_t ms) {
    if (advance_)
        advance_(ms);
}
RECT HeadlessScreen::TakePresented() {
    RECT r = presented_;
    // The empty box makes the next Present start afresh.
    presented_ = RECT{0, 0, 0, 0};
    return r;
}

namespace {
std::unique_ptr<Screen>& Current() {
    // Built on first call, so it is ready even for code that runs during static initialisation.
    static std::unique_ptr<Screen> s;
    return s;
}
} // namespace

SIZE ScreenSizeSetting() { return DesktopSize(); }
void SetScreenSize(int w, int h) { SetDesktopSize(w, h); }
Screen& GetScreen() {
    // Also true after SetScreen(nullptr), so the next call makes a new screen at the desktop size
    // of that moment. References handed out earlier end when SetScreen replaces the screen.
    if (!Current()) {
        SIZE s = DesktopSize();
        Current() = std::make_unique<HeadlessScreen>(s.cx, s.cy);
    }
    return *Current();
}
void SetScreen(std::unique_ptr<Screen> s) { Current() = std::move(s); }
// Ignores the name and installs nothing; the caller passes the result to SetScreen.
std::unique_ptr<Screen> OpenScreen(const std::string&) {
    SIZE s = DesktopSize();
    return std::make_unique<HeadlessScreen>(s.cx, s.cy);
}

// Sizes are in tenths of a point, so 720 makes an inch and adding 360 rounds to the nearest pixel.
// 80 at 96 dpi gives (7680 + 360) / 720 = 11, returned as -11; the minus sign asks for character
// height, not cell height.
LONG PointSizeToHeight(int points10, int dpi) { return -((points10 * dpi + 360) / 720); }
HFONT CreatePointFont(int points10, LPCSTR face, int dpi) {
    return CreateFont(PointSizeToHeight(points10, dpi), 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
}

} // namespace pl

// Fonts are plain tokens here; the GDI ignores what it does not know.
HFONT CreateFontIndirect(const LOGFONT*) { return reinterpret_cast<HFONT>(static_cast<uintptr_t>(0x7F000001)); }
HFONT CreateFont(int, int, int, int, int, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, LPCSTR) {
    // Every font gets the same handle, so a test cannot tell fonts apart by it.
    return CreateFontIndirect(nullptr);
}
BOOL GetTextMetrics(HDC, LPTEXTMETRIC tm) {
    if (!tm)
        return FALSE;
    std::memset(tm, 0, sizeof *tm);
    tm->tmHeight = 13;
    // Ascent 11 and descent 2 add up to the height of 13.
    tm->tmAscent = 11;
    tm->tmDescent = 2;
    tm->tmAveCharWidth = 6;
    tm->tmMaxCharWidth = 12;
    tm->tmWeight = FW_NORMAL;
    return TRUE;
}
int GetTextFace(HDC, int n, LPSTR face) {
    // Ends the string so that a caller ignoring the 0 result still reads an empty name.
    if (face && n > 0)
        face[0] = 0;
    return 0;
}
// The string is not looked at, just the count: 5 characters measure 30 x 13, and a negative count
// measures 0 wide.
BOOL GetTextExtentPoint32(HDC, LPCSTR, int count, LPSIZE sz) {
    if (!sz)
        return FALSE;
    *sz = SIZE{6 * (count > 0 ? count : 0), 13};
    return TRUE;
}
BOOL TextOut(HDC, int, int, LPCSTR, int) { return TRUE; }
BOOL ExtTextOut(HDC hdc, int, int, UINT options, const RECT* rc, LPCSTR, UINT, const INT*) {
    // The background is still painted, since callers use ETO_OPAQUE to clear an area even when no
    // glyphs appear.
    if ((options & ETO_OPAQUE) && rc) {
        HBRUSH b = CreateSolidBrush(GetBkColor(hdc));
        FillRect(hdc, rc, b);
        DeleteObject(b);
    }
    return TRUE;
}
// Treats the text as one row, so line breaks count as ordinary characters: "a\nb" measures 18 x
// 13. The rectangle changes under DT_CALCRECT alone, and its left and top stay.
int DrawText(HDC, LPCSTR s, int n, LPRECT rc, UINT fmt) {
    if (n < 0)
        n = s ? static_cast<int>(std::strlen(s)) : 0;
    if (rc && (fmt & DT_CALCRECT)) {
        rc->right = rc->left + 6 * n;
        rc->bottom = rc->top + 13;
    }
    return 13;
}
// Nothing is stored; 0 means left and top aligned, which GetTextAlign reports as well.
UINT SetTextAlign(HDC, UINT) { return 0; }
UINT GetTextAlign(HDC) { return 0; }
