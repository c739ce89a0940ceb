/*
 * Builds the pane whose number matches and answers null otherwise, which lets the hub's pane maker
 * go on to its other panes.
 */
#include "program/features/MonthPanes.h"

#include "online/month/MonthInBriefWnd.h"
#include "online/month/WebSitesWnd.h"

#include <memory>

COnlinePaneWnd* MakeMonthPane(int nPane, CWnd* pHub, CCloud* pCloud) {
    if (nPane == CMonthInBriefWnd::kPaneId) {
        auto pane = std::make_unique<CMonthInBriefWnd>();
        // The smart pointer frees the pane if its window cannot be made; on success release passes
        // the pane to the caller.
        return pane->Create(CRect(0, 0, 0, 0), pHub, CMonthInBriefWnd::kPaneId) ? pane.release()
                                                                                : nullptr;
    }
    if (nPane == CWebSitesWnd::kPaneId) {
        auto pane = std::make_unique<CWebSitesWnd>();
        pane->SetCloud(pCloud);
        return pane->Create(CRect(0, 0, 0, 0), pHub, CWebSitesWnd::kPaneId) ? pane.release()
                                                                            : nullptr;
    }
    return nullptr;
}
