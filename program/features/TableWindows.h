#pragma once
// The table window (8004) as the frame makes it through its feature-window
// factory.
class CBaseWindow;

void RegisterTableWindows(CBaseWindow& frame);
