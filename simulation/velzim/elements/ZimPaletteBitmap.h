#pragma once
// A module's bitmap resource made anew as a device bitmap for a context that
// has the stage palette selected, its colour table widened to the palette.
#include "simulation/velzim/ZimTypes.h"

enum ZimPaletteFit {
    ZIM_FIT_IMAGE,      // 2^bits entries or the palette's count, whichever is more
    ZIM_FIT_BACKGROUND, // exactly the palette's count (the palette was made from it)
};

// The new bitmap, or null when the resource cannot be found or read or no
// context is given. Entries past the resource's own colour table take the
// palette's colours; pictures of more than 8 bits keep their own colours.
HBITMAP ZimLoadBitmapForPalette(HINSTANCE hModule, int nBitmapId, const LOGPALETTE* pPalette,
                                CDC* pDC, ZimPaletteFit fit);

// What the stage's preparation does with one picture: FALSE when it failed
// (the old picture stays), TRUE when it was replaced or there is no palette.
BOOL ZimPrepareForPalette(HINSTANCE hModule, int nBitmapId, const LOGPALETTE* pPalette, CDC* pDC,
                          ZimPaletteFit fit, CBitmap* pImage);
