/*
 * Gives the frame a maker for the dictionary tab. The search pointer is captured, not owned, so it
 * must outlive the tabs made with it.
 */
#include "program/features/DictionaryWindows.h"

#include "dictionary/window/DictionaryTabWin.h"
#include "program/frame/BaseWindow.h"

void RegisterDictionaryWindows(CBaseWindow& frame, CDictionarySearch* pSearch) {
    frame.SetTabMaker(idDictionaryTab,
                      {[pSearch]() -> CWnd* { return new CDictionaryTabWin(pSearch); },
                       [](CWnd* tab, CPoint at, CWnd* parent) {
                           return static_cast<CDictionaryTabWin*>(tab)->Create(at, parent);
                       }});
}
