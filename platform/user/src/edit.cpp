// The single-line EDIT class: text, selection, caret, clipboard, limits and filters.
#include "platform/font/wintext.h"
#include "platform/gdi/wingdi.h"
#include "platform/user/src/controls.h"

#include <algorithm>
#include <cctype>

namespace pl::user {

namespace {
// State kept for each single-line edit window, fetched with ControlState and dropped at
// WM_NCDESTROY. Positions are byte offsets into text, from 0 up to and including its size.
struct EditState {
    std::string text;
    // The anchor stays put while the caret moves, so either may be the larger: anchor 5 and caret
    // 2 select characters 2 to 4.
    int anchor = 0, caret = 0; // selection runs between them
    int scroll = 0;            // first shown character
    // Kept below the largest int, because sizes and positions are handled as int in much of this
    // code.
    int limit = 0x7FFFFFFE;
    bool modified = false;
    bool focus = false;
    bool tracking = false;
    // Zero shows the text as it is; another value is drawn in place of each character and also
    // stops Copy.
    char password = 0;
    HFONT font = nullptr;
    // One level of undo: the whole text as it was before the last Replace.
    std::string undo;
    bool canUndo = false;
};

DWORD StyleOf(HWND h) {
    return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
}
int SelLo(const EditState& s) {
    return std::min(s.anchor, s.caret);
}
int SelHi(const EditState& s) {
    return std::max(s.anchor, s.caret);
}

// The masked string is as long as the text, so caret, selection and scroll offsets fit both.
std::string Shown(const EditState& s) {
    return s.password ? std::string(s.text.size(), s.password) : s.text;
}

// Measures with the font selected into dc, so callers select the control's font first. An empty or
// reversed range is 0 wide.
int TextWidth(HDC dc, const std::string& t, int from, int to) {
    if (to <= from)
        return 0;
    SIZE sz{0, 0};
    GetTextExtentPoint32(dc, t.c_str() + from, to - from, &sz);
    return sz.cx;
}

// Holds a window DC with the control's font selected for as long as it lives. The members are
// initialised in the order declared, and old needs dc, so that order matters.
struct Measure {
    HWND h;
    HDC dc;
    HGDIOBJ old;
    Measure(HWND hw, HFONT f) : h(hw), dc(GetDC(hw)), old(SelectObject(dc, ControlFont(f))) {}
    ~Measure() {
        // The earlier font goes back before the DC is released.
        SelectObject(dc, old);
        ReleaseDC(h, dc);
    }
};

constexpr int kMargin = 1;

// Keeps the caret inside the shown part, scrolling by a quarter of the width.
void ScrollToCaret(HWND h, EditState& s) {
    RECT r;
    GetClientRect(h, &r);
    // The margin is taken off on both sides, since text starts kMargin in from the left.
    int width = r.right - r.left - 2 * kMargin;
    Measure m(h, s.font);
    std::string t = Shown(s);
    // Going left, the view jumps back by a quarter of the text's length plus one, so that some
    // text before the caret shows. With 40 characters and the caret at 15, scroll becomes 15 - 10
    // - 1 = 4.
    if (s.caret < s.scroll)
        s.scroll = std::max(0, s.caret - static_cast<int>(t.size()) / 4 - 1);
    // Going right, each step covers a quarter of the distance still left, at least one character,
    // until the caret fits. With the caret at 40, scroll goes 0, 10, 17, 22 and so on; it ends at
    // the caret at the latest.
    while (s.scroll < s.caret && TextWidth(m.dc, t, s.scroll, s.caret) > width)
        s.scroll += std::max(1, (s.caret - s.scroll) / 4);
    // Without ES_AUTOHSCROLL the text stays pinned to its first character, whatever was worked out
    // above.
    if (!(StyleOf(h) & ES_AUTOHSCROLL))
        s.scroll = 0;
}

void PlaceCaret(HWND h, EditState& s) {
    // The system caret is shared between windows, so an edit without the focus must not move it.
    if (!s.focus)
        return;
    Measure m(h, s.font);
    std::string t = Shown(s);
    int x = kMargin + TextWidth(m.dc, t, s.scroll, s.caret);
    SetCaretPos(x, kMargin);
}

// Draws from the first shown character in up to three runs: before, inside and after the
// selection. Both WM_PAINT and Redraw come through here.
void Paint(HWND h, HDC dc) {
    EditState& s = ControlState<EditState>(h);
    RECT r;
    GetClientRect(h, &r);
    DWORD style = StyleOf(h);
    bool enabled = IsWindowEnabled(h);
    HBRUSH bg = ControlColors(
        h, dc, (style & ES_READONLY) || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    FillRect(dc, &r, bg);
    HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
    std::string t = Shown(s);
    // Set after ControlColors, so that grey is the colour in force when the text is drawn.
    if (!enabled)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    int x = kMargin;
    int lo = SelLo(s), hi = SelHi(s);
    // A selection is hidden while the focus is elsewhere, unless the style asks to keep it.
    bool showSel = (s.focus || (style & ES_NOHIDESEL)) && lo != hi;
    // Draws one piece and moves x past it, so the pieces must be drawn from left to right. Empty
    // ranges leave x alone.
    auto run = [&](int from, int to, bool selected) {
        if (to <= from)
            return;
        int w = TextWidth(dc, t, from, to);
        if (selected) {
            RECT sr{x, kMargin, x + w, r.bottom - kMargin};
            TEXTMETRIC tm{};
            GetTextMetrics(dc, &tm);
            // The highlight is as tall as the font, but stops at the bottom margin in a low
            // window.
            sr.bottom = std::min(sr.bottom, static_cast<LONG>(kMargin + tm.tmHeight));
            FillRect(dc, &sr, GetSysColorBrush(COLOR_HIGHLIGHT));
            COLORREF oldc = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            TextOut(dc, x, kMargin, t.c_str() + from, to - from);
            SetTextColor(dc, oldc);
        } else {
            TextOut(dc, x, kMargin, t.c_str() + from, to - from);
        }
        x += w;
    };
    int n = static_cast<int>(t.size());
    int from = s.scroll;
    if (showSel) {
        // The max calls drop what is scrolled out on the left. With scroll 5 and selection 2 to 8,
        // the runs are 5-5 (empty), 5-8 and 8-n.
        run(from, std::max(from, lo), false);
        run(std::max(from, lo), hi, true);
        run(std::max(from, hi), n, false);
    } else {
        run(from, n, false);
    }
    SelectObject(dc, old);
}

// Paints at once instead of waiting for WM_PAINT. The caret is hidden meanwhile so that drawing
// does not leave traces of it, and hadCaret keeps the hide and show calls paired, as hides add up.
void Redraw(HWND h) {
    EditState& s = ControlState<EditState>(h);
    bool hadCaret = s.focus;
    if (hadCaret)
        HideCaret(h);
    HDC dc = GetDC(h);
    Paint(h, dc);
    ReleaseDC(h, dc);
    if (hadCaret) {
        PlaceCaret(h, ControlState<EditState>(h));
        ShowCaret(h);
    }
}

// Common end of an edit by the user or by undo. EN_UPDATE goes out before the new text is drawn
// and EN_CHANGE after it.
void Changed(HWND h) {
    EditState& s = ControlState<EditState>(h);
    s.modified = true;
    Notify(h, EN_UPDATE);
    // The owner may destroy the window while handling the notification, and the state goes with
    // it; hence the check and the fresh lookup below.
    if (!IsWindow(h))
        return;
    ScrollToCaret(h, ControlState<EditState>(h));
    Redraw(h);
    Notify(h, EN_CHANGE);
}

// Replaces the selection, keeping to the limit and the character filters.
bool Replace(HWND h, std::string with, bool notify) {
    EditState& s = ControlState<EditState>(h);
    DWORD style = StyleOf(h);
    if (style & ES_UPPERCASE)
        for (char& c : with)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (style & ES_LOWERCASE)
        for (char& c : with)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A single-line edit keeps one line: pasted text stops at its first line break.
    size_t nl = with.find_first_of("\r\n");
    // Pasting "ab", a line break and "cd" keeps just "ab".
    if (nl != std::string::npos)
        with.resize(nl);
    int lo = SelLo(s), hi = SelHi(s);
    // Room is the limit less the text that stays once the selection is gone. With limit 10, 9
    // characters and 3 of them selected, 10 - (9 - 3) = 4 may go in.
    size_t room = static_cast<size_t>(s.limit) - (s.text.size() - static_cast<size_t>(hi - lo));
    bool cut = false;
    if (with.size() > room) {
        with.resize(room);
        cut = true;
    }
    // Nothing to insert and nothing to delete: text and undo stay as they are, and the false
    // result lets WM_CHAR beep.
    if (with.empty() && lo == hi) {
        if (cut && notify)
            Notify(h, EN_MAXTEXT);
        return false;
    }
    // Saved just before the change, so each successful Replace, even of one typed character,
    // overwrites the previous undo step.
    s.undo = s.text;
    s.canUndo = true;
    s.text.replace(static_cast<size_t>(lo), static_cast<size_t>(hi - lo), with);
    // The selection collapses to a caret right after the inserted text.
    s.anchor = s.caret = lo + static_cast<int>(with.size());
    if (notify)
        Changed(h);
    else {
        // The quiet path sends no notifications, leaves the modified flag alone and lets WM_PAINT
        // do the drawing.
        ScrollToCaret(h, s);
        InvalidateRect(h, nullptr, TRUE);
    }
    if (cut && notify && IsWindow(h))
        Notify(h, EN_MAXTEXT);
    return true;
}

// Gives the character boundary nearest to x: the left half of a character yields the position
// before it, the right half the one after. With 8-pixel characters and no scroll, x = 4 gives 0
// and x = 5 gives 1. Left of the text it gives the first shown position, beyond it the end.
int HitChar(HWND h, EditState& s, int x) {
    Measure m(h, s.font);
    std::string t = Shown(s);
    int n = static_cast<int>(t.size());
    int px = kMargin;
    for (int i = s.scroll; i < n; ++i) {
        int w = TextWidth(m.dc, t, i, i + 1);
        if (x < px + w / 2)
            return i;
        px += w;
    }
    return n;
}

void Copy(HWND h, EditState& s) {
    // Masked text is kept off the clipboard, and an empty selection leaves the clipboard's
    // contents as they were.
    if (s.password || SelLo(s) == SelHi(s))
        return;
    std::string part =
        s.text.substr(static_cast<size_t>(SelLo(s)), static_cast<size_t>(SelHi(s) - SelLo(s)));
    if (!OpenClipboard(h))
        return;
    EmptyClipboard();
    HGLOBAL g = GlobalAllocText(part);
    // On success the clipboard owns the memory, so it is not freed here.
    if (g)
        SetClipboardData(CF_TEXT, g);
    CloseClipboard();
}

void Paste(HWND h) {
    if (!OpenClipboard(h))
        return;
    std::string text = ClipboardTextNow();
    // Closed before Replace, whose notifications run the owner's code, which may want the
    // clipboard itself.
    CloseClipboard();
    if (!text.empty() || SelLo(ControlState<EditState>(h)) != SelHi(ControlState<EditState>(h)))
        Replace(h, text, true);
}

void MoveCaret(HWND h, EditState& s, int to, bool extend) {
    // Callers pass caret - 1 or caret + 1 without checking the ends; this clamp is what keeps the
    // position valid.
    to = std::clamp(to, 0, static_cast<int>(s.text.size()));
    s.caret = to;
    if (!extend)
        s.anchor = to;
    ScrollToCaret(h, s);
    Redraw(h);
}

// The casts keep bytes above 0x7F from reaching isalnum as negative numbers, which it does not
// accept. Bytes from 0xC0 up count as word characters in any locale.
bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0xC0;
}
} // namespace

LRESULT CALLBACK EditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    DWORD style = StyleOf(h);
    // Decided before the state is fetched, because the multi-line procedure keeps a different
    // state type for its window.
    if (style & ES_MULTILINE)
        return MultiLineEditProc(h, msg, wp, lp);
    EditState& s = ControlState<EditState>(h);
    bool readOnly = (style & ES_READONLY) != 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        // The name may be a resource number in a pointer's place, which must not be read as a
        // string.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            s.text = cs->lpszName;
        if (style & ES_PASSWORD)
            s.password = '*';
        // Edits draw a sunken edge when made with a border.
        if (style & WS_BORDER) {
            SetWindowLong(h, GWL_STYLE, static_cast<LONG>(style & ~static_cast<DWORD>(WS_BORDER)));
            SetWindowLong(h, GWL_EXSTYLE, GetWindowLong(h, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
        }
        return DefWindowProc(h, msg, wp, lp);
    }
    case WM_NCDESTROY:
        // The state ends here, so s must not be used after this call.
        DropControlState(h);
        return DefWindowProc(h, msg, wp, lp);
    case WM_ERASEBKGND:
        // Reports the background as erased: Paint fills the whole client area, and erasing first
        // would flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        Paint(h, dc);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_GETDLGCODE:
        // Asks the dialog manager to leave characters and arrow keys to the edit, and tells it
        // that EM_SETSEL is understood.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT:
        s.text = lp ? reinterpret_cast<LPCSTR>(lp) : "";
        // Text set by a program is cut to the limit without EN_MAXTEXT.
        if (s.text.size() > static_cast<size_t>(s.limit))
            s.text.resize(static_cast<size_t>(s.limit));
        s.anchor = s.caret = 0;
        s.scroll = 0;
        s.modified = false;
        s.canUndo = false;
        // Passes on the text as cut to the limit, not the caller's string.
        DefWindowProc(h, msg, wp, reinterpret_cast<LPARAM>(s.text.c_str()));
        Notify(h, EN_UPDATE);
        if (!IsWindow(h))
            return TRUE;
        InvalidateRect(h, nullptr, TRUE);
        Notify(h, EN_CHANGE);
        return TRUE;
    case WM_GETTEXT: {
        if (!wp || !lp)
            return 0;
        // wp counts the closing zero, so a buffer of 5 takes 4 characters. The check above keeps
        // wp - 1 from wrapping round at 0.
        size_t n = std::min(s.text.size(), static_cast<size_t>(wp - 1));
        std::copy_n(s.text.data(), n, reinterpret_cast<char*>(lp));
        reinterpret_cast<char*>(lp)[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(s.text.size());
    case WM_SETFONT:
    case WM_GETFONT: {
        LRESULT r = 0;
        FontMessage(h, msg, wp, lp, s.font, &r);
        return r;
    }
    case WM_SETFOCUS: {
        // Set first, because PlaceCaret does nothing without it. The caret must then be created
        // before it is placed, and it starts hidden until ShowCaret.
        s.focus = true;
        Measure m(h, s.font);
        TEXTMETRIC tm{};
        GetTextMetrics(m.dc, &tm);
        CreateCaret(h, nullptr, 1, tm.tmHeight);
        PlaceCaret(h, s);
        ShowCaret(h);
        // The selection may appear or vanish with the focus, so the text is drawn again;
        // WM_KILLFOCUS does the same.
        InvalidateRect(h, nullptr, FALSE);
        Notify(h, EN_SETFOCUS);
        return 0;
    }
    case WM_KILLFOCUS:
        s.focus = false;
        DestroyCaret();
        InvalidateRect(h, nullptr, FALSE);
        Notify(h, EN_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != h)
            SetFocus(h);
        // SetFocus runs other handlers, which may destroy this window. The state is therefore
        // looked up again instead of using s.
        if (!IsWindow(h))
            return 0;
        EditState& st = ControlState<EditState>(h);
        int at = HitChar(h, st, GET_X_LPARAM(lp));
        if (msg == WM_LBUTTONDBLCLK) {
            const auto [a, b] = WordAround(at, static_cast<int>(st.text.size()), [&](int i) {
                return IsWordChar(st.text[static_cast<size_t>(i)]);
            });
            // The caret lands at the word's end, so Shift with an arrow key then extends from
            // there.
            st.anchor = a;
            st.caret = b;
            Redraw(h);
            return 0;
        }
        MoveCaret(h, st, at, (wp & MK_SHIFT) != 0);
        st.tracking = true;
        // Capture keeps mouse moves coming while the drag is outside the window, until
        // WM_LBUTTONUP lets go.
        SetCapture(h);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (s.tracking)
            MoveCaret(h, s, HitChar(h, s, GET_X_LPARAM(lp)), true);
        return 0;
    case WM_LBUTTONUP:
        if (s.tracking) {
            s.tracking = false;
            ReleaseCapture();
        }
        return 0;
    case WM_KEYDOWN: {
        bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
        switch (wp) {
        case VK_LEFT:
            // Without Shift an arrow key first collapses a selection to the end it points at: from
            // 2 to 5, Left goes to 2 and Right to 5.
            MoveCaret(h, s, (!shift && SelLo(s) != SelHi(s)) ? SelLo(s) : s.caret - 1, shift);
            break;
        case VK_RIGHT:
            MoveCaret(h, s, (!shift && SelLo(s) != SelHi(s)) ? SelHi(s) : s.caret + 1, shift);
            break;
        case VK_HOME:
            MoveCaret(h, s, 0, shift);
            break;
        case VK_END:
            MoveCaret(h, s, static_cast<int>(s.text.size()), shift);
            break;
        case VK_DELETE:
            if (readOnly)
                break;
            // Shift+Delete cuts: it copies the selection and then removes it.
            if (shift) {
                Copy(h, s);
                Replace(h, "", true);
            } else {
                // With no selection the caret steps over the next character to select it, and
                // Replace removes it. At the end of the text the selection stays empty and Replace
                // changes nothing.
                if (SelLo(s) == SelHi(s) && s.caret < static_cast<int>(s.text.size()))
                    s.caret = s.caret + 1;
                Replace(h, "", true);
            }
            break;
        case VK_INSERT:
            if (ctrl)
                Copy(h, s);
            else if (shift && !readOnly)
                Paste(h);
            break;
        default:
            break;
        }
        return 0;
    }
    case WM_CHAR: {
        unsigned char c = static_cast<unsigned char>(wp);
        // Ctrl with a letter arrives as that letter's place in the alphabet: 0x03 is Ctrl+C, 0x18
        // Ctrl+X, 0x16 Ctrl+V and 0x1A Ctrl+Z. 0x08 is Backspace.
        switch (c) {
        case 0x03:
            Copy(h, s);
            return 0;
        case 0x18:
            if (!readOnly) {
                Copy(h, s);
                Replace(h, "", true);
            }
            return 0;
        case 0x16:
            if (!readOnly)
                Paste(h);
            return 0;
        case 0x1A:
            SendMessage(h, EM_UNDO, 0, 0);
            return 0;
        case 0x08:
            if (readOnly)
                return 0;
            // Backspace selects the character before the caret and lets Replace remove it; at
            // position 0 there is nothing to select.
            if (SelLo(s) == SelHi(s) && s.caret > 0)
                s.anchor = s.caret - 1;
            Replace(h, "", true);
            return 0;
        default:
            break;
        }
        // Other control characters are dropped silently; in a read-only edit a refused key beeps.
        if (c < 0x20 || c == 0x7F || readOnly) {
            if (readOnly)
                MessageBeep(0);
            return 0;
        }
        // This checks typed characters; Replace itself does not look at ES_NUMBER.
        if ((style & ES_NUMBER) && !std::isdigit(c)) {
            MessageBeep(0);
            return 0;
        }
        if (!Replace(h, std::string(1, static_cast<char>(c)), true))
            MessageBeep(0);
        return 0;
    }
    case WM_CUT:
        if (!readOnly) {
            Copy(h, s);
            Replace(h, "", true);
        }
        return 0;
    case WM_COPY:
        Copy(h, s);
        return 0;
    case WM_PASTE:
        if (!readOnly)
            Paste(h);
        return 0;
    case WM_CLEAR:
        if (!readOnly)
            Replace(h, "", true);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        if (s.canUndo) {
            // Swapping keeps the undone text, so a second undo brings it back. The restored text
            // ends up wholly selected.
            std::swap(s.text, s.undo);
            s.anchor = 0;
            s.caret = static_cast<int>(s.text.size());
            Changed(h);
            return TRUE;
        }
        return FALSE;
    case EM_CANUNDO:
        return s.canUndo;
    case EM_EMPTYUNDOBUFFER:
        s.canUndo = false;
        return 0;
    case EM_GETSEL:
        if (wp)
            *reinterpret_cast<DWORD*>(wp) = static_cast<DWORD>(SelLo(s));
        if (lp)
            *reinterpret_cast<DWORD*>(lp) = static_cast<DWORD>(SelHi(s));
        // The result has 16 bits for each end, so larger positions read as 0xFFFF; the two
        // pointers receive the full values.
        return MAKELRESULT(std::min(SelLo(s), 0xFFFF), std::min(SelHi(s), 0xFFFF));
    case EM_SETSEL: {
        int n = static_cast<int>(s.text.size());
        int a = static_cast<int>(static_cast<intptr_t>(wp)), b = static_cast<int>(lp);
        // A start of -1 drops the selection where the caret is. Otherwise a negative or too large
        // end means the end of the text, so 0 and -1 select everything.
        if (a == -1) {
            s.anchor = s.caret; // no selection
        } else {
            if (a < 0 || a > n)
                a = n;
            if (b < 0 || b > n)
                b = n;
            s.anchor = a;
            s.caret = b;
        }
        ScrollToCaret(h, s);
        Redraw(h);
        return 0;
    }
    case EM_REPLACESEL:
        Replace(h, lp ? reinterpret_cast<LPCSTR>(lp) : "", true);
        return 0;
    case EM_LIMITTEXT:
        // Zero restores the default limit, and larger values are held to it so that the result
        // fits an int.
        s.limit = wp ? static_cast<int>(std::min<WPARAM>(wp, 0x7FFFFFFE)) : 0x7FFFFFFE;
        return 0;
    case EM_GETLIMITTEXT:
        return s.limit;
    case EM_GETMODIFY:
        return s.modified;
    case EM_SETMODIFY:
        s.modified = wp != 0;
        return 0;
    case EM_SETREADONLY:
        SetWindowLong(h, GWL_STYLE,
                      static_cast<LONG>(wp ? (style | ES_READONLY)
                                           : (style & ~static_cast<DWORD>(ES_READONLY))));
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
    case EM_SETPASSWORDCHAR:
        s.password = static_cast<char>(wp);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case EM_GETPASSWORDCHAR:
        // The cast keeps a mask character above 0x7F from coming back as a negative number.
        return static_cast<unsigned char>(s.password);
    case EM_SCROLLCARET:
        ScrollToCaret(h, s);
        Redraw(h);
        return TRUE;
    case EM_GETLINECOUNT:
        return 1;
    case EM_LINELENGTH:
        return static_cast<LRESULT>(s.text.size());
    case EM_GETLINE: {
        auto* buf = reinterpret_cast<char*>(lp);
        if (!buf)
            return 0;
        // The caller puts the buffer's size in its first WORD, which the copy overwrites, so it is
        // read first. No closing zero is written.
        WORD max = *reinterpret_cast<WORD*>(buf);
        size_t n = std::min(s.text.size(), static_cast<size_t>(max));
        std::copy_n(s.text.data(), n, buf);
        return static_cast<LRESULT>(n);
    }
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

} // namespace pl::user
