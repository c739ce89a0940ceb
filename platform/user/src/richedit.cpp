// The rich edit control: characters with a format each (rtf_reader.h), laid
// out in lines inside the formatting rectangle, wrapped at blanks, each line
// as high as its tallest font. Paragraphs end in CR LF. The same layout
// prints through EM_FORMATRANGE on a printer's device context.
#include "platform/user/richedit.h"

#include "platform/font/wintext.h"
#include "platform/gdi/wingdi.h"
#include "platform/kernel/muldiv.h"
#include "platform/user/src/controls.h"
#include "platform/user/src/rtf_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <memory>
#include <vector>

namespace pl::user {

namespace {

using rtf::CharFormat;
using rtf::RichText;

// A longer stream is cut at this many bytes and StreamIn stops asking the callback for more.
constexpr size_t kMaxStream = 16u << 20; // what one stream-in may bring
// Distance between tab stops, half an inch in twips. At 96 dots an inch it comes to 720 * 96 /
// 1440 = 48 pixels.
constexpr int kTabTwips = 720;

// The offsets index the document's text, so an edit makes them stale until the next layout. A line
// cut by wrapping has next equal to end. Where a paragraph ends, next lies past the break, which
// is how Paint tells a selected break from a mere wrap.
struct Line {
    int start = 0, end = 0, next = 0; // shown characters [start, end); next line at next
    int height = 0, ascent = 0;
};

// Fonts and widths of a document's formats at one resolution. The screen's
// is kept with the control until the formats change; printing makes its own.
class Measurer {
public:
    // Keeps only the address of the document: the document must outlive the measurer and stay in
    // place, though its contents may be replaced, followed by Reset. A device context must be
    // given through Use before the first width is asked for.
    Measurer(const RichText* doc, int dpiX, int dpiY)
        : doc_(doc), dpiY_(std::max(1, dpiY)),
          tab_(std::max(1, MulDiv(kTabTwips, std::max(1, dpiX), 1440))) {}
    ~Measurer() { Reset(); }
    Measurer(const Measurer&) = delete;
    Measurer& operator=(const Measurer&) = delete;

    struct Font {
        HFONT font = nullptr;
        std::array<int, 256> widths{};
        int height = 0, ascent = 0;
    };

    // The context is borrowed and may be released right after the work, so whoever measures next
    // has to hand over a live one first.
    void Use(HDC dc) { dc_ = dc; }
    // Cached fonts are found by format index alone, so a changed format table would otherwise keep
    // giving the old fonts and widths.
    void Reset() {
        for (Font& f : fonts_)
            if (f.font)
                DeleteObject(f.font);
        fonts_.clear();
    }

    // Creates and measures a format's font on first use, then answers from the cache. The
    // reference points into a vector that may grow, so it holds only until Of is called for a
    // further format; DrawLine therefore fetches its font after the widths of the run are summed.
    const Font& Of(int format) {
        const size_t i = static_cast<size_t>(std::max(0, format));
        if (fonts_.size() <= i)
            fonts_.resize(i + 1);
        Font& f = fonts_[i];
        if (f.font)
            return f;
        // An index outside the format table is measured with the default format instead of reading
        // past the table.
        const CharFormat base;
        const CharFormat& cf = i < doc_->formats.size() ? doc_->formats[i] : base;
        // Sizes are in half points, 144 to the inch, and the minus sign asks for character height
        // rather than cell height. For example 24 half points give 24 * 96 / 144 = 16 pixels on
        // the screen and 100 at 600 dots an inch.
        f.font =
            CreateFont(-MulDiv(cf.halfPoints, dpiY_, 144), 0, 0, 0, cf.bold ? FW_BOLD : FW_NORMAL,
                       cf.italic, cf.underline, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, cf.face.c_str());
        // If the font could not be created, the system font is measured in its place. The entry
        // then keeps a null font, so the next call tries to create it again.
        HGDIOBJ old = SelectObject(dc_, f.font ? f.font : GetStockObject(SYSTEM_FONT));
        for (int c = 0; c < 256; ++c) {
            const char ch = static_cast<char>(c);
            SIZE sz{0, 0};
            GetTextExtentPoint32(dc_, &ch, 1, &sz);
            f.widths[static_cast<size_t>(c)] = std::max<int>(0, sz.cx);
        }
        TEXTMETRIC tm{};
        GetTextMetrics(dc_, &tm);
        f.height = std::max<int>(1, tm.tmHeight);
        f.ascent = tm.tmAscent;
        // The old font goes back into the context before the new one can ever be deleted, since a
        // font still selected must not be deleted.
        SelectObject(dc_, old);
        return f;
    }

    // Positions outside the text take the format of the nearest character, so the end of the text
    // can be asked about too. An empty document answers format 0, which Of copes with even when
    // the table is empty.
    int FormatAt(int pos) const {
        if (doc_->format.empty())
            return 0;
        const int last = static_cast<int>(doc_->format.size()) - 1;
        return doc_->format[static_cast<size_t>(std::clamp(pos, 0, last))];
    }

    // The width depends on x, the distance from the line's left edge, because a tab runs to the
    // next stop: with stops 48 apart, a tab at x = 50 is 46 wide and ends at 96, and one exactly
    // on a stop takes the full 48. Widths must thus be summed from the start of the line.
    int Advance(int pos, int x) {
        const unsigned char c = static_cast<unsigned char>(doc_->text[static_cast<size_t>(pos)]);
        if (c == '\t')
            return tab_ - x % tab_;
        return Of(FormatAt(pos)).widths[c];
    }

    HDC Dc() const { return dc_; }

private:
    const RichText* doc_;
    HDC dc_ = nullptr;
    int dpiY_, tab_;
    std::vector<Font> fonts_;
};

// Length of the paragraph break at i: 2 for CR LF, 1 for a lone CR or LF, 0 for an ordinary
// character or the end of the text. Layout and the caret keys share it, so they agree on what a
// break is.
int BreakLength(const std::string& t, int i) {
    const int n = static_cast<int>(t.size());
    if (i < n && t[static_cast<size_t>(i)] == '\r')
        return i + 1 < n && t[static_cast<size_t>(i) + 1] == '\n' ? 2 : 1;
    return i < n && t[static_cast<size_t>(i)] == '\n' ? 1 : 0;
}

void FinishLine(Measurer& m, Line& l) {
    int ascent = 0, descent = 0;
    const auto take = [&](int pos) {
        const Measurer::Font& f = m.Of(m.FormatAt(pos));
        ascent = std::max(ascent, f.ascent);
        descent = std::max(descent, f.height - f.ascent);
    };
    for (int i = l.start; i < l.end; ++i)
        take(i);
    if (l.end == l.start)
        take(l.start); // an empty line is as high as its paragraph mark
    l.ascent = ascent;
    l.height = std::max(1, ascent + descent);
}

// Lines of [from, to) in the given width.
std::vector<Line> LayOut(Measurer& m, const std::string& t, int from, int to, int width) {
    // The outer loop takes one paragraph at a time, the inner one cuts it into lines. An empty
    // range still yields one empty line, so there is always a line to hold the caret and give a
    // height.
    std::vector<Line> lines;
    width = std::max(1, width);
    int i = from;
    for (;;) {
        int end = i;
        while (end < to && BreakLength(t, end) == 0)
            ++end;
        int start = i;
        while (start < end) {
            int x = 0, j = start, blank = -1;
            while (j < end) {
                const int w = m.Advance(j, x);
                // The first character is taken even when it is wider than the line; without the
                // test on start the loop would cut nothing and never end.
                if (x + w > width && j > start)
                    break;
                const char c = t[static_cast<size_t>(j)];
                if (c == ' ' || c == '\t')
                    blank = j;
                x += w;
                ++j;
            }
            // The rest of the paragraph fits. It is added below the loop, where the line also
            // receives the paragraph's break.
            if (j >= end)
                break;
            // The cut falls after the last blank that fitted, or inside the word when there was
            // none. With characters 10 wide and a width of 50, "abc defg" stops at the e, goes
            // back to the blank at 3 and cuts at 4, leaving "abc " and "defg".
            int cut = blank >= start ? blank + 1 : j;
            // Further spaces stay on the line they follow, even past the right edge, so that the
            // next line begins with a word.
            while (cut < end && t[static_cast<size_t>(cut)] == ' ')
                ++cut;
            Line l{start, cut, cut, 0, 0};
            FinishLine(m, l);
            lines.push_back(l);
            start = cut;
        }
        // The range may end before or inside a CR LF, and BreakLength looks at the whole text, so
        // the break is held to the range.
        const int next = std::min(to, end + BreakLength(t, end));
        Line l{start, end, next, 0, 0};
        FinishLine(m, l);
        lines.push_back(l);
        if (next >= to)
            break;
        i = next;
    }
    return lines;
}

// The state of one control. Text, formats, lines and the screen's measurer hang together: whoever
// changes the document or its formats calls Reformat, and whoever reads lines calls Layout first.
struct RichState {
    RichText doc;
    CharFormat base;
    HFONT font = nullptr;
    // Offsets into the text. The anchor stays where a selection began and the caret is the end
    // that moves, so either may be the greater; SelLo and SelHi put them in order.
    int anchor = 0, caret = 0;
    int top = 0; // first shown line
    bool rectSet = false;
    RECT rect{};
    bool focus = false, tracking = false, hideSel = false, modified = false;
    bool sysBackground = true;
    COLORREF background = RGB(255, 255, 255);
    int limit = 32767;
    // Set when lines no longer match the text, the formats or the width. Layout clears it.
    bool dirty = true;
    std::vector<Line> lines;
    std::shared_ptr<Measurer> screen;
};

// The screen's measurer, made for the current document.
Measurer& Screen(RichState& s, HDC dc) {
    // The measurer keeps the address of s.doc, so the state must not move in memory once this has
    // run. Replacing the document by assignment is fine, as its address stays the same.
    if (!s.screen)
        s.screen = std::make_shared<Measurer>(&s.doc, 96, 96);
    s.screen->Use(dc);
    return *s.screen;
}

// After the formats changed.
void Reformat(RichState& s) {
    if (s.screen)
        s.screen->Reset();
    // Only marks the layout as stale; the work is done by the next Layout, so several changes in a
    // row cost one pass.
    s.dirty = true;
}

DWORD StyleOf(HWND h) {
    return static_cast<DWORD>(GetWindowLong(h, GWL_STYLE));
}
int Length(const RichState& s) {
    return static_cast<int>(s.doc.text.size());
}
int SelLo(const RichState& s) {
    return std::min(s.anchor, s.caret);
}
int SelHi(const RichState& s) {
    return std::max(s.anchor, s.caret);
}

// A rectangle set by the program is used as it stands and does not follow the window's size.
// Otherwise the client area serves, less one pixel at the left.
RECT FormatRect(HWND h, const RichState& s) {
    if (s.rectSet)
        return s.rect;
    RECT r;
    GetClientRect(h, &r);
    r.left += 1;
    return r;
}

// Does nothing while the lines are still good, so it is cheap to call before each use of them. It
// leaves s.top alone, which may then lie past the last line until SetTop or ScrollToCaret puts it
// right.
void Layout(HWND h, RichState& s) {
    if (!s.dirty)
        return;
    HDC dc = GetDC(h);
    const RECT r = FormatRect(h, s);
    s.lines = LayOut(Screen(s, dc), s.doc.text, 0, Length(s), r.right - r.left);
    ReleaseDC(h, dc);
    s.dirty = false;
}

int LineOf(const RichState& s, int pos) {
    return LineAt(s.lines, pos);
}

// Counts the lines that fit wholly below s.top. Heights differ, so the answer changes with s.top.
// In a rectangle 50 high, lines of 20 give 2. It is at least 1, so paging always moves. The lines
// must be laid out before the call.
int VisibleLines(HWND h, const RichState& s) {
    const RECT r = FormatRect(h, s);
    int y = r.top, n = 0;
    for (size_t i = static_cast<size_t>(s.top); i < s.lines.size(); ++i) {
        y += s.lines[i].height;
        if (y > r.bottom)
            break;
        ++n;
    }
    return std::max(1, n);
}

void UpdateScrollBar(HWND h, RichState& s) {
    if (!(StyleOf(h) & WS_VSCROLL))
        return;
    const int page = VisibleLines(h, s);
    SCROLLINFO si{};
    si.cbSize = sizeof si;
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    // Room for the last line to come to the top, as EM_LINESCROLL allows.
    si.nMax = static_cast<int>(s.lines.size()) - 1 + page - 1;
    // A scroll bar's greatest position is nMax - nPage + 1. With 10 lines and a page of 4, nMax is
    // 9 + 3 = 12 and the thumb stops at 12 - 4 + 1 = 9, the index of the last line.
    si.nPage = static_cast<UINT>(page);
    si.nPos = s.top;
    SetScrollInfo(h, SB_VERT, &si, TRUE);
}

void SetTop(HWND h, RichState& s, int top) {
    Layout(h, s);
    // Keeps the index inside the lines, also when a new layout has left fewer of them; callers can
    // therefore pass the old top again or a sum out of range.
    s.top = std::clamp(top, 0, std::max(0, static_cast<int>(s.lines.size()) - 1));
    UpdateScrollBar(h, s);
    InvalidateRect(h, nullptr, FALSE);
}

// Scrolls no further than needed to show the caret's line. It does not ask for a repaint; the
// callers do that.
void ScrollToCaret(HWND h, RichState& s) {
    Layout(h, s);
    const int line = LineOf(s, s.caret);
    if (line < s.top) {
        s.top = line;
    } else {
        // Tried one line at a time, because the number of visible lines must be counted afresh for
        // each top. The second test ends the search once the caret's line itself is at the top,
        // however high it is.
        while (line >= s.top + VisibleLines(h, s) && s.top < line)
            ++s.top;
    }
    UpdateScrollBar(h, s);
}

// Distance from the line's left edge to pos. It adds up from the start of the line because tab
// widths depend on what precedes them; a pos past the end gives the width of the line.
int XOf(Measurer& m, const Line& l, int pos) {
    int x = 0;
    for (int i = l.start; i < std::min(pos, l.end); ++i)
        x += m.Advance(i, x);
    return x;
}

COLORREF TextColorOf(const CharFormat& f, COLORREF autoColor) {
    return f.autoColor ? autoColor : f.color;
}

// Draws the characters [from, to) of a line at its place, in their formats.
void DrawLine(Measurer& m, const RichText& doc, const Line& l, int left, int y, int from, int to,
              COLORREF autoColor, bool selected) {
    HDC dc = m.Dc();
    int x = XOf(m, l, from);
    int i = from;
    while (i < to) {
        const int fmt = m.FormatAt(i);
        int j = i;
        int w = 0;
        // A run is a stretch of one format without tabs, drawn in one call. Tabs are left out
        // since they only move x on and have no glyph to draw.
        while (j < to && m.FormatAt(j) == fmt && doc.text[static_cast<size_t>(j)] != '\t') {
            w += m.Advance(j, x + w);
            ++j;
        }
        const Measurer::Font& f = m.Of(fmt);
        if (j > i) {
            HGDIOBJ old = SelectObject(dc, f.font);
            // For selected text the caller has already set the highlight colour, which must hold
            // over all formats.
            if (!selected)
                SetTextColor(dc, TextColorOf(doc.formats[static_cast<size_t>(fmt)], autoColor));
            // TextOut places the top of the character cell, so a smaller font is moved down to
            // meet the common baseline: with a line ascent of 20 and a font ascent of 12 it is
            // drawn 8 lower.
            TextOut(dc, left + x, y + l.ascent - f.ascent, doc.text.c_str() + i, j - i);
            SelectObject(dc, old);
            x += w;
            i = j;
        }
        if (i < to && doc.text[static_cast<size_t>(i)] == '\t') {
            x += m.Advance(i, x);
            ++i;
        }
    }
}

void Paint(HWND h, HDC dc) {
    RichState& s = ControlState<RichState>(h);
    Layout(h, s);
    RECT client;
    GetClientRect(h, &client);
    // The system's brush is shared and must not be deleted; only the one made here for the
    // control's own colour is, once it has been used.
    HBRUSH bg = s.sysBackground ? GetSysColorBrush(COLOR_WINDOW) : CreateSolidBrush(s.background);
    FillRect(dc, &client, bg);
    if (!s.sysBackground)
        DeleteObject(bg);
    const RECT r = FormatRect(h, s);
    // Clipping, text colour and background mode are undone together by RestoreDC, so the caller's
    // context comes back unchanged. The clip also trims a last line that fits only in part.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
    SetBkMode(dc, TRANSPARENT);
    const bool enabled = IsWindowEnabled(h);
    const COLORREF autoColor = GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    const int lo = SelLo(s), hi = SelHi(s);
    const bool showSel = lo != hi && !s.hideSel && (s.focus || (StyleOf(h) & ES_NOHIDESEL));
    // Must come after Layout, which points the measurer at a context of its own and then releases
    // it.
    Measurer& m = Screen(s, dc);
    int y = r.top;
    for (size_t k = static_cast<size_t>(s.top); k < s.lines.size() && y < r.bottom; ++k) {
        const Line& l = s.lines[k];
        DrawLine(m, s.doc, l, r.left, y, l.start, l.end, autoColor, false);
        // The line is already drawn in its own colours; the selected part is now covered with the
        // highlight and drawn again on top, in the same places.
        if (showSel) {
            const int a = std::max(lo, l.start), b = std::min(hi, l.end);
            // A selected paragraph break is shown as one blank's width after the line. In "ab", CR
            // LF, "cd" with 1 to 5 selected, the first line ends at 2 and continues at 4, so it
            // gets the extra blank. An empty line inside a selection becomes visible only this
            // way.
            const bool breakSelected = hi > l.end && lo <= l.end && l.next > l.end;
            if (a < b || breakSelected) {
                const int xa = XOf(m, l, std::max(a, l.start));
                int xb = XOf(m, l, std::max(b, a));
                if (breakSelected)
                    xb += m.Of(m.FormatAt(l.end)).widths[' '];
                RECT sr{r.left + xa, y, r.left + xb, y + l.height};
                FillRect(dc, &sr, GetSysColorBrush(COLOR_HIGHLIGHT));
                SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
                if (a < b)
                    DrawLine(m, s.doc, l, r.left, y, a, b, autoColor, true);
            }
        }
        y += l.height;
    }
    RestoreDC(dc, saved);
}

// Gives the text position nearest to a point in client coordinates. The point may lie outside the
// window, as happens while the mouse is captured.
int HitPos(HWND h, RichState& s, int x, int y) {
    Layout(h, s);
    if (s.lines.empty())
        return 0;
    const RECT r = FormatRect(h, s);
    size_t k = static_cast<size_t>(s.top);
    int top = r.top;
    if (y < r.top) {
        // Above the rectangle the line before the top one is meant, so dragging upwards scrolls
        // back a line with each move. Below it the loop simply runs on into lines not yet shown,
        // with the same effect downwards.
        k = static_cast<size_t>(std::max(0, s.top - 1));
    } else {
        while (k + 1 < s.lines.size() && y >= top + s.lines[k].height) {
            top += s.lines[k].height;
            ++k;
        }
    }
    const Line& l = s.lines[k];
    HDC dc = GetDC(h);
    Measurer& m = Screen(s, dc);
    int pos = l.end;
    int px = 0;
    for (int i = l.start; i < l.end; ++i) {
        const int w = m.Advance(i, px);
        // The left half of a character means the place before it, the right half the place after.
        // For one 10 wide starting at 20, x = 24 is before it and x = 25 after. Beyond the last
        // character the end of the line is the answer.
        if (x - r.left < px + w / 2) {
            pos = i;
            break;
        }
        px += w;
    }
    ReleaseDC(h, dc);
    return pos;
}

// Accepts any offsets and holds them to the text. It neither scrolls nor notifies; MoveCaret adds
// the scrolling.
void Select(HWND h, RichState& s, int anchor, int caret) {
    const int n = Length(s);
    s.anchor = std::clamp(anchor, 0, n);
    s.caret = std::clamp(caret, 0, n);
    // A selection never splits a CR LF.
    auto fix = [&](int& p) {
        // A position between CR and LF moves on past the LF: with "a", CR LF, "b", position 2
        // becomes 3.
        if (p > 0 && p < n && s.doc.text[static_cast<size_t>(p)] == '\n' &&
            s.doc.text[static_cast<size_t>(p) - 1] == '\r')
            ++p;
    };
    fix(s.anchor);
    fix(s.caret);
    InvalidateRect(h, nullptr, FALSE);
}

void MoveCaret(HWND h, RichState& s, int to, bool extend) {
    Select(h, s, extend ? s.anchor : to, to);
    if (!extend)
        s.anchor = s.caret;
    ScrollToCaret(h, s);
    InvalidateRect(h, nullptr, FALSE);
}

void Copy(HWND h, const RichState& s) {
    // Without a selection the clipboard is left as it was, not emptied.
    if (SelLo(s) == SelHi(s) || !OpenClipboard(h))
        return;
    EmptyClipboard();
    // Only the characters are handed over, without formats. Once SetClipboardData has accepted the
    // memory it belongs to the system, so it is not freed here.
    if (HGLOBAL g = GlobalAllocText(s.doc.text.substr(static_cast<size_t>(SelLo(s)),
                                                      static_cast<size_t>(SelHi(s) - SelLo(s)))))
        SetClipboardData(CF_TEXT, g);
    CloseClipboard();
}

// Puts text in place of the selection. Plain text takes the format of the
// character before it.
void Replace(HWND h, RichState& s, const RichText& with) {
    const int lo = SelLo(s), hi = SelHi(s);
    RichText out;
    // Starting from the existing table keeps the format indexes of the untouched text before and
    // after the selection valid, as long as Append leaves earlier entries in their places.
    out.formats = s.doc.formats;
    out.text = s.doc.text.substr(0, static_cast<size_t>(lo));
    out.format.assign(s.doc.format.begin(), s.doc.format.begin() + lo);
    for (size_t i = 0; i < with.text.size(); ++i) {
        // The indexes of the inserted text refer to its own table, so each character passes its
        // format by value and Append finds the index in this document. Text and format must keep
        // one entry for each character throughout.
        const CharFormat& f = with.formats[with.format[i]];
        out.Append(std::string_view(&with.text[i], 1), f);
    }
    out.text.append(s.doc.text, static_cast<size_t>(hi));
    out.format.insert(out.format.end(), s.doc.format.begin() + hi, s.doc.format.end());
    s.doc = std::move(out);
    s.anchor = s.caret = lo + static_cast<int>(with.text.size());
    Reformat(s);
    s.modified = true;
    ScrollToCaret(h, s);
    InvalidateRect(h, nullptr, FALSE);
    // Sent last, so a parent that queries the control in answer finds text, selection and layout
    // already agreeing.
    Notify(h, EN_CHANGE);
}

// The format typed text gets: that of the character before the selection, or of the first
// character when the selection starts at 0. An empty document falls back on the control's base
// format.
CharFormat InsertFormat(const RichState& s) {
    const int at = SelLo(s);
    if (s.doc.format.empty())
        return s.base;
    const size_t i = static_cast<size_t>(at > 0 ? at - 1 : 0);
    return s.doc.formats[s.doc.format[std::min(i, s.doc.format.size() - 1)]];
}

void ReplaceWithPlain(HWND h, RichState& s, std::string_view text) {
    const CharFormat f = InsertFormat(s);
    RichText plain = rtf::Plain(text, f);
    // The selected characters are about to go, so they do not count against the limit. With a
    // limit of 10, a length of 9 and 2 selected, 10 - 7 = 3 characters may come in. A text already
    // over the limit leaves room for none, but can still be deleted from.
    const size_t room =
        static_cast<size_t>(std::max(0, s.limit - (Length(s) - (SelHi(s) - SelLo(s)))));
    if (plain.text.size() > room) {
        plain.text.resize(room);
        plain.format.resize(room);
    }
    Replace(h, s, plain);
}

// Sets a whole new document, with the caret and the view at the start and the modified mark
// cleared. It sends no EN_CHANGE; WM_SETTEXT does so itself.
void SetDocument(HWND h, RichState& s, RichText doc) {
    s.doc = std::move(doc);
    s.anchor = s.caret = 0;
    s.top = 0;
    Reformat(s);
    s.modified = false;
    Layout(h, s);
    UpdateScrollBar(h, s);
    InvalidateRect(h, nullptr, TRUE);
}

CharFormat BaseFrom(HFONT font) {
    CharFormat f;
    LOGFONT lf{};
    if (font && GetObject(font, sizeof lf, &lf) == sizeof lf) {
        f.face = lf.lfFaceName;
        // A negative height is the character height in pixels, a positive one the cell height, of
        // which three quarters are taken as an estimate. Thus -16 gives 16 * 144 / 96 = 24 half
        // points, and 24 gives 18 pixels or 27 half points. Height 0 keeps the default size.
        const int px = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight * 3 / 4;
        if (px > 0)
            f.halfPoints =
                std::clamp(MulDiv(px, 144, 96), rtf::kMinHalfPoints, rtf::kMaxHalfPoints);
        f.bold = lf.lfWeight >= FW_BOLD;
        f.italic = lf.lfItalic != 0;
    }
    return f;
}

// What to find, forward or back; -1 when it is not there.
int Find(const RichState& s, DWORD flags, CHARRANGE range, std::string_view what,
         CHARRANGE* found) {
    const std::string& t = s.doc.text;
    const int n = Length(s);
    const int len = static_cast<int>(what.size());
    if (len == 0)
        return -1;
    const bool matchCase = flags & FR_MATCHCASE;
    // Case and word tests go byte by byte through the C library, so they follow the locale in
    // force.
    auto same = [&](char a, char b) {
        return matchCase ? a == b
                         : std::tolower(static_cast<unsigned char>(a)) ==
                               std::tolower(static_cast<unsigned char>(b));
    };
    auto isWord = [&](int i) {
        return i >= 0 && i < n &&
               std::isalnum(static_cast<unsigned char>(t[static_cast<size_t>(i)]));
    };
    auto matches = [&](int at) {
        for (int k = 0; k < len; ++k)
            if (!same(t[static_cast<size_t>(at + k)], what[static_cast<size_t>(k)]))
                return false;
        // A whole word has no letter or digit directly before or after it; the start and end of
        // the text count as bounds.
        if ((flags & FR_WHOLEWORD) && (isWord(at - 1) || isWord(at + len)))
            return false;
        return true;
    };
    int hit = -1;
    if (flags & FR_DOWN) {
        const int from = std::clamp(static_cast<int>(range.cpMin), 0, n);
        const int to = range.cpMax < 0 ? n : std::clamp(static_cast<int>(range.cpMax), 0, n);
        // The match must lie wholly inside the range, which also keeps matches() within the text.
        for (int at = from; at + len <= to && hit < 0; ++at)
            if (matches(at))
                hit = at;
    } else {
        // Backwards, cpMin is the upper end where the search begins and cpMax the lower bound;
        // negative values mean the end and the start of the text. Looking for "abc" in "abcabc"
        // from 6 down to 0 hits 3, and from 3 down it hits 0.
        const int from = range.cpMin < 0 ? n : std::clamp(static_cast<int>(range.cpMin), 0, n);
        const int to = range.cpMax < 0 ? 0 : std::clamp(static_cast<int>(range.cpMax), 0, n);
        for (int at = from - len; at >= to && hit < 0; --at)
            if (matches(at))
                hit = at;
    }
    if (found && hit >= 0)
        *found = CHARRANGE{hit, hit + len};
    return hit;
}

// Lays out and, when render, draws a range on a printer's device context;
// answers the first character that did not fit.
LRESULT FormatRange(RichState& s, BOOL render, const FORMATRANGE* fr) {
    // Nothing is kept between calls, so the null call by which programs free cached data has
    // nothing to do.
    if (!fr || !fr->hdc)
        return 0;
    HDC dc = fr->hdc;
    const int dpiX = std::max(1, GetDeviceCaps(dc, LOGPIXELSX));
    const int dpiY = std::max(1, GetDeviceCaps(dc, LOGPIXELSY));
    // The rectangle comes in twips, 1440 to the inch: 1440 twips at 600 dots an inch are 600
    // pixels.
    const int left = MulDiv(fr->rc.left, dpiX, 1440), right = MulDiv(fr->rc.right, dpiX, 1440);
    const int top = MulDiv(fr->rc.top, dpiY, 1440), bottom = MulDiv(fr->rc.bottom, dpiY, 1440);
    const int n = Length(s);
    const int from = std::clamp(static_cast<int>(fr->chrg.cpMin), 0, n);
    // Never below from, so a reversed range counts as empty and the answer is simply its end.
    const int to = fr->chrg.cpMax < 0 ? n : std::clamp(static_cast<int>(fr->chrg.cpMax), from, n);
    if (from >= to)
        return to;
    // A measurer of its own, since the screen's fonts and widths belong to another resolution. Its
    // fonts are deleted on return, after RestoreDC has taken them out of the context.
    Measurer m(&s.doc, dpiX, dpiY);
    m.Use(dc);
    const std::vector<Line> lines = LayOut(m, s.doc.text, from, to, right - left);
    const int saved = SaveDC(dc);
    SetBkMode(dc, TRANSPARENT);
    int y = top;
    int next = from;
    for (size_t k = 0; k < lines.size(); ++k) {
        const Line& l = lines[k];
        // A page takes at least one line, so printing always moves on.
        if (y + l.height > bottom && k > 0)
            break;
        if (render)
            DrawLine(m, s.doc, l, left, y, l.start, l.end, RGB(0, 0, 0), false);
        y += l.height;
        next = l.next;
    }
    RestoreDC(dc, saved);
    // The caller passes this as cpMin for the next page and is done when it reaches the end of the
    // range. Without render the same layout is only measured, so both passes break pages alike.
    return next;
}

// Gathers the whole stream before reading it, because the pieces may split an RTF control word
// anywhere.
LRESULT StreamIn(HWND h, RichState& s, WPARAM format, EDITSTREAM* es) {
    if (!es || !es->pfnCallback)
        return 0;
    std::string data;
    std::array<BYTE, 4096> buf{};
    es->dwError = 0;
    for (;;) {
        LONG got = 0;
        const DWORD err =
            es->pfnCallback(es->dwCookie, buf.data(), static_cast<LONG>(buf.size()), &got);
        if (err) {
            es->dwError = err;
            // What arrived before the error is still put into the control; the caller learns of
            // the error from dwError.
            break;
        }
        if (got <= 0)
            break;
        data.append(reinterpret_cast<const char*>(buf.data()),
                    static_cast<size_t>(std::min<LONG>(got, static_cast<LONG>(buf.size()))));
        if (data.size() > kMaxStream) {
            data.resize(kMaxStream);
            break;
        }
    }
    // Text that goes into the selection starts from the format around it, a whole new document
    // from the control's base format.
    const CharFormat base = (format & SFF_SELECTION) ? InsertFormat(s) : s.base;
    RichText doc = (format & SF_RTF) ? rtf::Read(data, base) : rtf::Plain(data, base);
    // Counted before the document is moved away below.
    const LRESULT count = static_cast<LRESULT>(doc.text.size());
    if (format & SFF_SELECTION)
        Replace(h, s, doc);
    else
        SetDocument(h, s, std::move(doc));
    return count;
}

// Copies [from, to) and a closing zero; a negative to means the end of the text. No size is
// passed, so the caller's buffer must have room for the range and one byte more.
LRESULT CopyOut(const std::string& text, int from, int to, char* buf) {
    if (!buf)
        return 0;
    const int n = static_cast<int>(text.size());
    from = std::clamp(from, 0, n);
    to = to < 0 ? n : std::clamp(to, from, n);
    std::memcpy(buf, text.data() + from, static_cast<size_t>(to - from));
    buf[to - from] = 0;
    return to - from;
}

} // namespace

LRESULT CALLBACK RichEditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    RichState& s = ControlState<RichState>(h);
    const DWORD style = StyleOf(h);
    const bool readOnly = (style & ES_READONLY) != 0;
    const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
    switch (msg) {
    case WM_NCCREATE: {
        s.base = BaseFrom(nullptr);
        auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
        // The name may be a resource number instead of a pointer, and must not be read as text
        // then.
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            s.doc = rtf::Read(cs->lpszName, s.base);
        return DefWindowProc(h, msg, wp, lp);
    }
    case WM_NCDESTROY:
        // s refers to the state dropped here and must not be used afterwards.
        DropControlState(h);
        return DefWindowProc(h, msg, wp, lp);
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself; erasing first would only make it flicker.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        Paint(h, dc);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_SIZE:
        // A new width wraps the text differently. SetTop then brings the first shown line back
        // into range, as a wider window may need fewer lines.
        s.dirty = true;
        Layout(h, s);
        SetTop(h, s, s.top);
        return 0;
    case WM_GETDLGCODE:
        // In a dialog the arrows and characters come here, while Tab is not asked for and goes on
        // moving the focus.
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT:
        SetDocument(h, s, rtf::Read(lp ? reinterpret_cast<LPCSTR>(lp) : "", s.base));
        Notify(h, EN_CHANGE);
        return TRUE;
    case WM_GETTEXT: {
        if (!wp || !lp)
            return 0;
        // The size in wp includes the closing zero: 5 means at most 4 characters. The test above
        // keeps wp - 1 from wrapping round at 0.
        const size_t n = std::min(s.doc.text.size(), static_cast<size_t>(wp - 1));
        std::copy_n(s.doc.text.data(), n, reinterpret_cast<char*>(lp));
        reinterpret_cast<char*>(lp)[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return Length(s);
    case WM_SETFONT: {
        s.font = reinterpret_cast<HFONT>(wp);
        const CharFormat b = BaseFrom(s.font);
        s.base = b;
        // The font goes to all of the text; its emphasis stays.
        for (CharFormat& f : s.doc.formats) {
            f.face = b.face;
            f.halfPoints = b.halfPoints;
        }
        // The cached fonts were made with the old face and size, so they have to go before the
        // next layout.
        Reformat(s);
        if (LOWORD(lp))
            InvalidateRect(h, nullptr, TRUE);
        return 0;
    }
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s.font);
    case WM_SETFOCUS:
        s.focus = true;
        InvalidateRect(h, nullptr, FALSE);
        Notify(h, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        s.focus = false;
        s.tracking = false;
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
        // Moving the focus runs other windows' code, which may destroy this one. Only after this
        // test is the state fetched again, instead of relying on the reference taken at the top.
        if (!IsWindow(h))
            return 0;
        RichState& st = ControlState<RichState>(h);
        const int at = HitPos(h, st, GET_X_LPARAM(lp), GET_Y_LPARAM(lp));
        if (msg == WM_LBUTTONDBLCLK) {
            const auto [a, b] = WordAround(at, Length(st), [&](int i) {
                // A word here is a run of anything above the blank, punctuation included. The
                // unsigned cast keeps characters from 128 up from counting as negative and so as
                // blanks.
                return static_cast<unsigned char>(st.doc.text[static_cast<size_t>(i)]) > ' ';
            });
            Select(h, st, a, b);
            return 0;
        }
        MoveCaret(h, st, at, (wp & MK_SHIFT) != 0);
        st.tracking = true;
        SetCapture(h);
        return 0;
    }
    case WM_MOUSEMOVE:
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
        if (const auto top =
                ScrolledTopLine(wp, s.top, VisibleLines(h, s), static_cast<int>(s.lines.size())))
            SetTop(h, s, *top);
        return 0;
    }
    case WM_KEYDOWN: {
        Layout(h, s);
        const int line = LineOf(s, s.caret);
        // The conditional yields a copy, so l stays good even if the lines are laid out anew while
        // the key is handled.
        const Line& l = s.lines.empty() ? Line{} : s.lines[static_cast<size_t>(line)];
        const bool hasSel = SelLo(s) != SelHi(s);
        const auto toLine = [&](int delta) {
            if (s.lines.empty())
                return 0;
            const int to = std::clamp(line + delta, 0, static_cast<int>(s.lines.size()) - 1);
            const Line& target = s.lines[static_cast<size_t>(to)];
            // The column is kept as a count of characters, not pixels. From 5 characters into a
            // line, a line of 3 is entered at its end.
            return std::min(target.start + (s.caret - l.start), target.end);
        };
        switch (wp) {
        case VK_LEFT: {
            int to = s.caret - 1;
            // Steps over CR LF as one: with "ab", CR LF, "cd", going left from 4 lands on 2.
            if (to > 0 && s.doc.text[static_cast<size_t>(to)] == '\n' &&
                s.doc.text[static_cast<size_t>(to) - 1] == '\r')
                --to;
            // Without Shift a selection is first collapsed to the side of the arrow, and the caret
            // does not move beyond it.
            MoveCaret(h, s, !shift && hasSel ? SelLo(s) : std::max(0, to), shift);
            break;
        }
        case VK_RIGHT:
            MoveCaret(h, s,
                      !shift && hasSel ? SelHi(s)
                                       : s.caret + std::max(1, BreakLength(s.doc.text, s.caret)),
                      shift);
            break;
        case VK_UP:
            MoveCaret(h, s, toLine(-1), shift);
            break;
        case VK_DOWN:
            MoveCaret(h, s, toLine(1), shift);
            break;
        case VK_PRIOR:
            MoveCaret(h, s, toLine(-VisibleLines(h, s)), shift);
            break;
        case VK_NEXT:
            MoveCaret(h, s, toLine(VisibleLines(h, s)), shift);
            break;
        case VK_HOME:
            MoveCaret(h, s, ctrl ? 0 : l.start, shift);
            break;
        case VK_END:
            MoveCaret(h, s, ctrl ? Length(s) : l.end, shift);
            break;
        case VK_DELETE:
            if (readOnly)
                break;
            // With nothing selected, the caret moves over the next character or whole break, which
            // makes it the selection that is then replaced by nothing.
            if (!hasSel && s.caret < Length(s))
                s.caret += std::max(1, BreakLength(s.doc.text, s.caret));
            ReplaceWithPlain(h, s, "");
            break;
        case VK_INSERT:
            if (ctrl)
                Copy(h, s);
            break;
        default:
            break;
        }
        return 0;
    }
    case WM_CHAR: {
        const unsigned char c = static_cast<unsigned char>(wp);
        // Ctrl with a letter arrives as the letter's place in the alphabet, so 3 is Ctrl+C.
        // Copying and selecting everything come before the read-only test because they change
        // nothing.
        if (c == 0x03) {
            Copy(h, s);
            return 0;
        }
        if (c == 0x01) {
            Select(h, s, 0, Length(s));
            return 0;
        }
        if (readOnly) {
            MessageBeep(0);
            return 0;
        }
        if (c == 0x08) {
            // Backspace selects the character before the caret, or both halves of a CR LF, and
            // then deletes it like any selection.
            if (SelLo(s) == SelHi(s) && s.caret > 0) {
                s.anchor = s.caret - 1;
                if (s.anchor > 0 && s.doc.text[static_cast<size_t>(s.anchor)] == '\n' &&
                    s.doc.text[static_cast<size_t>(s.anchor) - 1] == '\r')
                    --s.anchor;
            }
            ReplaceWithPlain(h, s, "");
        } else if (c == '\r') {
            ReplaceWithPlain(h, s, "\r\n");
        } else if (c == 0x18) {
            Copy(h, s);
            ReplaceWithPlain(h, s, "");
        } else if (c == 0x16) {
            SendMessage(h, WM_PASTE, 0, 0);
        } else if (c >= 0x20 || c == '\t') {
            const char ch = static_cast<char>(c);
            ReplaceWithPlain(h, s, std::string_view(&ch, 1));
        }
        return 0;
    }
    case WM_COPY:
        Copy(h, s);
        return 0;
    case WM_CUT:
        if (!readOnly) {
            Copy(h, s);
            ReplaceWithPlain(h, s, "");
        }
        return 0;
    case WM_PASTE:
        if (!readOnly && OpenClipboard(h)) {
            const std::string text = ClipboardTextNow();
            // Closed before the text goes in, since the EN_CHANGE that follows may lead the parent
            // to open the clipboard itself.
            CloseClipboard();
            ReplaceWithPlain(h, s, text);
        }
        return 0;
    case WM_CLEAR:
        if (!readOnly)
            ReplaceWithPlain(h, s, "");
        return 0;
    case EM_REPLACESEL:
        // The read-only style stops only the user's edits; a program may still replace text
        // through this message.
        ReplaceWithPlain(h, s, lp ? reinterpret_cast<LPCSTR>(lp) : "");
        return 0;
    case EM_STREAMIN:
        return StreamIn(h, s, wp, reinterpret_cast<EDITSTREAM*>(lp));
    case EM_SETRECT:
    case EM_SETRECTNP:
        if (lp) {
            s.rect = *reinterpret_cast<const RECT*>(lp);
            s.rectSet = true;
        } else {
            s.rectSet = false;
        }
        s.dirty = true;
        SetTop(h, s, s.top);
        if (msg == EM_SETRECT)
            InvalidateRect(h, nullptr, TRUE);
        return 0;
    case EM_GETRECT:
        if (lp)
            *reinterpret_cast<RECT*>(lp) = FormatRect(h, s);
        return 0;
    case EM_SETBKGNDCOLOR: {
        // The answer is the colour shown until now, so it is worked out before the fields change.
        const COLORREF old = s.sysBackground ? GetSysColor(COLOR_WINDOW) : s.background;
        s.sysBackground = wp != 0;
        s.background = static_cast<COLORREF>(lp);
        InvalidateRect(h, nullptr, TRUE);
        return static_cast<LRESULT>(old);
    }
    case EM_GETSEL:
        if (wp)
            *reinterpret_cast<DWORD*>(wp) = static_cast<DWORD>(SelLo(s));
        if (lp)
            *reinterpret_cast<DWORD*>(lp) = static_cast<DWORD>(SelHi(s));
        // Each half of the result has 16 bits, so larger positions are given as 65535; the
        // pointers above receive them in full.
        return MAKELRESULT(std::min(SelLo(s), 0xFFFF), std::min(SelHi(s), 0xFFFF));
    case EM_EXGETSEL:
        if (lp)
            *reinterpret_cast<CHARRANGE*>(lp) = CHARRANGE{SelLo(s), SelHi(s)};
        return 0;
    case EM_SETSEL:
    case EM_EXSETSEL: {
        // The cast through a signed type keeps a -1 passed in wp negative.
        LONG a = static_cast<LONG>(static_cast<intptr_t>(wp)), b = static_cast<LONG>(lp);
        if (msg == EM_EXSETSEL) {
            if (!lp)
                return SelHi(s);
            const CHARRANGE r = *reinterpret_cast<const CHARRANGE*>(lp);
            a = r.cpMin;
            b = r.cpMax;
        }
        // 0 and -1 select everything, any other negative start drops the selection at the caret,
        // and a negative end means the end of the text.
        if (a == 0 && b == -1)
            Select(h, s, 0, Length(s));
        else if (a < 0)
            Select(h, s, s.caret, s.caret);
        else
            Select(h, s, a, b < 0 ? Length(s) : b);
        if (!s.hideSel)
            ScrollToCaret(h, s);
        return SelHi(s);
    }
    case EM_HIDESELECTION:
        s.hideSel = wp != 0;
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case EM_GETSELTEXT:
        return CopyOut(s.doc.text, SelLo(s), SelHi(s), reinterpret_cast<char*>(lp));
    case EM_GETTEXTRANGE: {
        auto* tr = reinterpret_cast<TEXTRANGE*>(lp);
        return tr ? CopyOut(s.doc.text, tr->chrg.cpMin, tr->chrg.cpMax, tr->lpstrText) : 0;
    }
    case EM_FINDTEXT:
    case EM_FINDTEXTEX: {
        // Both structures begin with the same range and text pointer. The plain one has no
        // chrgText, so Find gets its address only for EM_FINDTEXTEX.
        auto* ft = reinterpret_cast<FINDTEXTEX*>(lp);
        if (!ft || !ft->lpstrText)
            return -1;
        return Find(s, static_cast<DWORD>(wp), ft->chrg, ft->lpstrText,
                    msg == EM_FINDTEXTEX ? &ft->chrgText : nullptr);
    }
    case EM_FORMATRANGE:
        return FormatRange(s, static_cast<BOOL>(wp), reinterpret_cast<const FORMATRANGE*>(lp));
    case EM_SETREADONLY:
        // The style bit is the only record of the read-only state; it is read afresh for each
        // message.
        SetWindowLong(h, GWL_STYLE,
                      static_cast<LONG>(wp ? (style | ES_READONLY)
                                           : (style & ~static_cast<DWORD>(ES_READONLY))));
        return TRUE;
    case EM_GETMODIFY:
        return s.modified;
    case EM_SETMODIFY:
        s.modified = wp != 0;
        return 0;
    case EM_LIMITTEXT:
    case EM_EXLIMITTEXT: {
        const LPARAM n = msg == EM_LIMITTEXT ? static_cast<LPARAM>(wp) : lp;
        // Zero or less sets 65536 rather than no limit at all. Text already in the control is not
        // shortened.
        s.limit = n > 0 ? static_cast<int>(std::min<LPARAM>(n, 0x7FFFFFFE)) : 65536;
        return 0;
    }
    case EM_GETLIMITTEXT:
        return s.limit;
    case EM_SCROLLCARET:
        ScrollToCaret(h, s);
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case EM_GETLINECOUNT:
        Layout(h, s);
        return static_cast<LRESULT>(std::max<size_t>(1, s.lines.size()));
    case EM_GETFIRSTVISIBLELINE:
        return s.top;
    case EM_LINESCROLL:
        SetTop(h, s, s.top + static_cast<int>(lp));
        return TRUE;
    case EM_LINEFROMCHAR:
    case EM_EXLINEFROMCHAR: {
        Layout(h, s);
        const int pos = static_cast<int>(msg == EM_LINEFROMCHAR ? static_cast<intptr_t>(wp) : lp);
        // A negative position asks for the line where the selection begins.
        return LineOf(s, pos < 0 ? SelLo(s) : std::min(pos, Length(s)));
    }
    case EM_LINEINDEX: {
        Layout(h, s);
        const int line = static_cast<int>(static_cast<intptr_t>(wp));
        // A negative number means the line with the caret; one past the last line is answered with
        // -1.
        const int index = line < 0 ? LineOf(s, s.caret) : line;
        return index < static_cast<int>(s.lines.size()) ? s.lines[static_cast<size_t>(index)].start
                                                        : -1;
    }
    case EM_LINELENGTH: {
        Layout(h, s);
        if (s.lines.empty())
            return 0;
        // wp is a character position, not a line number. The length leaves out the paragraph break
        // but counts the blanks kept at a wrap.
        const int pos = static_cast<int>(static_cast<intptr_t>(wp));
        const Line& l =
            s.lines[static_cast<size_t>(LineOf(s, pos < 0 ? s.caret : std::min(pos, Length(s))))];
        return l.end - l.start;
    }
    case EM_GETLINE: {
        // The line as it stands, with the CR LF that ends its paragraph.
        Layout(h, s);
        auto* buf = reinterpret_cast<char*>(lp);
        const size_t index = static_cast<size_t>(wp);
        if (!buf || index >= s.lines.size())
            return 0;
        // The caller puts the buffer's size into its first two bytes, so it has to be read before
        // the text overwrites it. No closing zero is written: "ab" with its CR LF and a size of 10
        // gives 4 characters.
        const WORD max = *reinterpret_cast<WORD*>(buf);
        const Line& l = s.lines[index];
        const size_t n = std::min(static_cast<size_t>(l.next - l.start), static_cast<size_t>(max));
        std::copy_n(s.doc.text.data() + l.start, n, buf);
        return static_cast<LRESULT>(n);
    }
    default:
        return DefWindowProc(h, msg, wp, lp);
    }
}

} // namespace pl::user
