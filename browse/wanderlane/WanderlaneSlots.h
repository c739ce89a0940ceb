#pragma once
// Where the browse window's thumbnails go and which stretch of a random
// order a draw takes.
#include "platform/afx/afx.h"

namespace wanderlane {

enum { kMaxSlots = 20 };

// 8, 12 or 20 slots for a client area.
int SlotCountFor(int cx, int cy);
// The top-left corner of slot i (below SlotCountFor) of n slots.
CPoint SlotPosition(int n, int i, int cx, int cy);

// The stretch of random-order numbers a draw takes: nBottom..nTop, nCount
// of them.
struct RandomWindow {
    long nBottom = 0;
    long nTop = -1;
    long nCount = 0;
};
// For a pool of nPool rows and nSlots slots with a drawn number r: the
// whole pool when it fits, else nSlots consecutive numbers starting at
// r modulo (nPool - nSlots + 1), so the last number of the pool can be drawn.
RandomWindow ChooseRandomWindow(long nPool, int nSlots, unsigned long r);
// A draw from the run-time library's generator wide enough for any pool the
// tables can hold (30 bits from two 15-bit draws).
unsigned long DrawWide();

} // namespace wanderlane
