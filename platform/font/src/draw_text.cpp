// DrawText: lines, word breaking at blanks, & prefixes, tabs, alignment,
// DT_CALCRECT measuring and clipping to the rectangle.
#include "platform/font/src/text_draw.h"
#include "platform/font/wintext.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using pl::font::RealizedFont;
using pl::gdi::Dc;

// One output line after its prefixes are gone. The indexes count characters of text, not of the
// string the caller passed.
struct Line {
    std::string text;
    std::vector<int> underlined; // indexes of & prefixed characters
};

// Removes & prefixes: "&&" is one ampersand, "&x" underlines x.
Line StripPrefixes(const std::string& s, bool prefixes) {
    Line out;
    if (!prefixes) {
        out.text = s;
        return out;
    }
    // "&File && x" becomes "File & x" with index 0 underlined: the first & marks the F, and the
    // pair leaves one & without a mark.
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) {
            ++i;
            if (s[i] != '&')
                out.underlined.push_back(static_cast<int>(out.text.size()));
        } else if (s[i] == '&') {
            continue; // a trailing ampersand shows nothing
        }
        out.text.push_back(s[i]);
    }
    return out;
}

// Takes the characters from from up to but not including to, and shifts the marks to match. With
// index 5 marked in "Save As", the slice 5 to 7 is "As" with index 0 marked.
Line Slice(const Line& l, size_t from, size_t to) {
    Line out;
    out.text = l.text.substr(from, to - from);
    for (int u : l.underlined)
        if (u >= static_cast<int>(from) && u < static_cast<int>(to))
            out.underlined.push_back(u - static_cast<int>(from));
    return out;
}

// Breaks a paragraph into lines at blanks; a word wider than the line
// stands alone on its line.
void Wrap(Dc& dc, RealizedFont& f, const Line& para, int width, int tabWidth,
          std::vector<Line>& out) {
    const std::string& t = para.text;
    size_t start = 0;
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    // The body runs before the test, so an empty paragraph still yields one empty line and keeps
    // its height.
    do {
        size_t pos = start, lineEnd = start;
        bool any = false;
        while (pos < t.size()) {
            size_t wordEnd = pos;
            while (wordEnd < t.size() && !isBlank(t[wordEnd]))
                ++wordEnd;
            // Measured from the start of the line and not word by word, so the blanks and tabs in
            // between count. With characters 10 wide and a width of 50, "aaa bb cc" breaks into
            // "aaa" and "bb cc": "aaa bb" needs 60, "bb cc" exactly 50.
            int w = pl::font::RunWidth(dc, f, t.data() + start, static_cast<int>(wordEnd - start),
                                       tabWidth);
            // The first word is accepted at any width. Without that condition a word that is too
            // wide would leave pos at start and the outer loop would not end.
            if (any && w > width)
                break;
            lineEnd = wordEnd;
            any = true;
            pos = wordEnd;
            // Skipping the blanks here drops them at a break: lineEnd lies before them and the
            // next line starts after them.
            while (pos < t.size() && isBlank(t[pos]))
                ++pos;
            // Reached when the first word alone is too wide; stopping here keeps the next word off
            // its line.
            if (w > width)
                break;
        }
        out.push_back(Slice(para, start, lineEnd));
        start = pos;
    } while (start < t.size());
}

} // namespace

// Splits the text into paragraphs, strips prefixes, wraps, shortens and measures, and only then
// paints. DT_CALCRECT leaves after measuring. The result is a height, or 0 when the arguments are
// refused.
int DrawText(HDC hdc, LPCSTR str, int count, LPRECT rc, UINT fmt) {
    Dc* dc = pl::gdi::FindDc(hdc);
    RealizedFont* f = pl::font::FontOf(hdc);
    // A count of -1 means that str ends with a NUL. A null str is accepted only with count 0,
    // which stands for empty text.
    if (!dc || !f || !rc || count < -1 || (!str && count != 0))
        return 0;
    std::string text =
        count == -1 ? std::string(str) : std::string(str ? str : "", static_cast<size_t>(count));
    const TEXTMETRIC& tm = f->Metrics();
    const int tabWidth = (fmt & DT_EXPANDTABS) ? 8 * tm.tmAveCharWidth : 0;
    const int lineHeight = tm.tmHeight + ((fmt & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    const bool single = (fmt & DT_SINGLELINE) != 0;
    const int width = rc->right - rc->left;

    std::vector<std::string> paras;
    if (single) {
        paras.push_back(text);
    } else {
        size_t s = 0;
        // Runs one step past the last character so that the final paragraph is closed too. "a\n"
        // therefore gives "a" and an empty paragraph, which counts as a line in the height.
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size() || text[i] == '\n' || text[i] == '\r') {
                paras.push_back(text.substr(s, i - s));
                // A carriage return followed by a line feed is one break; either of them alone is
                // a break as well.
                if (i < text.size() && text[i] == '\r' && i + 1 < text.size() &&
                    text[i + 1] == '\n')
                    ++i;
                s = i + 1;
            }
        }
    }
    std::vector<Line> lines;
    for (const std::string& p : paras) {
        Line l = StripPrefixes(p, !(fmt & DT_NOPREFIX));
        if ((fmt & DT_WORDBREAK) && !single)
            Wrap(*dc, *f, l, width, tabWidth, lines);
        else
            lines.push_back(std::move(l));
    }
    // Skipped while measuring, so DT_CALCRECT reports the width of the full text.
    if ((fmt & DT_END_ELLIPSIS) && !(fmt & DT_CALCRECT)) {
        for (Line& l : lines) {
            if (pl::font::RunWidth(*dc, *f, l.text.data(), static_cast<int>(l.text.size()),
                                   tabWidth) <= width)
                continue;
            int dots = pl::font::RunWidth(*dc, *f, "...", 3);
            // Drops characters until the rest and the dots fit. With characters and dots 10 wide
            // and a width of 50, "abcdefg" ends as "ab...". If the dots alone are too wide, they
            // still stand by themselves.
            while (!l.text.empty() &&
                   pl::font::RunWidth(*dc, *f, l.text.data(), static_cast<int>(l.text.size()),
                                      tabWidth) +
                           dots >
                       width)
                l.text.pop_back();
            l.text += "...";
        }
    }

    // Runs parallel to lines, and is measured after shortening so that alignment uses the text
    // that is drawn.
    std::vector<int> widths;
    int maxWidth = 0;
    for (const Line& l : lines) {
        widths.push_back(
            pl::font::RunWidth(*dc, *f, l.text.data(), static_cast<int>(l.text.size()), tabWidth));
        maxWidth = std::max(maxWidth, widths.back());
    }
    const int total = lineHeight * static_cast<int>(lines.size());
    if (fmt & DT_CALCRECT) {
        // Only the right and bottom edges move; the corner the caller chose stays.
        rc->right = rc->left + maxWidth;
        rc->bottom = rc->top + total;
        return total;
    }

    // Vertical placement applies to DT_SINGLELINE only. In a rectangle 40 high with a line height
    // of 16, centring starts 12 below the top and DT_BOTTOM 24 below it.
    int top = rc->top;
    if (single && (fmt & DT_VCENTER))
        top = rc->top + (rc->bottom - rc->top - lineHeight) / 2;
    else if (single && (fmt & DT_BOTTOM))
        top = rc->bottom - lineHeight;
    RECT limitRect = dc->ToSurface(*rc);
    const RECT* limit = (fmt & DT_NOCLIP) ? nullptr : &limitRect;
    int y = top;
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        int x = rc->left;
        // With a width of 100 and a line of 40, centring indents by 30 and right alignment by 60.
        // A line wider than the rectangle gets a negative indent and sticks out to the left, where
        // the limit cuts it.
        if (fmt & DT_CENTER)
            x = rc->left + (width - widths[i]) / 2;
        else if (fmt & DT_RIGHT)
            x = rc->right - widths[i];
        POINT p = dc->ToSurface(x, y);
        int baseline = p.y + tm.tmAscent;
        // The background has to be filled before the characters are drawn over it. The cell is
        // tmHeight high, so external leading between lines stays unpainted.
        if (dc->st.bkMode == OPAQUE) {
            RECT cell{p.x, p.y, p.x + widths[i], p.y + tm.tmHeight};
            if (limit)
                cell =
                    RECT{std::max(cell.left, limit->left), std::max(cell.top, limit->top),
                         std::min(cell.right, limit->right), std::min(cell.bottom, limit->bottom)};
            pl::gdi::FillSolid(*dc, cell, pl::gdi::Resolve(*dc, dc->st.bkColor));
        }
        pl::font::DrawRun(*dc, *f, p.x, baseline, l.text.data(), static_cast<int>(l.text.size()),
                          nullptr, limit, tabWidth);
        for (int u : l.underlined) {
            // The bar starts where the text before the marked character ends, measured with the
            // same tab width as the drawn run so that both agree.
            int ux = p.x + pl::font::RunWidth(*dc, *f, l.text.data(), u, tabWidth);
            // The cast to BYTE keeps characters above 127 from turning negative where char is
            // signed.
            int uw = f->Advance(static_cast<BYTE>(l.text[static_cast<size_t>(u)]));
            pl::font::DrawBar(*dc, ux, ux + uw, baseline + f->UnderlinePos(), 1, limit);
        }
        if (f->Underline())
            pl::font::DrawBar(*dc, p.x, p.x + widths[i], baseline + f->UnderlinePos(),
                              f->UnderlineThickness(), limit);
        if (f->StrikeOut())
            pl::font::DrawBar(*dc, p.x, p.x + widths[i], baseline - f->StrikePos(),
                              f->UnderlineThickness(), limit);
        y += lineHeight;
    }
    // For placed single lines the result reaches from the rectangle's top to the bottom of the
    // text. In the example of 40 and 16, centring returns 12 + 16 = 28, not 16.
    if (single && (fmt & (DT_VCENTER | DT_BOTTOM)))
        return y - rc->top;
    return total;
}
