#pragma once
// Measuring and drawing runs of Windows-1252 text on a DC's surface.
#include "platform/font/src/font_cache.h"
#include "platform/gdi/dc_state.h"

namespace pl::font {

// The width of a run with the DC's character extra; tab stops every
// tabWidth pixels when tabWidth > 0.
int RunWidth(gdi::Dc& dc, RealizedFont& f, const char* s, int n, int tabWidth = 0);
// Draws the glyphs of a run in the text colour with the pen starting at x
// on the baseline (surface coordinates); dx gives advances when not null;
// limit clips further when not null.
void DrawRun(gdi::Dc& dc, RealizedFont& f, int x, int baseline, const char* s, int n, const INT* dx,
             const RECT* limit, int tabWidth = 0);
// A horizontal bar of the text colour under or through text.
void DrawBar(gdi::Dc& dc, int x0, int x1, int y, int thickness, const RECT* limit);

} // namespace pl::font
