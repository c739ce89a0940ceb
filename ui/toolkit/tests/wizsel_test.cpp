// The wizard selection dialog: its five picture buttons in a column, and a
// choice posted to the main window once the dialog has closed.
#include "core/mainwin/Messages.h"
#include "testing/input_script.h"
#include "testing/ui_desktop.h"
#include "ui/toolkit/WizSel.h"

#include <cstdlib>

namespace {

using ov::testing::UiTest;
// The fixture's frame keeps the user messages it receives, which is how both tests see what the
// dialog asked for.
class WizardSelection : public UiTest {};

TEST_F(WizardSelection, TheButtonsStandInAColumnAndAChoiceIsPostedAfterTheDialogCloses) {
    CWizSel dialog(&desk.frame);
    std::vector<CRect> buttons;
    std::vector<UINT> seenWhileOpen;
    const INT_PTR result = ov::testing::RunModalSteps(
        [&] { return static_cast<int>(dialog.DoModal()); }, {[&] {
            for (int i = 0; i < 5; ++i) {
                CDibButton* b = dialog.GetWizardButton(i);
                // A failed ASSERT returns from this lambda only, not from the test, so the number
                // of collected rectangles is checked again after the dialog.
                ASSERT_NE(b, nullptr);
                CRect r;
                b->GetWindowRect(&r);
                dialog.ScreenToClient(&r);
                buttons.push_back(r);
            }
            CString caption;
            dialog.GetWindowText(caption);
            EXPECT_STREQ(caption, "Select a Wizard");
            if (const char* dir = std::getenv("OV_SCREENSHOT_DIR"))
                desk.Screen().SavePng(std::string(dir) + "/wizard_selection.png");
            // This is sent, so OnWizard has already run when the call returns. The message it
            // posted still waits in the queue, and the loop below must find nothing.
            dialog.SendMessage(WM_COMMAND, CWizSel::idChart, 0);
            for (auto& [m, w, l] : desk.frame.userMessages)
                seenWhileOpen.push_back(m);
        }});
    EXPECT_EQ(result, 0);
    // 61 by 37 pictures give 60 by 36 buttons, 45 pixels apart.
    ASSERT_EQ(buttons.size(), 5u);
    // For the last button, i = 4, the top is 78 + 180 = 258 and the bottom 114 + 180 = 294.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(buttons[i], CRect(50, 78 + 45 * i, 110, 114 + 45 * i)) << i;
    EXPECT_TRUE(seenWhileOpen.empty()) << "posted, not sent";
    // Only running the queue delivers the posted message to the frame.
    desk.Run();
    ASSERT_EQ(desk.frame.userMessages.size(), 1u);
    EXPECT_EQ(std::get<0>(desk.frame.userMessages[0]), static_cast<UINT>(WM_OV_START_CHART_WIZARD));
}

// Cancel gives the same result as a choice, so the proof is the message list, still empty after
// the queue has run.
TEST_F(WizardSelection, CancelAsksForNothing) {
    CWizSel dialog(&desk.frame);
    const INT_PTR result =
        ov::testing::RunModalSteps([&] { return static_cast<int>(dialog.DoModal()); },
                                   {[&] { dialog.SendMessage(WM_COMMAND, CWizSel::idCancel, 0); }});
    EXPECT_EQ(result, 0);
    desk.Run();
    EXPECT_TRUE(desk.frame.userMessages.empty());
}

} // namespace
