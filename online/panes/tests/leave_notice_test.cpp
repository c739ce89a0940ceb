// The leave notice: centred on the screen, the main window disabled while
// it runs, and only OK (button or Enter) agrees.
#include "online/panes/LeaveNoticeDlg.h"
#include "testing/ui_desktop.h"

#include <cstdlib>
#include <functional>

using ov::testing::RunModalSteps;
using ov::testing::UiClassTest;
using ov::testing::UiTest;

namespace {

// Starts the notice on the headless desktop and lets a test act on it while it is modal; the value
// of DoModal comes back to the test for comparison.
class LeaveNotice : public UiTest {
protected:
    // Runs the notice, doing step to it once it shows.
    int Run(const std::function<void(CLeaveNoticeDlg&)>& step) {
        CLeaveNoticeDlg dlg;
        // The checks and step run while DoModal is still in progress, which is why the main window
        // is expected to be disabled here; step is then expected to end the notice.
        return RunModalSteps([&] { return dlg.DoModal(); }, {[&] {
                                 EXPECT_TRUE(dlg.IsWindowVisible());
                                 EXPECT_FALSE(desk.frame.IsWindowEnabled());
                                 step(dlg);
                             }});
    }
    CPoint Centre(CWnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        return r.CenterPoint();
    }
};

TEST_F(LeaveNotice, OnlyOkAgrees) {
    // Each way out is paired with its result, so a new way to close the notice needs one more row
    // here.
    const struct {
        const char* what;
        std::function<void(CLeaveNoticeDlg&)> act;
        int result;
    } cases[] = {
        {"OK pressed",
         [this](CLeaveNoticeDlg& d) {
             // The click goes in at screen coordinates taken from the button's real window, so it
             // does not depend on where the notice was placed.
             const CPoint p = Centre(d.GetOkButton());
             desk.Screen().InjectClick(p.x, p.y);
         },
         IDOK},
        {"Cancel pressed",
         [this](CLeaveNoticeDlg& d) {
             const CPoint p = Centre(d.GetCancelButton());
             desk.Screen().InjectClick(p.x, p.y);
         },
         IDCANCEL},
        {"window closed", [](CLeaveNoticeDlg& d) { d.PostMessage(WM_CLOSE); }, IDCANCEL},
        {"Enter",
         [this](CLeaveNoticeDlg&) {
             // Keys are injected on the desktop as a press and a release instead of being sent to
             // the notice, so they take the usual keyboard route.
             desk.Screen().InjectKey(VK_RETURN, true);
             desk.Screen().InjectKey(VK_RETURN, false);
         },
         IDOK},
        {"Escape",
         [this](CLeaveNoticeDlg&) {
             desk.Screen().InjectKey(VK_ESCAPE, true);
             desk.Screen().InjectKey(VK_ESCAPE, false);
         },
         IDCANCEL},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run([&](CLeaveNoticeDlg& d) { c.act(d); }), c.result) << c.what;
        // Checked after each way out, because a main window left disabled would also spoil the
        // start of the next case.
        EXPECT_TRUE(desk.frame.IsWindowEnabled()) << c.what;
    }
}

class LeaveNoticeLook : public UiClassTest {};

TEST_P(LeaveNoticeLook, ItsPictureIsTheClientAreaCentredOnTheScreen) {
    CLeaveNoticeDlg dlg;
    RunModalSteps(
        [&] { return dlg.DoModal(); }, {[&] {
            CRect client;
            dlg.GetClientRect(&client);
            EXPECT_EQ(client.Size(), CSize(396, 220));
            dlg.ClientToScreen(&client);
            EXPECT_EQ(client.TopLeft(), CPoint((desk.width - 396) / 2, (desk.height - 220) / 2));
            CRect ok, cancel;
            dlg.GetOkButton().GetWindowRect(&ok);
            dlg.GetCancelButton().GetWindowRect(&cancel);
            // Offsets are from the picture's corner. On a 640 by 480 screen the notice starts at
            // 122, 130, which puts OK at 407, 323 and Cancel at 268, 323.
            EXPECT_EQ(ok, CRect(CPoint(client.left + 285, client.top + 193), CSize(101, 19)));
            EXPECT_EQ(cancel, CRect(CPoint(client.left + 146, client.top + 193), CSize(101, 19)));
            // A picture is saved only when the environment variable is set; the size in its name
            // keeps the screens from overwriting one another.
            if (const char* dir = std::getenv("OV_SHOT_DIR"))
                desk.Screen().SavePng(std::string(dir) + "/leave_notice_" + SizeName() + ".png");
            // Ends the modal loop once the checks are done, so that DoModal can return.
            dlg.PostMessage(WM_CLOSE);
        }});
}

INSTANTIATE_TEST_SUITE_P(Screens, LeaveNoticeLook, OV_SCREEN_CLASSES, ov::testing::ScreenClassName);

} // namespace
