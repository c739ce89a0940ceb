/*
 * Checks text measuring, metrics and drawing by painting on a small in-memory surface and reading
 * the pixels back. The fixture gives each test a fresh white surface with a DC on it; Use swaps
 * the selected font, and BoxOf and Ink turn painted pixels into rectangles to compare with the
 * reported sizes. Many expected positions are computed from metrics read from the same DC, while
 * others, such as the 13-pixel dialog cell, are fixed numbers that depend on the fonts installed
 * on the host.
 */
#include "platform/font/math_encoding.h"
#include "platform/font/src/font_cache.h"
#include "platform/font/wintext.h"
#include "platform/gdi/device.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

class TextTest : public ::testing::Test {
protected:
    static constexpr int kW = 400, kH = 200;
    pl::Surface surface{kW, kH};
    HDC dc = nullptr;
    HFONT font = nullptr;
    void SetUp() override {
        surface.Fill(surface.Bounds(), 0xFFFFFF);
        dc = pl::CreateDeviceDC(surface, POINT{0, 0}, pl::Region(surface.Bounds()));
    }
    // The stock font is selected first so that the test's font is no longer in use when it is
    // deleted. The DC goes before the surface it draws on.
    void TearDown() override {
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        if (font)
            DeleteObject(font);
        pl::DeleteDeviceDC(dc);
    }
    // May be called repeatedly in one test: the previous font is deselected, then deleted.
    // Negative heights ask for the em, positive ones for the cell.
    void Use(const char* face, int height, int weight = FW_NORMAL) {
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        if (font)
            DeleteObject(font);
        font = CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_TT_PRECIS,
                          CLIP_DEFAULT_PRECIS, PROOF_QUALITY, FF_SWISS, face);
        SelectObject(dc, font);
    }
    // The smallest box around pixels of exactly this colour, with right and bottom exclusive. With
    // no such pixel it stays at {400, 200, -1, -1}, so right == -1 means nothing was found.
    // Surface colours are 0xRRGGBB, so text set to RGB(255, 0, 0) is looked up as 0xFF0000.
    RECT BoxOf(uint32_t colour, const RECT& in) const {
        RECT r{kW, kH, -1, -1};
        for (int y = in.top; y < in.bottom; ++y)
            for (int x = in.left; x < in.right; ++x)
                if (surface.Pixel(x, y) == colour) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }
    // Finds text left in black. Glyphs are drawn without grey levels, so an exact match finds all
    // of their pixels.
    RECT Ink() const { return BoxOf(0x000000, surface.Bounds()); }
};

const char* const kFaces[] = {"Arial", "Times New Roman"};

} // namespace

TEST_F(TextTest, MeasuredWidthIsTheDrawnWidth) {
    const char* s = "Orvalen: Mamm\xE9 & Quixote, 2001!";
    // Small and large sizes both matter, since advances are rounded to whole pixels separately at
    // each size.
    for (const char* face : kFaces)
        for (int h : {-8, -11, -13, -16, -20, -24}) {
            Use(face, h);
            surface.Fill(surface.Bounds(), 0xFFFFFF);
            SIZE sz;
            ASSERT_TRUE(GetTextExtentPoint32(dc, s, static_cast<int>(std::strlen(s)), &sz));
            SetBkMode(dc, OPAQUE);
            SetBkColor(dc, RGB(0, 0, 255));
            SetTextColor(dc, RGB(255, 0, 0));
            TextOut(dc, 5, 5, s, static_cast<int>(std::strlen(s)));
            RECT cell = BoxOf(0x0000FF, surface.Bounds());
            RECT red = BoxOf(0xFF0000, surface.Bounds());
            // Glyphs may cover the cell's blue edge completely, so the drawn width is taken from
            // both boxes together.
            red.left = std::min(red.left, cell.left);
            red.right = std::max(red.right, cell.right);
            EXPECT_EQ(red.right - red.left, sz.cx) << face << " " << h;
            TEXTMETRIC tm;
            GetTextMetrics(dc, &tm);
            EXPECT_EQ(sz.cy, tm.tmHeight);

            // Drawing in two pieces at the measured offset gives the same pixels.
            pl::Surface whole = surface;
            // The cut after ten bytes falls inside a word. It leaves no trace because each
            // character advances by its own cached whole-pixel width, whatever its neighbours are.
            surface.Fill(surface.Bounds(), 0xFFFFFF);
            SIZE first;
            GetTextExtentPoint32(dc, s, 10, &first);
            TextOut(dc, 5, 5, s, 10);
            TextOut(dc, 5 + first.cx, 5, s + 10, static_cast<int>(std::strlen(s)) - 10);
            EXPECT_TRUE(surface.SamePixels(whole)) << face << " " << h;
        }
}

TEST_F(TextTest, MetricsAreFilledAsWindowsFillsThem) {
    // The expected bytes are a family plus flags: 0x20, 0x10 and 0x30 for swiss, roman and modern,
    // 6 for vector and TrueType, and 1 for variable pitch, which Courier New lacks.
    struct Case {
        const char* face;
        BYTE pitchAndFamily;
    } cases[] = {{"Arial", 0x27}, {"Times New Roman", 0x17}, {"Courier New", 0x36}};
    for (auto& c : cases)
        for (int h = 8; h <= 24; h += 2) {
            Use(c.face, -h);
            TEXTMETRIC tm;
            ASSERT_TRUE(GetTextMetrics(dc, &tm));
            EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent) << c.face << h;
            // A height of -h makes the em exactly h pixels, so whatever the cell has beyond h is
            // internal leading.
            EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - h) << c.face << h;
            EXPECT_GE(tm.tmInternalLeading, 0);
            EXPECT_GE(tm.tmExternalLeading, 0);
            // Deliberately wide bounds: at h = 8 the average must lie above 2 and below 6.
            EXPECT_GT(tm.tmAveCharWidth, h / 4) << c.face << h;
            EXPECT_LT(tm.tmAveCharWidth, h * 2 / 3 + 1) << c.face << h;
            EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
            EXPECT_EQ(tm.tmWeight, FW_NORMAL);
            EXPECT_EQ(tm.tmPitchAndFamily, c.pitchAndFamily) << c.face;
            // A positive height asks for the cell height.
            Use(c.face, tm.tmHeight);
            TEXTMETRIC cell;
            GetTextMetrics(dc, &cell);
            // One pixel of slack, because the em is rounded first and then ascent and descent are
            // each rounded again.
            EXPECT_NEAR(cell.tmHeight, tm.tmHeight, 1) << c.face << h;
        }
    Use("Arial", -16);
    SIZE normal, bold;
    GetTextExtentPoint32(dc, "Bold words", 10, &normal);
    // Use still passes FW_NORMAL, so the bold weight can only come from the suffix of the name.
    Use("Arial Bold", -16);
    GetTextExtentPoint32(dc, "Bold words", 10, &bold);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_GT(bold.cx, normal.cx);
    // The dialog face at 8 points has the 13-pixel cell dialog layouts are measured in.
    for (int h : {-11, 13}) {
        // Both heights reach an 11-pixel em: -11 directly, and 13 as a cell less the extra pixel.
        // The metrics must therefore agree.
        Use("MS Sans Serif", h);
        GetTextMetrics(dc, &tm);
        EXPECT_EQ(tm.tmHeight, 13) << h;
        EXPECT_EQ(tm.tmAveCharWidth, 5) << h;
    }
    // At 96 dpi, 100 gives (9600 + 360) / 720 = 13 and 120 gives (11520 + 360) / 720 = 16, both
    // rounded down from the fraction left over.
    EXPECT_EQ(pl::PointSizeToHeight(80), -11);
    EXPECT_EQ(pl::PointSizeToHeight(100), -13);
    EXPECT_EQ(pl::PointSizeToHeight(120), -16);
}

TEST_F(TextTest, DrawTextBreaksAtBlanksAndMeasuresWhatItDraws) {
    Use("Arial", -13);
    const char* s = "The quick brown fox jumps over the lazy dog and keeps running";
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    // Starts with no height; DT_CALCRECT is expected to set the bottom from the lines it breaks.
    RECT calc{10, 10, 110, 10};
    int h = DrawText(dc, s, -1, &calc, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(h % tm.tmHeight, 0);
    EXPECT_GE(h / tm.tmHeight, 4);
    EXPECT_EQ(calc.bottom - calc.top, h);
    EXPECT_LE(calc.right, 110);
    EXPECT_EQ(Ink().right, -1); // measuring draws nothing

    SetBkMode(dc, TRANSPARENT);
    RECT box{10, 10, 110, 190};
    // The real drawing must return the height that was calculated, or callers that size a box
    // first would cut off text.
    EXPECT_EQ(DrawText(dc, s, -1, &box, DT_WORDBREAK), h);
    RECT ink = Ink();
    EXPECT_GE(ink.left, calc.left);
    // One pixel of slack for a glyph that reaches past its advance.
    EXPECT_LE(ink.right, calc.right + 1);
    EXPECT_LE(ink.bottom, calc.bottom);
    EXPECT_GE(ink.top, calc.top);

    // A word wider than the line stands alone; explicit line breaks count.
    RECT narrow{0, 0, 20, 0};
    // Each of the three words gets its own line at 20 pixels, and the rectangle widens to hold the
    // longest.
    EXPECT_EQ(DrawText(dc, "Encyclopedia of it", -1, &narrow, DT_WORDBREAK | DT_CALCRECT),
              3 * tm.tmHeight);
    EXPECT_GT(narrow.right, 20);
    RECT two{0, 0, 300, 0};
    // The pair \r\n counts as one break, just as a lone \n does, so there are three lines and not
    // four.
    EXPECT_EQ(DrawText(dc, "one\r\ntwo\nthree", -1, &two, DT_CALCRECT), 3 * tm.tmHeight);
    RECT one{0, 0, 300, 0};
    // With DT_SINGLELINE line breaks do not start a new line.
    EXPECT_EQ(DrawText(dc, "one\r\ntwo", -1, &one, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
    RECT lead{0, 0, 300, 0};
    // The external leading is added for the last line too, hence twice for two lines.
    EXPECT_EQ(DrawText(dc, "a\nb", -1, &lead, DT_CALCRECT | DT_EXTERNALLEADING),
              2 * (tm.tmHeight + tm.tmExternalLeading));
}

TEST_F(TextTest, DrawTextAlignsAndClips) {
    Use("Arial", -16);
    SetBkMode(dc, TRANSPARENT);
    SIZE sz;
    GetTextExtentPoint32(dc, "Mid", 3, &sz);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    RECT r{100, 50, 300, 150};
    int h = DrawText(dc, "Mid", 3, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    // The text is centred in the 100-pixel height. With DT_VCENTER the returned value runs from
    // the rectangle's top to the text's bottom: a text height of 18 gives top 91 and a result of
    // 59.
    int top = 50 + (100 - tm.tmHeight) / 2;
    EXPECT_EQ(h, top + tm.tmHeight - 50);
    RECT ink = Ink();
    // The rectangle is 200 wide, so half of what the text leaves free lies on each side; a pixel
    // either way allows for overhang.
    EXPECT_GE(ink.left, 100 + (200 - sz.cx) / 2 - 1);
    EXPECT_LE(ink.right, 100 + (200 - sz.cx) / 2 + sz.cx + 1);
    EXPECT_GE(ink.top, top);
    EXPECT_LE(ink.bottom, top + tm.tmHeight);

    surface.Fill(surface.Bounds(), 0xFFFFFF);
    RECT right{0, 0, 200, 40};
    DrawText(dc, "Mid", 3, &right, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    EXPECT_LE(Ink().right, 200);
    EXPECT_GE(Ink().left, 200 - sz.cx);

    // Clipped to the rectangle unless DT_NOCLIP.
    surface.Fill(surface.Bounds(), 0xFFFFFF);
    RECT tiny{0, 0, 8, 8};
    DrawText(dc, "Wide text", -1, &tiny, DT_SINGLELINE);
    EXPECT_LE(Ink().right, 8);
    EXPECT_LE(Ink().bottom, 8);
    // No clearing is needed in between: the first drawing stayed within 8 pixels, so ink beyond
    // that must come from this call.
    DrawText(dc, "Wide text", -1, &tiny, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(Ink().right, 8);
}

TEST_F(TextTest, PrefixesUnderlineAndDoubleAmpersandsShow) {
    Use("Arial", -16);
    SetBkMode(dc, TRANSPARENT);
    RECT r{0, 0, 300, 0};
    DrawText(dc, "&File", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    RECT plain{0, 0, 300, 0};
    DrawText(dc, "File", -1, &plain, DT_CALCRECT | DT_SINGLELINE);
    // The marker is neither drawn nor measured; with DT_NOPREFIX below it is an ordinary character
    // and adds width.
    EXPECT_EQ(r.right, plain.right);
    RECT raw{0, 0, 300, 0};
    DrawText(dc, "&File", -1, &raw, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_GT(raw.right, plain.right);
    RECT amp{0, 0, 300, 0};
    DrawText(dc, "A&&B", -1, &amp, DT_CALCRECT | DT_SINGLELINE);
    RECT amp2{0, 0, 300, 0};
    DrawText(dc, "A&B", -1, &amp2, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    // A doubled ampersand stands for one literal sign, so it must measure like the raw text "A&B".
    EXPECT_EQ(amp.right, amp2.right);

    RECT d{0, 0, 300, 40};
    DrawText(dc, "File", -1, &d, DT_SINGLELINE);
    RECT without = Ink();
    surface.Fill(surface.Bounds(), 0xFFFFFF);
    DrawText(dc, "&File", -1, &d, DT_SINGLELINE);
    RECT with = Ink();
    EXPECT_GT(with.bottom, without.bottom); // the underline under F
    int fWidth;
    GetCharWidth32(dc, 'F', 'F', &fWidth);
    // "File" has no descenders, so the lowest inked row is the underline. Right of the F that row
    // must be free of ink, which shows that only the marked letter is underlined.
    for (int x = fWidth + 2; x < 40; ++x)
        EXPECT_NE(surface.Pixel(x, with.bottom - 1), 0u) << x;
}

TEST_F(TextTest, OpaqueTextFillsItsCellAndAlignmentMovesTheReference) {
    Use("Times New Roman", -20);
    TEXTMETRIC tm;
    GetTextMetrics(dc, &tm);
    SIZE sz;
    GetTextExtentPoint32(dc, "Ag", 2, &sz);
    SetBkColor(dc, RGB(0, 255, 0));
    TextOut(dc, 50, 60, "Ag", 2);
    RECT cell = BoxOf(0x00FF00, surface.Bounds());
    EXPECT_EQ(cell.top, 60);
    EXPECT_EQ(cell.bottom, 60 + tm.tmHeight);
    surface.Fill(surface.Bounds(), 0xFFFFFF);
    SetTextAlign(dc, TA_RIGHT | TA_BASELINE);
    TextOut(dc, 200, 100, "Ag", 2);
    cell = BoxOf(0x00FF00, surface.Bounds());
    RECT ink = Ink();
    // Either the background or a glyph can hold the last column, so the right edge is taken from
    // both.
    EXPECT_EQ(std::max(cell.right, ink.right), 200);
    EXPECT_EQ(cell.top, 100 - tm.tmAscent);
    SetTextAlign(dc, TA_LEFT | TA_TOP | TA_UPDATECP);
    MoveToEx(dc, 10, 10, nullptr);
    // The 0, 0 passed here must be ignored: drawing starts at the current position 10, 10 and
    // moves it on by the measured width.
    TextOut(dc, 0, 0, "Ag", 2);
    POINT cp;
    GetCurrentPositionEx(dc, &cp);
    EXPECT_EQ(cp.x, 10 + sz.cx);
    SetTextAlign(dc, TA_LEFT | TA_TOP);
}

TEST_F(TextTest, SymbolAndUnknownFacesStillDraw) {
    // Covers a symbol face, a name nobody has, the dialog face and no name at all; each must leave
    // ink on the surface.
    for (const char* face : {"Symbol", "No Such Face", "MS Sans Serif", ""}) {
        Use(face, -16);
        surface.Fill(surface.Bounds(), 0xFFFFFF);
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, 10, 10, "abp", 3);
        EXPECT_GT(Ink().right, 10) << face;
        char name[LF_FACESIZE];
        GetTextFace(dc, LF_FACESIZE, name);
        // The name comes back as it was asked for, even when another family draws the text.
        EXPECT_STREQ(name, face);
    }
}

TEST_F(TextTest, FontFilesAddedByPathAreFoundByFamily) {
    // A copy of a face under a family nobody else has would need a font
    // editor; an installed file added again must simply be accepted.
    EXPECT_TRUE(
        pl::AddFontFile("/usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf"));
    EXPECT_FALSE(pl::AddFontFile("/no/such/font.ttf"));
    // The successful call above emptied the font cache, so this realises the face anew and checks
    // that matching still works.
    Use("Times New Roman", -16);
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmPitchAndFamily, 0x17);
}

TEST_F(TextTest, TheMathFaceDrawsEverySignOfItsEncoding) {
    Use("OrvalenMath", -16);
    // The pointer is good until the font cache is cleared, so no font file may be added while it
    // is in use.
    pl::font::RealizedFont* f = pl::font::FontOf(dc);
    ASSERT_NE(f, nullptr);
    int signs = 0;
    for (int b = 0x20; b < 0x100; ++b) {
        const char32_t sign = pl::OrvalenMathToUnicode(static_cast<unsigned char>(b));
        // Zero marks a byte without a sign.
        if (!sign)
            continue;
        ++signs;
        EXPECT_TRUE(f->Covers(static_cast<BYTE>(b))) << "byte " << b;
        EXPECT_GT(f->Advance(static_cast<BYTE>(b)), 0) << "byte " << b;
        // Going back from the sign must give the same byte, so no two bytes may share a sign.
        EXPECT_EQ(pl::OrvalenMathByteOf(sign), b) << "byte " << b;
    }
    // Of the 224 bytes tried, exactly one has no sign. The count guards against a table that lost
    // entries, which the loop would silently skip.
    EXPECT_EQ(signs, 95 + 128);
    EXPECT_EQ(pl::OrvalenMathByteOf(U'\u2603'), -1); // a snowman is no sign of the face
    // The formula bytes draw the signs, not the code page's letters.
    SetBkMode(dc, TRANSPARENT);
    // Six bytes. The spaces also end the hex escapes, which would otherwise take in any hex digits
    // that follow.
    const char formula[] = "x\xC2 \x8E \xF0";
    TextOut(dc, 10, 10, formula, 6);
    EXPECT_GT(Ink().right, 10);
}
