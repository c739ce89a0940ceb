// The frame's menu bar: every item's state as the frame's rules give it, the
// commands that reach the feature windows, font sizes, the recent titles, the
// menu opened by keys and by mouse, help and the end of the program.
#include "platform/user/input_events.h"
#include "program/frame/tests/FrameFixture.h"
#include "testing/drive_fixture.h"
#include "testing/input_script.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace frametest {
namespace {

// The profile section Edition writes to; a LOCKED entry of "Y" or "y" there switches Options off.
constexpr const char* kEditionForTest = "Orvalen 2001";

// An article window whose answers are plain fields, so that a test sets the inputs of a rule by
// hand and then asks for the item's state.
class TestArticleWin : public TestFeatureWin, public IArticleWindow {
public:
    BOOL IsTextFocused() const override { return textFocused; }
    long GetArticleRin() const override { return rin; }
    // From 10000000 up a rin counts as not local and gives 0: 1234 comes back as 1234, 10123456 as
    // 0.
    long GetLocalArticleRin() const override { return rin < 10000000 ? rin : 0; }
    BOOL HasHighlights() const override { return highlights; }
    BOOL CanFindNext() const override { return findNext; }
    void CancelFilmStripScroll() override {}
    void StopTextSound() override {}
    BOOL CanPrint() override { return TRUE; }
    void Copy() override { ++copies; }
    // The window itself decides whether Copy is on; canCopy stands for that decision.
    void OnUpdateCopy(CCmdUI* pCmdUI) override { pCmdUI->Enable(canCopy); }
    int copies = 0;
    BOOL canCopy = TRUE;
    BOOL textFocused = FALSE;
    long rin = 0;
    BOOL highlights = FALSE;
    BOOL findNext = FALSE;
};

// Answers from its flags and writes each action it is asked for into calls, in order. The actions
// do not change the flags, so a test that needs a new connection state sets it itself. As made, it
// is available and offline.
class FakeOnline : public IOnlineManager {
public:
    BOOL IsAvailable() const override { return available; }
    BOOL IsOnline() const override { return online; }
    BOOL IsDownloading() const override { return downloading; }
    BOOL IsConnectionExternal() const override { return external; }
    BOOL IsIspNotConnected() const override { return ispNotConnected; }
    void Connect() override { calls.push_back("connect"); }
    void Disconnect() override { calls.push_back("disconnect"); }
    void ChangeCacheDirectory() override { calls.push_back("configure"); }
    void DeleteDownloadedFiles() override { calls.push_back("download dir"); }
    void UpdateState() override {}
    BOOL available = TRUE, online = FALSE, downloading = FALSE, external = FALSE,
         ispNotConnected = FALSE;
    std::vector<std::string> calls;
};

// What an update rule did to an item.
class RecordingCmdUI : public CCmdUI {
public:
    // There is no menu item behind this object, so the value is stored and not passed on. Starting
    // from -1 keeps "switched off" (0) apart from "no rule touched it".
    void Enable(BOOL bOn) override { enabled = bOn ? 1 : 0; }
    void SetCheck(int nCheck) override { checked = nCheck; }
    int enabled = -1; // -1: left alone
    int checked = -1;
};

// A frame whose article window and online manager are under the test's control. Both have to be in
// place before CreateFrame, because the frame makes its article window during its own creation.
class Commands : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        // Taken out so that MakeFrame does not register the plain feature window for this
        // identifier; the maker below supplies a TestArticleWin instead.
        registered.erase(idArticleWin);
        MakeFrame(1024, 768, false);
        CBaseWindow::FeatureMaker maker;
        // The window is kept twice: in article with its full type, and in made so that
        // Win(idArticleWin) finds it too.
        maker.construct = [this]() -> COVMainWin* {
            article = new TestArticleWin;
            made[idArticleWin] = article;
            return article;
        };
        maker.create = [](COVMainWin* w, const RECT& r, CWnd* parent) {
            return w->Create(nullptr, "article", r, parent, idArticleWin);
        };
        frame->SetFeatureMaker(idArticleWin, maker);
        // The frame gets the address of a fixture member, which outlives it: TearDown destroys the
        // frame before the members go.
        frame->SetOnlineManager(&online);
        ASSERT_TRUE(frame->CreateFrame());
        frame->ShowWindow(SW_SHOW);
        Run();
    }
    void TearDown() override {
        FrameTest::TearDown();
        CMenu::DeleteTempMap(); // what the program's idle time frees
    }
    // Asks for an item's state as an opening menu would, by sending CN_UPDATE_COMMAND_UI through
    // OnCmdMsg, but with no menu open. An item that no rule touches comes back with both values at
    // -1.
    RecordingCmdUI State(UINT id) {
        RecordingCmdUI ui;
        ui.m_nID = id;
        frame->OnCmdMsg(id, static_cast<int>(CN_UPDATE_COMMAND_UI), &ui, nullptr);
        return ui;
    }
    // A null value removes the entry, which is how the rule table unlocks the edition again
    // between rows.
    void Edition(LPCTSTR key, LPCTSTR value) {
        static_cast<CWinApp*>(desk.app.get())->WriteProfileString(kEditionForTest, key, value);
    }
    // TestFeatureWin records messages from WM_USER up to 0x7FFF, so this counts routed messages;
    // WM_COMMAND and mouse input lie below that range and are not in the list.
    int Count(TestFeatureWin* w, UINT msg) {
        int n = 0;
        for (auto& [m, wp, lp] : w->got)
            n += m == msg;
        return n;
    }
    ov::testing::DriveFixture fx; // the help file's program folder
    TestArticleWin* article = nullptr;
    FakeOnline online;
};

// One row of the rule table. A null setup leaves the starting state as it is; enabled and checked
// use the values of RecordingCmdUI, with -1 for "not touched".
struct RuleCase {
    const char* name;
    UINT id;
    std::function<void()> setup;
    int enabled;
    int checked;
};

// The rows do not build on each other: the loop at the end puts everything back before it runs a
// row's setup, so rows can be added or moved freely.
TEST_F(Commands, EveryItemTakesTheStateItsRuleGives) {
    auto showArticle = [this] { frame->ShowMainWin(idArticleWin, FALSE); };
    auto showAtlas = [this] { frame->ShowMainWin(idAtlasWin, FALSE); };
    auto lock = [this] { Edition("LOCKED", "Y"); };
    const RuleCase cases[] = {
        {"save as, article current", 9001, showArticle, 1, -1},
        {"save as, atlas current", 9001, showAtlas, 0, -1},
        {"print, article can", 9002, showArticle, 1, -1},
        {"print, atlas cannot", 9002, showAtlas, 0, -1},
        {"copy, atlas says no", 9005, showAtlas, 0, -1},
        {"select all, text not focused", 9007, showArticle, 0, -1},
        {"select all, text focused", 9007,
         [&] {
             showArticle();
             article->textFocused = TRUE;
         },
         1, -1},
        {"find, no article shown", 9008, showArticle, 0, -1},
        {"find, disc article", 9008,
         [&] {
             showArticle();
             // 1234 is below 10000000, so the article's GetLocalArticleRin returns it and Find is
             // expected on.
             article->rin = 1234;
         },
         1, -1},
        {"find, downloaded article", 9008,
         [&] {
             showArticle();
             // GetLocalArticleRin turns 10123456 into 0, so Find is expected off although an
             // article is shown.
             article->rin = 10123456;
         },
         0, -1},
        {"find, article not current", 9008,
         [&] {
             // The article holds a rin that would do, but the atlas is current; having an article
             // is not enough.
             article->rin = 1234;
             showAtlas();
         },
         0, -1},
        {"find next, nothing to find again", 9009,
         [&] {
             showArticle();
             article->rin = 1234;
         },
         0, -1},
        {"find next, found before", 9009,
         [&] {
             showArticle();
             article->rin = 1234;
             // The one difference from the row before, so it is this flag that switches the item
             // on.
             article->findNext = TRUE;
         },
         1, -1},
        {"connect, offline", 9011, nullptr, 1, 0},
        {"connect, online", 9011, [this] { online.online = TRUE; }, 1, 1},
        {"connect, provider unreachable", 9011, [this] { online.ispNotConnected = TRUE; }, 0, 0},
        {"connect, no online services", 9011, [this] { online.available = FALSE; }, 0, 0},
        {"disconnect, offline", 9012, nullptr, 1, 1},
        {"disconnect, online", 9012, [this] { online.online = TRUE; }, 1, 0},
        {"disconnect, someone else's connection", 9012,
         [this] {
             // Both flags together: there is a connection, but not one this program made, so the
             // item is off and carries no check.
             online.online = TRUE;
             online.external = TRUE;
         },
         0, 0},
        {"configure", 9014, nullptr, 1, -1},
        {"configure, locked", 9014, lock, 0, -1},
        {"download directory, locked", 40022, lock, 0, -1},
        {"options", 40038, nullptr, 1, -1},
        {"options, locked", 40038, lock, 0, -1},
        {"options, locked in small letters", 40038, [this] { Edition("LOCKED", "y"); }, 0, -1},
        {"clear article highlights, none", 40037, nullptr, 0, -1},
        {"clear article highlights, some", 40037, [this] { article->highlights = TRUE; }, 1, -1},
        {"word processor", 40047, nullptr, 1, -1},
        {"exit", 9004, nullptr, 1, -1},
        {"sticky list as the menu has it", 9017, nullptr, -1, -1},
        {"notepad as the menu has it", 40036, nullptr, -1, -1},
        {"sail the centuries as the menu has it", 40048, nullptr, -1, -1},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The common start of the rows: atlas current, no article loaded, offline, not locked. The
        // show comes before the setup, so a row that needs the article window switches to it
        // itself.
        frame->ShowMainWin(idAtlasWin, FALSE);
        article->textFocused = article->highlights = article->findNext = FALSE;
        article->rin = 0;
        // Assigned over the same object, because the frame holds its address.
        online = FakeOnline{};
        Edition("LOCKED", nullptr);
        if (c.setup)
            c.setup();
        RecordingCmdUI ui = State(c.id);
        EXPECT_EQ(ui.enabled, c.enabled);
        EXPECT_EQ(ui.checked, c.checked);
    }
}

TEST_F(Commands, WithoutAFeatureWindowTheEditItemsAreOff) {
    // Nothing current: the blank window does not exist in this program.
    ASSERT_EQ(frame->GetCurrentFeatureWin(), nullptr);
    EXPECT_EQ(State(9005).enabled, 0);
    EXPECT_EQ(State(9007).enabled, 0);
    // Print is off although the article window has existed since SetUp and says it can print: it
    // was never shown, so it is not the current window.
    EXPECT_EQ(State(9002).enabled, 0);
}

TEST_F(Commands, ADisabledCommandDoesNotRunAndAnEnabledOneReachesItsWindow) {
    frame->ShowMainWin(idAtlasWin, FALSE);
    // SendMessage returns after the command has run, so the counts can be read at once, without
    // Run.
    frame->SendMessage(WM_COMMAND, ID_OV_FILE_SAVE_AS, 0);
    EXPECT_EQ(Count(article, WM_OV_SAVE_AS), 0);
    frame->ShowMainWin(idArticleWin, FALSE);
    frame->SendMessage(WM_COMMAND, ID_OV_FILE_SAVE_AS, 0);
    frame->SendMessage(WM_COMMAND, ID_OV_TOOLS_CLEAR_HIGHLIGHTS, 0);
    // A recent title travels as its offset from the first identifier, so +2 arrives as 2. A
    // contributors entry counts from one, so +3 arrives as 4, with the current window's identifier
    // in wParam.
    frame->SendMessage(WM_COMMAND, ID_OV_RECENT_FIRST + 2, 0);
    frame->SendMessage(WM_COMMAND, ID_OV_CONTRIBUTORS_FIRST + 3, 0);
    EXPECT_EQ(Count(article, WM_OV_SAVE_AS), 1);
    EXPECT_EQ(Count(article, WM_OV_CLEAR_ALL_HIGHLIGHTS), 1);
    bool recent = false, contributors = false;
    // The whole list is searched, since showing the article window puts messages of its own into
    // it.
    for (auto& [m, w, l] : article->got) {
        recent |= m == WM_OV_OPEN_RECENT && l == 2;
        contributors |= m == WM_OV_CONTRIBUTORS && w == idArticleWin && l == 4;
    }
    EXPECT_TRUE(recent);
    EXPECT_TRUE(contributors);
    // Locked: Options does not run even when asked for directly.
    int optionsRun = 0;
    // Counts the openings in place of the Options window, and answers as if the reader had
    // cancelled.
    frame->commandWindows.options = [&](CWnd*) -> INT_PTR {
        ++optionsRun;
        return IDCANCEL;
    };
    Edition("LOCKED", "y");
    frame->SendMessage(WM_COMMAND, ID_OV_FILE_OPTIONS, 0);
    EXPECT_EQ(optionsRun, 0);
    // The same command with the lock off: it shows that the zero above comes from the lock and not
    // from a command that never reaches Options.
    Edition("LOCKED", "n");
    frame->SendMessage(WM_COMMAND, ID_OV_FILE_OPTIONS, 0);
    EXPECT_EQ(optionsRun, 1);
}

// Each case counts the Copy calls that reach the article window and reads what the clipboard holds
// afterwards. Together they tell apart a copy made by the window, one made by the box, and none at
// all.
TEST_F(Commands, CtrlCIsCopyExceptInABoxOrUnderAModalWindow) {
    frame->ShowMainWin(idArticleWin, FALSE);
    CEdit box;
    // The box is a child of the article window, so with the focus in it the article is still the
    // current feature window.
    ASSERT_TRUE(box.Create(WS_CHILD | WS_VISIBLE, CRect(5, 5, 200, 25), article, 77));
    box.SetWindowText("boxed");
    const struct {
        const char* name;
        CWnd* focus;
        BOOL frameEnabled, canCopy;
        int copies;
        const char* clipboard;
    } cases[] = {
        {"a window without a copy of its own", article, TRUE, TRUE, 1, "-"},
        {"Copy unavailable in the menu", article, TRUE, FALSE, 0, "-"},
        {"a box copies its own selection", &box, TRUE, TRUE, 0, "boxed"},
        {"a modal window over the frame", article, FALSE, TRUE, 0, "-"},
    };
    for (const auto& c : cases) {
        article->copies = 0;
        article->canCopy = c.canCopy;
        // "-" stands on the clipboard until something copies.
        ASSERT_TRUE(::OpenClipboard(frame->m_hWnd));
        ::EmptyClipboard();
        // Two bytes, for the dash and its terminating zero. The clipboard owns the memory once it
        // is set, so it is not freed here.
        HGLOBAL mark = ::GlobalAlloc(GMEM_MOVEABLE, 2);
        ::memcpy(::GlobalLock(mark), "-", 2);
        ::GlobalUnlock(mark);
        ::SetClipboardData(CF_TEXT, mark);
        ::CloseClipboard();
        c.focus->SetFocus();
        // Selects all of "boxed" in each round, though it matters just in the round where the box
        // has the focus.
        box.SetSel(0, -1);
        frame->EnableWindow(c.frameEnabled);
        desk.Screen().InjectKey(VK_CONTROL, true);
        desk.Screen().InjectKey('C', true);
        desk.Screen().InjectChar(3); // as the desktop's keyboard gives it
        desk.Screen().InjectKey('C', false);
        desk.Screen().InjectKey(VK_CONTROL, false);
        // As the program's loop runs: each message offered to the windows first.
        MSG m;
        // A message that PreTranslateMessage uses up is neither translated nor dispatched, which
        // is how a shortcut is kept from the focused window. PeekMessage does not wait, so the
        // loop ends with the queue empty.
        while (::PeekMessage(&m, nullptr, 0, 0, PM_REMOVE))
            if (!AfxGetThread()->PreTranslateMessage(&m)) {
                ::TranslateMessage(&m);
                ::DispatchMessage(&m);
            }
        Run();
        EXPECT_EQ(article->copies, c.copies) << c.name;
        // Stays empty when the clipboard holds no text, which fails the case, as the four cases
        // all expect some.
        std::string text;
        if (::OpenClipboard(frame->m_hWnd)) {
            if (HANDLE h = ::GetClipboardData(CF_TEXT)) {
                text = static_cast<const char*>(::GlobalLock(h));
                ::GlobalUnlock(h);
            }
            ::CloseClipboard();
        }
        EXPECT_EQ(text, c.clipboard) << c.name;
    }
    // The last case leaves the frame disabled.
    frame->EnableWindow(TRUE);
    // The box lives on the stack, so its window has to go before this function returns, and not
    // with the article window in TearDown.
    box.DestroyWindow();
}

TEST_F(Commands, FindHandsTheArticleItsResultAndAboutActivatesTheArticleFirst) {
    frame->ShowMainWin(idArticleWin, FALSE);
    article->rin = 1234;
    std::vector<long> asked;
    // Captured by reference: the first Find gets null, as from a cancelled window, and the second
    // gets the object assigned in between.
    CObject* result = nullptr;
    frame->commandWindows.find = [&](CWnd*, long rin) -> CObject* {
        asked.push_back(rin);
        return result;
    };
    frame->SendMessage(WM_COMMAND, ID_OV_EDIT_FIND, 0); // cancelled: nothing found
    result = new Routed(7);
    frame->SendMessage(WM_COMMAND, ID_OV_EDIT_FIND, 0);
    // The reference is still in the frame's queue here; Run below delivers it.
    EXPECT_EQ(Count(article, WM_OV_OPEN_REFERENCE), 0) << "posted, not sent";
    Run();
    EXPECT_EQ(asked, (std::vector<long>{1234, 1234}));
    EXPECT_EQ(Count(article, WM_OV_OPEN_REFERENCE), 1);
    // TestFeatureWin deletes the object that comes with this message. The count went from 0 to 1
    // with Routed(7), so 0 again means that it arrived and was released.
    EXPECT_EQ(Routed::alive, 0) << "the article window took the reference";
    // Without disc 1 the find window does not open.
    locator->refused.insert(1);
    // Still two entries afterwards: disc 1 is asked for before the find function is called.
    frame->SendMessage(WM_COMMAND, ID_OV_EDIT_FIND, 0);
    EXPECT_EQ(asked.size(), 2u);
    locator->refused.clear();

    int about = 0;
    frame->commandWindows.about = [&](CWnd*) { ++about; };
    // Showing the window may have left entries, and the check below wants those of the two
    // commands alone.
    article->activations.clear();
    frame->SendMessage(WM_COMMAND, ID_OV_HELP_ABOUT, 0);
    frame->SendMessage(WM_COMMAND, ID_OV_HELP_BRIGHTMARK, 0);
    // The values are the lParam of WM_OV_ACTIVATE: About sends 0 and Brightmark sends 1.
    EXPECT_EQ(article->activations, (std::vector<int>{0, 1}));
    EXPECT_EQ(about, 1) << "Brightmark shows no About window";
}

// The refusal has two signs, one message box and no Disconnect call; with the download over, the
// same command goes through.
TEST_F(Commands, DisconnectingDuringADownloadIsRefusedWithItsMessage) {
    online.online = TRUE;
    online.downloading = TRUE;
    frame->SendMessage(WM_COMMAND, ID_OV_ONLINE_DISCONNECT, 0);
    EXPECT_TRUE(online.calls.empty());
    ASSERT_EQ(desk.app->messages.size(), 1u);
    EXPECT_EQ(desk.app->messages[0],
              "Sorry.  You cannot disconnect while a download is in progress.");
    online.downloading = FALSE;
    frame->SendMessage(WM_COMMAND, ID_OV_ONLINE_DISCONNECT, 0);
    // Disconnect in FakeOnline just notes the call, so the test takes the connection down itself
    // before it asks for a new one.
    online.online = FALSE;
    frame->SendMessage(WM_COMMAND, ID_OV_ONLINE_CONNECT, 0);
    EXPECT_EQ(online.calls, (std::vector<std::string>{"disconnect", "connect"}));
}

TEST_F(Commands, AFontSizeIsCheckedSavedAndSentToTheCurrentWindow) {
    frame->ShowMainWin(idAtlasWin, FALSE);
    frame->SendMessage(WM_COMMAND, ID_OV_FONT_LARGE, 0);
    CMenu* menu = frame->GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->GetMenuState(ID_OV_FONT_LARGE, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(menu->GetMenuState(ID_OV_FONT_SMALL, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(menu->GetMenuState(ID_OV_FONT_MEDIUM, MF_BYCOMMAND) & MF_CHECKED);
    // The default of -1 would come back as 4294967295, so a size that was not saved cannot pass
    // for a real one.
    EXPECT_EQ(desk.app->GetProfileInt("Screen", "Font Size", -1), 2u);
    bool sent = false;
    for (auto& [m, w, l] : Win(idAtlasWin)->got)
        sent |= m == WM_OV_FONT_SIZE && l == 2;
    EXPECT_TRUE(sent);
    // A second choice must move the check, not add one, and must overwrite the saved 2 with 0.
    frame->SendMessage(WM_COMMAND, ID_OV_FONT_SMALL, 0);
    EXPECT_TRUE(menu->GetMenuState(ID_OV_FONT_SMALL, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(menu->GetMenuState(ID_OV_FONT_LARGE, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_EQ(desk.app->GetProfileInt("Screen", "Font Size", -1), 0u);
}

TEST_F(Commands, TheFontSizeSubmenuIsTheArticleWindowsAndCheckedWhenItFirstShows) {
    CMenu* menu = frame->GetMenu();
    ASSERT_NE(menu, nullptr);
    // Edit is the second menu of the bar. Its font size entry, at position 4, opens a submenu and
    // has no command identifier, so it is looked up by position below.
    CMenu* edit = menu->GetSubMenu(1);
    ASSERT_NE(edit, nullptr);
    for (UINT id = ID_OV_FONT_SMALL; id <= ID_OV_FONT_LARGE; ++id)
        EXPECT_FALSE(menu->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) << "before any article";
    frame->ShowMainWin(idAtlasWin, FALSE);
    EXPECT_TRUE(edit->GetMenuState(4, MF_BYPOSITION) & MF_GRAYED);
    // Written straight to the profile, without a command. The check on Small after the next show
    // therefore proves that the frame reads the saved size when the article window first appears.
    desk.app->WriteProfileInt("Screen", "Font Size", 0);
    frame->ShowMainWin(idArticleWin, FALSE);
    EXPECT_FALSE(edit->GetMenuState(4, MF_BYPOSITION) & MF_GRAYED);
    EXPECT_TRUE(menu->GetMenuState(ID_OV_FONT_SMALL, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(menu->GetMenuState(ID_OV_FONT_MEDIUM, MF_BYCOMMAND) & MF_CHECKED);
    // Greyed again on leaving the article window: the state follows the current window and is not
    // set once.
    frame->ShowMainWin(idAtlasWin, FALSE);
    EXPECT_TRUE(edit->GetMenuState(4, MF_BYPOSITION) & MF_GRAYED);
}

// The count after each message is 6 fixed items, 1 separator and the titles, whose number is the
// least of five, the number asked for and the number given.
TEST_F(Commands, RecentTitlesFollowTheSixthFileItemAtMostFive) {
    CMenu* file = frame->GetMenu()->GetSubMenu(0);
    ASSERT_EQ(file->GetMenuItemCount(), 6u);
    // Sends count titles, "Title A" onwards, and asks for n of them. The array is made on the heap
    // and not touched here after it is sent.
    auto post = [&](int n, int count) {
        auto* titles = new CStringArray;
        for (int i = 0; i < count; ++i)
            titles->Add(CString("Title ") + static_cast<char>('A' + i));
        frame->SendMessage(WM_OV_RECENT_TITLES, static_cast<WPARAM>(n),
                           reinterpret_cast<LPARAM>(titles));
    };
    post(7, 7);
    // Seven asked for and seven given, cut to five: 6 + 1 + 5 = 12. The separator is at position 6
    // and the titles at 7 to 11.
    ASSERT_EQ(file->GetMenuItemCount(), 12u);
    EXPECT_EQ(file->GetMenuItemID(6), 0u) << "a separator";
    CString text;
    file->GetMenuString(7, text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&1 Title A");
    file->GetMenuString(11, text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&5 Title E");
    EXPECT_EQ(file->GetMenuItemID(11), static_cast<UINT>(ID_OV_RECENT_LAST));
    // A new list replaces the old; fewer titles than asked for give fewer entries.
    post(4, 2);
    // Four asked for but two given: 6 + 1 + 2 = 9. Were the old entries kept, the count would be
    // higher.
    EXPECT_EQ(file->GetMenuItemCount(), 9u);
    post(0, 3);
    // None asked for, and the separator stays: 6 + 1 = 7.
    EXPECT_EQ(file->GetMenuItemCount(), 7u);
    // A missing list changes nothing.
    frame->SendMessage(WM_OV_RECENT_TITLES, 3, 0);
    EXPECT_EQ(file->GetMenuItemCount(), 7u);
}

TEST_F(Commands, HelpOpensTheHelpFileAtTheCurrentWindowsTopicUnlessHelpIsOff) {
    fx.File('C', "OV01K7MS/ov01k7ms.htm", "<p>help</p>");
    desk.app->m_pszHelpFilePath = "C:\\OV01K7MS\\ov01k7ms.htm";
    const std::string uri = "file://" + fx.programFolder() + "/ov01k7ms.htm";
    // Reads the desktop's list anew at each call, as it grows through the test.
    auto opened = [&] { return desk.Screen().OpenedDocuments(); };
    frame->ShowMainWin(idAtlasWin, FALSE);
    EXPECT_EQ(frame->SendMessage(WM_COMMANDHELP, 0, 0), TRUE);
    frame->SendMessage(WM_COMMANDHELP, 0, 8001);
    frame->SendMessage(WM_COMMANDHELP, 0, 8007); // no topic of its own: the finder
    frame->SendMessage(WM_COMMAND, ID_OV_HELP_TOPICS, 0);
    // In the order sent: 0 takes the atlas window's own topic 8003, 8001 is used as given, and
    // 8007 and the Help Topics command open the file without a topic.
    EXPECT_EQ(opened(), (std::vector<std::string>{uri + "#8003", uri + "#8001", uri, uri}));
    // Not while the start screen is up, nor while help is switched off.
    desk.app->startScreenOpen = TRUE;
    // Still TRUE: the request counts as handled although no document opens.
    EXPECT_EQ(frame->SendMessage(WM_COMMANDHELP, 0, 8001), TRUE);
    desk.app->startScreenOpen = FALSE;
    desk.app->DisableHelp();
    frame->SendMessage(WM_COMMAND, ID_OV_HELP_TOPICS, 0);
    // Needed before the last part, where the missing file has to be noticed and not passed over
    // because help is off.
    desk.app->EnableHelp();
    // One check for both refusals: the four documents from before and no more.
    EXPECT_EQ(opened().size(), 4u);
    // Without its file (or a browser) the reader is told, in a box.
    desk.app->m_pszHelpFilePath = "C:\\OV01K7MS\\missing.htm";
    desk.app->messages.clear();
    frame->SendMessage(WM_COMMAND, ID_OV_HELP_TOPICS, 0);
    ASSERT_EQ(desk.app->messages.size(), 1u);
    EXPECT_NE(desk.app->messages[0].find("missing.htm could not be found"), std::string::npos)
        << desk.app->messages[0];
    // The paths set above are literals, so the member is cleared and not left to the application
    // object, which in MFC frees it.
    desk.app->m_pszHelpFilePath = nullptr;
}

TEST_F(Commands, HelpOnTheShownWindowAndContextHelpOnTheWindowClicked) {
    fx.File('C', "OV01K7MS/ov01k7ms.htm", "<p>help</p>");
    desk.app->m_pszHelpFilePath = "C:\\OV01K7MS\\ov01k7ms.htm";
    const std::string uri = "file://" + fx.programFolder() + "/ov01k7ms.htm";
    frame->ShowMainWin(idAtlasWin, FALSE);
    Run();
    frame->SendMessage(WM_COMMAND, ID_OV_HELP, 0);
    EXPECT_EQ(desk.Screen().OpenedDocuments(), (std::vector<std::string>{uri + "#8003"}));
    // Context help: Esc leaves the mode without help; a click on a feature
    // window opens its topic, one elsewhere in the frame the finder.
    desk.Screen().InjectKey(VK_ESCAPE, true);
    // The key is queued first because the command waits for input inside SendMessage; the clicks
    // below are queued ahead for the same reason.
    frame->SendMessage(WM_COMMAND, ID_OV_CONTEXT_HELP, 0);
    EXPECT_EQ(desk.Screen().OpenedDocuments().size(), 1u);
    // The mode holds the mouse while it lasts and has to let go on the Esc path too, as it does
    // after a click.
    EXPECT_EQ(::GetCapture(), nullptr);
    CRect atlas;
    Win(idAtlasWin)->GetWindowRect(&atlas);
    desk.Screen().InjectClick(atlas.CenterPoint().x, atlas.CenterPoint().y);
    frame->SendMessage(WM_COMMAND, ID_OV_CONTEXT_HELP, 0);
    CRect status;
    // The status line belongs to the frame but is no feature window, so a click on it opens the
    // file without a topic.
    frame->GetStatusWnd()->GetWindowRect(&status);
    desk.Screen().InjectClick(status.CenterPoint().x, status.CenterPoint().y);
    frame->SendMessage(WM_COMMAND, ID_OV_CONTEXT_HELP, 0);
    EXPECT_EQ(desk.Screen().OpenedDocuments(),
              (std::vector<std::string>{uri + "#8003", uri + "#8003", uri}));
    EXPECT_EQ(::GetCapture(), nullptr);
    desk.app->m_pszHelpFilePath = nullptr;
}

TEST_F(Commands, ExitPaintsTheDesktopOverTheFrameAndEndsIt) {
    // The handle and the rectangle are taken while the frame exists; the object is gone once the
    // command returns.
    const HWND hwnd = frame->m_hWnd;
    CRect r;
    frame->GetWindowRect(&r);
    frame->SendMessage(WM_COMMAND, ID_OV_FILE_EXIT, 0);
    EXPECT_FALSE(::IsWindow(hwnd));
    // TearDown looks at frame->m_hWnd, so the pointer must not be left on the deleted object.
    frame = nullptr; // it deleted itself with its window
    desk.app->m_pMainWnd = nullptr;
    Run();
    EXPECT_EQ(desk.Pixel(r.left + 5, r.top + 5), ::GetSysColor(COLOR_BACKGROUND));
}

// Pictures of the frame to look at, when OV_SCREENSHOT_DIR names a folder.
void Shot(ov::testing::UiDesktop& desk, const char* name) {
    // Without the variable nothing is written, so an ordinary run leaves no pictures behind.
    if (const char* dir = std::getenv("OV_SCREENSHOT_DIR"))
        desk.Screen().SavePng(std::string(dir) + "/" + name + ".png");
}

// The centre of a menu item in screen coordinates, as the injected pointer needs them: edges at 40
// and 80 give 60. If the item has no rectangle the expectation fails and the result is 0, 0.
POINT ItemCentre(HWND hWnd, HMENU menu, UINT item) {
    RECT r{};
    EXPECT_TRUE(::GetMenuItemRect(hWnd, menu, item, &r)) << item;
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// One keystroke as a keyboard gives it: the key carries the capital's code and the character the
// letter itself, so 'o' is key 0x4F and character 0x6F. Alt, when wanted, is held around the whole
// stroke.
void Letter(pl::HeadlessScreen& screen, char c, bool alt = false) {
    if (alt)
        screen.InjectKey(VK_MENU, true);
    screen.InjectKey(static_cast<UINT>(std::toupper(c)), true);
    screen.InjectChar(static_cast<BYTE>(c));
    screen.InjectKey(static_cast<UINT>(std::toupper(c)), false);
    if (alt)
        screen.InjectKey(VK_MENU, false);
}

TEST_F(Commands, TheMenuOpensUnderTheRestingPointerAndIsChosenByMouseAndByKeys) {
    frame->ShowWindow(SW_SHOWMAXIMIZED);
    frame->ShowMainWin(idAtlasWin, FALSE);
    Run();
    Shot(desk, "frame");
    // The ToolKit rolled down under its button, and up again.
    COVToolbar* toolbar = frame->GetToolbar();
    // The same button twice: the first pass rolls the panel down, the second rolls it up.
    for (int pass = 0; pass < 2; ++pass) {
        toolbar->SendMessage(WM_COMMAND, COVToolbar::idToolKit, 0);
        // At most 30 steps of 15 ms, or 450 ms, so that an animation that does not finish cannot
        // hang the test.
        for (int i = 0; i < 30 && frame->GetToolkit()->IsAnimating(); ++i)
            desk.Advance(15);
        if (pass == 0)
            Shot(desk, "frame_toolkit");
    }
    const HWND h = frame->m_hWnd;
    HMENU bar = ::GetMenu(h);
    HMENU edit = ::GetSubMenu(bar, 1);
    pl::HeadlessScreen& screen = desk.Screen();
    HWND popup = nullptr;
    // The steps are set up before the pointer moves, because an open menu runs its own loop and
    // Run does not return until something is chosen. They run one by one when that loop waits for
    // input.
    ov::testing::RunStepsWhileWaiting(
        {[&] {
             // 32768 is the window class Windows gives to menus.
             popup = ::FindWindow(MAKEINTRESOURCE(32768), nullptr);
             EXPECT_TRUE(popup && ::IsWindowVisible(popup));
             // The items as their rules have it.
             EXPECT_TRUE(::GetMenuState(edit, ID_OV_EDIT_COPY, MF_BYCOMMAND) & MF_GRAYED);
             // Find is grey because the atlas is current and not an article.
             EXPECT_TRUE(::GetMenuState(edit, ID_OV_EDIT_FIND, MF_BYCOMMAND) & MF_GRAYED);
             Shot(desk, "frame_menu_open");
             Letter(screen, 'o'); // "F&ont size"
         },
         [&] { Letter(screen, 'l'); }}); // "&Large"
    // Resting on "&Edit" is enough: no click.
    const POINT at = ItemCentre(h, bar, 1);
    screen.InjectMouseMove(at.x, at.y);
    Run();
    // Set inside the first step, so it also shows that the steps ran at all.
    EXPECT_NE(popup, nullptr);
    EXPECT_EQ(desk.app->GetProfileInt("Screen", "Font Size", -1), 2u);
    // Off the bar, then by keys alone: Alt+E, font size, small.
    screen.InjectMouseMove(at.x, at.y + 200);
    Run();
    ov::testing::RunStepsWhileWaiting({[&] { Letter(screen, 'o'); }, [&] { Letter(screen, 's'); }});
    // Alt+E opens Edit; the two steps prepared above then choose the size from inside the menu's
    // loop.
    Letter(screen, 'e', true);
    Run();
    EXPECT_EQ(desk.app->GetProfileInt("Screen", "Font Size", -1), 0u);
    EXPECT_TRUE(::GetMenuState(edit, ID_OV_FONT_SMALL, MF_BYCOMMAND) & MF_CHECKED);
}

} // namespace
} // namespace frametest
