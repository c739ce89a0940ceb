// Font objects, text metrics and measuring, TextOut and ExtTextOut.
#include "platform/font/src/text_draw.h"
#include "platform/font/wintext.h"

#include <algorithm>
#include <cstring>

namespace pl::font {

namespace {
// Rectangles that do not meet give an inverted result, not a zero one: 0..10 and 20..30 give left
// 20, right 10.
RECT Intersect(const RECT& a, const RECT& b) {
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
}

// Distance to the next stop, with pos counted from the start of the run. A position already on a
// stop moves on to the following one: with stops every 40, 40 advances 40 and 50 advances 30.
int TabAdvance(int pos, int tabWidth) {
    return tabWidth > 0 ? ((pos / tabWidth) + 1) * tabWidth - pos : 0;
}
} // namespace

// The character extra follows each glyph, the last one included, but not a tab. DrawRun and
// SinkRun advance by the same rule and must change together with this, or text would no longer
// fill its measured width. Without a tabWidth a tab is measured as an ordinary glyph.
int RunWidth(gdi::Dc& dc, RealizedFont& f, const char* s, int n, int tabWidth) {
    int w = 0;
    for (int i = 0; i < n; ++i) {
        BYTE c = static_cast<BYTE>(s[i]);
        w += (c == '\t' && tabWidth > 0) ? TabAdvance(w, tabWidth) : f.Advance(c) + dc.st.charExtra;
    }
    return w;
}

// The bar grows downwards from y, and x1 is exclusive.
void DrawBar(gdi::Dc& dc, int x0, int x1, int y, int thickness, const RECT* limit) {
    RECT r{x0, y, x1, y + thickness};
    if (limit)
        r = Intersect(r, *limit);
    gdi::FillSolid(dc, r, gdi::Resolve(dc, dc.st.textColor));
}

// A sink keeps the run with its glyphs, pen positions and face.
static void SinkRun(gdi::Dc& dc, RealizedFont& f, int x, int baseline, const char* s, int n,
                    const INT* dx, const RECT* limit, int tabWidth) {
    gdi::TextRun run;
    // If the DC's handle is no font, run.font keeps its default; the face details below still come
    // from f.
    if (gdi::Font* font = gdi::Find<gdi::Font>(dc.st.font))
        run.font = font->lf;
    run.face = gdi::RunFace{f.File(), f.FaceIndex(), f.PixelSize(), f.SyntheticBold(),
                            f.SyntheticItalic()};
    run.x = x;
    run.baseline = baseline;
    run.ascent = f.Metrics().tmAscent;
    run.descent = f.Metrics().tmDescent;
    run.text.assign(s, static_cast<size_t>(n));
    run.color = gdi::Resolve(dc, dc.st.textColor);
    int pen = x;
    for (int i = 0; i < n; ++i) {
        BYTE c = static_cast<BYTE>(s[i]);
        bool tab = c == '\t' && tabWidth > 0;
        // A tab is passed on as a blank at its pen position, so there is one glyph for each byte
        // of the text.
        run.glyphs.push_back(
            gdi::RunGlyph{f.GlyphIndex(tab ? ' ' : c), tab ? U' ' : f.CharOf(c), pen});
        pen += tab ? TabAdvance(pen - x, tabWidth) : (dx ? dx[i] : f.Advance(c) + dc.st.charExtra);
    }
    run.width = pen - x;
    // A copy, so that narrowing it to limit leaves the DC's own clip alone.
    Region clip = dc.Clip();
    if (limit)
        clip = clip.Intersect(Region(*limit));
    dc.sink->Text(std::move(run), clip);
}

void DrawRun(gdi::Dc& dc, RealizedFont& f, int x, int baseline, const char* s, int n, const INT* dx,
             const RECT* limit, int tabWidth) {
    // With a sink the run is recorded instead of painted; no pixels are touched.
    if (dc.sink) {
        SinkRun(dc, f, x, baseline, s, n, dx, limit, tabWidth);
        return;
    }
    Surface* surf = dc.Target();
    if (!surf)
        return;
    const Region& clip = dc.Clip();
    uint32_t colour = gdi::Resolve(dc, dc.st.textColor);
    int pen = x;
    for (int i = 0; i < n; ++i) {
        BYTE c = static_cast<BYTE>(s[i]);
        int adv;
        if (c == '\t' && tabWidth > 0) {
            // Tabs only move the pen. Stops are measured from x, the start of the run, as in
            // RunWidth.
            adv = TabAdvance(pen - x, tabWidth);
        } else {
            // A given dx replaces both the natural advance and the character extra. The glyph
            // itself is not stretched.
            adv = dx ? dx[i] : f.Advance(c) + dc.st.charExtra;
            const Glyph& g = f.GlyphOf(c);
            for (int gy = 0; gy < g.height; ++gy) {
                // g.top counts upwards from the baseline while y grows downwards: baseline 20 and
                // top 9 put the first row at y 11.
                int y = baseline - g.top + gy;
                // Row(y) is fetched just for rows that lie on the surface.
                if (y < 0 || y >= surf->Height())
                    continue;
                if (limit && (y < limit->top || y >= limit->bottom))
                    continue;
                int x0 = pen + g.left, x1 = x0 + g.width;
                if (limit) {
                    x0 = std::max<int>(x0, limit->left);
                    x1 = std::min<int>(x1, limit->right);
                }
                const uint8_t* bits = &g.bits[static_cast<size_t>(gy) * g.width];
                uint32_t* row = surf->Row(y);
                // The column in bits is taken from the glyph's own left edge, not from x0, since
                // limit may have moved x0 to the right. Pixels without ink are left as they are;
                // any background was filled beforehand.
                clip.ForEachSpan(y, x0, x1, [&](int l, int r) {
                    for (int px = l; px < r; ++px)
                        if (bits[px - (pen + g.left)])
                            row[px] = colour;
                });
            }
        }
        pen += adv;
    }
}

} // namespace pl::font

using namespace pl::font;
using pl::gdi::Dc;
using pl::gdi::FindDc;

HFONT CreateFontIndirect(const LOGFONT* lf) {
    if (!lf)
        return nullptr;
    // Works on a copy so that the caller's struct stays unchanged while the name is forced to end
    // within its array.
    LOGFONT copy = *lf;
    copy.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(pl::gdi::NewObject(OBJ_FONT, pl::gdi::Font{copy}));
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                 DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                 DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCSTR faceName) {
    // Starts zeroed, so the strncpy below, which writes at most LF_FACESIZE - 1 bytes, leaves a
    // terminator; longer names are cut. The DWORD switches are reduced to 0 or 1, so values such
    // as 256 do not vanish in the cast to BYTE.
    LOGFONT lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic != 0);
    lf.lfUnderline = static_cast<BYTE>(underline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

namespace pl {
// points10 is in tenths of a point and an inch has 72 points, hence 720. For 80 at 96 dpi: (7680 +
// 360) / 720 = 11, returned as -11. The negative sign makes Realize take it as the em height
// rather than the cell.
LONG PointSizeToHeight(int points10, int dpi) {
    long long v = static_cast<long long>(points10) * dpi;
    LONG h = static_cast<LONG>((v + 360) / 720); // rounded as MulDiv rounds
    return -std::abs(h);
}

bool AddFontFile(const char* hostPath) {
    return pl::font::AddFile(hostPath);
}

HFONT CreatePointFont(int points10, LPCSTR faceName, int dpi) {
    // The weight stays 0, which MapFace reads as 400.
    LOGFONT lf{};
    lf.lfHeight = PointSizeToHeight(points10, dpi);
    lf.lfCharSet = DEFAULT_CHARSET;
    if (faceName)
        std::strncpy(lf.lfFaceName, faceName, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}
} // namespace pl

BOOL GetTextMetrics(HDC hdc, LPTEXTMETRIC tm) {
    RealizedFont* f = FontOf(hdc);
    if (!f || !tm)
        return FALSE;
    *tm = f->Metrics();
    return TRUE;
}

// Reports the name the font was asked for, not the host family that replaced it. Without a buffer
// the result counts the terminator; with one it does not. "Arial" and a count of 4 store "Ari" and
// return 3.
int GetTextFace(HDC hdc, int count, LPSTR face) {
    RealizedFont* f = FontOf(hdc);
    if (!f)
        return 0;
    const std::string& n = f->FaceName();
    if (!face)
        return static_cast<int>(n.size()) + 1;
    if (count <= 0)
        return 0;
    size_t m = std::min(n.size(), static_cast<size_t>(count - 1));
    std::memcpy(face, n.data(), m);
    face[m] = 0;
    return static_cast<int>(m);
}

// An empty run succeeds even with a null string: width 0, but the full text height.
BOOL GetTextExtentPoint32(HDC hdc, LPCSTR s, int n, LPSIZE size) {
    Dc* dc = FindDc(hdc);
    RealizedFont* f = FontOf(hdc);
    if (!dc || !f || !size || n < 0 || (!s && n > 0))
        return FALSE;
    size->cx = RunWidth(*dc, *f, s, n);
    size->cy = f->Metrics().tmHeight;
    return TRUE;
}

BOOL GetTextExtentExPoint(HDC hdc, LPCSTR s, int n, int maxExtent, LPINT fit, LPINT dx,
                          LPSIZE size) {
    Dc* dc = FindDc(hdc);
    RealizedFont* f = FontOf(hdc);
    if (!dc || !f || n < 0 || (!s && n > 0))
        return FALSE;
    int w = 0, fits = 0;
    // dx receives running totals here, whereas ExtTextOut takes single advances. The loop goes on
    // past maxExtent so that size covers the whole string: advances of 7, 7, 7 with a limit of 15
    // give 7, 14, 21, a fit of 2 and a width of 21.
    for (int i = 0; i < n; ++i) {
        w += f->Advance(static_cast<BYTE>(s[i])) + dc->st.charExtra;
        if (dx)
            dx[i] = w;
        if (w <= maxExtent)
            fits = i + 1;
    }
    if (fit)
        *fit = fits;
    if (size)
        *size = SIZE{w, f->Metrics().tmHeight};
    return TRUE;
}

// Plain advances without the DC's character extra. The range is held to 0..255, one entry a byte.
BOOL GetCharWidth32(HDC hdc, UINT first, UINT last, LPINT widths) {
    RealizedFont* f = FontOf(hdc);
    if (!f || !widths || first > last || last > 255)
        return FALSE;
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = f->Advance(static_cast<BYTE>(c));
    return TRUE;
}

UINT SetTextAlign(HDC hdc, UINT align) {
    Dc* dc = FindDc(hdc);
    if (!dc)
        return GDI_TA_ERROR;
    UINT old = dc->st.textAlign;
    dc->st.textAlign = align;
    return old;
}

UINT GetTextAlign(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? dc->st.textAlign : GDI_TA_ERROR;
}

// Spacing may be negative, so errors are told by the lowest int rather than by -1 or 0.
int SetTextCharacterExtra(HDC hdc, int extra) {
    Dc* dc = FindDc(hdc);
    if (!dc)
        return static_cast<int>(0x80000000);
    int old = dc->st.charExtra;
    dc->st.charExtra = extra;
    return old;
}

int GetTextCharacterExtra(HDC hdc) {
    Dc* dc = FindDc(hdc);
    return dc ? dc->st.charExtra : static_cast<int>(0x80000000);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rc, LPCSTR s, UINT count,
                const INT* dx) {
    Dc* dc = FindDc(hdc);
    RealizedFont* f = FontOf(hdc);
    if (!dc || !f || (!s && count > 0))
        return FALSE;
    int n = static_cast<int>(std::min<UINT>(count, 0x7FFFFFFF));
    const TEXTMETRIC& tm = f->Metrics();
    // Must be the sum of the advances DrawRun will use, because alignment, background, bars and
    // the current position are all derived from it.
    int width = 0;
    if (dx)
        for (int i = 0; i < n; ++i)
            width += dx[i];
    else
        width = RunWidth(*dc, *f, s, n);
    UINT align = dc->st.textAlign;
    // With TA_UPDATECP the x and y arguments are ignored in favour of the current position.
    POINT ref = (align & TA_UPDATECP) ? dc->st.current : POINT{x, y};
    POINT p = dc->ToSurface(ref.x, ref.y);
    int left = p.x;
    // The alignment values share bits: TA_CENTER (6) contains TA_RIGHT (2), and TA_BASELINE (24)
    // contains TA_BOTTOM (8). Each is therefore masked with the widest value and compared whole,
    // not tested bit by bit.
    switch (align & TA_CENTER) {
    case TA_RIGHT:
        left = p.x - width;
        break;
    case TA_CENTER:
        left = p.x - width / 2;
        break;
    default:
        break;
    }
    // By default the reference point is the top of the cell, one ascent above the baseline.
    int baseline = p.y + tm.tmAscent;
    if ((align & TA_BASELINE) == TA_BASELINE)
        baseline = p.y;
    else if ((align & TA_BASELINE) == TA_BOTTOM)
        baseline = p.y - tm.tmDescent;

    RECT limitRect{};
    const RECT* limit = nullptr;
    // Backgrounds have to be painted before the glyphs, or they would cover them.
    if (rc) {
        limitRect = dc->ToSurface(*rc);
        if (options & ETO_OPAQUE)
            pl::gdi::FillSolid(*dc, limitRect, pl::gdi::Resolve(*dc, dc->st.bkColor));
        if (options & ETO_CLIPPED)
            limit = &limitRect;
    }
    // The cell is filled in opaque mode unless the rectangle was already filled above.
    if (dc->st.bkMode == OPAQUE && !(rc && (options & ETO_OPAQUE))) {
        RECT cell{left, baseline - tm.tmAscent, left + width, baseline + tm.tmDescent};
        if (limit)
            cell = Intersect(cell, *limit);
        pl::gdi::FillSolid(*dc, cell, pl::gdi::Resolve(*dc, dc->st.bkColor));
    }
    DrawRun(*dc, *f, left, baseline, s, n, dx, limit);
    if (f->Underline())
        DrawBar(*dc, left, left + width, baseline + f->UnderlinePos(), f->UnderlineThickness(),
                limit);
    if (f->StrikeOut())
        DrawBar(*dc, left, left + width, baseline - f->StrikePos(), f->UnderlineThickness(), limit);
    // Left-aligned text moves the position to its end, right-aligned text back to its start;
    // centred text leaves it where it was.
    if (align & TA_UPDATECP) {
        if ((align & TA_CENTER) == TA_RIGHT)
            dc->st.current.x -= width;
        else if ((align & TA_CENTER) == TA_LEFT)
            dc->st.current.x += width;
    }
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR s, int n) {
    // A negative count would turn into a huge UINT in the cast below.
    if (n < 0)
        return FALSE;
    return ExtTextOut(hdc, x, y, 0, nullptr, s, static_cast<UINT>(n), nullptr);
}
