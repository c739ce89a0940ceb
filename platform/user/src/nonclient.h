#pragma once
// The non-client area of the classic look: hit testing and drawing.
#include "platform/user/src/wnd.h"

namespace pl::user {
// The width of the frame around the caption, menu bar and client area.
int FrameWidth(const Window* w);
// The caption bar in window coordinates (empty without a caption).
RECT CaptionRect(const Window* w);
RECT CloseButtonRect(const Window* w);
// The minimise and maximise buttons beside it; false when the window has neither.
bool MinMaxButtonRects(const Window* w, RECT* minimize, RECT* maximize);
LRESULT NcHitTest(Window* w, POINT screenPt);
void NcPaint(Window* w);
void NcClick(Window* w, WPARAM hit, POINT screenPt);
void ScrollBarParts(const Window* w, bool vert, RECT* bar, RECT* arrow1, RECT* arrow2, RECT* thumb);
void DrawScrollBar(HDC dc, const Window* w, bool vert);
// A button with an arrow as scroll bars have (dir 0 up, 1 down, 2 left, 3 right).
void DrawArrowButton(HDC dc, RECT r, int dir, bool pressed, bool disabled);
} // namespace pl::user
