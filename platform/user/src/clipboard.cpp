// The clipboard: text goes to and comes from the screen's (the host's) clipboard;
// other formats stay inside the program.
#include "platform/base/errors.h"
#include "platform/kernel/global_memory.h"
#include "platform/user/src/controls.h"
#include "platform/user/src/screen_link.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace pl::user {

// Holds one handle per format and keeps text in step with the screen's clipboard. Setting or
// getting data needs the clipboard open, while asking whether a format is available does not.
// Stored text blocks are owned and freed here; handles of other formats are only remembered. Text
// is handed out as a fresh copy each time.
void ResetClipboard();

namespace {
bool g_open = false;
std::map<UINT, HANDLE> g_data;
HGLOBAL g_textCopy = nullptr; // the block GetClipboardData(CF_TEXT) last handed out

// The blocks the clipboard holds are the system's, not the program's: they go
// when the process ends, before the memory table itself does.
void KeepUntilExit() {
    // The static local makes the registration happen once, however often this is called. Exit
    // handlers run before objects built earlier are destroyed, so g_data still exists when the
    // handler clears it.
    static const bool registered = [] {
        std::atexit([] { ResetClipboard(); });
        return true;
    }();
    (void)registered;
}

std::string TextOf(HGLOBAL g) {
    if (!g)
        return {};
    auto* p = static_cast<const char*>(GlobalLock(g));
    if (!p)
        return {};
    size_t n = GlobalSize(g);
    // The block may lack a terminator, so the scan stops at the block's size.
    std::string s(p, strnlen(p, n));
    GlobalUnlock(g);
    return s;
}
} // namespace

HGLOBAL GlobalAllocText(const std::string& s) {
    // The extra byte holds the terminator. The caller owns the block.
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, s.size() + 1);
    if (!g)
        return nullptr;
    auto* p = static_cast<char*>(GlobalLock(g));
    std::memcpy(p, s.c_str(), s.size() + 1);
    GlobalUnlock(g);
    return g;
}

std::string ClipboardTextNow() {
    // The screen's text wins if there is any to be had; the stored block is the fallback.
    if (pl::Screen* sc = CurrentScreen())
        if (auto t = sc->GetClipboardText())
            return *t;
    auto it = g_data.find(CF_TEXT);
    return it == g_data.end() ? std::string() : TextOf(static_cast<HGLOBAL>(it->second));
}

void ResetClipboard() {
    for (auto& [f, h] : g_data)
        if (f == CF_TEXT)
            GlobalFree(static_cast<HGLOBAL>(h));
    g_data.clear();
    if (g_textCopy)
        GlobalFree(g_textCopy);
    g_textCopy = nullptr;
    g_open = false;
}

} // namespace pl::user

using namespace pl::user;

BOOL OpenClipboard(HWND) {
    if (g_open)
        return FALSE;
    g_open = true;
    return TRUE;
}

BOOL CloseClipboard() {
    if (!g_open)
        return FALSE;
    g_open = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    if (!g_open)
        return FALSE;
    for (auto& [f, h] : g_data)
        if (f == CF_TEXT)
            GlobalFree(static_cast<HGLOBAL>(h));
    g_data.clear();
    return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE mem) {
    if (!g_open) {
        SetLastError(ERROR_ACCESS_DENIED);
        return nullptr;
    }
    auto it = g_data.find(format);
    // Setting the same handle again must not free it, as it is about to be stored. Once stored,
    // the block belongs to the clipboard.
    if (it != g_data.end() && format == CF_TEXT && it->second != mem)
        GlobalFree(static_cast<HGLOBAL>(it->second));
    g_data[format] = mem;
    KeepUntilExit();
    if (format == CF_TEXT)
        if (pl::Screen* sc = CurrentScreen())
            sc->SetClipboardText(TextOf(static_cast<HGLOBAL>(mem)));
    return mem;
}

HANDLE GetClipboardData(UINT format) {
    if (!g_open)
        return nullptr;
    if (format == CF_TEXT) {
        std::string t = ClipboardTextNow();
        // The block from the previous call is freed here, so a caller must copy the text before
        // asking again and must not free the handle.
        if (g_textCopy)
            GlobalFree(g_textCopy);
        g_textCopy = GlobalAllocText(t);
        KeepUntilExit();
        return g_textCopy;
    }
    auto it = g_data.find(format);
    return it == g_data.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    // Empty text counts as no text.
    if (format == CF_TEXT)
        return !ClipboardTextNow().empty();
    return g_data.count(format) != 0;
}
