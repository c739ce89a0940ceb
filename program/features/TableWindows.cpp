/*
 * Splits making the table window in two: one function constructs the object, the other casts it
 * back to CTableMainWin and creates its window.
 */
#include "program/features/TableWindows.h"

#include "articles/table/TableMainWin.h"
#include "program/frame/BaseWindow.h"

void RegisterTableWindows(CBaseWindow& frame) {
    frame.SetFeatureMaker(idTableWin, {[]() -> COVMainWin* { return new CTableMainWin; },
                                       [](COVMainWin* w, const RECT& r, CWnd* p) {
                                           return static_cast<CTableMainWin*>(w)->Create(r, p);
                                       }});
}
