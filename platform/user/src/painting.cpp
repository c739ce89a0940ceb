// Painting: update regions and the order of WM_NCPAINT, WM_ERASEBKGND and WM_PAINT.
#include "platform/user/src/paint.h"
#include "platform/user/src/queue.h"

namespace pl::user {

HWND NextPaintWindow(HWND) { return nullptr; }
void ValidateAfterPaint(HWND) {}
void RedrawFrame(Window*) {}
bool EraseWithBrush(Window*, HDC, HBRUSH) { return false; }
HBRUSH DefaultControlColor(HDC, UINT) { return nullptr; }
void PaintForget(Window*) {}
void DefaultPaint(Window*) {}
void InvalidateAfterMove(Window*, const RECT&, bool) {}
void ResetPaint() {}

} // namespace pl::user
