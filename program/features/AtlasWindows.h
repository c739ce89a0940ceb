#pragma once
// The atlas window (8003) as the frame's feature-window factory makes it.
class CBaseWindow;

void RegisterAtlasWindows(CBaseWindow& frame);
