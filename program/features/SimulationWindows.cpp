/*
 * Binds the simulation library's functions into one table and builds the item maker that uses it.
 * The wrappers take a plain CWnd and cast it back to the stage type, so they must be given a stage
 * that Create returned.
 */
#include "program/features/SimulationWindows.h"

#include "media/sim/SimItemMaker.h"
#include "simulation/velzim/embed/EmbeddedSimulation.h"
#include "simulation/velzim/stage/ZimStage.h"

namespace {

// The stage is the library's window; the media window sees only that.
CWnd* WINAPI Create(LPCSTR folder, LPCSTR module, LPCSTR name, CWnd* parent, const RECT* rect,
                    int hidden) {
    return CreateEmbeddedSimulation(folder, module, name, parent, rect, hidden);
}
void WINAPI Destroy(CWnd* stage) {
    DestroyEmbeddedSimulation(static_cast<ZimStage*>(stage));
}
int WINAPI CalcSize(CWnd* stage, const RECT* available, RECT* result) {
    return CalcSizeEmbeddedSimulation(static_cast<ZimStage*>(stage), available, result);
}
CPalette* WINAPI GetPalette(CWnd* stage) {
    return GetEmbeddedSimPalette(static_cast<ZimStage*>(stage));
}

} // namespace

// Table and maker are built on the first call and shared afterwards, so the first pNext stays in
// force and a later call with another one gets the same maker. pNext must live as long as the
// maker.
IMediaItemMaker* SimulationItemMaker(IMediaItemMaker* pNext) {
    static const EmbeddedSimLibrary library{Create, Destroy, CalcSize, GetPalette};
    static CSimItemMaker maker(library, pNext);
    return &maker;
}
