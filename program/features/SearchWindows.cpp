/*
 * Gives the frame a maker for the search tab and puts a link object between the tab and the
 * engine. The construct step shares ownership of the link, while the tab gets bare pointers to it.
 */
#include "program/features/SearchWindows.h"

#include "program/frame/BaseWindow.h"
#include "search/ui/SearchEngineLink.h"
#include "search/ui/SearchTabWin.h"

#include <memory>

void RegisterSearchWindows(CBaseWindow& frame, CSearchEngine* pEngine) {
    // The link lives as long as the frame's makers, past the tab itself.
    auto link = std::make_shared<CSearchEngineLink>(pEngine);
    // The link exists even without an engine, so its pointer is never null; this flag makes the
    // tab receive null instead.
    const BOOL hasEngine = pEngine != nullptr;
    frame.SetTabMaker(idSearchTab, {[link, hasEngine]() -> CWnd* {
                                        return new CSearchTabWin(hasEngine ? link.get() : nullptr,
                                                                 hasEngine ? link.get() : nullptr);
                                    },
                                    [](CWnd* tab, CPoint at, CWnd* parent) {
                                        return static_cast<CSearchTabWin*>(tab)->Create(parent, at);
                                    }});
}
