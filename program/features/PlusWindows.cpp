#include "program/features/PlusWindows.h"

#include "online/hub/PlusMainWin.h"
#include "online/panes/OnlinePaneWnd.h"
#include "program/features/MonthPanes.h"
#include "program/features/WhatsOnWindows.h"
#include "program/frame/BaseWindow.h"

namespace {

// The hub's content panes, by pane number, made with the hub as parent. A
// pane this program does not have yet answers NULL, which the hub reports as
// a pane that could not be made.
COnlinePaneWnd* MakePane(int nPane, CWnd* pHub,
                         const std::shared_ptr<CArticleUpdateCache>& updates) {
    if (COnlinePaneWnd* pane = MakeWhatsOnPane(nPane, pHub, updates))
        return pane;
    switch (nPane) {
    default:
        return nullptr;
    }
}

} // namespace

void RegisterPlusWindows(CBaseWindow& frame, std::function<CCloud*()> cloud,
                         std::function<BOOL(CWnd* pHub, BOOL* pbNotice)> update,
                         std::shared_ptr<CArticleUpdateCache> updates) {
    frame.SetFeatureMaker(idPlusWin, {[cloud, update, updates]() -> COVMainWin* {
                                          auto* hub = new COVPlusMainWin;
                                          auto panes = [cloud, updates](int nPane, CWnd* pHub) {
                                              if (COnlinePaneWnd* p = MakeMonthPane(
                                                      nPane, pHub, cloud ? cloud() : nullptr))
                                                  return p;
                                              return MakePane(nPane, pHub, updates);
                                          };
                                          hub->SetServices({cloud, panes, update});
                                          return hub;
                                      },
                                      [](COVMainWin* w, const RECT& r, CWnd* p) {
                                          return static_cast<COVPlusMainWin*>(w)->Create(r, p);
                                      }});
}
