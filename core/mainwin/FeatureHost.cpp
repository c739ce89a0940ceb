/*
 * Looks up the application object and the main window afresh on each call and caches nothing, so
 * an answer can change from NULL once they exist. A palette wrapper from FromHandle can be
 * temporary: use it at once, don't store it.
 */
#include "core/mainwin/FeatureHost.h"

#include "core/app/OVAppServices.h"

COVAppServices* OVGetAppServices() {
    return dynamic_cast<COVAppServices*>(AfxGetApp());
}

IFeatureApp* OVGetFeatureApp() {
    return dynamic_cast<IFeatureApp*>(AfxGetApp());
}

IFeatureFrame* OVGetFrame() {
    return dynamic_cast<IFeatureFrame*>(AfxGetMainWnd());
}

CPalette* OVGetAppPalette() {
    COVAppServices* app = OVGetAppServices();
    HPALETTE h = app ? app->GetPaletteHandle() : nullptr;
    return h ? CPalette::FromHandle(h) : nullptr;
}

CPalette* OVGetFullPalette() {
    COVAppServices* app = OVGetAppServices();
    HPALETTE h = app ? app->GetFullPaletteHandle() : nullptr;
    return h ? CPalette::FromHandle(h) : nullptr;
}

HMODULE OVGetResolutionLibrary() {
    COVAppServices* app = OVGetAppServices();
    return app ? app->GetResolutionLibrary() : nullptr;
}
