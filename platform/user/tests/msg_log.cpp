/*
 * Gives window tests a fresh desktop and a written record of the messages their windows receive. A
 * message to a window of class "Logged" is offered to the log, then to the test's handler, and
 * goes to DefWindowProc if the handler does not take it. The log is one object for the whole
 * program, reached through TheLog() and through the fixture's reference, so SetUp has to empty it
 * before each test. SetUp also registers the class, so it must have run before Make creates a
 * window.
 */
#include "platform/user/tests/msg_log.h"

#include "platform/screen/headless_screen.h"

namespace usertest {

// Tests compare these strings literally. Listed messages give their name without WM_, private ones
// their distance from WM_USER, such as "USER+251", and the rest their decimal number, so WM_APP
// itself gives "32768".
std::string MessageName(UINT m) {
    static const std::map<UINT, const char*> names = {{WM_CREATE, "CREATE"},
                                                      {WM_DESTROY, "DESTROY"},
                                                      {WM_MOVE, "MOVE"},
                                                      {WM_SIZE, "SIZE"},
                                                      {WM_ACTIVATE, "ACTIVATE"},
                                                      {WM_SETFOCUS, "SETFOCUS"},
                                                      {WM_KILLFOCUS, "KILLFOCUS"},
                                                      {WM_PAINT, "PAINT"},
                                                      {WM_CLOSE, "CLOSE"},
                                                      {WM_QUIT, "QUIT"},
                                                      {WM_ERASEBKGND, "ERASEBKGND"},
                                                      {WM_SHOWWINDOW, "SHOWWINDOW"},
                                                      {WM_ACTIVATEAPP, "ACTIVATEAPP"},
                                                      {WM_SETCURSOR, "SETCURSOR"},
                                                      {WM_MOUSEACTIVATE, "MOUSEACTIVATE"},
                                                      {WM_GETMINMAXINFO, "GETMINMAXINFO"},
                                                      {WM_WINDOWPOSCHANGING, "WINDOWPOSCHANGING"},
                                                      {WM_WINDOWPOSCHANGED, "WINDOWPOSCHANGED"},
                                                      {WM_NCCREATE, "NCCREATE"},
                                                      {WM_NCDESTROY, "NCDESTROY"},
                                                      {WM_NCCALCSIZE, "NCCALCSIZE"},
                                                      {WM_NCHITTEST, "NCHITTEST"},
                                                      {WM_NCPAINT, "NCPAINT"},
                                                      {WM_NCACTIVATE, "NCACTIVATE"},
                                                      {WM_TIMER, "TIMER"},
                                                      {WM_MOUSEMOVE, "MOUSEMOVE"},
                                                      {WM_LBUTTONDOWN, "LBUTTONDOWN"},
                                                      {WM_LBUTTONUP, "LBUTTONUP"},
                                                      {WM_LBUTTONDBLCLK, "LBUTTONDBLCLK"},
                                                      {WM_PARENTNOTIFY, "PARENTNOTIFY"},
                                                      {WM_CAPTURECHANGED, "CAPTURECHANGED"},
                                                      {WM_KEYDOWN, "KEYDOWN"},
                                                      {WM_KEYUP, "KEYUP"},
                                                      {WM_CHAR, "CHAR"},
                                                      {WM_COMMAND, "COMMAND"},
                                                      {WM_GETTEXT, "GETTEXT"},
                                                      {WM_SETTEXT, "SETTEXT"},
                                                      {WM_NCMOUSEMOVE, "NCMOUSEMOVE"},
                                                      {WM_NCLBUTTONDOWN, "NCLBUTTONDOWN"},
                                                      {WM_ENABLE, "ENABLE"},
                                                      {WM_CANCELMODE, "CANCELMODE"}};
    auto it = names.find(m);
    if (it != names.end())
        return it->second;
    if (m >= WM_USER && m < WM_APP)
        return "USER+" + std::to_string(m - WM_USER);
    return std::to_string(m);
}

// A function-local static is built on first use, so it exists whichever source file asks first.
Log& TheLog() {
    static Log log;
    return log;
}

// Logging comes before handling, so messages sent from inside a handler are listed after the one
// that caused them.
static LRESULT CALLBACK LoggedProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    Log& log = TheLog();
    log.Add(h, m);
    LRESULT r = 0;
    // While naming is set, Log::Add is asking the window for its title. Messages arriving then
    // skip both log and handler, so the lookup leaves no trace in the test. If the handler returns
    // false, whatever it put in r is dropped.
    if (!log.naming && log.handler && log.handler(h, m, w, l, &r))
        return r;
    return DefWindowProc(h, m, w, l);
}

void DesktopTest::SetUp() {
    pl::SetScreen(std::make_unique<pl::HeadlessScreen>(1024, 768));
    pl::user::Reset();
    pl::clock::UseVirtual(true);
    // Assigned in place, so the fixture's reference stays valid. The names, the filter and the
    // handler of the previous test go with the old lines.
    log = Log{};
    WNDCLASS wc{};
    // Without this style a window gets a second WM_LBUTTONDOWN instead of WM_LBUTTONDBLCLK.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = LoggedProc;
    wc.lpszClassName = "Logged";
    ASSERT_NE(RegisterClass(&wc), 0);
}

void DesktopTest::TearDown() {
    // Handlers capture locals of the test body, which are gone by now. The handler has to go
    // before Reset, so that no message during the reset can reach them.
    log.handler = nullptr;
    pl::user::Reset();
    pl::clock::UseVirtual(false);
}

HWND DesktopTest::Make(const char* name, DWORD style, int x, int y, int cx, int cy, HWND parent,
                       int id, DWORD exStyle) {
    // Name the window before it exists so its first messages are logged by name.
    auto saved = log.handler;
    std::string n = name;
    bool named = false;
    auto inner = saved;
    // The message has already been logged when this runs, possibly under "?". The first call
    // records the name and mends that line, so "?:NCCREATE" becomes "a:NCCREATE". The test's own
    // handler is copied in and still sees the creation messages.
    log.handler = [&, inner](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
        if (!named) {
            named = true;
            log.names[h] = n;
            if (!log.lines.empty() && log.lines.back().rfind("?:", 0) == 0)
                log.lines.back() = n + log.lines.back().substr(1);
        }
        return inner && inner(h, m, w, l, r);
    };
    // For a child window the menu argument carries the control id, hence the cast.
    HWND h = CreateWindowEx(exStyle, "Logged", name, style, x, y, cx, cy, parent,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr);
    // The temporary handler refers to locals of Make, so it must be replaced before returning.
    log.handler = saved;
    if (h)
        log.names[h] = n;
    return h;
}

} // namespace usertest
