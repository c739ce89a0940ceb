#include "program/features/MediaWindows.h"

#include "media/display/GrfLinkResolver.h"
#include "media/display/MediaResourceMainWin.h"
#include "program/features/SimulationWindows.h"
#include "program/frame/BaseWindow.h"

void RegisterMediaWindows(CBaseWindow& frame) {
    static CGrfLinkResolver resolver;
    SetMediaLinkResolver(&resolver);
    frame.SetFeatureMaker(
        idMediaWin,
        {[]() -> COVMainWin* { return new CMediaResourceMainWin(SimulationItemMaker(nullptr)); },
         [](COVMainWin* w, const RECT& r, CWnd* p) {
             return static_cast<CMediaResourceMainWin*>(w)->Create(r, p);
         }});
}
