// The new-edition reminder's schedule and its window.
#include "platform/kernel/clock.h"
#include "program/mainmenu/NewEditionReminderDlg.h"
#include "testing/ui_desktop.h"

namespace {

// Shared with the timer callback, which has no parameter for passing in the dialog. The test sets
// both before starting the timer.
CNewEditionReminderDlg* g_dlg = nullptr;
bool g_tick = false;

// Runs inside the reminder's modal loop: ticks the box when asked, then OK.
void CALLBACK Answer(HWND, UINT, UINT_PTR id, DWORD) {
    ::KillTimer(nullptr, id);
    if (!g_dlg || !g_dlg->m_hWnd)
        return;
    // SendMessage returns only after the dialog has handled the click, so the box is already
    // ticked when OK arrives.
    if (g_tick)
        g_dlg->SendMessage(WM_COMMAND, 100, 0);
    g_dlg->SendMessage(WM_COMMAND, IDOK, 0);
}

// Noon local time in milliseconds, well away from midnight, so the calendar day stays the one
// given.
int64_t UnixMs(int y, int m, int d) {
    return static_cast<int64_t>(CTime(y, m, d, 12, 0, 0).GetTime()) * 1000;
}

struct ReminderCase {
    const char* name;
    int y, m, d;        // today
    const char* stored; // "Next Prompt" before; nullptr: none
    bool tick;
    int result;
    const char* after;
};

class Reminder : public ov::testing::UiTest, public ::testing::WithParamInterface<ReminderCase> {};

TEST_P(Reminder, ScheduleAndWindow) {
    const ReminderCase& c = GetParam();
    // The clock has to stand at the case's day before CheckAndShow compares it with the stored
    // date.
    pl::clock::SetVirtualUnixMs(UnixMs(c.y, c.m, c.d));
    pl::clock::UseVirtual(true);
    desk.app->SetProfilePath();
    desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "Next Prompt", c.stored);
    CNewEditionReminderDlg dlg(&desk.frame);
    g_dlg = &dlg;
    g_tick = c.tick;
    ::SetTimer(nullptr, 0, 100, &Answer);
    EXPECT_EQ(dlg.CheckAndShow(), c.result);
    CString after;
    desk.app->COVAppServices::GetProfileString(&after, "Orvalen 2001", "Next Prompt", "");
    EXPECT_STREQ(after, c.after);
    EXPECT_TRUE(desk.frame.IsWindowEnabled());
    // The dialog is about to go out of scope; a timer that fires late finds null and does nothing.
    g_dlg = nullptr;
    pl::clock::SetVirtualUnixMs(UnixMs(2001, 1, 1) - 12 * 3600 * 1000);
}

// The expected dates pin the schedule: a first start on 1 June gives 29 September, 120 days on,
// while 30 April gives 1 September although 120 days would end on 28 August. A reminder shown on
// 29 September returns 1 and moves 30 days to 29 October. A value that is off or unreadable
// returns -1 and stays as it was.
INSTANTIATE_TEST_SUITE_P(
    NewEdition, Reminder,
    ::testing::Values(ReminderCase{"FirstStartBeforeMay", 2001, 4, 30, nullptr, false, 0,
                                   "2001/09/01"},
                      ReminderCase{"FirstStartInJune", 2001, 6, 1, nullptr, false, 0, "2001/09/29"},
                      ReminderCase{"NotYetDue", 2001, 9, 28, "2001/09/29", false, 0, "2001/09/29"},
                      ReminderCase{"DueTodayShownAgainIn30Days", 2001, 9, 29, "2001/09/29", false,
                                   1, "2001/10/29"},
                      ReminderCase{"TickedSwitchesOff", 2001, 10, 2, "2001/09/29", true, 1, "OFF"},
                      ReminderCase{"OffInSmallLetters", 2002, 1, 1, "off", false, -1, "off"},
                      ReminderCase{"Unreadable", 2002, 1, 1, "2001-9-1", false, -1, "2001-9-1"}),
    [](const auto& i) { return std::string(i.param.name); });

} // namespace
