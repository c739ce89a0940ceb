#pragma once
// Realised fonts: a LOGFONT matched to a face file through fontconfig,
// sized, with Windows-style metrics, one advance table that measuring and
// drawing share, and a cache of rendered glyphs.
#include "platform/gdi/wingdi.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace pl::font {

struct Glyph {
    int left = 0, top = 0; // bitmap origin relative to the pen on the baseline
    int width = 0, height = 0;
    std::vector<uint8_t> bits; // one byte a pixel, 1 = ink
};

class RealizedFont {
public:
    ~RealizedFont();
    const TEXTMETRIC& Metrics() const { return tm_; }
    // The advance of one Windows-1252 character, in pixels.
    int Advance(BYTE ch);
    const Glyph& GlyphOf(BYTE ch);
    // Whether the face has a glyph of its own for the character.
    bool Covers(BYTE ch);
    const std::string& FaceName() const { return face_; }
    int UnderlinePos() const { return ulPos_; } // below the baseline
    int UnderlineThickness() const { return ulThick_; }
    int StrikePos() const { return strikePos_; } // above the baseline
    bool Underline() const { return tm_.tmUnderlined != 0; }
    bool StrikeOut() const { return tm_.tmStruckOut != 0; }
    // The face file, its em in pixels and the styles made up for it, for
    // outputs that draw the same glyphs (printing).
    const std::string& File() const { return file_; }
    int FaceIndex() const { return faceIndex_; }
    int PixelSize() const { return ppem_; }
    bool SyntheticBold() const;
    bool SyntheticItalic() const;
    unsigned GlyphIndex(BYTE ch);
    char32_t CharOf(BYTE ch) const;

private:
    friend RealizedFont* Realize(const LOGFONT& lf);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    TEXTMETRIC tm_{};
    std::string face_;
    std::string file_;
    int faceIndex_ = 0, ppem_ = 0;
    int ulPos_ = 1, ulThick_ = 1, strikePos_ = 3;
    std::array<int, 256> advance_{};
    std::array<bool, 256> haveAdvance_{};
    std::array<std::unique_ptr<Glyph>, 256> glyphs_{};
    RealizedFont();
};

// The realised font for a LOGFONT (cached; never null: a missing face falls
// back to a sans face).
RealizedFont* Realize(const LOGFONT& lf);
// Adds a font file's faces and forgets the realised fonts.
bool AddFile(const char* hostPath);
// The realised font selected in a DC, or null for an unknown DC.
RealizedFont* FontOf(HDC hdc);

} // namespace pl::font
