/*
 * Gives the frame a construct and create pair for the atlas window; the create step casts
 * unchecked, so it relies on receiving what the construct step returned.
 */
#include "program/features/AtlasWindows.h"

#include "atlas/window/AtlasMainWin.h"
#include "program/frame/BaseWindow.h"

void RegisterAtlasWindows(CBaseWindow& frame) {
    frame.SetFeatureMaker(idAtlasWin, {[]() -> COVMainWin* { return new CAtlasMainWin; },
                                       [](COVMainWin* w, const RECT& r, CWnd* p) {
                                           return static_cast<CAtlasMainWin*>(w)->Create(r, p);
                                       }});
}
