/*
 * Builds the hub pane of a given number with an empty rectangle; the number also serves as its
 * control ID.
 */
#include "program/features/WhatsOnWindows.h"

#include <memory>

#include "online/whatson/ArticleUpdatesWnd.h"
#include "online/whatson/EldertideWnd.h"
#include "online/whatson/OnlineLibraryWnd.h"

namespace {

template <class Pane> COnlinePaneWnd* Make(int nPane, CWnd* pHub) {
    auto pane = std::make_unique<Pane>();
    // On failure the unique_ptr deletes the pane; one that was created is released to the caller
    // as a raw pointer.
    if (!pane->Create(CRect(0, 0, 0, 0), pHub, static_cast<UINT>(nPane)))
        return nullptr;
    return pane.release();
}

} // namespace

COnlinePaneWnd* MakeWhatsOnPane(int nPane, CWnd* pHub,
                                std::shared_ptr<CArticleUpdateCache> updates) {
    switch (nPane) {
    // Built apart from Make, which can only default-construct, because this pane takes the cache.
    case CArticleUpdatesWnd::kPaneId: {
        auto pane = std::make_unique<CArticleUpdatesWnd>(std::move(updates));
        if (!pane->Create(CRect(0, 0, 0, 0), pHub, static_cast<UINT>(nPane)))
            return nullptr;
        return pane.release();
    }
    case CEldertideWnd::kPaneId:
        return Make<CEldertideWnd>(nPane, pHub);
    case COnlineLibraryWnd::kPaneId:
        return Make<COnlineLibraryWnd>(nPane, pHub);
    default:
        return nullptr;
    }
}
