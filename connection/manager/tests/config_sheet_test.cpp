// The configuration sheet on the headless desktop, driven by clicks and
// typing: the provider tree from the installed dialers, the proxy choice
// with its checks, OK writing the settings, and the About page's list.
#include "connection/manager/ConfigSheet.h"
#include "connection/manager/tests/netvora_fixture.h"
#include "testing/input_script.h"

#include <functional>

namespace ov::testing {
namespace {

// Drives the sheet while Configure waits in it. A test hands over its steps first, then calls
// Configure, and checks what the steps gathered after it returns. Input is injected at screen
// positions, so a control has to be on the active page before it can be clicked.
class ConfigSheetTest : public NetvoraTest {
protected:
    void SetUp() override {
        NetvoraTest::SetUp();
        pl::clock::UseVirtual(true);
        // The cast is to a reference, so a desktop that is not headless throws here instead of
        // leaving a null pointer for the steps.
        screen = &dynamic_cast<pl::HeadlessScreen&>(pl::GetScreen());
        // Gives the tests a complete provider to start from, with support library, dialer and the
        // choice itself; this must follow the base SetUp.
        dlrSetSupportDll("Generic Dialer", "NETVHTTP.DLL");
        dlrSetDialerDll("Generic Dialer", "QDLGENRC.DLL");
        dlrSetConfiguredIsp("Generic Dialer");
    }
    void TearDown() override {
        // The handler and the message box log are not members of the fixture, so they are reset
        // here to keep them out of the next test.
        pl::user::SetBlockHandler(nullptr);
        pl::user::ClearMessageBoxLog();
        pl::clock::UseVirtual(false);
        NetvoraTest::TearDown();
    }
    static HWND Sheet() { return FindWindow(nullptr, "Configuration"); }
    static CConfigSht* SheetObject() {
        return static_cast<CConfigSht*>(CWnd::FromHandlePermanent(Sheet()));
    }
    // Looks on the active page alone, so the tab must have been changed in an earlier step; null
    // while there is no sheet.
    static HWND Control(int id) {
        CConfigSht* sheet = SheetObject();
        CPropertyPage* page = sheet ? sheet->GetActivePage() : nullptr;
        return page ? GetDlgItem(page->m_hWnd, id) : nullptr;
    }
    void ClickAt(const RECT& r) {
        screen->InjectClick((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void Click(HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        ClickAt(r);
    }
    void ClickTab(int page) {
        // The tab's rectangle is in the sheet's client coordinates, while clicks are injected in
        // screen coordinates.
        CRect r = SheetObject()->TabRect(page);
        POINT p{r.CenterPoint().x, r.CenterPoint().y};
        ClientToScreen(Sheet(), &p);
        screen->InjectClick(p.x, p.y);
    }
    // Types into the focused edit in place of what it holds.
    void Type(const char* text) {
        // The caret goes to the end and twelve backspaces follow, which clears a text of up to 12
        // characters; a longer one would keep its beginning. The edit must have been clicked
        // before.
        screen->InjectKey(VK_END, true);
        screen->InjectKey(VK_END, false);
        for (int i = 0; i < 12; ++i)
            screen->InjectChar('\b');
        for (const char* c = text; *c; ++c)
            screen->InjectChar(static_cast<BYTE>(*c));
    }
    static BOOL OkEnabled() { return IsWindowEnabled(GetDlgItem(Sheet(), IDOK)); }
    static std::string SelectedName() {
        CConfigSht* sheet = SheetObject();
        const CDialerInfo* info = sheet ? sheet->m_ispPage.Selected() : nullptr;
        return info ? static_cast<LPCSTR>(info->m_strName) : "";
    }
    void Screenshot(const char* name) {
        // Pictures are saved just when OV_SCREENSHOT names a directory; the tests do not depend on
        // them.
        if (const char* dir = getenv("OV_SCREENSHOT"))
            screen->SavePng(std::string(dir) + "/" + name + ".png");
    }

    pl::HeadlessScreen* screen = nullptr;
};

// Samples the OK button after each choice that makes a host necessary and again once the host is
// typed, then presses OK and reads the settings back.
TEST_F(ConfigSheetTest, ProxyAndSocksHostsAreCheckedAndWrittenOnOk) {
    std::vector<std::string> tree;
    std::vector<BOOL> okStates;
    RunStepsWhileWaiting({
        [&] {
            CConfigSht* sheet = SheetObject();
            ASSERT_NE(sheet, nullptr);
            CTreeCtrl& t = sheet->m_ispPage.Tree();
            // Walks two levels, headings and their children; the two spaces put before a child
            // keep the levels apart in the flat list.
            for (HTREEITEM i = t.GetRootItem(); i; i = t.GetNextSiblingItem(i)) {
                tree.push_back(static_cast<LPCSTR>(t.GetItemText(i)));
                for (HTREEITEM c = t.GetChildItem(i); c; c = t.GetNextSiblingItem(c))
                    tree.push_back("  " + std::string(t.GetItemText(c)));
            }
            EXPECT_EQ(SelectedName(), "Generic Dialer");
            EXPECT_FALSE(IsWindowVisible(GetDlgItem(Sheet(), ID_PSHELP)));
            okStates.push_back(OkEnabled());
            Screenshot("config_providers");
            // The page changes only after this click is handled, so its controls are left to the
            // next step.
            ClickTab(1);
        },
        [&] { Click(Control(IDC_CFG_PROXY)); },
        [&] {
            okStates.push_back(OkEnabled()); // a proxy without a host
            Click(Control(IDC_CFG_HTTP_HOST));
            Type("proxy.local");
        },
        [&] {
            // Read before the port is typed, so it shows that typing the host is what enables OK
            // again.
            okStates.push_back(OkEnabled());
            Click(Control(IDC_CFG_HTTP_PORT));
            Type("3128");
        },
        [&] { Click(Control(IDC_CFG_SOCKS)); },
        [&] {
            okStates.push_back(OkEnabled()); // SOCKS without its host
            Click(Control(IDC_CFG_SOCKS_HOST));
            Type("socks.local");
        },
        [&] {
            Click(Control(IDC_CFG_SOCKS_PORT));
            Type("1080");
        },
        [&] {
            okStates.push_back(OkEnabled());
            Screenshot("config_proxies");
            Click(GetDlgItem(Sheet(), IDOK));
        },
    });
    EXPECT_EQ(Manager().Configure(), NETVORA_CONFIG_CHANGED);
    // In the order the components are listed (the test's: by name).
    EXPECT_EQ(tree,
              (std::vector<std::string>{"America Online", "  America Online 4.0 for Windows 95",
                                        "Generic Dialer"}));
    // In order: as opened, proxy without a host, host typed, SOCKS without a host, SOCKS host and
    // port typed.
    EXPECT_EQ(okStates, (std::vector<BOOL>{TRUE, FALSE, TRUE, FALSE, TRUE}));
    EXPECT_EQ(dlrGetFirewallType(), 2);
    EXPECT_EQ(dlrGetHttpProxy(), "proxy.local");
    EXPECT_EQ(dlrGetHttpProxyPort(), "3128");
    EXPECT_EQ(dlrGetSocksHost(), "socks.local");
    EXPECT_EQ(dlrGetSocksHostPort(), "1080");
    EXPECT_EQ(dlrGetConfiguredIsp(), "Generic Dialer");
}

// Picks a provider that has not been set up, answers No to the question that leaving the page
// raises, and cancels; the earlier choice must still be stored.
TEST_F(ConfigSheetTest, AnUnconfiguredProviderKeepsThePageAndCancelChangesNothing) {
    std::vector<BOOL> okStates;
    RunStepsWhileWaiting({
        [&] {
            // The heading's button opens it.
            CTreeCtrl& t = SheetObject()->m_ispPage.Tree();
            RECT r;
            ASSERT_TRUE(t.GetItemRect(t.GetRootItem(), &r, TRUE));
            // The rectangle asked for covers the item's text alone, so the button is reached 8
            // pixels to the left of it.
            POINT p{r.left - 8, (r.top + r.bottom) / 2};
            ClientToScreen(t.m_hWnd, &p);
            screen->InjectClick(p.x, p.y);
        },
        [&] {
            CTreeCtrl& t = SheetObject()->m_ispPage.Tree();
            RECT r;
            // A child has a rectangle only while its heading is open, which is why this is a step
            // after the click on the button.
            ASSERT_TRUE(t.GetItemRect(t.GetChildItem(t.GetRootItem()), &r, TRUE));
            POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            ClientToScreen(t.m_hWnd, &p);
            screen->InjectClick(p.x, p.y);
        },
        [&] {
            okStates.push_back(OkEnabled());
            EXPECT_EQ(SelectedName(), "America Online 4.0 for Windows 95");
            ClickTab(1);
        },
        [&] {
            // The question comes up while the tab click is being handled, so it is answered from a
            // step of its own.
            HWND box = FindWindow(nullptr, "Configure?");
            ASSERT_NE(box, nullptr);
            Click(GetDlgItem(box, IDNO));
        },
        [&] {
            EXPECT_EQ(SheetObject()->GetActiveIndex(), 0) << "the page stays";
            Click(GetDlgItem(Sheet(), IDCANCEL));
        },
    });
    EXPECT_EQ(Manager().Configure(), NETVORA_CONFIG_UNCHANGED);
    EXPECT_EQ(okStates, std::vector<BOOL>{FALSE});
    // One entry shows that the question was asked once and that Cancel raised no further box.
    ASSERT_EQ(pl::user::MessageBoxLog().size(), 1u);
    EXPECT_EQ(pl::user::MessageBoxLog()[0].text, CFG_TEXT_CONFIGURE_NOW);
    EXPECT_EQ(pl::user::MessageBoxLog()[0].caption, "Configure?");
    EXPECT_EQ(dlrGetConfiguredIsp(), "Generic Dialer");

    // A provider without a support library is first replaced by the default one.
    dlrSetConfiguredIsp("Half Made");
    // Each call of Configure needs its own steps; without one that closes the sheet it would go on
    // waiting.
    RunStepsWhileWaiting({[&] { Click(GetDlgItem(Sheet(), IDCANCEL)); }});
    EXPECT_EQ(Manager().Configure(), NETVORA_CONFIG_UNCHANGED);
    // The replacement is stored before the sheet is shown, so it stays after Cancel even though
    // the result says unchanged.
    EXPECT_EQ(dlrGetConfiguredIsp(), NETVORA_NO_INTERNET_ACCESS);
}

// Reads name, file version and product version of each row. The expected numbers are those
// TestComponents passes to Add: 2.15 for NETVHTTP.DLL and its defaults 1.0 and 3.01 otherwise.
TEST_F(ConfigSheetTest, AboutListsTheComponentsWithTheirVersions) {
    std::vector<std::string> rows;
    RunStepsWhileWaiting({
        [&] { ClickTab(2); },
        [&] {
            CCfgAboutPg& about = SheetObject()->m_aboutPage;
            for (int r = 0; r < about.List().GetItemCount(); ++r)
                rows.push_back(std::string(about.List().GetItemText(r, 0)) + " " +
                               std::string(about.List().GetItemText(r, 1)) + " " +
                               std::string(about.List().GetItemText(r, 2)));
            Screenshot("config_about");
            Click(GetDlgItem(Sheet(), IDCANCEL));
        },
    });
    // The result does not matter here; the call is what shows the sheet and runs the steps.
    Manager().Configure();
    EXPECT_EQ(rows, (std::vector<std::string>{"Qdlaol40.dll v1.0 v3.01", "Qdlgenrc.dll v1.0 v3.01",
                                              "Netvhttp.dll v2.15 v3.01"}));
}

} // namespace
} // namespace ov::testing
