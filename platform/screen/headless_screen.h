#pragma once
// The headless screen: a desktop in memory and a test API that feeds input
// through the same queue a real device fills.
#include "platform/screen/screen.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace pl {

class HeadlessScreen : public Screen {
public:
    HeadlessScreen(int width, int height);
    ~HeadlessScreen() override;

    const char* Name() const override { return "headless"; }
    Surface& Desktop() override { return desktop_; }
    void Present(const RECT& r) override;
    int WaitDescriptor() override { return waitFd_ >= 0 ? waitFd_ : fd_; }
    bool PollEvent(InputEvent& ev) override;
    void Wake() override;
    std::optional<std::string> GetClipboardText() override;
    void SetClipboardText(const std::string& cp1252) override;
    void SetPointer(const PointerShape& shape) override { pointer_ = shape; }
    void ShowPointer(bool visible) override { pointerVisible_ = visible; }
    void ShowMinimized(bool minimized) override { minimized_ = minimized; }
    bool OpenDocument(const std::string& pathOrUri) override;
    void BringToFront() override { ++broughtToFront_; }

    // Input from another program: lines "move X Y", "down X Y", "up X Y" and
    // "click X Y" (desktop coordinates, left button), "key VK", "keydown VK",
    // "keyup VK", "char N" and "text ..." read from a FIFO or file, as the
    // screen's own device events; what cannot be read is skipped. The program
    // takes OV_SCREEN_INPUT=path for it (the programs it starts do not get
    // it). False when the path cannot be opened.
    bool ReadInputFrom(const std::string& path);

    // ---- test API ----
    void InjectMouseMove(int x, int y);
    void InjectMouseButton(int x, int y, int button, bool down);
    void InjectKey(UINT vk, bool down, UINT scan = 0, bool repeat = false);
    void InjectChar(BYTE ch);
    // Notches of the mouse wheel at (x, y), away from the reader positive.
    void InjectWheel(int x, int y, int notches);
    void InjectQuit();
    // The user restores the minimised screen window.
    void InjectRestore();
    bool Minimized() const { return minimized_; }
    int BroughtToFront() const { return broughtToFront_; }
    // What the program asked the desktop to open, in order.
    std::vector<std::string> OpenedDocuments();
    // A click: button down and up at (x, y).
    void InjectClick(int x, int y, int button = 0);
    uint32_t Pixel(int x, int y) const { return desktop_.Pixel(x, y); }
    bool SavePng(const std::string& path) const;
    bool SavePng(const std::string& path, const RECT& r) const;
    // The window manager installs these so tests can drive it through the
    // screen; without them RunUntilIdle does nothing and AdvanceClock only
    // moves the virtual clock.
    void SetIdleRunner(std::function<void()> runUntilIdle);
    void SetClockAdvancer(std::function<void(uint32_t)> advance);
    void RunUntilIdle();
    void AdvanceClock(uint32_t ms);
    // The union of everything presented since the last call.
    RECT TakePresented();
    // Called with each rectangle as it is presented (what a reader would see, when).
    void SetPresentObserver(std::function<void(const RECT&)> observer);
    // The pointer as the window manager last set it.
    const PointerShape& Pointer() const { return pointer_; }
    bool PointerVisible() const { return pointerVisible_; }

private:
    void Push(const InputEvent& ev);
    void ReadInput();
    Surface desktop_;
    int fd_ = -1;
    int input_ = -1;  // the input FIFO, or -1
    int waitFd_ = -1; // an epoll set of fd_ and input_ once input is read
    std::string inputLine_;
    std::mutex mutex_;
    std::deque<InputEvent> queue_;
    int lastX_ = 0, lastY_ = 0;
    std::optional<std::string> clipboard_;
    std::function<void()> idle_;
    std::function<void(uint32_t)> advance_;
    RECT presented_{0, 0, 0, 0};
    std::function<void(const RECT&)> presentObserver_;
    PointerShape pointer_;
    bool pointerVisible_ = true;
    bool minimized_ = false;
    int broughtToFront_ = 0;
    std::vector<std::string> opened_;
};

} // namespace pl
