// The update notice on the headless desktop: its place, its scrolling, the
// option box and the answers.
#include "online/update/UpdateNoticeDlg.h"
#include "testing/ui_desktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace ov::testing {
namespace {

// Runs the notice modally with a given number of items and lets each test act on it while it is
// open. Results are read in two places: what needs a live window is copied out inside the step,
// and the dialog's own members are checked after it has closed.
class UpdateNotice : public UiTest {
protected:
    // Returns what DoModal returned, so act has to finish with a click that closes the dialog.
    int Run(int nItems, const std::function<void(CUpdateNoticeDlg&)>& act) {
        for (int i = 0; i < nItems; ++i) {
            CString item;
            item.Format("Update for month %d", i + 1);
            dialog.m_items.Add(item);
        }
        const int result = RunModalSteps([&] { return dialog.DoModal(); }, {[&] {
                                             // Taken before act, which uses it to cut out the
                                             // screenshot, and kept because the window is gone
                                             // once DoModal returns.
                                             dialog.GetWindowRect(&placed);
                                             act(dialog);
                                         }});
        desk.Run();
        return result;
    }
    // Goes through screen input at the control's centre instead of calling a handler, so a test
    // must let the desktop run before it reads the effect.
    void Click(CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        desk.Screen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
    }
    CUpdateNoticeDlg dialog;
    CRect placed;
};

TEST_F(UpdateNotice, SixItemsFitWithoutABar) {
    // Starts as true so that the test fails if the step never runs.
    bool bar = true;
    std::string saved;
    EXPECT_EQ(Run(6,
                  [&](CUpdateNoticeDlg& d) {
                      bar = d.GetScrollBar() != nullptr;
                      if (const char* dir = std::getenv("OV_SCREENSHOT_DIR"))
                          desk.Screen().SavePng(std::string(dir) + "/update_notice.png", placed);
                      Click(d.GetUpdateNowButton());
                  }),
              IDOK);
    EXPECT_FALSE(bar);
    // Centred on the frame: its middle less (110, 146), 220 by 297.
    CRect frame;
    desk.frame.GetWindowRect(&frame);
    EXPECT_EQ(placed, CRect(frame.CenterPoint().x - 110, frame.CenterPoint().y - 146,
                            frame.CenterPoint().x + 110, frame.CenterPoint().y + 151));
    // Nobody touched the option box, so this is its starting state: on.
    EXPECT_TRUE(dialog.m_bDoNotShowAgain);
}

TEST_F(UpdateNotice, ScrollsBySteadyPagesAndTheOptionFollowsClicks) {
    std::vector<int> firsts;
    int maxPos = 0;
    // Starts as TRUE, so the FALSE expected below can only come from the first click.
    BOOL afterOne = TRUE;
    EXPECT_EQ(Run(20,
                  [&](CUpdateNoticeDlg& d) {
                      int lo = 0;
                      d.GetScrollBar()->GetScrollRange(&lo, &maxPos);
                      for (int i = 0; i < 4; ++i) {
                          // SendMessage returns after the dialog has handled the scroll, so the
                          // first visible item can be read at once. The bar's handle in lParam
                          // marks the message as coming from a scroll bar control.
                          d.SendMessage(WM_VSCROLL, SB_PAGEDOWN,
                                        reinterpret_cast<LPARAM>(d.GetScrollBar()->m_hWnd));
                          firsts.push_back(d.GetFirstVisible());
                      }
                      d.SendMessage(WM_VSCROLL, SB_LINEUP,
                                    reinterpret_cast<LPARAM>(d.GetScrollBar()->m_hWnd));
                      firsts.push_back(d.GetFirstVisible());
                      d.SendMessage(WM_VSCROLL, SB_TOP,
                                    reinterpret_cast<LPARAM>(d.GetScrollBar()->m_hWnd));
                      firsts.push_back(d.GetFirstVisible());
                      desk.Run();
                      if (const char* dir = std::getenv("OV_SCREENSHOT_DIR"))
                          desk.Screen().SavePng(std::string(dir) + "/update_notice_20.png", placed);
                      Click(d.GetOptionBox());
                      desk.Run();
                      afterOne = d.m_bDoNotShowAgain;
                      Click(d.GetOptionBox());
                      desk.Run();
                      Click(d.GetCancelButton());
                  }),
              IDCANCEL);
    // The range ends at the last item's index, 20 - 1, not at the last possible first item.
    EXPECT_EQ(maxPos, 19);
    // Six items show and a page moves five, so one stays in view: 0, 5, 10. The next page would
    // reach 15 but stops at 20 - 6 = 14, and a further one changes nothing. One line up gives 13,
    // and the top gives 0.
    EXPECT_EQ(firsts, (std::vector<int>{5, 10, 14, 14, 13, 0}));
    EXPECT_FALSE(afterOne);
    EXPECT_TRUE(dialog.m_bDoNotShowAgain);
}

} // namespace
} // namespace ov::testing
