#pragma once
// The window manager's side of device contexts: a DC that draws into a
// surface (the desktop) at an origin, clipped to a visible region.
#include "platform/gdi/region.h"
#include "platform/gdi/surface.h"

namespace pl {

// Device coordinates (0, 0) fall on `origin` of `target`; drawing is clipped
// to `visible` (target coordinates) and to the DC's own clip region. The
// surface must outlive the DC.
HDC CreateDeviceDC(Surface& target, POINT origin, const Region& visible);
// Moves the DC (a window moved or its visible part changed).
void SetDeviceDCGeometry(HDC hdc, POINT origin, const Region& visible);
void DeleteDeviceDC(HDC hdc);
// The surface and origin a DC draws into (for the window manager's own
// copies, e.g. scrolling); null for an unknown handle.
Surface* DeviceDCSurface(HDC hdc, POINT* origin = nullptr);

} // namespace pl
