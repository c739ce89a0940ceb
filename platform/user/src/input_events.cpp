// mouse_event and VkKeyScan.
#include "platform/user/input_events.h"

#include "platform/user/src/queue.h"
#include "platform/user/src/raw_input.h"
#include "platform/user/src/wnd.h"

#include <algorithm>
#include <cstring>

using namespace pl::user;

// Turns synthetic mouse calls into raw input records, and characters into key codes. mouse_event
// settles the pointer position first, queues a move record if one was asked for, then queues a
// record for each flag of its button table that is set, so a press lands where the move ended.
// VkKeyScan is independent and keeps no state: it tries ranges and tables in order and returns a
// virtual key in the low byte, with Shift as 0x100 and Ctrl as 0x200.
void mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD, ULONG_PTR) {
    POINT p{};
    GetCursorPos(&p);
    if (flags & MOUSEEVENTF_MOVE) {
        if (flags & MOUSEEVENTF_ABSOLUTE) {
            RECT d = Desktop()->rcClient;
            // Absolute coordinates span the desktop in 65536 steps. Capping at 65535 keeps the
            // result inside: on a width of 1024, 65535 gives 1023 and 32768 gives 512.
            p.x = static_cast<LONG>((static_cast<int64_t>(std::min<DWORD>(dx, 65535)) * d.right) /
                                    65536);
            p.y = static_cast<LONG>((static_cast<int64_t>(std::min<DWORD>(dy, 65535)) * d.bottom) /
                                    65536);
        } else {
            // Relative moves arrive as unsigned words, so the cast restores the sign: 0xFFFFFFFF
            // moves by -1.
            p.x += static_cast<int32_t>(dx);
            p.y += static_cast<int32_t>(dy);
        }
        // Where the pointer will be once the queue gets there, for the next call.
        SetCursorPos(p.x, p.y);
        GetCursorPos(&p);
        RawInput move;
        move.kind = RawInput::MouseMove;
        move.x = p.x;
        move.y = p.y;
        PushRawInput(move);
    }
    static const struct {
        DWORD flag;
        int button;
        bool down;
    } buttons[] = {{MOUSEEVENTF_LEFTDOWN, 0, true},   {MOUSEEVENTF_LEFTUP, 0, false},
                   {MOUSEEVENTF_RIGHTDOWN, 1, true},  {MOUSEEVENTF_RIGHTUP, 1, false},
                   {MOUSEEVENTF_MIDDLEDOWN, 2, true}, {MOUSEEVENTF_MIDDLEUP, 2, false}};
    // Table order decides the queue order: a call with both left flags gives the press, then the
    // release.
    for (const auto& b : buttons) {
        if (!(flags & b.flag))
            continue;
        RawInput in;
        in.kind = RawInput::MouseButton;
        in.x = p.x;
        in.y = p.y;
        in.button = b.button;
        in.down = b.down;
        PushRawInput(in);
    }
}

SHORT VkKeyScan(CHAR ch) {
    auto c = static_cast<unsigned char>(ch);
    constexpr SHORT kShift = 0x100, kCtrl = 0x200;
    if (c >= 'a' && c <= 'z')
        return static_cast<SHORT>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z')
        return static_cast<SHORT>(kShift | c);
    if (c >= '0' && c <= '9')
        return static_cast<SHORT>(c);
    static const char shiftedDigits[] = ")!@#$%^&*(";
    // strchr also finds the terminator, so the test of c keeps a zero character out. '%' is at
    // index 5 and gives 0x135, Shift with '5'.
    if (const char* at = std::strchr(shiftedDigits, c); at && c)
        return static_cast<SHORT>(kShift | ('0' + (at - shiftedDigits)));
    // The punctuation keys: unshifted and shifted, and their codes.
    static const struct {
        char plain, shifted;
        SHORT vk;
    } oem[] = {{';', ':', 0xBA},  {'=', '+', 0xBB}, {',', '<', 0xBC}, {'-', '_', 0xBD},
               {'.', '>', 0xBE},  {'/', '?', 0xBF}, {'`', '~', 0xC0}, {'[', '{', 0xDB},
               {'\\', '|', 0xDC}, {']', '}', 0xDD}, {'\'', '"', 0xDE}};
    for (const auto& k : oem) {
        if (c == static_cast<unsigned char>(k.plain))
            return k.vk;
        if (c == static_cast<unsigned char>(k.shifted))
            return static_cast<SHORT>(kShift | k.vk);
    }
    switch (c) {
    case ' ':
        return VK_SPACE;
    case '\b':
        return VK_BACK;
    case '\t':
        return VK_TAB;
    case '\r':
        return VK_RETURN;
    case '\n':
        return static_cast<SHORT>(kCtrl | VK_RETURN);
    case 0x1B:
        return VK_ESCAPE;
    case 0x1C:
        return static_cast<SHORT>(kCtrl | 0xDC);
    case 0x1D:
        return static_cast<SHORT>(kCtrl | 0xDD);
    case 0x1E:
        return static_cast<SHORT>(kCtrl | kShift | '6');
    case 0x1F:
        return static_cast<SHORT>(kCtrl | kShift | 0xBD);
    case 0x7F:
        return static_cast<SHORT>(kCtrl | VK_BACK);
    default:
        break;
    }
    // Control codes map to letters: 3 becomes Ctrl with 'C', 0x243.
    if (c >= 1 && c <= 26)
        return static_cast<SHORT>(kCtrl | ('A' + c - 1));
    return -1;
}
