/*
 * Gives the frame a maker for the timeline window and supplies what that window needs from other
 * subsystems. One adapter object passes title searches to the engine and thumbnail requests to the
 * factory, and the construct step hands it to each new window.
 */
#include "program/features/ErascopeWindows.h"

#include "browse/erascope/ErascopeMainWin.h"
#include "browse/erascope/ErascopeNeighbours.h"
#include "media/thumbs/ThumbnailFactory.h"
#include "program/frame/BaseWindow.h"
#include "search/engine/SearchEngine.h"

#include <memory>

namespace {

class CErascopeNeighbours : public IErascopeNeighbours {
public:
    CErascopeNeighbours(CSearchEngine* pEngine, std::function<CThumbnailFactory*()> thumbnails)
        : m_pEngine(pEngine), m_thumbnails(std::move(thumbnails)) {}

    // With no engine pResult is left untouched, so the caller sees whatever the list held before.
    void SearchTitles(LPCTSTR pszQuery, CObList* pResult) override {
        if (m_pEngine)
            m_pEngine->SearchTitles(pszQuery, pResult);
    }
    CThumbnail* CreateThumbnail(CReference* pRef) override {
        CThumbnailFactory* factory = m_thumbnails ? m_thumbnails() : nullptr;
        return factory ? factory->CreateThumbnail(pRef) : nullptr;
    }

private:
    // Not owned; the engine must outlive this object.
    CSearchEngine* m_pEngine;
    std::function<CThumbnailFactory*()> m_thumbnails;
};

} // namespace

void RegisterErascopeWindows(CBaseWindow& frame, CSearchEngine* pEngine,
                             std::function<CThumbnailFactory*()> thumbnails) {
    // Shared by every window the factory makes; lives as long as the program.
    static std::unique_ptr<CErascopeNeighbours> s_neighbours;
    s_neighbours = std::make_unique<CErascopeNeighbours>(pEngine, std::move(thumbnails));
    // The maker captures this bare pointer, which stays good until another call of this function
    // replaces the object.
    CErascopeNeighbours* neighbours = s_neighbours.get();
    frame.SetFeatureMaker(
        idErascopeWin, {[neighbours]() -> COVMainWin* { return new CErascopeMainWin(neighbours); },
                        [](COVMainWin* w, const RECT& r, CWnd* p) {
                            return static_cast<CErascopeMainWin*>(w)->Create(r, p);
                        }});
}
