#include "program/features/PlusWindows.h"

#include "online/hub/PlusMainWin.h"
#include "online/panes/OnlinePaneWnd.h"
#include "program/features/MonthPanes.h"
#include "program/frame/BaseWindow.h"

namespace {

// The hub's content panes, by pane number, made with the hub as parent. A
// pane this program does not have yet answers NULL, which the hub reports as
// a pane that could not be made.
COnlinePaneWnd* MakePane(int nPane, CWnd* pHub) {
    (void)pHub;
    switch (nPane) {
    default:
        return nullptr;
    }
}

} // namespace

void RegisterPlusWindows(CBaseWindow& frame, std::function<CCloud*()> cloud,
                         std::function<BOOL(CWnd* pHub, BOOL* pbNotice)> update) {
    frame.SetFeatureMaker(idPlusWin, {[cloud, update]() -> COVMainWin* {
                                          auto* hub = new COVPlusMainWin;
                                          auto panes = [cloud](int nPane, CWnd* pHub) {
                                              if (COnlinePaneWnd* p = MakeMonthPane(
                                                      nPane, pHub, cloud ? cloud() : nullptr))
                                                  return p;
                                              return MakePane(nPane, pHub);
                                          };
                                          hub->SetServices({cloud, panes, update});
                                          return hub;
                                      },
                                      [](COVMainWin* w, const RECT& r, CWnd* p) {
                                          return static_cast<COVPlusMainWin*>(w)->Create(r, p);
                                      }});
}
