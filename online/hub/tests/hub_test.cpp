// The What's Online hub on the headless desktop: its layout, the entries the
// profile enables, the date line from the download folder, activation with
// and without Update Now, the panes made on first use and restored from the
// history, the Edit commands and the Trial Offer link.
#include "core/mainwin/FeatureWindowId.h"
#include "online/cloud/OnlineMessages.h"
#include "online/cloud/tests/OnlineFixture.h"
#include "online/hub/PlusMainWin.h"
#include "online/hub/PlusStateObj.h"
#include "online/panes/OnlinePaneWnd.h"

#include <filesystem>
#include <memory>
#include <set>

using ov::testing::OnlineTest;
using ov::testing::RunModalSteps;

namespace {

// Stands in for a content pane: it draws nothing, counts the Copy and Print calls it gets, and
// lets a test choose through canPrint what Print answers.
class FakePane : public COnlinePaneWnd {
public:
    void DrawContents(CDC*, const CRect&) override {}
    UINT GetBackgroundBitmapId() override { return 0; }
    UINT GetTitleBitmapId() override { return 362; }
    const CString& GetDescription() override { return m_text; }
    void OnUpdateCopy(CCmdUI* pCmdUI) override { pCmdUI->Enable(TRUE); }
    void Copy() override { ++copies; }
    // The comma counts the call first and then returns canPrint.
    BOOL Print() override { return ++prints, canPrint; }
    int copies = 0, prints = 0;
    BOOL canPrint = FALSE;

private:
    CString m_text = "A pane.";
};

// Takes the place of the update process and keeps to its contract: it clears the notice flag and
// answers TRUE.
class FakeUpdate {
public:
    BOOL Run(CWnd* pHub, BOOL* pbNotice) {
        hub = pHub;
        // Noted before the flag is cleared, so a test sees what the hub asked for.
        notices.push_back(*pbNotice);
        *pbNotice = FALSE;
        return TRUE;
    }
    CWnd* hub = nullptr;
    std::vector<BOOL> notices;
};

struct Probe : CCmdUI {
    void Enable(BOOL bOn) override { enabled = bOn; }
    // Neither TRUE nor FALSE, so EXPECT_FALSE also fails when Enable was not called at all.
    BOOL enabled = -1;
};

class Hub : public OnlineTest {
protected:
    void TearDown() override {
        // The order matters: the hub goes while the desktop still stands, the run then delivers
        // what it had posted, and TakeStates frees those states.
        hub.reset();
        desk.Run(); // states still on their way
        TakeStates();
        OnlineTest::TearDown();
    }
    COVPlusMainWin& Make(int cx = 1000, int cy = 620) {
        // A test that makes several hubs resets the old one first, since this would otherwise
        // build the new hub while the old one still exists.
        hub = std::make_unique<COVPlusMainWin>();
        hub->SetServices(
            {[this] { return cloud.get(); },
             [this](int nPane, CWnd* pHub) -> COnlinePaneWnd* {
                 // Noted before the failure check, so a refused attempt counts too and a retry
                 // shows up as a second number.
                 made.push_back(nPane);
                 if (failing.count(nPane))
                     return nullptr;
                 // Given to the hub when its window can be made, and the hub's destructor deletes
                 // it; otherwise it is deleted here.
                 auto* pane = new FakePane;
                 if (!pane->Create("What's Online -- Test", CRect(0, 0, 0, 0), pHub,
                                   static_cast<UINT>(nPane))) {
                     delete pane;
                     return nullptr;
                 }
                 return pane;
             },
             [this](CWnd* pHub, BOOL* pbNotice) { return update.Run(pHub, pbNotice); }});
        // With the frame as parent, the states the hub posts end up in desk.frame.userMessages.
        EXPECT_TRUE(hub->Create(CRect(0, 0, cx, cy), &desk.frame));
        hub->ShowWindow(SW_SHOW);
        // Lets the first paint happen, which is what sets the link's rectangle.
        desk.Run();
        return *hub;
    }
    // In the hub's client coordinates, so that it compares directly with layout numbers.
    CRect Rect(CWnd& w) {
        CRect r;
        w.GetWindowRect(&r);
        hub->ScreenToClient(&r);
        return r;
    }
    void Click(CWnd& w) {
        CRect r;
        // Injected clicks take screen coordinates, so this rectangle is not converted as in Rect.
        w.GetWindowRect(&r);
        desk.Screen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
        desk.Run();
    }
    // The states pushed to the frame since the last call, as (pane, title,
    // how); the test owns them once read.
    std::vector<std::tuple<int, std::string, WPARAM>> TakeStates() {
        std::vector<std::tuple<int, std::string, WPARAM>> out;
        for (const auto& [msg, w, l] : desk.frame.userMessages) {
            // Other messages to the frame are dropped when the list is cleared below.
            if (msg != WM_OV_PUSH_STATE)
                continue;
            auto* s = reinterpret_cast<COVPlusStateObj*>(l);
            out.emplace_back(s->GetPane(), std::string(s->GetText()), w);
            EXPECT_EQ(s->GetWindowId(), static_cast<UINT>(idPlusWin));
            delete s;
        }
        // The states in the list have just been deleted, so it must not be read a second time.
        desk.frame.userMessages.clear();
        return out;
    }
    void Restore(int nPane) {
        // The hub takes over the new state and passes it on to the frame, so a later TakeStates
        // frees it.
        hub->SendMessage(WM_OV_RESTORE_STATE, 0,
                         reinterpret_cast<LPARAM>(new COVPlusStateObj(nPane)));
        desk.Run();
    }

    std::unique_ptr<COVPlusMainWin> hub;
    FakeUpdate update;
    std::vector<int> made;
    // Pane numbers the factory refuses to make.
    std::set<int> failing;
};

using States = std::vector<std::tuple<int, std::string, WPARAM>>;

TEST_F(Hub, UpdateNowSitsTopRightButNotLeftOf541AndTheEntriesStepDown) {
    // The wide page gives 1000 - 64 = 936 for the button's left edge; the narrow one would give
    // 436 and is held at 541.
    for (int cx : {1000, 500}) {
        Make(cx);
        EXPECT_EQ(Rect(hub->GetUpdateNowButton()),
                  CRect(CPoint(std::max(cx - 64, 541), 24), CSize(54, 54)))
            << cx;
        // The advances of kEntries without the closing 0. They are written out here, so a changed
        // table shows up as a failure.
        const int steps[] = {48, 38, 29, 42, 39, 42};
        CRect prev = Rect(hub->GetEntryButton(COVPlusMainWin::idArticleUpdates));
        EXPECT_EQ(prev.right, 213);
        EXPECT_EQ(prev.Size(), CSize(180, 41));
        for (UINT id = COVPlusMainWin::idMonthInBrief; id <= COVPlusMainWin::idStrandway; ++id) {
            const CRect r = Rect(hub->GetEntryButton(id));
            EXPECT_EQ(r.right, 213) << id;
            EXPECT_EQ(r.top - prev.top, steps[id - COVPlusMainWin::idMonthInBrief]) << id;
            prev = r;
        }
        hub.reset();
    }
}

TEST_F(Hub, TheElectricLibraryEntryAndItsLinkNeedTheProfilesTrue) {
    const struct {
        const char* value; // nullptr: no key
        // The profile's value is compared without regard to case, and a missing key counts as off.
        bool enabled;
    } cases[] = {{nullptr, false}, {"no", false}, {"true", true}, {"TRUE", true}};
    for (const auto& c : cases) {
        Profile("Enable", c.value, "Electric Library");
        Make();
        EXPECT_EQ(hub->IsElectricLibraryEnabled(), c.enabled) << (c.value ? c.value : "none");
        EXPECT_EQ(hub->GetEntryButton(COVPlusMainWin::idElectricLibrary).m_hWnd != nullptr,
                  c.enabled);
        EXPECT_EQ(hub->GetLinkRect().IsRectEmpty(), !c.enabled);
        // The hand shows over the link and nowhere else.
        const HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
        // With the link off there is no rectangle to aim at, so a fixed point in the column of the
        // descriptions takes its place.
        const CPoint over = c.enabled ? hub->GetLinkRect().CenterPoint() : CPoint(270, 323);
        desk.Screen().InjectMouseMove(over.x, over.y);
        desk.Run();
        EXPECT_EQ(::GetCursor() != arrow, c.enabled);
        EXPECT_NE(::GetCursor(), nullptr);
        // A point away from the link has to bring the arrow back.
        desk.Screen().InjectMouseMove(600, 100);
        desk.Run();
        EXPECT_EQ(::GetCursor(), arrow);
        hub.reset();
    }
}

TEST_F(Hub, TheDateLineComesFromTheNewestMonthInBriefName) {
    // Needed for a date at all, because the hub skips the search without a configured online
    // manager.
    MakeCloud();
    ASSERT_TRUE(cloud->IsConfigured());
    const std::filesystem::path folder = HostPath("download");
    std::filesystem::create_directories(folder);
    Make();
    auto recompute = [&] {
        hub->PostMessage(g_nUpdateLastUpdateMsg, 0, 0);
        desk.Run();
        return std::make_pair(hub->GetUpdatedMonth(), hub->GetUpdatedYear());
    };
    EXPECT_EQ(recompute(), std::make_pair(-1, -1)); // an empty folder
    // 2000-12 is older although its month is higher, "mbpict" has no digits, and 2002-13 would win
    // by its year if month 13 were not refused. That leaves January 2001.
    for (const char* name : {"mb200012.rtf", "mb200101.rtf", "mbpict.gif", "mb200213.rtf"})
        Write((folder / name).string(), "x");
    EXPECT_EQ(recompute(), std::make_pair(1, 2001));
    EXPECT_STREQ(COVPlusMainWin::MonthName(1), "January");
    // Without an online manager the line stays hidden.
    cloud.reset();
    // The hub asks the service for the manager each time, so it sees at once that the manager is
    // gone, although the files are still there.
    EXPECT_EQ(recompute(), std::make_pair(-1, -1));
}

TEST_F(Hub, ActivationShowsThePageAndStartsUpdateNowForItsArgument) {
    Make();
    // An argument of 0 starts no update, 1 starts one without the notice and 2 starts one with it.
    const struct {
        LPARAM arg;
        std::vector<BOOL> notices;
    } cases[] = {{0, {}}, {1, {FALSE}}, {2, {TRUE}}};
    for (const auto& c : cases) {
        update.notices.clear();
        desk.frame.shown.clear();
        hub->SendMessage(WM_OV_ACTIVATE, idPlusWin, c.arg);
        // The click on Update Now is posted, so the update runs only here.
        desk.Run();
        EXPECT_EQ(desk.frame.shown, std::vector<UINT>{idPlusWin});
        EXPECT_EQ(TakeStates(), (States{{0, "What's Online", 0}})) << c.arg;
        EXPECT_EQ(update.notices, c.notices) << c.arg;
        EXPECT_FALSE(hub->IsNoticePending());
    }
    // The update is given the hub itself as its window.
    EXPECT_EQ(update.hub, hub.get());
}

TEST_F(Hub, WithoutAnUpdateProcessUpdateNowSaysSo) {
    Make();
    // Replaces all three services with empty ones, so the hub has no update function to call.
    hub->SetServices({});
    // 2 sets the notice flag, and the check at the end shows that the hub clears it when no update
    // could.
    hub->SendMessage(WM_OV_ACTIVATE, idPlusWin, 2);
    desk.Run();
    EXPECT_EQ(desk.app->messages,
              std::vector<std::string>{"Updating is not available in this copy of Orvalen 2001."});
    EXPECT_FALSE(hub->IsNoticePending());
}

TEST_F(Hub, AnEntryMakesItsPaneOnceAndBringsItOverThePage) {
    Make();
    // The third entry, so the pane number is 9 + 2 = 11.
    Click(hub->GetEntryButton(COVPlusMainWin::idWebSites));
    COnlinePaneWnd* pane = hub->GetPane(11);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetDlgCtrlID(), 11);
    EXPECT_EQ(pane->GetParent(), hub.get());
    EXPECT_EQ(hub->GetVisiblePane(), pane);
    EXPECT_TRUE(pane->IsWindowVisible());
    CRect client;
    hub->GetClientRect(&client);
    // The factory made the pane with no size; covering the page is the hub's doing.
    EXPECT_EQ(Rect(*pane), client);
    EXPECT_EQ(TakeStates(), (States{{11, "Web Sites", 0}}));

    // Sent as a command, because the entry's button is hidden while the pane is up.
    hub->SendMessage(WM_COMMAND, COVPlusMainWin::idWebSites);
    desk.Run();
    // The pane was not made again, yet the second visit is a history entry of its own.
    EXPECT_EQ(made, std::vector<int>{11});
    EXPECT_EQ(TakeStates(), (States{{11, "Web Sites", 0}}));

    // A resize keeps the pane over the whole page.
    hub->SetWindowPos(nullptr, 0, 0, 800, 500, SWP_NOMOVE | SWP_NOZORDER);
    desk.Run();
    EXPECT_EQ(Rect(*pane), CRect(0, 0, 800, 500));
}

TEST_F(Hub, APaneThatCannotBeMadeSaysSoAndIsTriedAgain) {
    failing = {12};
    Make();
    Click(hub->GetEntryButton(COVPlusMainWin::idOldenDays));
    EXPECT_EQ(desk.app->messages,
              std::vector<std::string>{"Failed to create the 'Olden Days' window."});
    EXPECT_EQ(hub->GetVisiblePane(), nullptr);
    // A pane that did not open leaves nothing to go back to.
    EXPECT_TRUE(TakeStates().empty());
    failing.clear();
    hub->SendMessage(WM_COMMAND, COVPlusMainWin::idOldenDays);
    // Two attempts for the same number: the failure was not remembered.
    EXPECT_EQ(made, (std::vector<int>{12, 12}));
    EXPECT_NE(hub->GetVisiblePane(), nullptr);
}

TEST_F(Hub, HistoryStatesBringBackThePageOrAPaneAndGoBackToTheFrame) {
    Make();
    hub->SendMessage(WM_COMMAND, COVPlusMainWin::idArticleUpdates);
    hub->SendMessage(WM_COMMAND, COVPlusMainWin::idWebSites);
    desk.Run();
    // Frees the states of the two visits, so that the checks below see only the restored ones.
    TakeStates();
    COnlinePaneWnd* updates = hub->GetPane(9);
    COnlinePaneWnd* sites = hub->GetPane(11);

    Restore(9);
    EXPECT_EQ(hub->GetVisiblePane(), updates);
    EXPECT_TRUE(updates->IsWindowVisible());
    EXPECT_FALSE(sites->IsWindowVisible());
    // The title is empty because Restore sets none. The last value marks a state handed back,
    // where a new one carries 0.
    EXPECT_EQ(TakeStates(), (States{{9, "", WM_OV_RESTORE_STATE}}));

    Restore(12); // never made: nothing changes
    EXPECT_EQ(hub->GetVisiblePane(), updates);
    // Even a state that changes nothing goes back to the frame and has to be freed.
    TakeStates();

    Restore(0);
    EXPECT_EQ(hub->GetVisiblePane(), nullptr);
    EXPECT_FALSE(updates->IsWindowVisible());
    EXPECT_EQ(TakeStates(), (States{{0, "", WM_OV_RESTORE_STATE}}));
}

TEST_F(Hub, APaneHidesThePagesButtonsAndThePageBringsThemBack) {
    Make();
    // Visible when the page shows, else none of them.
    auto pageButtons = [this](bool visible) {
        EXPECT_EQ(!!hub->GetUpdateNowButton().IsWindowVisible(), visible);
        // Stops before the Electric Library, whose button does not exist without its profile key.
        // The double negation turns the BOOL into a bool for the comparison.
        for (UINT id = COVPlusMainWin::idArticleUpdates; id <= COVPlusMainWin::idStrandway; ++id)
            EXPECT_EQ(!!hub->GetEntryButton(id).IsWindowVisible(), visible) << id;
    };
    pageButtons(true);
    for (UINT id : {COVPlusMainWin::idMonthInBrief, COVPlusMainWin::idWebSites}) {
        Click(hub->GetEntryButton(id));
        ASSERT_NE(hub->GetVisiblePane(), nullptr) << id;
        pageButtons(false);
        Restore(0); // Back to the page
        pageButtons(true);
    }
    // Pane 10 was made in the loop above, so the history can bring it back.
    Restore(10);
    pageButtons(false);
    // Activation has to uncover the page as well, not only a history state.
    hub->SendMessage(WM_OV_ACTIVATE, idPlusWin, 0);
    desk.Run();
    pageButtons(true);
}

TEST_F(Hub, CopyAndSelectAllGoToTheVisiblePaneAndAreOffOnThePage) {
    Make();
    Probe copy, all;
    // With no pane in view the hub turns both commands off itself.
    hub->OnUpdateCopy(&copy);
    hub->OnUpdateSelectAll(&all);
    EXPECT_FALSE(copy.enabled);
    EXPECT_FALSE(all.enabled);
    hub->Copy(); // nothing to copy from

    hub->SendMessage(WM_COMMAND, COVPlusMainWin::idMonthInBrief);
    Probe paneCopy;
    hub->OnUpdateCopy(&paneCopy);
    // Now the answer is the pane's own, since FakePane enables Copy.
    EXPECT_TRUE(paneCopy.enabled);
    hub->Copy();
    EXPECT_EQ(static_cast<FakePane*>(hub->GetPane(10))->copies, 1);
}

TEST_F(Hub, PrintGoesToAVisiblePaneThatPrintsElseItSaysSo) {
    Make();
    const std::string refused = "Print not implemented for the What's Online window";
    hub->Print();
    ASSERT_FALSE(desk.app->messages.empty());
    EXPECT_EQ(desk.app->messages.back(), refused);
    hub->SendMessage(WM_COMMAND, COVPlusMainWin::idMonthInBrief);
    auto* pane = static_cast<FakePane*>(hub->GetPane(10));
    desk.app->messages.clear();
    hub->Print();
    // The pane was asked first; it answered FALSE, so the hub still showed its message.
    EXPECT_EQ(pane->prints, 1);
    ASSERT_EQ(desk.app->messages.size(), 1u) << "a pane with nothing to print";
    pane->canPrint = TRUE;
    hub->Print();
    EXPECT_EQ(pane->prints, 2);
    // No further message, because this time the pane did print.
    EXPECT_EQ(desk.app->messages.size(), 1u);
}

// The second press comes a second later, or at once, when it reaches the
// hub as a double click and counts as a press all the same.
TEST_F(Hub, TheTrialOfferLinkOpensTheNoticeOnlyWhenReleasedOverIt) {
    for (const bool quick : {false, true}) {
        SCOPED_TRACE(quick ? "at once" : "a second later");
        Profile("Enable", "TRUE", "Electric Library");
        Make();
        // Known only because Make has let the page paint.
        const CRect link = hub->GetLinkRect();
        ASSERT_FALSE(link.IsRectEmpty());
        // The second point lies 40 pixels beyond the link both ways, clearly outside it.
        const CPoint in = link.CenterPoint(), out(link.right + 40, link.bottom + 40);
        auto& screen = desk.Screen();

        // Pressed, moved out and released outside: nothing opens.
        screen.InjectMouseMove(in.x, in.y);
        screen.InjectMouseButton(in.x, in.y, 0, true);
        screen.InjectMouseMove(out.x, out.y);
        screen.InjectMouseButton(out.x, out.y, 0, false);
        desk.Run();
        // A modal notice disables the frame, so an enabled frame means that none came up.
        EXPECT_TRUE(desk.frame.IsWindowEnabled());
        if (!quick)
            desk.Advance(1000); // the next press is no double click

        // Moved back in before the release: the leave notice comes up.
        bool noticed = false;
        // The release opens a modal notice inside desk.Run, so the check and the closing happen in
        // the step that runs while the notice is up.
        RunModalSteps(
            [&] {
                screen.InjectMouseButton(in.x, in.y, 0, true);
                screen.InjectMouseMove(out.x, out.y);
                screen.InjectMouseMove(in.x, in.y);
                screen.InjectMouseButton(in.x, in.y, 0, false);
                desk.Run();
                return 0;
            },
            {[&] {
                noticed = !desk.frame.IsWindowEnabled();
                // Ends the notice, without which the modal loop and this call would not return.
                CWnd::GetActiveWindow()->PostMessage(WM_CLOSE);
            }});
        EXPECT_TRUE(noticed);
        EXPECT_TRUE(desk.frame.IsWindowEnabled());
        hub.reset();
        // Keeps the next round's first press from pairing up with this round's last click.
        desk.Advance(1000);
    }
}

// The globe in the corner keeps to the bottom right, but never comes up
// under the descriptions, which reach lower on a narrow page.
TEST_F(Hub, TheCornerPictureStaysBelowTheDescriptions) {
    // Given to CornerRect directly, so the test does not depend on the real bitmap.
    const CSize globe(213, 297);
    // A picture 297 high would start at 323, 193 and 73 on these pages, so a lower page leaves
    // less room under the descriptions.
    for (const CSize page : {CSize(1000, 620), CSize(780, 490), CSize(630, 370)}) {
        SCOPED_TRACE(page.cx);
        Make(page.cx, page.cy);
        const CRect strandway = Rect(hub->GetEntryButton(COVPlusMainWin::idStrandway));
        EXPECT_GT(hub->GetTextBottom(), strandway.top) << "the last description's text";
        const CRect corner = hub->CornerRect(globe);
        EXPECT_GE(corner.top, hub->GetTextBottom());
        // 213 is the right edge of the entries, which the picture must not cover.
        EXPECT_GE(corner.left, 213);
        // Only when the picture fits below the text must it touch the bottom right corner;
        // otherwise it is pushed down past the client's edge.
        if (page.cy - globe.cy >= hub->GetTextBottom()) {
            EXPECT_EQ(corner.BottomRight(), CPoint(page.cx, page.cy)) << "room enough";
        }
        hub.reset();
    }
}

} // namespace
