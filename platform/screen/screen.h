#pragma once
// The display: one virtual desktop framebuffer that the window manager
// composes, raw device input and the text clipboard. Two backends share this
// interface: headless (tests) and a real SDL window.
#include "platform/gdi/surface.h"
#include "platform/screen/pointer.h"

#include <memory>
#include <optional>
#include <string>

namespace pl {

// One device event at desktop coordinates.
struct InputEvent {
    // Quit: the user closed the screen's window, or the display went away.
    // Restore: the user brought the minimised screen window back.
    // Wheel: notches of the mouse wheel at the pointer.
    enum Kind { MouseMove, MouseButton, Key, Char, Quit, Restore, Wheel } kind = MouseMove;
    int x = 0, y = 0;    // desktop coordinates (mouse events; keys carry the last mouse position)
    int button = 0;      // 0 left, 1 right, 2 middle
    bool down = false;   // button or key pressed
    bool repeat = false; // key auto-repeat
    UINT vk = 0;         // VK_* virtual-key code (Key)
    UINT scan = 0;       // set-1 scan code, 0x100 bit for extended keys (Key)
    BYTE ch = 0;         // Windows-1252 character (Char)
    int notches = 0;     // away from the reader positive (Wheel)
};
// Char events carry every character typed, control characters included
// (Enter 0x0D, Backspace 0x08, Tab 0x09, Escape 0x1B); the window manager
// turns them into WM_CHAR and does not make characters from Key events.

class Screen {
public:
    virtual ~Screen() = default;
    virtual const char* Name() const = 0;
    virtual Surface& Desktop() = 0;
    // Shows the part r of the desktop (no-op headless).
    virtual void Present(const RECT& r) = 0;
    // Readable while events wait or after Wake(); the event loop polls it.
    virtual int WaitDescriptor() = 0;
    // The next event, if one waits; reading it may clear the descriptor.
    virtual bool PollEvent(InputEvent& ev) = 0;
    // Makes WaitDescriptor readable; any thread may call it.
    virtual void Wake() = 0;
    // The text clipboard in Windows-1252.
    virtual std::optional<std::string> GetClipboardText() = 0;
    virtual void SetClipboardText(const std::string& cp1252) = 0;
    // The host pointer over the desktop: its shape and whether it shows. The
    // pointer is never drawn into the desktop picture.
    virtual void SetPointer(const PointerShape& shape) = 0;
    virtual void ShowPointer(bool visible) = 0;
    // The screen's own window minimised (the program's windows are all icons)
    // or shown again (no-op headless, where tests read the state).
    virtual void ShowMinimized(bool minimized) = 0;
    // Opens a host file (an absolute path) or an address (http, https, mailto,
    // file) in the desktop's own program for it (xdg-open); false when that
    // cannot start or the text is neither. The headless screen only records it.
    virtual bool OpenDocument(const std::string& pathOrUri);
    // Another program asked this one to come to the front: the screen's window
    // is restored and raised over the desktop's others (headless: counted).
    virtual void BringToFront() {}
};

// The desktop size: OV_SCREEN_SIZE=WxH (640x480, 800x600, 1024x768) or the
// setter; 1024x768 by default. Takes effect for the next screen opened.
SIZE ScreenSizeSetting();
void SetScreenSize(int width, int height);

// The program's screen, opened on first use: OV_SCREEN=headless|sdl, else SDL
// when a display exists and headless otherwise.
Screen& GetScreen();
// Replaces the program's screen (tests open a fresh headless one).
void SetScreen(std::unique_ptr<Screen> screen);
std::unique_ptr<Screen> OpenScreen(const std::string& backend);

} // namespace pl
