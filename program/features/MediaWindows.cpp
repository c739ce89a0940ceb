/*
 * Installs the resolver for linked media and gives the frame a maker for the media display window.
 * Resolver and players are static because bare pointers to them are handed on and used after this
 * call returns.
 */
#include "program/features/MediaWindows.h"

#include "media/display/GrfLinkResolver.h"
#include "media/display/MediaResourceMainWin.h"
#include "media/players/MediaPlayers.h"
#include "program/features/SimulationWindows.h"
#include "program/frame/BaseWindow.h"

void RegisterMediaWindows(CBaseWindow& frame) {
    static CGrfLinkResolver resolver;
    SetMediaLinkResolver(&resolver);
    // Simulations, then movies and bubble views.
    static CMediaPlayers players;
    frame.SetFeatureMaker(
        idMediaWin,
        {[]() -> COVMainWin* { return new CMediaResourceMainWin(SimulationItemMaker(&players)); },
         [](COVMainWin* w, const RECT& r, CWnd* p) {
             return static_cast<CMediaResourceMainWin*>(w)->Create(r, p);
         }});
}
