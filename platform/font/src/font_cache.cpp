// Font matching and realisation over fontconfig and FreeType. Nothing of
// either library leaves this file.
#include "platform/font/src/font_cache.h"
#include "platform/font/wintext.h"

#include "platform/base/cp1252.h"
#include "platform/font/math_encoding.h"
#include "platform/font/src/symbol_map.h"
#include "platform/gdi/dc_state.h"
#define OV_HOST_LEAK_SUPPRESSIONS
#include "platform/gdi/host_leaks.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

namespace pl::font {

namespace {

// The cast to unsigned char matters: face names may hold bytes above 0x7F, and std::tolower is
// undefined for negative values.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() &&
           s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

struct Library {
    FT_Library ft = nullptr;
    Library() {
        FcInit();
        FT_Init_FreeType(&ft);
    }
    ~Library() {
        if (ft)
            FT_Done_FreeType(ft);
    }
};

// Kept for the life of the process: realised fonts in the cache hold faces
// of this library until the very end.
Library& Lib() {
    // Allocated and not deleted, so ~Library does not run at exit while cached fonts still hold
    // open faces.
    static Library* lib = new Library;
    return *lib;
}

// Chosen once in MapFace; it then decides the fallback family, how bytes become glyphs in IndexOf,
// and the family bits reported in tmPitchAndFamily.
enum class Kind { Sans, Serif, Mono, Symbol, Math };

struct Request {
    std::string family; // the host family to ask fontconfig for
    Kind kind = Kind::Sans;
    int weight = 400;
    bool italic = false;
    // Asks Realize for the one-pixel height correction of the dialog face.
    bool msSansSerif = false;
};

// The Windows face name to a metric-compatible host family.
Request MapFace(const LOGFONT& lf) {
    Request r;
    // strnlen, because a name may fill all LF_FACESIZE bytes with no terminator.
    std::string name(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    // Weight 0 means "don't care" in a LOGFONT and is taken as normal.
    r.weight = lf.lfWeight == 0 ? 400 : static_cast<int>(lf.lfWeight);
    r.italic = lf.lfItalic != 0;
    std::string low = Lower(name);
    // Face names may carry their style ("Arial Bold", "Arial Italic").
    for (bool again = true; again;) {
        // Runs until no suffix is left, so the order of styles does not matter: "Arial Bold
        // Italic" loses " italic", then " bold", and ends as "arial", 700, italic. The max keeps a
        // heavier weight that was asked for explicitly.
        again = false;
        if (EndsWith(low, " bold")) {
            low.resize(low.size() - 5);
            r.weight = std::max(r.weight, 700);
            again = true;
        } else if (EndsWith(low, " italic")) {
            low.resize(low.size() - 7);
            r.italic = true;
            again = true;
        }
    }
    // The high nibble is the family class; it only counts for names outside the table below and
    // for empty names.
    BYTE family = lf.lfPitchAndFamily & 0xF0;
    if (low == "arial" || low == "ms sans serif" || low == "ms shell dlg" || low == "helv" ||
        low == "helvetica" || low == "system" || low == "tahoma" || low == "verdana") {
        r.family = "Liberation Sans";
        r.msSansSerif = low == "ms sans serif" || low == "ms shell dlg" || low == "helv";
    } else if (low == "times new roman" || low == "times" || low == "tms rmn" ||
               low == "ms serif") {
        r.family = "Liberation Serif";
        r.kind = Kind::Serif;
    } else if (low == "courier new" || low == "courier" || low == "fixedsys" || low == "terminal") {
        r.family = "Liberation Mono";
        r.kind = Kind::Mono;
    } else if (low == "symbol") {
        r.family = "Standard Symbols PS";
        r.kind = Kind::Symbol;
    } else if (low == "orvalenmath") {
        // The program's own face for formulas, drawn with a sans face that has the signs.
        r.family = "DejaVu Sans";
        r.kind = Kind::Math;
    } else if (!low.empty()) {
        // low was only ever shortened at its end, so its length also cuts the original spelling:
        // "Foo Bold" gives low "foo" and family "Foo".
        r.family = name.substr(0, low.size());
        r.kind = family == FF_ROMAN ? Kind::Serif : (family == FF_MODERN ? Kind::Mono : Kind::Sans);
    } else {
        r.kind =
            family == FF_ROMAN
                ? Kind::Serif
                : ((family == FF_MODERN || (lf.lfPitchAndFamily & 3) == FIXED_PITCH) ? Kind::Mono
                                                                                     : Kind::Sans);
        r.family = r.kind == Kind::Serif
                       ? "Liberation Serif"
                       : (r.kind == Kind::Mono ? "Liberation Mono" : "Liberation Sans");
    }
    return r;
}

// The family tried when the mapped one is not installed. Realize calls Match with it twice, first
// exactly and then loosely.
const char* Fallback(Kind k) {
    switch (k) {
    case Kind::Serif:
        return "Liberation Serif";
    case Kind::Mono:
        return "Liberation Mono";
    case Kind::Symbol:
    case Kind::Math:
        return "DejaVu Sans"; // has the Greek letters and the maths signs
    default:
        return "Liberation Sans";
    }
}

// A face file for family/weight/slant; exact family only unless any is true.
bool Match(const std::string& family, int weight, bool italic, bool any, std::string& file,
           int& index) {
    FcPattern* p = FcPatternCreate();
    FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // LOGFONT weights use the OpenType scale (400, 700); fontconfig has its own, so the value must
    // be converted.
    FcPatternAddInteger(p, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(p, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(p, FC_SCALABLE, FcTrue);
    // Both substitutions have to run before FcFontMatch: the first applies the host's configured
    // aliases, the second fills in the properties left unset.
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult res;
    FcPattern* m = FcFontMatch(nullptr, p, &res);
    FcPatternDestroy(p);
    if (!m)
        return false;
    FcChar8* f = nullptr;
    FcChar8* fam = nullptr;
    bool ok = FcPatternGetString(m, FC_FILE, 0, &f) == FcResultMatch;
    // FcFontMatch returns the nearest font it has, whatever the family. Comparing the name turns
    // such a substitute into a failure, so that Realize can try its own fallback first.
    if (ok && !any) {
        ok = FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch &&
             Lower(reinterpret_cast<const char*>(fam)) == Lower(family);
    }
    if (ok) {
        // f points into m, so the path is copied before m is destroyed. On failure file and index
        // keep the caller's values.
        file = reinterpret_cast<const char*>(f);
        int i = 0;
        FcPatternGetInteger(m, FC_INDEX, 0, &i);
        index = i;
    }
    FcPatternDestroy(m);
    return ok;
}

// Font units to pixels, rounded to nearest. Division truncates towards zero, so half the divisor
// is added for positive values and subtracted for negative ones: 1854 units at 16 pixels in a 2048
// em give (29664 + 1024) / 2048 = 14, and -217 gives (-3472 - 1024) / 2048 = -2. upem must not be
// 0.
int Scale(long units, int ppem, int upem) {
    return static_cast<int>((units * ppem + (units >= 0 ? upem / 2 : -upem / 2)) / upem);
}

} // namespace

// Realize sets these flags before the first glyph is loaded, since loaded results are cached. Load
// leaves its result in the face's single glyph slot, so it must be read before the next Load.
struct RealizedFont::Impl {
    FT_Face face = nullptr;
    bool symbol = false;
    bool math = false;
    bool emboldenSynthetic = false;
    bool slantSynthetic = false;
    // Returns 0 when the face has no glyph for the byte; Covers and the symbol lookups below rely
    // on that.
    FT_UInt IndexOf(BYTE ch) {
        if (math)
            return FT_Get_Char_Index(face, pl::OrvalenMathToUnicode(ch));
        if (!symbol)
            return FT_Get_Char_Index(face, Cp1252ToUnicode(ch));
        // Symbol faces come either with real Unicode (Greek, maths) or keyed by the
        // symbol byte itself, sometimes moved to U+F0xx as Windows symbol fonts are.
        if (FT_UInt i = FT_Get_Char_Index(face, SymbolToUnicode(ch)))
            return i;
        if (FT_UInt i = FT_Get_Char_Index(face, ch))
            return i;
        return FT_Get_Char_Index(face, 0xF000 + ch);
    }
    bool Load(BYTE ch, bool render) {
        // Measuring and rendering share the mono hinting target, so Advance and GlyphOf see the
        // same hinted outline.
        FT_Int32 flags = FT_LOAD_TARGET_MONO;
        if (render)
            flags |= FT_LOAD_MONOCHROME;
        if (FT_Load_Glyph(face, IndexOf(ch), flags) != 0)
            return false;
        // Emboldening changes the advance as well as the outline, so it is done even when only
        // measuring; otherwise synthetic bold text would be drawn wider than it measured.
        if (emboldenSynthetic)
            FT_GlyphSlot_Embolden(face->glyph);
        if (slantSynthetic)
            FT_GlyphSlot_Oblique(face->glyph);
        // Embedded bitmaps arrive ready made; outlines still have to be rasterised.
        if (render && face->glyph->format != FT_GLYPH_FORMAT_BITMAP)
            return FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) == 0;
        return true;
    }
};

RealizedFont::RealizedFont() : impl_(std::make_unique<Impl>()) {}

bool RealizedFont::SyntheticBold() const {
    return impl_->emboldenSynthetic;
}
bool RealizedFont::SyntheticItalic() const {
    return impl_->slantSynthetic;
}
unsigned RealizedFont::GlyphIndex(BYTE ch) {
    return impl_->face ? impl_->IndexOf(ch) : 0;
}
char32_t RealizedFont::CharOf(BYTE ch) const {
    return impl_->symbol ? SymbolToUnicode(ch) : Cp1252ToUnicode(ch);
}
// Has to be defined where Impl is complete. FT_Done_Face needs the library still alive, which Lib
// ensures.
RealizedFont::~RealizedFont() {
    if (impl_->face)
        FT_Done_Face(impl_->face);
}

bool RealizedFont::Covers(BYTE ch) {
    return impl_->face && impl_->IndexOf(ch) != 0;
}

// The slot's advance is in 26.6 fixed point, so adding 32 and shifting by 6 rounds to whole
// pixels: 7.5 pixels is 480, and 512 >> 6 is 8. A glyph that fails to load is remembered with
// advance 0.
int RealizedFont::Advance(BYTE ch) {
    if (!haveAdvance_[ch]) {
        int a = 0;
        if (impl_->face && impl_->Load(ch, false))
            a = static_cast<int>((impl_->face->glyph->advance.x + 32) >> 6);
        advance_[ch] = a;
        haveAdvance_[ch] = true;
    }
    return advance_[ch];
}

// Renders on first use and keeps the result, including an empty glyph for a failed load. The
// reference stays good until the font is destroyed, which AddFile does to all cached fonts.
const Glyph& RealizedFont::GlyphOf(BYTE ch) {
    if (!glyphs_[ch]) {
        auto g = std::make_unique<Glyph>();
        // The blank has no ink, so it skips rendering; its width still comes from Advance.
        if (impl_->face && ch != ' ' && impl_->Load(ch, true)) {
            FT_GlyphSlot s = impl_->face->glyph;
            const FT_Bitmap& b = s->bitmap;
            g->left = s->bitmap_left;
            g->top = s->bitmap_top;
            g->width = static_cast<int>(b.width);
            g->height = static_cast<int>(b.rows);
            g->bits.assign(static_cast<size_t>(g->width) * g->height, 0);
            for (int y = 0; y < g->height; ++y) {
                // Rows are stepped by pitch rather than width, because a row may be padded.
                const unsigned char* row = b.buffer + y * b.pitch;
                // Mono rows hold eight pixels a byte, leftmost in the high bit: x = 10 reads
                // row[1] >> 5. Other bitmaps are cut at half coverage, so bits ends up as 0 or 1
                // either way.
                for (int x = 0; x < g->width; ++x)
                    g->bits[static_cast<size_t>(y) * g->width + x] =
                        b.pixel_mode == FT_PIXEL_MODE_MONO ? ((row[x >> 3] >> (7 - (x & 7))) & 1)
                                                           : (row[x] >= 128);
            }
        }
        glyphs_[ch] = std::move(g);
    }
    return *glyphs_[ch];
}

namespace {

using Key = std::tuple<LONG, LONG, BYTE, BYTE, BYTE, BYTE, BYTE, std::string>;

// Not destroyed at exit, like Lib. Map nodes do not move, so a RealizedFont pointer survives later
// insertions but not clear().
std::map<Key, std::unique_ptr<RealizedFont>>& Cache() {
    static auto* cache = new std::map<Key, std::unique_ptr<RealizedFont>>;
    return *cache;
}

// Creates an empty entry for a new key; Realize takes a null entry as "not realised yet".
std::unique_ptr<RealizedFont>& Slot(const Key& k) {
    return Cache()[k];
}

// Windows' weighting of lower-case letters and the blank for the average width.
const int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                          56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};

} // namespace

RealizedFont* Realize(const LOGFONT& lf) {
    // The key holds each LOGFONT field that Realize and MapFace read. Any further field that comes
    // to influence the result must be added here, or different fonts would share one entry. Width,
    // escapement and orientation are not read, so they are left out.
    Key key{lf.lfHeight,
            lf.lfWeight,
            lf.lfItalic,
            lf.lfUnderline,
            lf.lfStrikeOut,
            lf.lfCharSet,
            lf.lfPitchAndFamily,
            Lower(std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE)))};
    auto& slot = Slot(key);
    if (slot)
        return slot.get();
    // The entry is filled before a face is found, so a failed lookup is cached too and not retried
    // until AddFile clears the cache.
    slot.reset(new RealizedFont());
    RealizedFont& f = *slot;
    Request rq = MapFace(lf);
    std::string file;
    int index = 0;
    // Three tries: the mapped family exactly, the fallback for its kind exactly, then whatever
    // fontconfig thinks nearest. An unknown name thus lands on Liberation Sans when that is
    // installed.
    if (!Match(rq.family, rq.weight, rq.italic, false, file, index) &&
        !Match(Fallback(rq.kind), rq.weight, rq.italic, false, file, index))
        Match(Fallback(rq.kind), rq.weight, rq.italic, true, file, index);
    f.impl_->symbol = rq.kind == Kind::Symbol;
    f.impl_->math = rq.kind == Kind::Math;
    f.face_ = std::string(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));

    TEXTMETRIC& tm = f.tm_;
    FT_Face face = nullptr;
    if (!file.empty() && FT_New_Face(Lib().ft, file.c_str(), index, &face) != 0)
        face = nullptr;
    if (!face) {
        std::fprintf(stderr, "font: no face for \"%s\"\n", f.face_.c_str());
        // Plausible metrics without a face: height 20 gives ascent 16, descent 4 and average width
        // 10. Advances are then 0 and glyphs empty.
        tm.tmHeight = lf.lfHeight ? std::abs(lf.lfHeight) : 16;
        tm.tmAscent = tm.tmHeight * 4 / 5;
        tm.tmDescent = tm.tmHeight - tm.tmAscent;
        tm.tmAveCharWidth = tm.tmMaxCharWidth = std::max<LONG>(1, tm.tmHeight / 2);
        return &f;
    }
    f.impl_->face = face;
    f.file_ = file;
    f.faceIndex_ = index;
    // Both tables belong to the face and may be null, hence the substitutes wherever they are
    // read.
    TT_OS2* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    TT_HoriHeader* hhea = static_cast<TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    // Scale divides by the em, so it must not be 0.
    int upem = face->units_per_EM ? face->units_per_EM : 2048;
    // usWinDescent counts downwards as positive while FreeType's descender is negative below the
    // baseline, so the latter is negated.
    long winAsc = os2 ? os2->usWinAscent : face->ascender;
    long winDesc = os2 ? os2->usWinDescent : -face->descender;
    // Negative heights are the character (em) height, positive ones the cell.
    int ppem;
    // For a cell height the em is solved from ascent plus descent. With a 2048 em, ascent 1854 and
    // descent 434, height 16 gives (16 * 2048 + 1144) / 2288 = 14. The dialog face gives up one
    // pixel here because its ascent gets it back below: 13 becomes 12, em 11, ascent 10 + 1 and
    // descent 2, again 13.
    if (lf.lfHeight < 0)
        ppem = -lf.lfHeight;
    else
        ppem = std::max(1, Scale((lf.lfHeight ? lf.lfHeight : 16) - (rq.msSansSerif ? 1 : 0), upem,
                                 static_cast<int>(winAsc + winDesc)));
    ppem = std::min(ppem, 1000);
    // Must precede every Advance call, since advances are cached at the size then set.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(ppem));
    f.ppem_ = ppem;
    bool faceBold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    bool faceItalic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    // Styles are made up only when the matched file lacks them; a real bold or italic face is used
    // as it is.
    f.impl_->emboldenSynthetic = rq.weight >= 600 && !faceBold;
    f.impl_->slantSynthetic = rq.italic && !faceItalic;

    tm.tmAscent = Scale(winAsc, ppem, upem);
    // The dialog face was a bitmap face one pixel taller above the letters
    // (13-pixel cells at 8 points); dialog layouts are measured in it.
    if (rq.msSansSerif)
        tm.tmAscent += 1;
    tm.tmDescent = Scale(winDesc, ppem, upem);
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = tm.tmHeight - ppem;
    // The part of the hhea line spacing that the Windows cell does not already cover, clamped to 0
    // below. If hhea has the same ascent and descent and a line gap of 67, a 16-pixel em in 2048
    // units gets (1072 + 1024) / 2048 = 1.
    long hheaGap =
        hhea ? (hhea->Ascender - hhea->Descender + hhea->Line_Gap) - (winAsc + winDesc) : 0;
    tm.tmExternalLeading = std::max(0, Scale(hheaGap, ppem, upem));
    tm.tmMaxCharWidth = hhea ? Scale(hhea->advance_Width_Max, ppem, upem) : ppem;
    tm.tmWeight = rq.weight;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = rq.italic ? 1 : 0;
    tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    bool fixed = FT_IS_FIXED_WIDTH(face);
    BYTE fam = rq.kind == Kind::Serif    ? FF_ROMAN
               : rq.kind == Kind::Mono   ? FF_MODERN
               : rq.kind == Kind::Symbol ? FF_DECORATIVE
                                         : FF_SWISS;
    // TMPF_FIXED_PITCH set means a variable pitch, as Windows has it.
    tm.tmPitchAndFamily =
        static_cast<BYTE>(fam | TMPF_TRUETYPE | TMPF_VECTOR | (fixed ? 0 : TMPF_FIXED_PITCH));
    tm.tmCharSet = rq.kind == Kind::Symbol ? SYMBOL_CHARSET : lf.lfCharSet;
    // The weights add up to 1000, so adding 500 and dividing by 1000 rounds the weighted mean. If
    // each advance were 7, the sum would be 7000 and the average 7.
    long sum = 0;
    for (int i = 0; i < 26; ++i)
        sum += static_cast<long>(kWeights[i]) * f.Advance(static_cast<BYTE>('a' + i));
    sum += static_cast<long>(kWeights[26]) * f.Advance(' ');
    tm.tmAveCharWidth = fixed ? f.Advance('x') : static_cast<LONG>((sum + 500) / 1000);

    // The font gives the underline as a negative offset; it is negated to count downwards. The
    // minimum of 1 keeps the line visible and off the baseline at small sizes.
    f.ulPos_ = std::max(1, Scale(-face->underline_position, ppem, upem));
    f.ulThick_ = std::max(1, Scale(face->underline_thickness, ppem, upem));
    f.strikePos_ = os2 ? std::max(1, Scale(os2->yStrikeoutPosition, ppem, upem)) : tm.tmAscent / 3;
    return &f;
}

// Lib() comes first so that fontconfig is initialised. Clearing the cache lets names that had
// fallen back find the new file, but it destroys every realised font: no pointer from Realize or
// FontOf may be held across this call. On failure the cache is untouched.
bool AddFile(const char* path) {
    Lib();
    if (!path || !FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path)))
        return false;
    Cache().clear();
    return true;
}

RealizedFont* FontOf(HDC hdc) {
    gdi::Dc* dc = gdi::FindDc(hdc);
    if (!dc)
        return nullptr;
    gdi::Font* font = gdi::Find<gdi::Font>(dc->st.font);
    // A DC whose font handle no longer resolves uses the stock system font, so a known DC still
    // gets a font.
    if (!font)
        font = gdi::Find<gdi::Font>(GetStockObject(SYSTEM_FONT));
    return Realize(font->lf);
}

} // namespace pl::font
