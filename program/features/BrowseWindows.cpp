/*
 * Gives the frame a maker for the browse window and equips each new window with a way to get
 * thumbnails. The thumbnail function is copied into the lambdas, so it outlasts this call.
 */
#include "program/features/BrowseWindows.h"

#include "browse/wanderlane/WanderlaneMainWin.h"
#include "media/thumbs/ThumbnailFactory.h"
#include "program/frame/BaseWindow.h"

void RegisterBrowseWindows(CBaseWindow& frame, std::function<CThumbnailFactory*()> thumbnails) {
    frame.SetFeatureMaker(idWanderlaneWin,
                          {[thumbnails]() -> COVMainWin* {
                               auto* win = new CWanderlaneMainWin;
                               win->SetThumbnailMaker([thumbnails](CReference* pRef) {
                                   // Asked again for each thumbnail, so a factory that appears
                                   // after the window was made is still used.
                                   CThumbnailFactory* factory = thumbnails ? thumbnails() : nullptr;
                                   return factory ? factory->CreateThumbnail(pRef) : nullptr;
                               });
                               return win;
                           },
                           [](COVMainWin* w, const RECT& r, CWnd* p) {
                               return static_cast<CWanderlaneMainWin*>(w)->Create(r, p);
                           }});
}
