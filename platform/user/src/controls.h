#pragma once
// The standard controls' window procedures and what they share.
#include "platform/user/src/wnd.h"
#include "platform/user/winuser.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pl::user {
LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
// Edits made with ES_MULTILINE (edit_multiline.cpp).
LRESULT CALLBACK MultiLineEditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ScrollBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ListViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TreeViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK UpDownProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK RichEditProc(HWND, UINT, WPARAM, LPARAM);

// The state a standard control keeps with its window, made on first use and
// freed with the window, so a handle never finds another window's state. A
// handle that is no longer a window gets a blank state that nothing keeps.
template <class T> T* FindControlState(HWND h) {
    Window* w = Get(h);
    return w && w->controlType && *w->controlType == typeid(T)
               ? static_cast<T*>(w->controlState.get())
               : nullptr;
}
template <class T> T& ControlState(HWND h) {
    if (T* s = FindControlState<T>(h))
        return *s;
    Window* w = Get(h);
    if (!w) {
        static T gone;
        gone = T{};
        return gone;
    }
    w->controlState = std::make_shared<T>();
    w->controlType = &typeid(T);
    return *static_cast<T*>(w->controlState.get());
}
inline void DropControlState(HWND h) {
    if (Window* w = Get(h)) {
        w->controlState.reset();
        w->controlType = nullptr;
    }
}

// The font a control draws with: its WM_SETFONT font, else the system font. Controls of a
// dialog are given the dialog's font by the dialog manager.
HFONT ControlFont(HFONT set);
// Asks the parent for the colours of a control (WM_CTLCOLOR*); returns the brush.
HBRUSH ControlColors(HWND ctl, HDC dc, UINT msg);
void Notify(HWND ctl, WORD code);
// WM_SETFONT and WM_GETFONT for a control that keeps its font in `font`:
// true when msg is one of them, with the answer in *result.
bool FontMessage(HWND ctl, UINT msg, WPARAM wp, LPARAM lp, HFONT& font, LRESULT* result);
// WM_SETTEXT for a control that draws its window text: store it, repaint all.
LRESULT SetTextAndRepaint(HWND ctl, WPARAM wp, LPARAM lp);
std::string WindowTextOf(HWND h);
// The first line a control that scrolls by whole lines shows after a
// WM_VSCROLL code (the caller clamps it): a line or a page on, the thumb's
// place, the top, or bottom for SB_BOTTOM; none for a code it does not act on.
std::optional<int> ScrolledTopLine(WPARAM wp, int top, int page, int bottom);

// The line of laid-out lines (each with a start) that a position is on: at a
// wrap, the line that begins there.
template <class L> int LineAt(const std::vector<L>& lines, int pos) {
    auto it = std::upper_bound(lines.begin(), lines.end(), pos,
                               [](int p, const L& l) { return p < l.start; });
    return it == lines.begin() ? 0 : static_cast<int>(it - lines.begin()) - 1;
}

// The word a double click at a position selects: the run of characters
// around it that isWord(i) accepts, in a text of the given length.
template <class IsWord> std::pair<int, int> WordAround(int at, int length, IsWord isWord) {
    int a = at, b = at;
    while (a > 0 && isWord(a - 1))
        --a;
    while (b < length && isWord(b))
        ++b;
    return {a, b};
}

// The clipboard as text (clipboard.cpp).
HGLOBAL GlobalAllocText(const std::string& s);
std::string ClipboardTextNow();
} // namespace pl::user
