#pragma once
// A log of what is drawn on one device context, in order: text with its font
// and colours, solid fills, pictures and copies. Tests read it to check the
// order and the colours of drawing without reading pixels; the drawing itself
// is unchanged. Colours are as the caller gave them (palette-relative bits kept).
#include <string>
#include <vector>

#include "platform/gdi/wingdi.h"

namespace pl {

struct DcCall {
    enum Kind { Text, Fill, Picture, Copy };
    Kind kind = Text;
    RECT rect{};      // logical coordinates: the text's cell, the filled or drawn rectangle
    std::string text; // Text
    std::string face; // Text: the selected font's face name
    LONG fontHeight = 0;
    bool underline = false;
    COLORREF textColor = 0, bkColor = 0; // as set on the DC
    int bkMode = 0;
    COLORREF fill = 0; // Fill: the colour
};
using DcLog = std::vector<DcCall>;

// From now on the drawing on hdc is noted in *log, which must outlive the
// DC or the next call (null stops it). FALSE for an unknown DC.
BOOL LogDcCalls(HDC hdc, DcLog* log);

namespace gdi {
struct Dc;
// Where the drawing code notes a call (nothing unless a log is attached).
void NoteDcCall(Dc& dc, DcCall call);
} // namespace gdi

} // namespace pl
