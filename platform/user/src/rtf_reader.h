#pragma once
// Rich text read into plain characters with one format each. Only a fixed
// set of control words takes effect: paragraphs, bold, italic, underline,
// colour, font and size. Every other word is dropped, and so is every group
// that is not shown text (pictures, objects, field instructions, style and
// information tables, "\*" destinations): a downloaded document can show
// text and nothing else, never run, embed or link anything.
#include "platform/base/windef.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pl::user::rtf {

// colour: the auto colour (the window's text colour) when `autoColor`.
struct CharFormat {
    std::string face = "MS Sans Serif";
    int halfPoints = 16; // \fs: font size in half points
    bool bold = false, italic = false, underline = false;
    bool autoColor = true;
    COLORREF color = 0;
    bool operator==(const CharFormat&) const = default;
};

// Sizes outside this range are clamped, so a hostile \fs cannot ask for a
// font of thousands of points.
inline constexpr int kMinHalfPoints = 4;
inline constexpr int kMaxHalfPoints = 144;

// Paragraphs end in CR LF, as the control keeps them.
struct RichText {
    std::string text;
    std::vector<uint16_t> format; // per character, into formats
    std::vector<CharFormat> formats;
    // Appends characters in the given format.
    void Append(std::string_view chars, const CharFormat& f);
    int FormatIndex(const CharFormat& f);
};

// Reads rich text from "{\rtf"; text that does not start so is taken as
// plain text in the base format. Never fails: what cannot be read is left out.
RichText Read(std::string_view source, const CharFormat& base);
// Plain text in the base format; lone LF and CR end paragraphs too.
RichText Plain(std::string_view source, const CharFormat& base);

} // namespace pl::user::rtf
