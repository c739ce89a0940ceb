// The multi-line EDIT: lines ended by CR LF (a lone LF also ends one), word
// wrap at the window's edge unless made with ES_AUTOHSCROLL, a caret that
// keeps its column going up and down, and a vertical scroll bar.
#include "platform/font/wintext.h"
#include "platform/gdi/wingdi.h"
#include "platform/user/src/controls.h"

#include <algorithm>
#include <array>
#include <vector>

namespace pl::user {

namespace {

// Blank pixels on each side of the text; XOf and PosAtX work without it, and their callers add or
// subtract it.
constexpr int kMargin = 2;
// Tab stops stand this many space widths apart.
constexpr int kTabColumns = 8;

// A half-open range of byte offsets. At a wrap the next line starts exactly at end; after a real
// break it starts 1 or 2 further on.
struct Line {
    int start = 0, end = 0; // the shown characters; the break follows end
};

// State kept for each multi-line edit window. The text is the source, and lines, widths and
// lineHeight are derived from it and the font by Layout and MeasureFont.
struct MultiState {
    std::string text;
    int anchor = 0, caret = 0;
    // An index into lines, held in range by ClampTop whenever the number of lines or the window's
    // height may have changed.
    int top = 0;    // first shown line
    // In pixels from the line's start, without the margin; -1 means that the next vertical move
    // takes it from the caret.
    int goalX = -1; // the column up and down keep to
    int limit = 0x7FFFFFFE;
    bool modified = false, focus = false, tracking = false;
    HFONT font = nullptr;
    std::string undo;
    bool canUndo = false;
    // Layout, made again after each change of text, size or font.
    bool dirty = true;
    // Holds at least one line once Layout has run, even for empty text, so the caret has a line to
    // stand on.
    std::vector<Line> lines;
    // Width of each byte value in the current font, so that layout needs no DC call for each
    // character.
    std::array<int, 256> widths{};
    int lineHeight = 16;
    HFONT measured = nullptr;
    // Needed besides measured, because a null font is a valid setting and would otherwise look as
    // if it had been measured already.
    bool hasWidths = false;
};

DWORD StyleOf(HWND h) {
    return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
}
int SelLo(const MultiState& s) {
    return std::min(s.anchor, s.caret);
}
int SelHi(const MultiState& s) {
    return std::max(s.anchor, s.caret);
}
// Unsigned, so that bytes above 0x7F index the upper half of widths instead of going negative.
unsigned char At(const MultiState& s, int i) {
    return static_cast<unsigned char>(s.text[static_cast<size_t>(i)]);
}

// Fills the width table and line height once for a font; later calls return at once until the font
// changes or WM_SETFONT clears hasWidths.
void MeasureFont(HWND h, MultiState& s) {
    if (s.hasWidths && s.measured == s.font)
        return;
    HDC dc = GetDC(h);
    HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        SIZE sz{0, 0};
        GetTextExtentPoint32(dc, &ch, 1, &sz);
        s.widths[static_cast<size_t>(c)] = std::max<int>(0, sz.cx);
    }
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // At least 1, because VisibleLines and HitPos divide by it.
    s.lineHeight = std::max<int>(1, tm.tmHeight);
    SelectObject(dc, old);
    ReleaseDC(h, dc);
    s.measured = s.font;
    s.hasWidths = true;
}

int TabWidth(const MultiState& s) {
    // At least 1, because Advance takes a remainder by it.
    return std::max(1, kTabColumns * s.widths[' ']);
}

// The width of a character at x (tabs go to the next stop).
int Advance(const MultiState& s, int i, int x) {
    const unsigned char c = At(s, i);
    // With 5-pixel spaces the stops are 40 apart: a tab at x = 12 is 28 wide, and one at x = 40
    // takes a full 40.
    if (c == '\t')
        return TabWidth(s) - x % TabWidth(s);
    return s.widths[c];
}

// Where the text breaks after a paragraph's shown characters (CR LF or LF).
int BreakLength(const MultiState& s, int i) {
    // Gives 2 for CR LF, 1 for LF and 0 where no break stands. A CR without LF is an ordinary
    // character here.
    const int n = static_cast<int>(s.text.size());
    if (i < n && At(s, i) == '\r' && i + 1 < n && At(s, i + 1) == '\n')
        return 2;
    return i < n && At(s, i) == '\n' ? 1 : 0;
}

// Rebuilds lines from the whole text if the text, size or font has changed, and otherwise costs
// next to nothing. Code that reads lines calls it first.
void Layout(HWND h, MultiState& s) {
    if (!s.dirty && s.measured == s.font && s.hasWidths)
        return;
    MeasureFont(h, s);
    RECT r;
    GetClientRect(h, &r);
    // Kept positive even when the window is narrower than its margins.
    const int width = std::max<int>(1, r.right - r.left - 2 * kMargin);
    const bool wrap = !(StyleOf(h) & ES_AUTOHSCROLL);
    s.lines.clear();
    const int n = static_cast<int>(s.text.size());
    int i = 0;
    for (;;) {
        int end = i;
        while (end < n && BreakLength(s, end) == 0)
            ++end;
        // One paragraph [i, end), wrapped at the last blank that fits.
        int start = i;
        while (wrap && start < end) {
            int x = 0, j = start, blank = -1;
            while (j < end) {
                // Measured from the line's start, as a tab's width depends on where it falls.
                const int w = Advance(s, j, x);
                // The first character is accepted even if it is too wide. Without that a very
                // narrow window would produce empty lines without end.
                if (x + w > width && j > start)
                    break;
                if (At(s, j) == ' ' || At(s, j) == '\t')
                    blank = j;
                x += w;
                ++j;
            }
            // The rest of the paragraph fits, so it is left for the push after the loop.
            if (j >= end)
                break;
            // Blanks stay at the end of the line they follow.
            int cut = blank >= start ? blank + 1 : j;
            // Further spaces hang past the edge rather than indent the next line. With room for 5,
            // "hello world" stops at the space itself, and this moves the cut from 5 to 6.
            while (cut < end && At(s, cut) == ' ')
                ++cut;
            s.lines.push_back(Line{start, cut});
            start = cut;
        }
        // Also pushed when empty, which gives a blank paragraph its line.
        s.lines.push_back(Line{start, end});
        // Checked before stepping over the break, so a text that ends in one goes round once more
        // and gets an empty last line for the caret.
        if (end >= n)
            break;
        i = end + BreakLength(s, end);
    }
    s.dirty = false;
}

// Counts whole lines, and at least one: a client height of 100 with 16-pixel lines gives 96 / 16 =
// 6. It relies on lineHeight having been measured.
int VisibleLines(HWND h, const MultiState& s) {
    RECT r;
    GetClientRect(h, &r);
    return std::max(1, static_cast<int>(r.bottom - r.top - 2 * kMargin) / s.lineHeight);
}

// The line a position is on: at a wrap, the line that begins there.
int LineOf(const MultiState& s, int pos) {
    return LineAt(s.lines, pos);
}

// Distance from the line's start to pos, without the margin. A position past the line's end gives
// the line's full width.
int XOf(const MultiState& s, const Line& line, int pos) {
    int x = 0;
    for (int i = line.start; i < std::min(pos, line.end); ++i)
        x += Advance(s, i, x);
    return x;
}

// The reverse of XOf, rounded to the nearest character boundary. An x beyond the text gives the
// line's end, which is how vertical moves land on short lines.
int PosAtX(const MultiState& s, const Line& line, int x) {
    int px = 0;
    for (int i = line.start; i < line.end; ++i) {
        const int w = Advance(s, i, px);
        if (x < px + w / 2)
            return i;
        px += w;
    }
    return line.end;
}

void UpdateScrollBar(HWND h, MultiState& s) {
    if (!(StyleOf(h) & WS_VSCROLL))
        return;
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // The range includes its last value. With 20 lines and a page of 6 the bar stops at 19 - 6 + 1
    // = 14, the same top line that ClampTop allows.
    si.nMax = static_cast<int>(s.lines.size()) - 1;
    si.nPage = static_cast<UINT>(VisibleLines(h, s));
    si.nPos = s.top;
    SetScrollInfo(h, SB_VERT, &si, TRUE);
}

void ClampTop(HWND h, MultiState& s) {
    // A text shorter than the window gives 0, so it stays at the top. The lines must be up to date
    // here.
    const int most = std::max(0, static_cast<int>(s.lines.size()) - VisibleLines(h, s));
    s.top = std::clamp(s.top, 0, most);
}

void ScrollToCaret(HWND h, MultiState& s) {
    Layout(h, s);
    const int line = LineOf(s, s.caret);
    const int shown = VisibleLines(h, s);
    if (line < s.top)
        s.top = line;
    else if (line >= s.top + shown)
        s.top = line - shown + 1;
    ClampTop(h, s);
    UpdateScrollBar(h, s);
}

void PlaceCaret(HWND h, MultiState& s) {
    if (!s.focus)
        return;
    Layout(h, s);
    const int line = LineOf(s, s.caret);
    const Line& l = s.lines[static_cast<size_t>(line)];
    // When the view has been scrolled away from the caret, the line difference puts it above or
    // below the client area.
    SetCaretPos(kMargin + XOf(s, l, s.caret), kMargin + (line - s.top) * s.lineHeight);
}

// Draws [from, to) of a line with tabs as gaps, starting at the line's x.
void DrawRun(HDC dc, const MultiState& s, const Line& l, int from, int to, int y) {
    // Measured from the line's start even for a run that begins in the middle, so tabs end at the
    // same stops as in the full line.
    int x = XOf(s, l, from);
    int runStart = from, runX = x;
    // Goes one step beyond the last character to flush the piece still pending. The i == to test
    // comes first, so that position is not read as a character.
    for (int i = from; i <= to; ++i) {
        if (i == to || At(s, i) == '\t') {
            if (i > runStart)
                TextOut(dc, kMargin + runX, y, s.text.c_str() + runStart, i - runStart);
            if (i == to)
                break;
            x += Advance(s, i, x);
            runStart = i + 1;
            runX = x;
            continue;
        }
        x += Advance(s, i, x);
    }
}

// Draws each shown line in plain colours, then paints the selected part over it with a highlighted
// background.
void Paint(HWND h, HDC dc) {
    MultiState& s = ControlState<MultiState>(h);
    Layout(h, s);
    RECT r;
    GetClientRect(h, &r);
    const DWORD style = StyleOf(h);
    const bool enabled = IsWindowEnabled(h);
    HBRUSH bg = ControlColors(
        h, dc, (style & ES_READONLY) || !enabled ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    FillRect(dc, &r, bg);
    HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
    if (!enabled)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkMode(dc, TRANSPARENT);
    const int lo = SelLo(s), hi = SelHi(s);
    const bool showSel = (s.focus || (style & ES_NOHIDESEL)) && lo != hi;
    // One more than the whole lines that fit, for a line partly cut off at the bottom.
    const int shown = VisibleLines(h, s) + 1;
    for (int k = 0; k < shown; ++k) {
        const int index = s.top + k;
        if (index >= static_cast<int>(s.lines.size()))
            break;
        const Line& l = s.lines[static_cast<size_t>(index)];
        const int y = kMargin + k * s.lineHeight;
        DrawRun(dc, s, l, l.start, l.end, y);
        if (!showSel)
            continue;
        const int a = std::max(lo, l.start), b = std::min(hi, l.end);
        // A selected line break shows as a little highlighted room after the line.
        const bool breakSelected = hi > l.end && lo <= l.end;
        if (a >= b && !breakSelected)
            continue;
        const int xa = XOf(s, l, std::max(a, l.start));
        int xb = XOf(s, l, std::max(b, a));
        if (breakSelected)
            xb += s.widths[' '];
        RECT sr{kMargin + xa, y, kMargin + xb, y + s.lineHeight};
        FillRect(dc, &sr, GetSysColorBrush(COLOR_HIGHLIGHT));
        const COLORREF oldc = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        // With just the break selected there is no text to draw again, only the highlighted gap.
        if (a < b)
            DrawRun(dc, s, l, a, b, y);
        SetTextColor(dc, oldc);
    }
    SelectObject(dc, old);
}

// Paints at once, with the caret hidden so that it leaves no traces. It is placed again before it
// is shown, since text or view may have moved under it.
void Redraw(HWND h) {
    MultiState& s = ControlState<MultiState>(h);
    const bool hadCaret = s.focus;
    if (hadCaret)
        HideCaret(h);
    HDC dc = GetDC(h);
    Paint(h, dc);
    ReleaseDC(h, dc);
    if (hadCaret) {
        PlaceCaret(h, ControlState<MultiState>(h));
        ShowCaret(h);
    }
}

void Changed(HWND h) {
    MultiState& s = ControlState<MultiState>(h);
    s.modified = true;
    // Set before the notification, so that an owner asking for lines from its handler gets them
    // laid out for the new text.
    s.dirty = true;
    Notify(h, EN_UPDATE);
    // The owner may have destroyed the window during EN_UPDATE, and the state with it.
    if (!IsWindow(h))
        return;
    ScrollToCaret(h, ControlState<MultiState>(h));
    Redraw(h);
    Notify(h, EN_CHANGE);
}

// Puts the text in place of the selection and reports through Changed. Line breaks are kept,
// unlike in the single-line edit. False means that nothing was changed.
bool Replace(HWND h, std::string with) {
    MultiState& s = ControlState<MultiState>(h);
    const DWORD style = StyleOf(h);
    if (style & ES_UPPERCASE)
        for (char& c : with)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (style & ES_LOWERCASE)
        for (char& c : with)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const int lo = SelLo(s), hi = SelHi(s);
    // The selected text is about to go, so it does not count. With limit 100, 98 characters and 5
    // selected, there is room for 100 - 93 = 7.
    const size_t room =
        static_cast<size_t>(s.limit) - (s.text.size() - static_cast<size_t>(hi - lo));
    const bool cut = with.size() > room;
    if (cut)
        with.resize(room);
    if (with.empty() && lo == hi) {
        if (cut)
            Notify(h, EN_MAXTEXT);
        return false;
    }
    // The whole text is kept, one step deep; the next change overwrites it.
    s.undo = s.text;
    s.canUndo = true;
    s.text.replace(static_cast<size_t>(lo), static_cast<size_t>(hi - lo), with);
    s.anchor = s.caret = lo + static_cast<int>(with.size());
    s.goalX = -1;
    Changed(h);
    // Sent after EN_CHANGE, and checked again because that handler too may have destroyed the
    // window.
    if (cut && IsWindow(h))
        Notify(h, EN_MAXTEXT);
    return true;
}

void Copy(HWND h, const MultiState& s) {
    // The selection is tested first, so the clipboard is not opened, and needs no closing, when
    // there is nothing to copy.
    if (SelLo(s) == SelHi(s) || !OpenClipboard(h))
        return;
    EmptyClipboard();
    if (HGLOBAL g = GlobalAllocText(
            s.text.substr(static_cast<size_t>(SelLo(s)), static_cast<size_t>(SelHi(s) - SelLo(s)))))
        SetClipboardData(CF_TEXT, g);
    CloseClipboard();
}

void Paste(HWND h) {
    if (!OpenClipboard(h))
        return;
    const std::string text = ClipboardTextNow();
    // Closed before the text goes in, since Replace notifies the owner, whose code may open the
    // clipboard.
    CloseClipboard();
    if (!text.empty() || SelLo(ControlState<MultiState>(h)) != SelHi(ControlState<MultiState>(h)))
        Replace(h, text);
}

void MoveCaret(HWND h, MultiState& s, int to, bool extend, bool keepGoal = false) {
    // Callers may pass positions one step outside the text, as StepLeft does at 0 and StepRight at
    // the end; they are pulled back here.
    s.caret = std::clamp(to, 0, static_cast<int>(s.text.size()));
    if (!extend)
        s.anchor = s.caret;
    // A sideways move or a click forgets the column; MoveLines passes keepGoal to hold on to it.
    if (!keepGoal)
        s.goalX = -1;
    ScrollToCaret(h, s);
    Redraw(h);
}

// One step left or right, over a line break as one character.
int StepLeft(const MultiState& s, int pos) {
    // In "ab", CR LF, "cd" a step left from 4 goes to 2, so the caret does not stop between CR and
    // LF.
    if (pos >= 2 && At(s, pos - 1) == '\n' && At(s, pos - 2) == '\r')
        return pos - 2;
    return pos - 1;
}
int StepRight(const MultiState& s, int pos) {
    // An ordinary character has a break length of 0, and the max turns that into a step of 1. From
    // 2 in "ab", CR LF, "cd" it goes to 4.
    return pos + std::max(1, BreakLength(s, pos));
}

void MoveLines(HWND h, MultiState& s, int delta, bool extend) {
    Layout(h, s);
    const int line = LineOf(s, s.caret);
    if (s.goalX < 0)
        s.goalX = XOf(s, s.lines[static_cast<size_t>(line)], s.caret);
    // Up on the first line and Down on the last stay on that line, as does a page that would go
    // too far.
    const int to = std::clamp(line + delta, 0, static_cast<int>(s.lines.size()) - 1);
    const int pos = PosAtX(s, s.lines[static_cast<size_t>(to)], s.goalX);
    MoveCaret(h, s, pos, extend, true);
}

int HitPos(HWND h, MultiState& s, int x, int y) {
    Layout(h, s);
    int line = s.top + (y - kMargin) / s.lineHeight;
    // Division rounds towards zero, so a point just above the text would count as the top line.
    // Naming the line before it lets a drag above the window scroll upwards.
    if (y < kMargin)
        line = s.top - 1;
    line = std::clamp(line, 0, static_cast<int>(s.lines.size()) - 1);
    return PosAtX(s, s.lines[static_cast<size_t>(line)], x - kMargin);
}

// Moves the view and leaves the caret where it is in the text, so it may scroll out of sight. The
// wanted top may lie out of range; ClampTop corrects it.
void ScrollTo(HWND h, MultiState& s, int top) {
    Layout(h, s);
    s.top = top;
    ClampTop(h, s);
    UpdateScrollBar(h, s);
    Redraw(h);
}

} // namespace

LRESULT CALLBACK MultiLineEditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    MultiState& s = ControlState<MultiState>(h);
    const DWORD style = StyleOf(h);
    const bool readOnly = (style & ES_READONLY) != 0;
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    switch (msg) {
    case WM_NCCREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            s.text = cs->lpszName;
        // The plain border is exchanged for a sunken client edge, as in the single-line edit.
        if (style & WS_BORDER) {
            SetWindowLong(h, GWL_STYLE, static_cast<LONG>(style & ~static_cast<DWORD>(WS_BORDER)));
            SetWindowLong(h, GWL_EXSTYLE, GetWindowLong(h, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
        }
        return DefWindowProc(h, msg, wp, lp);
    }
    case WM_NCDESTROY:
        // Ends the state that s refers to, so nothing after this may use s.
        DropControlState(h);
        return DefWindowProc(h, msg, wp, lp);
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself; erasing first would flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        Paint(h, dc);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_SIZE:
        // A new width moves the wraps. The layout must come before ClampTop and the scroll bar, as
        // both count its lines.
        s.dirty = true;
        Layout(h, s);
        ClampTop(h, s);
        UpdateScrollBar(h, s);
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETDLGCODE:
        // Asking for all keys brings Enter and Tab here in a dialog, instead of pressing the
        // default button or moving the focus.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    case WM_SETTEXT:
        s.text = lp ? reinterpret_cast<LPCSTR>(lp) : "";
        // Cut to the limit silently, without EN_MAXTEXT.
        if (s.text.size() > static_cast<size_t>(s.limit))
            s.text.resize(static_cast<size_t>(s.limit));
        s.anchor = s.caret = 0;
        s.top = 0;
        s.goalX = -1;
        s.modified = false;
        s.canUndo = false;
        s.dirty = true;
        Notify(h, EN_UPDATE);
        // The owner's handler may have destroyed the window, so the state is fetched again below.
        if (!IsWindow(h))
            return TRUE;
        ScrollToCaret(h, ControlState<MultiState>(h));
        InvalidateRect(h, nullptr, TRUE);
        Notify(h, EN_CHANGE);
        return TRUE;
    case WM_GETTEXT: {
        if (!wp || !lp)
            return 0;
        // wp includes the closing zero: a buffer of 5 receives at most 4 characters. A size of 0
        // was turned away above, before the subtraction could wrap.
        const size_t n = std::min(s.text.size(), static_cast<size_t>(wp - 1));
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
        if (msg == WM_SETFONT) {
            s.dirty = true;
            // Forces a new measurement even if the same font handle is set again.
            s.hasWidths = false;
        }
        return r;
    }
    case WM_SETFOCUS:
        s.focus = true;
        // Gives lineHeight its real value before the caret is made that tall. The focus flag is
        // already set, as PlaceCaret needs it.
        MeasureFont(h, s);
        CreateCaret(h, nullptr, 1, s.lineHeight);
        PlaceCaret(h, s);
        ShowCaret(h);
        InvalidateRect(h, nullptr, FALSE);
        Notify(h, EN_SETFOCUS);
        return 0;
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
        // Taking the focus runs other handlers, which may destroy the window; st is looked up
        // after this check for that reason.
        if (!IsWindow(h))
            return 0;
        MultiState& st = ControlState<MultiState>(h);
        const int at = HitPos(h, st, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        if (msg == WM_LBUTTONDBLCLK) {
            // Anything above a space belongs to the word, punctuation included, so a double click
            // takes the text between blanks or line breaks.
            const auto [a, b] = WordAround(at, static_cast<int>(st.text.size()),
                                           [&](int i) { return At(st, i) > ' '; });
            st.anchor = a;
            st.caret = b;
            Redraw(h);
            return 0;
        }
        MoveCaret(h, st, at, (wp & MK_SHIFT) != 0);
        st.tracking = true;
        // Keeps the drag's mouse moves coming from outside the window until the button is
        // released.
        SetCapture(h);
        return 0;
    }
    case WM_MOUSEMOVE:
        // The anchor stays at the first click. Dragging above or below the shown lines picks a
        // line out of view, and MoveCaret scrolls to it.
        if (s.tracking)
            MoveCaret(h, s, HitPos(h, s, GET_X_LPARAM(lp), GET_Y_LPARAM(lp)), true);
        return 0;
    case WM_LBUTTONUP:
        if (s.tracking) {
            s.tracking = false;
            ReleaseCapture();
        }
        return 0;
    case WM_VSCROLL: {
        Layout(h, s);
        // An empty result means that there is nothing to scroll to, and the view stays.
        if (const auto top =
                ScrolledTopLine(wp, s.top, VisibleLines(h, s), static_cast<int>(s.lines.size())))
            ScrollTo(h, s, *top);
        return 0;
    }
    case WM_KEYDOWN: {
        // The caret's line is looked up below, so the lines must match the text first.
        Layout(h, s);
        const Line& line = s.lines[static_cast<size_t>(LineOf(s, s.caret))];
        const bool hasSel = SelLo(s) != SelHi(s);
        switch (wp) {
        case VK_LEFT:
            // A selection without Shift collapses to its near end instead of moving one step, and
            // likewise for Right.
            MoveCaret(h, s, !shift && hasSel ? SelLo(s) : StepLeft(s, s.caret), shift);
            break;
        case VK_RIGHT:
            MoveCaret(h, s, !shift && hasSel ? SelHi(s) : StepRight(s, s.caret), shift);
            break;
        case VK_UP:
            MoveLines(h, s, -1, shift);
            break;
        case VK_DOWN:
            MoveLines(h, s, 1, shift);
            break;
        case VK_PRIOR:
            // A page is the number of whole lines shown, so it follows the window's height.
            MoveLines(h, s, -VisibleLines(h, s), shift);
            break;
        case VK_NEXT:
            MoveLines(h, s, VisibleLines(h, s), shift);
            break;
        case VK_HOME:
            // Ctrl goes to the start of the text, otherwise to the start of the shown line, which
            // after a wrap lies within a paragraph.
            MoveCaret(h, s, ctrl ? 0 : line.start, shift);
            break;
        case VK_END:
            MoveCaret(h, s, ctrl ? static_cast<int>(s.text.size()) : line.end, shift);
            break;
        case VK_DELETE:
            if (readOnly)
                break;
            // Shift+Delete cuts the selection. Plain Delete without a selection selects the next
            // character first, and StepRight makes that both halves of a CR LF.
            if (shift) {
                Copy(h, s);
            } else if (!hasSel && s.caret < static_cast<int>(s.text.size())) {
                s.anchor = s.caret;
                s.caret = StepRight(s, s.caret);
            }
            Replace(h, "");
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
        const unsigned char c = static_cast<unsigned char>(wp);
        // Ctrl+C, Ctrl+X, Ctrl+V and Ctrl+Z arrive as control codes 0x03, 0x18, 0x16 and 0x1A, and
        // Backspace as 0x08. Enter and Tab must be caught here too, since the check after the
        // switch drops control characters.
        switch (c) {
        case 0x03:
            Copy(h, s);
            return 0;
        case 0x18:
            if (!readOnly) {
                Copy(h, s);
                Replace(h, "");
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
            // StepLeft lets one Backspace remove a whole CR LF, joining the two lines.
            if (SelLo(s) == SelHi(s) && s.caret > 0)
                s.anchor = StepLeft(s, s.caret);
            Replace(h, "");
            return 0;
        case '\r':
            if (!readOnly)
                Replace(h, "\r\n");
            return 0;
        case '\t':
            if (!readOnly)
                Replace(h, "\t");
            return 0;
        default:
            break;
        }
        if (c < 0x20 || c == 0x7F || readOnly) {
            if (readOnly)
                MessageBeep(0);
            return 0;
        }
        // Fails when the limit leaves no room and nothing is selected; EN_MAXTEXT has then been
        // sent already.
        if (!Replace(h, std::string(1, static_cast<char>(c))))
            MessageBeep(0);
        return 0;
    }
    case WM_CUT:
        if (!readOnly) {
            Copy(h, s);
            Replace(h, "");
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
            Replace(h, "");
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        if (!s.canUndo)
            return FALSE;
        // The swap keeps the replaced text, so a second undo restores it. The caret stays at its
        // offset, pulled back if the restored text is shorter.
        std::swap(s.text, s.undo);
        s.anchor = s.caret = std::min(s.caret, static_cast<int>(s.text.size()));
        Changed(h);
        return TRUE;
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
        // Each half of the result holds 16 bits, so positions beyond 65535 are exact just through
        // the pointers.
        return MAKELRESULT(std::min(SelLo(s), 0xFFFF), std::min(SelHi(s), 0xFFFF));
    case EM_SETSEL: {
        const int n = static_cast<int>(s.text.size());
        int a = static_cast<int>(static_cast<intptr_t>(wp)), b = static_cast<int>(lp);
        // A start of -1 clears the selection at the caret. Other values outside the text mean its
        // end: with 8 characters, 2 and 50 select from 2 to 8.
        if (a == -1) {
            s.anchor = s.caret;
        } else {
            if (a < 0 || a > n)
                a = n;
            if (b < 0 || b > n)
                b = n;
            s.anchor = a;
            s.caret = b;
        }
        s.goalX = -1;
        ScrollToCaret(h, s);
        Redraw(h);
        return 0;
    }
    case EM_REPLACESEL:
        Replace(h, lp ? reinterpret_cast<LPCSTR>(lp) : "");
        return 0;
    case EM_LIMITTEXT:
        // Zero puts back the default, which is also the highest value accepted.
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
    case EM_SCROLLCARET:
        ScrollToCaret(h, s);
        Redraw(h);
        return TRUE;
    case EM_GETLINECOUNT:
        Layout(h, s);
        // Counts lines as shown, so a wrapped paragraph adds more than one and the answer changes
        // with the window's width.
        return static_cast<LRESULT>(s.lines.size());
    case EM_GETFIRSTVISIBLELINE:
        return s.top;
    case EM_LINESCROLL:
        // A negative count scrolls up; ScrollTo keeps the result within the text.
        ScrollTo(h, s, s.top + static_cast<int>(lp));
        return TRUE;
    case EM_LINEFROMCHAR: {
        Layout(h, s);
        const int pos = static_cast<int>(static_cast<intptr_t>(wp));
        // A negative position asks about the line where the selection starts, and one past the end
        // about the last line.
        return LineOf(s, pos < 0 ? SelLo(s) : std::min(pos, static_cast<int>(s.text.size())));
    }
    case EM_LINEINDEX: {
        Layout(h, s);
        const int line = static_cast<int>(static_cast<intptr_t>(wp));
        // A negative number means the caret's line. A number past the last line gives -1 instead
        // of a position.
        const int index = line < 0 ? LineOf(s, s.caret) : line;
        return index < static_cast<int>(s.lines.size()) ? s.lines[static_cast<size_t>(index)].start
                                                        : -1;
    }
    case EM_LINELENGTH: {
        Layout(h, s);
        const int pos = static_cast<int>(static_cast<intptr_t>(wp));
        // wp is a character position here, not a line number. The length leaves out the line
        // break.
        const Line& l = s.lines[static_cast<size_t>(
            LineOf(s, pos < 0 ? s.caret : std::min(pos, static_cast<int>(s.text.size()))))];
        return l.end - l.start;
    }
    case EM_GETLINE: {
        Layout(h, s);
        auto* buf = reinterpret_cast<char*>(lp);
        const size_t index = static_cast<size_t>(wp);
        if (!buf || index >= s.lines.size())
            return 0;
        // The first WORD of the buffer holds its size and must be read before the text overwrites
        // it. The copy gets no closing zero, so the caller relies on the returned count.
        const WORD max = *reinterpret_cast<WORD*>(buf);
        const Line& l = s.lines[index];
        const size_t n = std::min(static_cast<size_t>(l.end - l.start), static_cast<size_t>(max));
        std::copy_n(s.text.data() + l.start, n, buf);
        return static_cast<LRESULT>(n);
    }
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

} // namespace pl::user
