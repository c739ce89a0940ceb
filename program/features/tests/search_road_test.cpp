// The main road, driven by input alone on the headless desktop: the start
// screen, Topics, a query typed into the search tab, Enter, the hits listed
// and the best article open in the article window. The disc is the sample
// disc, made by the content tools into the test's own folder.
#include "articles/window/ArticleMainWin.h"
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "platform/kernel/clock.h"
#include "platform/mm/wave_out.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "program/app/OVApp.h"
#include "program/features/ArticleWindows.h"
#include "program/features/SearchWindows.h"
#include "program/features/tests/RoadProgram.h"
#include "program/frame/BaseWindow.h"
#include "program/mainmenu/MainMenu.h"
#include "program/mainmenu/MainMenuWnd.h"
#include "search/engine/SearchEngine.h"
#include "search/ui/SearchTabWin.h"
#include "search/ui/SpellCheckDlg.h"
#include "search/ui/WildDlg.h"
#include "testing/drive_fixture.h"
#include "testing/input_script.h"
#include "testing/run_program.h"
#include "testing/ui_desktop.h"
#include "ui/windows/MessageBoxWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using ov::testing::RoadScreen;

// The program as main.cpp makes it; the reader's first choice is a click.
using RoadApp = ov::testing::RoadAppOf<ov::testing::kRoadSearch>;

class SearchRoad : public ::testing::Test {
protected:
    void SetUp() override {
        ov::testing::OpenRoadDesktop(1024, 768);
        MakeDisc();
    }
    void TearDown() override {
        ov::testing::CloseRoadDesktop(app.get());
        app.reset();
        ov::testing::FinishRoadDesktop();
    }
    // The sample disc, as make-sample-disc.sh builds it, on drive D:.
    void MakeDisc() {
        const std::string disc = drives.discRoot();
        const std::string scratch = drives.dir() / "scratch";
        ov::testing::BuildSampleDisc(disc, scratch);
        ov::testing::InstallRoadProgramFiles(drives, "ov_res2.dll");
        ov::authoring::WriteMainDatabase(drives.programFolder() + "/ov01k7.mdb",
                                         ov::authoring::GenerateCorpus(20));
    }
    BOOL Start() {
        app = std::make_unique<RoadApp>();
        app->SetCurrentHandles();
        return app->InitInstance();
    }
    void Run() { pl::user::RunUntilIdle(); }
    void Type(const char* text) {
        for (const char* p = text; *p; ++p)
            RoadScreen().InjectChar(static_cast<BYTE>(*p));
        Run();
    }
    void Key(UINT vk) {
        RoadScreen().InjectKey(vk, true);
        RoadScreen().InjectKey(vk, false);
        Run();
    }
    void ClickOn(CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        RoadScreen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
    }
    // Saves the desktop when OV_SEARCH_SHOTS names a folder (for looking at).
    void Shot(const char* name) {
        const char* dir = std::getenv("OV_SEARCH_SHOTS");
        if (!dir || !*dir)
            return;
        GdiFlush();
        RoadScreen().SavePng(std::string(dir) + "/" + name + ".png");
    }
    CBaseWindow* Frame() { return app->GetMainWindow(); }
    CSearchTabWin* Tab() { return dynamic_cast<CSearchTabWin*>(Frame()->GetSearchTabWin()); }
    CArticleMainWin* Article() {
        return dynamic_cast<CArticleMainWin*>(Frame()->GetArticleMainWin());
    }
    // Topics from the start screen: the frame with the article window and the tab.
    void OpenTopics() {
        ASSERT_TRUE(Start());
        Run();
        ASSERT_NE(Frame(), nullptr);
        ASSERT_NE(Tab(), nullptr);
        ASSERT_TRUE(Tab()->IsWindowVisible());
        ASSERT_NE(Article(), nullptr);
        Shot("road-1-topics");
    }

    ov::testing::DriveFixture drives;
    std::unique_ptr<RoadApp> app;
};

TEST_F(SearchRoad, ATopicTypedOpensItsBestArticle) {
    OpenTopics();
    Type("obsidian");
    Key(VK_RETURN);
    Shot("road-2-obsidian");
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
    EXPECT_EQ(Tab()->GetTopicQuery(), "obsidian");
    ASSERT_NE(Tab()->GetResultList()->GetReferenceList(), nullptr);
    EXPECT_GT(Tab()->GetResultList()->GetReferenceList()->GetCount(), 1);
    EXPECT_EQ(Frame()->GetCurrentFeatureWin(), Article());
    EXPECT_EQ(Article()->GetArticleRin(), 100003);

    // Another program's keyword search reaches the same tab in topic mode.
    ClickOn(Tab()->GetSwitchButton());
    Run();
    auto* asked = dynamic_cast<ISearchTab*>(Frame()->GetSearchTabWin());
    ASSERT_NE(asked, nullptr);
    asked->SearchFor(new CString("lava"), FALSE);
    Run();
    EXPECT_FALSE(Tab()->IsWordMode());
    EXPECT_EQ(Tab()->GetTopicQuery(), "lava");
    EXPECT_EQ(Article()->GetArticleRin(), 100005);
}

// The article's title is black while its text has the focus and grey while
// the search tab has it; closed with its button, the tab hands the focus
// back and the title turns black again.
TEST_F(SearchRoad, TheArticleTitleDarkensAgainWhenTheTabCloses) {
    OpenTopics();
    ASSERT_TRUE(::IsChild(Tab()->m_hWnd, ::GetFocus())) << "the reader types into the tab";
    // The darkest pixel of the title's band.
    const auto darkest = [&] {
        GdiFlush();
        CRect band(330, 4, 700, 38);
        Article()->ClientToScreen(&band);
        int least = 255;
        for (int y = band.top; y < band.bottom; ++y)
            for (int x = band.left; x < band.right; ++x) {
                const uint32_t c = RoadScreen().Pixel(x, y); // 0x00RRGGBB
                least = std::min({least, int(c >> 16 & 255), int(c >> 8 & 255), int(c & 255)});
            }
        return least;
    };
    EXPECT_GE(darkest(), 100) << "grey while the tab has the focus";
    CRect close = Tab()->GetCloseRect();
    CRect tab;
    Tab()->GetWindowRect(&tab);
    close.OffsetRect(tab.TopLeft());
    RoadScreen().InjectMouseMove(close.CenterPoint().x, close.CenterPoint().y);
    RoadScreen().InjectClick(close.CenterPoint().x, close.CenterPoint().y);
    Run();
    Shot("road-closed-tab");
    ASSERT_FALSE(Tab()->IsWindowVisible());
    const HWND focus = ::GetFocus();
    EXPECT_TRUE(focus && (focus == Article()->GetTextPane()->m_hWnd ||
                          ::IsChild(Article()->GetTextPane()->m_hWnd, focus)))
        << "the article's text has the focus";
    EXPECT_LT(darkest(), 40) << "and its title is black";
}

// The dialog of type T that the modal loop is waiting in, or null.
template <class T> T* Waiting() {
    return dynamic_cast<T*>(CWnd::FromHandle(::GetActiveWindow()));
}

TEST_F(SearchRoad, AWildcardWordInWordModeAsksForItsWordsFirst) {
    OpenTopics();
    ClickOn(Tab()->GetSwitchButton());
    Run();
    ASSERT_TRUE(Tab()->IsWordMode());
    Type("obsid*");
    int words = 0;
    std::string first;
    ov::testing::RunStepsWhileWaiting({[&] {
                                           CWildDlg* dlg = Waiting<CWildDlg>();
                                           ASSERT_NE(dlg, nullptr);
                                           CWildWordList* list = dlg->GetWordList();
                                           words = list->GetItemCount();
                                           first = static_cast<LPCTSTR>(
                                               list->GetItemText(list->GetItemAt(0)));
                                           CRect item, win;
                                           list->GetItemRect(0, &item);
                                           list->GetWindowRect(&win);
                                           RoadScreen().InjectClick(win.left + item.CenterPoint().x,
                                                                    win.top + item.CenterPoint().y);
                                       },
                                       [&] {
                                           Shot("road-3-wildcard-list");
                                           ClickOn(Waiting<CWildDlg>()->GetAcceptButton());
                                       }});
    Key(VK_RETURN);
    pl::user::SetBlockHandler(nullptr);
    Shot("road-4-wildcard-hits");
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
    EXPECT_GE(words, 1);
    EXPECT_EQ(first, "OBSIDIAN");
    EXPECT_EQ(Tab()->GetWordQuery(), "obsid*");
    ASSERT_NE(Tab()->GetResultList()->GetReferenceList(), nullptr);
    EXPECT_GT(Tab()->GetResultList()->GetReferenceList()->GetCount(), 0);
    EXPECT_EQ(Article()->GetArticleRin(), 100003);
}

TEST_F(SearchRoad, AMisspeltTopicIsCorrectedByTheSpellCheck) {
    OpenTopics();
    Type("obsidan");
    CString text, replacement;
    ov::testing::RunStepsWhileWaiting({[&] {
        CSpellCheckDlg* dlg = Waiting<CSpellCheckDlg>();
        ASSERT_NE(dlg, nullptr);
        text = dlg->GetText();
        dlg->GetReplacementEdit().GetWindowText(replacement);
        Shot("road-5-spell-check");
        ClickOn(&dlg->GetGoButton());
    }});
    Key(VK_RETURN);
    pl::user::SetBlockHandler(nullptr);
    Shot("road-6-spell-corrected");
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
    EXPECT_EQ(text, "Words that match: OBSIDAN");
    EXPECT_EQ(replacement, "OBSIDIAN");
    EXPECT_EQ(Tab()->GetTopicQuery(), "obsidian");
    CString shown;
    Tab()->GetTopicEntry()->GetEdit().GetWindowText(shown);
    EXPECT_EQ(shown, "obsidian");
    EXPECT_EQ(Article()->GetArticleRin(), 100003);
}

TEST_F(SearchRoad, FindSaysAWordThatIsNotInTheArticleAndMarksOneThatIs) {
    OpenTopics();
    Type("obsidian");
    Key(VK_RETURN);
    ASSERT_EQ(Article()->GetArticleRin(), 100003);
    EXPECT_FALSE(Article()->CanFindNext());
    auto typeAndEnter = [](const char* word) {
        return [word] {
            // The word replaces what the field holds.
            ::SendMessage(::GetFocus(), EM_SETSEL, 0, -1);
            for (const char* p = word; *p; ++p)
                RoadScreen().InjectChar(static_cast<BYTE>(*p));
            RoadScreen().InjectKey(VK_RETURN, true);
            RoadScreen().InjectChar('\r');
            RoadScreen().InjectKey(VK_RETURN, false);
        };
    };
    CString said;
    ov::testing::RunModalSteps(
        [&] {
            Frame()->SendMessage(WM_COMMAND, 9008, 0); // Edit, Find
            return 0;
        },
        {typeAndEnter("zzyzx"),
         [&] {
             auto* box =
                 dynamic_cast<CMessageBoxWin*>(CWnd::FromHandlePermanent(::GetActiveWindow()));
             ASSERT_NE(box, nullptr);
             box->GetWindowText(said);
             ClickOn(&box->GetOkButton());
             pl::clock::Advance(1000);
         },
         typeAndEnter("obsidian")});
    EXPECT_EQ(said, "FIND");
    Run();
    // The hits went to the article shown, which can now find the next one.
    EXPECT_EQ(Article()->GetArticleRin(), 100003);
    EXPECT_TRUE(Article()->CanFindNext());
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
}

// The program asked to close while a box that the search tab opened is up:
// by another program's WM_CLOSE (the box is answered, then the frame goes)
// or by SIGTERM (the box ends by itself). The tab and the frame must outlive
// the call that runs the box.
struct CloseDuringBox {
    const char* name;
    const char* typed; // what opens the box
    bool signal;
};

class SearchRoadClose : public SearchRoad, public ::testing::WithParamInterface<CloseDuringBox> {};

TEST_P(SearchRoadClose, TheFrameClosesOnceTheBoxHasEnded) {
    const CloseDuringBox c = GetParam();
    OpenTopics();
    Type(c.typed);
    HWND frame = Frame()->m_hWnd;
    bool boxUp = false, frameWhileBox = false;
    std::vector<std::function<void()>> steps{[&] {
        CWnd* box = CWnd::FromHandlePermanent(::GetActiveWindow());
        boxUp = box && (dynamic_cast<CSpellCheckDlg*>(box) || dynamic_cast<CMessageBoxWin*>(box));
        if (c.signal) {
            pl::user::CloseOnTerminationSignals();
            std::raise(SIGTERM);
        } else {
            ::PostMessage(frame, WM_CLOSE, 0, 0);
        }
    }};
    if (!c.signal)
        steps.push_back([&] {
            // The close waits for the reader's answer.
            frameWhileBox = ::IsWindow(frame) != FALSE;
            if (auto* spell = Waiting<CSpellCheckDlg>())
                ClickOn(&spell->GetGoButton());
            else if (auto* box = Waiting<CMessageBoxWin>())
                ClickOn(&box->GetOkButton());
        });
    ov::testing::RunStepsWhileWaiting(steps);
    Key(VK_RETURN);
    pl::user::SetBlockHandler(nullptr);
    for (int i = 0; i < 10 && ::IsWindow(frame); ++i) {
        pl::clock::Advance(100);
        Run();
    }
    pl::user::DefaultTerminationSignals();
    EXPECT_TRUE(boxUp);
    EXPECT_EQ(frameWhileBox, !c.signal);
    EXPECT_FALSE(::IsWindow(frame));
}

INSTANTIATE_TEST_SUITE_P(SearchRoad, SearchRoadClose,
                         ::testing::Values(CloseDuringBox{"SpellCheckClosed", "obsidan", false},
                                           CloseDuringBox{"SpellCheckSignalled", "obsidan", true},
                                           CloseDuringBox{"NoTopicsClosed", "zzyzxq", false},
                                           CloseDuringBox{"NoTopicsSignalled", "zzyzxq", true}),
                         [](const auto& i) { return std::string(i.param.name); });

// Enter and Escape answer the search tab's boxes; Enter in the spell check
// presses its default button, Go.
struct KeyOnBox {
    const char* name;
    const char* typed;
    UINT key;
};

class SearchRoadKeys : public SearchRoad, public ::testing::WithParamInterface<KeyOnBox> {};

TEST_P(SearchRoadKeys, AnswerTheBox) {
    const KeyOnBox c = GetParam();
    OpenTopics();
    Type(c.typed);
    CString spellText;
    bool stillUp = false;
    ov::testing::RunStepsWhileWaiting({[&] {
                                           if (auto* spell = Waiting<CSpellCheckDlg>())
                                               spellText = spell->GetText();
                                           RoadScreen().InjectKey(c.key, true);
                                           RoadScreen().InjectKey(c.key, false);
                                       },
                                       [&] {
                                           // The same box still up: the key did not
                                           // answer it (another may follow it).
                                           stillUp = spellText.IsEmpty()
                                                         ? Waiting<CMessageBoxWin>() != nullptr
                                                         : Waiting<CSpellCheckDlg>() != nullptr;
                                           if (auto* spell = Waiting<CSpellCheckDlg>())
                                               ClickOn(&spell->GetGoButton());
                                           else if (auto* box = Waiting<CMessageBoxWin>())
                                               ClickOn(&box->GetOkButton());
                                       }});
    Key(VK_RETURN);
    pl::user::SetBlockHandler(nullptr);
    EXPECT_FALSE(stillUp);
    if (c.key == VK_RETURN && !spellText.IsEmpty()) {
        EXPECT_EQ(Tab()->GetTopicQuery(), "obsidian");
    }
}

INSTANTIATE_TEST_SUITE_P(SearchRoad, SearchRoadKeys,
                         ::testing::Values(KeyOnBox{"SpellCheckEnterIsGo", "obsidan", VK_RETURN},
                                           KeyOnBox{"SpellCheckEscape", "obsidan", VK_ESCAPE},
                                           KeyOnBox{"NoTopicsEnter", "zzyzxq", VK_RETURN},
                                           KeyOnBox{"NoTopicsEscape", "zzyzxq", VK_ESCAPE}),
                         [](const auto& i) { return std::string(i.param.name); });

} // namespace
