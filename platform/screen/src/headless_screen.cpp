// The headless screen: the desktop in memory, input from tests through the
// same queue and wake-up descriptor a device would use.
#include "platform/screen/headless_screen.h"

#include "platform/kernel/clock.h"
#include "platform/screen/png.h"

#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdio>

#include <algorithm>
#include <cstdint>

namespace pl {

// Non-blocking because PollEvent reads the counter whenever the queue is empty, pending or not; a
// blocking read would stall the event loop there.
HeadlessScreen::HeadlessScreen(int width, int height) : desktop_(width, height) {
    fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

HeadlessScreen::~HeadlessScreen() {
    if (fd_ >= 0)
        close(fd_);
    if (input_ >= 0)
        close(input_);
    if (waitFd_ >= 0)
        close(waitFd_);
}

// Adds the input as a second wake-up source. An epoll descriptor is itself readable while one of
// its members is, so the loop can go on polling one descriptor for both. WaitDescriptor gives a
// different number after success, so call this before the loop takes it.
bool HeadlessScreen::ReadInputFrom(const std::string& path) {
    // Read and write: the FIFO then always has a writer, so it never reads
    // as ended (which would wake the loop for ever) between two writers.
    const int fd = open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const int ep = epoll_create1(EPOLL_CLOEXEC);
    epoll_event a{};
    a.events = EPOLLIN;
    epoll_event b = a;
    if (ep < 0 || epoll_ctl(ep, EPOLL_CTL_ADD, fd_, &a) != 0 ||
        epoll_ctl(ep, EPOLL_CTL_ADD, fd, &b) != 0) {
        close(fd);
        if (ep >= 0)
            close(ep);
        return false;
    }
    // Set last, so that a failure above leaves the screen waiting on fd_ alone.
    input_ = fd;
    waitFd_ = ep;
    return true;
}

// Drains the input, then turns whole lines into Inject calls. A piece without its newline stays in
// inputLine_ for the next call, so "cli" and later "ck 4 5" with its newline still make one click.
// The Inject calls lock mutex_ through Push, so the caller must not hold it.
void HeadlessScreen::ReadInput() {
    char buf[512];
    for (;;) {
        const ssize_t n = read(input_, buf, sizeof buf);
        // An empty FIFO gives -1 here instead of blocking, which ends the loop.
        if (n <= 0)
            break;
        inputLine_.append(buf, static_cast<size_t>(n));
    }
    for (size_t nl; (nl = inputLine_.find('\n')) != std::string::npos;) {
        const std::string line = inputLine_.substr(0, nl);
        inputLine_.erase(0, nl + 1);
        char verb[16] = {};
        int x = 0, y = 0;
        // The field count tells the forms apart: "key 13" gives 2 with x = 13, "click 40 60" gives
        // 3.
        const int fields = std::sscanf(line.c_str(), "%15s %d %d", verb, &x, &y);
        const std::string v = fields >= 1 ? verb : "";
        // Keys: "key VK" presses and releases a virtual key, "keydown VK" and
        // "keyup VK" hold one (a modifier), "char N" types character N, and
        // "text ..." types the rest of the line.
        if (v == "text" && line.size() > 5) {
            // Index 5 is past "text" and its blank; taking the raw line keeps further blanks as
            // they were sent.
            for (size_t i = 5; i < line.size(); ++i)
                InjectChar(static_cast<BYTE>(line[i]));
            continue;
        }
        if (fields == 2 && (v == "key" || v == "keydown" || v == "keyup" || v == "char")) {
            // Skips "char 300", which the cast to BYTE would otherwise turn into 44.
            if (x <= 0 || x > 0xFF)
                continue;
            if (v == "char")
                InjectChar(static_cast<BYTE>(x));
            if (v == "key" || v == "keydown")
                InjectKey(static_cast<UINT>(x), true);
            if (v == "key" || v == "keyup")
                InjectKey(static_cast<UINT>(x), false);
            continue;
        }
        if (fields != 3)
            continue;
        if (v == "move")
            InjectMouseMove(x, y);
        else if (v == "down" || v == "up")
            InjectMouseButton(x, y, 0, v == "down");
        else if (v == "click")
            InjectClick(x, y);
    }
    // A line longer than any command is no command.
    if (inputLine_.size() > 256)
        inputLine_.clear();
}

// Grows presented_ to the bounding box: (0, 0, 10, 10) then (20, 5, 30, 40) leaves (0, 0, 30, 40).
// An empty rectangle neither widens it nor reaches the observer.
void HeadlessScreen::Present(const RECT& r) {
    std::function<void(const RECT&)> observer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (r.right <= r.left || r.bottom <= r.top)
            return;
        if (presented_.right <= presented_.left) {
            presented_ = r;
        } else {
            presented_.left = std::min(presented_.left, r.left);
            presented_.top = std::min(presented_.top, r.top);
            presented_.right = std::max(presented_.right, r.right);
            presented_.bottom = std::max(presented_.bottom, r.bottom);
        }
        observer = presentObserver_;
    }
    // Called on a copy after mutex_ is released, so the observer may itself call TakePresented or
    // SetPresentObserver without a deadlock.
    if (observer)
        observer(r);
}

void HeadlessScreen::SetPresentObserver(std::function<void(const RECT&)> observer) {
    std::lock_guard<std::mutex> lock(mutex_);
    presentObserver_ = std::move(observer);
}

RECT HeadlessScreen::TakePresented() {
    std::lock_guard<std::mutex> lock(mutex_);
    RECT r = presented_;
    presented_ = RECT{0, 0, 0, 0};
    return r;
}

void HeadlessScreen::Wake() {
    uint64_t one = 1;
    if (write(fd_, &one, sizeof one) < 0) {
        // The counter is already huge: the descriptor is readable anyway.
    }
}

// Reads new input before locking, because the resulting Push calls lock mutex_ too. The counter is
// cleared when the queue is found empty, not per event, so the descriptor stays readable while
// events remain; callers poll until false.
bool HeadlessScreen::PollEvent(InputEvent& ev) {
    if (input_ >= 0)
        ReadInput();
    std::lock_guard<std::mutex> lock(mutex_);
    if (queue_.empty()) {
        uint64_t v;
        // Cleared under the lock: a Push that queues later raises the counter again, so its
        // wake-up is not lost.
        if (read(fd_, &v, sizeof v) < 0) {
            // Nothing was pending.
        }
        return false;
    }
    ev = queue_.front();
    queue_.pop_front();
    return true;
}

void HeadlessScreen::Push(const InputEvent& ev) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(ev);
    }
    // Follows the queueing, so a loop woken by it finds the event.
    Wake();
}

void HeadlessScreen::InjectMouseMove(int x, int y) {
    InputEvent e;
    e.kind = InputEvent::MouseMove;
    // Remembered because key and character events carry the last mouse position.
    e.x = lastX_ = x;
    e.y = lastY_ = y;
    Push(e);
}

void HeadlessScreen::InjectMouseButton(int x, int y, int button, bool down) {
    InputEvent e;
    e.kind = InputEvent::MouseButton;
    e.x = lastX_ = x;
    e.y = lastY_ = y;
    e.button = button;
    e.down = down;
    Push(e);
}

void HeadlessScreen::InjectClick(int x, int y, int button) {
    InjectMouseButton(x, y, button, true);
    InjectMouseButton(x, y, button, false);
}

void HeadlessScreen::InjectKey(UINT vk, bool down, UINT scan, bool repeat) {
    InputEvent e;
    e.kind = InputEvent::Key;
    e.x = lastX_;
    e.y = lastY_;
    e.vk = vk;
    e.scan = scan;
    e.down = down;
    e.repeat = repeat;
    Push(e);
}

void HeadlessScreen::InjectChar(BYTE ch) {
    InputEvent e;
    e.kind = InputEvent::Char;
    e.x = lastX_;
    e.y = lastY_;
    e.ch = ch;
    Push(e);
}

void HeadlessScreen::InjectWheel(int x, int y, int notches) {
    InputEvent e;
    e.kind = InputEvent::Wheel;
    e.x = lastX_ = x;
    e.y = lastY_ = y;
    e.notches = notches;
    Push(e);
}

void HeadlessScreen::InjectQuit() {
    InputEvent e;
    e.kind = InputEvent::Quit;
    Push(e);
}

void HeadlessScreen::InjectRestore() {
    // Cleared before the event is queued, so Minimized() is already false when the loop handles
    // it.
    minimized_ = false;
    InputEvent e;
    e.kind = InputEvent::Restore;
    Push(e);
}

std::optional<std::string> HeadlessScreen::GetClipboardText() {
    std::lock_guard<std::mutex> lock(mutex_);
    return clipboard_;
}

void HeadlessScreen::SetClipboardText(const std::string& text) {
    std::lock_guard<std::mutex> lock(mutex_);
    clipboard_ = text;
}

bool HeadlessScreen::SavePng(const std::string& path) const {
    return pl::SavePng(desktop_, desktop_.Bounds(), path);
}
bool HeadlessScreen::SavePng(const std::string& path, const RECT& r) const {
    return pl::SavePng(desktop_, r, path);
}

void HeadlessScreen::SetIdleRunner(std::function<void()> f) {
    idle_ = std::move(f);
}
void HeadlessScreen::SetClockAdvancer(std::function<void(uint32_t)> f) {
    advance_ = std::move(f);
}
void HeadlessScreen::RunUntilIdle() {
    if (idle_)
        idle_();
}
void HeadlessScreen::AdvanceClock(uint32_t ms) {
    // An installed advancer replaces the direct call, so moving the clock is then up to it.
    if (advance_)
        advance_(ms);
    else
        pl::clock::Advance(ms);
}

// Records whatever text it is given, even text the base class would refuse, and reports success.
bool HeadlessScreen::OpenDocument(const std::string& pathOrUri) {
    std::lock_guard lock(mutex_);
    opened_.push_back(pathOrUri);
    return true;
}

std::vector<std::string> HeadlessScreen::OpenedDocuments() {
    std::lock_guard lock(mutex_);
    return opened_;
}

} // namespace pl
