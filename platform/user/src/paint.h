#pragma once
// Update regions, visible regions and device contexts, shared by the parts of
// the window manager.
#include "platform/gdi/region.h"
#include "platform/user/src/wnd.h"

namespace pl::user {
HWND NextPaintWindow(HWND filter);
void ValidateAfterPaint(HWND hwnd);
void RedrawFrame(Window* w);
bool EraseWithBrush(Window* w, HDC dc, HBRUSH brush);
HBRUSH DefaultControlColor(HDC dc, UINT msg);
void DefaultPaint(Window* w);

RECT ScreenWindowRect(const Window* w);
RECT ScreenClientRect(const Window* w);
// What of a window (its client area or the whole window) shows on the desktop.
pl::Region VisibleRegion(const Window* w, bool client, bool clipChildren, bool clipSiblings);
// What a child drawing through its parent's clipping (CS_PARENTDC,
// DCX_PARENTCLIP) may reach: the parent's client area as the parent shows
// it, less the child's higher siblings when clipSiblings is set.
pl::Region ParentClipRegion(const Window* w, bool clipSiblings);
// Marks a desktop area as needing paint in every window it touches.
void InvalidateScreen(const pl::Region& area);
// Everything drawn since the last flush goes to the screen.
void AddDamage(const pl::Region& area);
void FlushDamage();
// A program that never runs out of messages (a timer due again before its
// last paint ended) still shows what it drew: drawing older than a frame
// goes to the screen before the next message.
void FlushLateDamage();
pl::Region RegionFromHrgn(HRGN rgn);
HRGN HrgnFromRegion(const pl::Region& r);

// Device contexts of windows (dc.cpp).
HDC PaintDC(Window* w, const pl::Region& updateOnScreen);
void FlushOwnDCs();
// Every DC not yet released counts as drawn to (GdiFlush).
void FlushHeldDCs();
void ForgetDCsOf(Window* w);
void ResetDCs();
} // namespace pl::user
