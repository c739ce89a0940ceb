#include "program/features/MediaWindows.h"

#include "media/display/GrfLinkResolver.h"
#include "media/display/MediaResourceMainWin.h"
#include "media/players/MediaPlayers.h"
#include "program/frame/BaseWindow.h"

void RegisterMediaWindows(CBaseWindow& frame) {
    static CGrfLinkResolver resolver;
    SetMediaLinkResolver(&resolver);
    // Movies and bubble views; simulations join through its next maker.
    static CMediaPlayers players;
    frame.SetFeatureMaker(idMediaWin,
                          {[]() -> COVMainWin* { return new CMediaResourceMainWin(&players); },
                           [](COVMainWin* w, const RECT& r, CWnd* p) {
                               return static_cast<CMediaResourceMainWin*>(w)->Create(r, p);
                           }});
}
