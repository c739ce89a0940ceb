// Highlights and sticky notes by input alone on the headless desktop, over
// the sample disc: an article found from the start screen, a passage marked
// with the ToolKit's highlighter, a note written with its Sticky Note
// button; the program closed and started again, the same article shows both.
#include "articles/notes/HiliteRecordSet.h"
#include "articles/notes/StickyNoteWnd.h"
#include "articles/textpane/ArticleTextPane.h"
#include "articles/window/ArticleMainWin.h"
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "platform/kernel/clock.h"
#include "platform/mm/wave_out.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "program/app/OVApp.h"
#include "program/features/ArticleWindows.h"
#include "program/features/SearchWindows.h"
#include "program/frame/BaseWindow.h"
#include "program/mainmenu/MainMenu.h"
#include "program/mainmenu/MainMenuWnd.h"
#include "program/toolbar/OVToolbar.h"
#include "search/engine/SearchEngine.h"
#include "testing/drive_fixture.h"
#include "testing/input_script.h"
#include "testing/run_program.h"
#include "ui/toolkit/Toolkit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

pl::HeadlessScreen& Screen() {
    return static_cast<pl::HeadlessScreen&>(pl::GetScreen());
}

// The program as main.cpp makes it; the reader starts with Topics.
class RoadApp : public COVApp {
public:
    int DoMessageBox(LPCSTR prompt, UINT, UINT) override {
        messages.push_back(prompt ? prompt : "");
        return IDOK;
    }
    std::vector<std::string> messages;

protected:
    void OnStartScreenWaiting() override {
        CMainMenuWnd* menu = GetMainMenu();
        ASSERT_NE(menu, nullptr);
        const MenuButtonRecord& r = menu->GetRecord(3); // Topics
        CPoint centre((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        menu->ClientToScreen(&centre);
        Screen().InjectMouseMove(centre.x, centre.y);
        Screen().InjectClick(centre.x, centre.y);
    }
    CBaseWindow* MakeFrame() override {
        CBaseWindow* frame = COVApp::MakeFrame();
        RegisterArticleWindows(*frame);
        RegisterSearchWindows(*frame, GetSearchEngine());
        return frame;
    }
};

class NotesRoad : public ::testing::Test {
protected:
    void SetUp() override {
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(1024, 768));
        pl::user::Reset();
        pl::clock::UseVirtual(true);
        pl::mm::SetAudioSink(pl::mm::MakeRecordingSink());
        ResetMainMenuState();
        const std::string disc = drives.discRoot();
        const std::string scratch = drives.dir() / "scratch";
        fs::create_directories(scratch);
        auto run = [&](const std::string& tool, std::vector<std::string> args) {
            const ov::testing::ProgramRun r = ov::testing::RunProgram(tool, args, scratch);
            ASSERT_EQ(r.code, 0) << tool << ": " << r.err;
        };
        run(OV_OVDISC,
            {disc, "--libraries", OV_RESOURCE_DIR, "--texts", OV_TEXT_DIR, "--label", "OV01K7MS"});
        run(OV_OVARTICLES, {"--disc", disc});
        run(OV_OVKEYWORD, {"--disc", disc});
        run(OV_OVSUBJECT, {"--disc", disc});
        fs::copy_file(disc + "/INFO_DAT/TITLELNK.DAT", drives.programFolder() + "/TITLELNK.DAT",
                      fs::copy_options::overwrite_existing);
        drives.File('C', "OV01K7MS/ov_res2.dll",
                    ReadFile(std::string(OV_RESOURCE_DIR) + "/ov_res2.dll"));
        ov::authoring::WriteMainDatabase(drives.programFolder() + "/ov01k7.mdb",
                                         ov::authoring::GenerateCorpus(20));
    }
    void TearDown() override {
        Close();
        pl::user::Reset();
        pl::mm::SetAudioSink(nullptr);
        pl::clock::UseVirtual(false);
    }
    // The program ends as the reader ends it: the frame's close.
    void Close() {
        pl::user::SetBlockHandler(nullptr);
        if (app) {
            if (CWnd* main = app->m_pMainWnd) {
                main->SendMessage(WM_CLOSE);
                Run();
                if (app->m_pMainWnd && ::IsWindow(main->m_hWnd))
                    main->DestroyWindow();
            }
            app->ExitInstance();
        }
        ResetMainMenuState();
        app.reset();
        CWnd::DeleteTempMap();
    }
    void Run() { pl::user::RunUntilIdle(); }
    // A reader's pause, so two clicks never make a double click.
    void Pause() {
        pl::user::AdvanceTime(700);
        Run();
    }
    void ClickAt(CPoint p) {
        Pause();
        Screen().InjectMouseMove(p.x, p.y);
        Run();
        Screen().InjectClick(p.x, p.y);
        Run();
    }
    void ClickOn(CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        ClickAt(r.CenterPoint());
    }
    void Type(const char* text) {
        for (const char* p = text; *p; ++p)
            Screen().InjectChar(static_cast<BYTE>(*p));
        Run();
    }
    void Key(UINT vk) {
        Screen().InjectKey(vk, true);
        Screen().InjectKey(vk, false);
        Run();
    }
    void Shot(const char* name) {
        const char* dir = std::getenv("OV_NOTES_SHOTS");
        if (!dir || !*dir)
            return;
        GdiFlush();
        Screen().SavePng(std::string(dir) + "/" + name + ".png");
    }
    CBaseWindow* Frame() { return app->GetMainWindow(); }
    CArticleMainWin* Article() {
        return dynamic_cast<CArticleMainWin*>(Frame()->GetArticleMainWin());
    }
    CArticleTextPane* Pane() { return Article()->GetTextPane(); }
    CToolkit* Kit() { return Frame()->GetToolbar()->GetToolkit(); }

    // The program started afresh, with the article found from the start screen.
    void StartAndOpenObsidian() {
        app = std::make_unique<RoadApp>();
        app->SetCurrentHandles();
        ASSERT_TRUE(app->InitInstance());
        Run();
        ASSERT_NE(Frame(), nullptr);
        ASSERT_NE(Article(), nullptr);
        Type("obsidian");
        Key(VK_RETURN);
        ASSERT_EQ(Article()->GetArticleRin(), 100003);
        ASSERT_NE(Pane(), nullptr);
    }
    // The ToolKit rolled down under its button, then one of its buttons pressed.
    void PressKitButton(UINT id) {
        if (!Kit() || Kit()->GetState() != CFilmStripScrollWnd::kOpen) {
            ClickOn(Frame()->GetToolbar()->GetButton(COVToolbar::idToolKit));
            for (int i = 0; i < 40 && Kit() && Kit()->IsAnimating(); ++i)
                Pause();
        }
        ASSERT_NE(Kit(), nullptr);
        ASSERT_EQ(Kit()->GetState(), CFilmStripScrollWnd::kOpen);
        ClickOn(Kit()->GetButton(id));
    }
    // The desktop point on character `offset` of the first section.
    CPoint CharPoint(long offset) {
        CArticleTextPane* pane = Pane();
        CClientDC dc(pane);
        for (int line = pane->GetTopLine(); line < pane->GetLineCount(); ++line) {
            const TextLineRecord& r = pane->GetLine(line);
            if (r.length == 0 || r.section != 0 || offset < static_cast<long>(r.offset) ||
                offset >= static_cast<long>(r.offset + r.length))
                continue;
            for (int x = 1; x < 2000; ++x)
                if (pane->DrawTextLine(&dc, line, x, nullptr) == offset) {
                    CPoint p(x + 1, (line - pane->GetTopLine()) * pane->GetLineHeight() + 8);
                    pane->ClientToScreen(&p);
                    return p;
                }
        }
        ADD_FAILURE() << "no x for offset " << offset;
        return CPoint(0, 0);
    }
    // The marks the store holds for the article shown.
    unsigned Marks() {
        CHiliteList* list = Pane()->GetHiliteStore()->GetHilites(100003);
        return list ? list->GetCount() : 0;
    }

    ov::testing::DriveFixture drives;
    std::unique_ptr<RoadApp> app;
};

TEST_F(NotesRoad, AMarkAndANoteOutliveTheProgram) {
    StartAndOpenObsidian();
    ASSERT_EQ(Marks(), 0u);
    ASSERT_EQ(Pane()->GetStickyIconCount(), 0);

    // The highlighter on, a drag over a few words marks them.
    PressKitButton(CToolkit::idHighlighter);
    ASSERT_TRUE(Pane()->IsHighlighterOn());
    const CPoint from = CharPoint(2), to = CharPoint(20);
    Pause();
    Screen().InjectMouseMove(from.x, from.y);
    Run();
    Screen().InjectMouseButton(from.x, from.y, 0, true);
    Run();
    for (const CPoint p : {CPoint(from.x + 1, from.y), CPoint((from.x + to.x) / 2, from.y), to}) {
        Screen().InjectMouseMove(p.x, p.y);
        Run();
    }
    Screen().InjectMouseButton(to.x, to.y, 0, false);
    Run();
    EXPECT_EQ(Marks(), 1u);
    EXPECT_TRUE(Pane()->HasHighlights());
    Shot("notes-1-marked");

    // Sticky Note: the note window comes up, the reader types and places it.
    bool windowUp = false;
    ov::testing::RunStepsWhileWaiting(
        {[&] {
             auto* w = dynamic_cast<CStickyNoteWnd*>(CWnd::GetActiveWindow());
             windowUp = w != nullptr;
             if (!w)
                 return;
             ClickOn(w->GetDlgItem(CStickyNoteWnd::IDC_SN_TEXT));
             for (const char* p = "See the glass"; *p; ++p)
                 Screen().InjectChar(static_cast<BYTE>(*p));
         },
         [&] {
             Shot("notes-2-writing");
             auto* w = dynamic_cast<CStickyNoteWnd*>(CWnd::GetActiveWindow());
             if (w)
                 ClickOn(w->GetDlgItem(CStickyNoteWnd::IDC_SN_PLACE));
         }});
    PressKitButton(CToolkit::idStickyNote);
    Run();
    pl::user::SetBlockHandler(nullptr);
    EXPECT_TRUE(windowUp);
    EXPECT_EQ(Pane()->GetStickyIconCount(), 1);
    Shot("notes-3-placed");
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();

    // Closed and started again: the mark and the note are back on the article.
    Close();
    pl::user::Reset();
    StartAndOpenObsidian();
    EXPECT_EQ(Marks(), 1u);
    EXPECT_TRUE(Pane()->HasHighlights());
    ASSERT_EQ(Pane()->GetStickyIconCount(), 1);
    EXPECT_TRUE(Pane()->GetStickyButton(0)->IsWindowVisible());
    Shot("notes-4-again");
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
}

} // namespace
