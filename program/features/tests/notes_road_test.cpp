// Highlights, sticky notes and printing by input alone on the headless
// desktop, over the sample disc: an article found from the start screen, a
// passage marked with the ToolKit's highlighter, a note written with its
// Sticky Note button; the program closed, or killed, and started again, the
// same article shows both. A note dragged to another gap, listed and deleted;
// the glossary printed to a PDF whose text reads back whole.
#include "articles/notes/HiliteRecordSet.h"
#include "articles/notes/StickyNoteWnd.h"
#include "articles/notes/StickyRecordSet.h"
#include "articles/notes/UserDataFile.h"
#include "articles/textpane/ArticleTextPane.h"
#include "articles/window/ArticleMainWin.h"
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "platform/afx/mem_file.h"
#include "platform/print/print.h"
#include "program/features/ArticleWindows.h"
#include "program/features/SearchWindows.h"
#include "program/features/tests/RoadProgram.h"
#include "program/frame/BaseWindow.h"
#include "program/frame/MenuCommands.h"
#include "program/toolbar/OVToolbar.h"
#include "search/engine/SearchEngine.h"
#include "testing/drive_fixture.h"
#include "testing/input_script.h"
#include "ui/controls/DibButton.h"
#include "ui/lists/OVListWindow.h"
#include "ui/printsel/PrintSelectionWnd.h"
#include "ui/toolkit/Toolkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using ov::testing::RoadScreen;

// The program as main.cpp makes it; the reader starts with Topics.
using RoadApp = ov::testing::RoadAppOf<ov::testing::kRoadSearch>;

// An article paragraph of the corpus as plain text: emphasis marks and link
// targets dropped, no blanks at all (the printed lines break anywhere).
std::string Squeezed(const std::string& line) {
    std::string out;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line.compare(i, 2, "[[") == 0) {
            const size_t bar = line.find('|', i), end = line.find("]]", i);
            if (bar != std::string::npos && end != std::string::npos && bar < end) {
                out += Squeezed(line.substr(bar + 1, end - bar - 1));
                i = end + 1;
                continue;
            }
        }
        if (line[i] == '*' || std::isspace(static_cast<unsigned char>(line[i])))
            continue;
        out += line[i];
    }
    return out;
}

// Set for the run of this program that the kill test starts: the file it
// writes once the reader's work is done, and the folder of the drives it uses.
constexpr char kKilledRunReady[] = "OV_NOTES_KILLED_RUN_READY";
constexpr char kKilledRunDrives[] = "OV_NOTES_KILLED_RUN_DRIVES";

class NotesRoad : public ::testing::Test {
protected:
    void SetUp() override {
        ov::testing::OpenRoadDesktop(1024, 768);
        if (const char* other = std::getenv(kKilledRunDrives)) {
            // The killed run works on the drives of the run that kills it.
            pl::DriveTable& table = drives.table();
            for (pl::DriveEntry entry : table.drives)
                if (entry.letter == 'C' || entry.letter == 'D') {
                    entry.hostRoot = std::string(other) + (entry.letter == 'C' ? "/c" : "/d");
                    table.Set(entry);
                }
            drives.Apply();
            return;
        }
        const std::string disc = drives.discRoot();
        ov::testing::BuildSampleDisc(disc, drives.dir() / "scratch");
        ov::testing::InstallRoadProgramFiles(drives, "ov_res2.dll");
        ov::authoring::WriteMainDatabase(drives.programFolder() + "/ov01k7.mdb",
                                         ov::authoring::GenerateCorpus(20));
    }
    void TearDown() override {
        Close();
        ov::testing::FinishRoadDesktop();
    }
    // The program ends as the reader ends it: the frame's close.
    void Close() {
        pl::user::SetBlockHandler(nullptr);
        if (app && app->m_pMainWnd) {
            app->m_pMainWnd->SendMessage(WM_CLOSE);
            Run();
        }
        ov::testing::CloseRoadDesktop(app.get());
        app.reset();
        CWnd::DeleteTempMap();
    }
    void Run() { pl::user::RunUntilIdle(); }
    // A reader's pause, so two clicks never make a double click.
    void Pause() {
        pl::user::AdvanceTime(700);
        Run();
    }
    static void ClickAt(CPoint p) { ov::testing::RoadPacedClickAt(p); }
    static void ClickOn(CWnd* w) { ov::testing::RoadPacedClickOn(w); }
    // The left button pressed at one point, moved over the way and let go at the last.
    void Drag(const std::vector<CPoint>& way) {
        Pause();
        RoadScreen().InjectMouseMove(way.front().x, way.front().y);
        Run();
        RoadScreen().InjectMouseButton(way.front().x, way.front().y, 0, true);
        Run();
        for (size_t i = 1; i < way.size(); ++i) {
            RoadScreen().InjectMouseMove(way[i].x, way[i].y);
            Run();
        }
        RoadScreen().InjectMouseButton(way.back().x, way.back().y, 0, false);
        Run();
    }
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
    void Shot(const char* name) {
        const char* dir = std::getenv("OV_NOTES_SHOTS");
        if (!dir || !*dir)
            return;
        GdiFlush();
        RoadScreen().SavePng(std::string(dir) + "/" + name + ".png");
    }
    CBaseWindow* Frame() { return app->GetMainWindow(); }
    CArticleMainWin* Article() {
        return dynamic_cast<CArticleMainWin*>(Frame()->GetArticleMainWin());
    }
    CArticleTextPane* Pane() { return Article()->GetTextPane(); }
    CToolkit* Kit() { return Frame()->GetToolbar()->GetToolkit(); }

    // The program started afresh, with an article found from the start screen.
    void StartAndOpen(const char* title, long rin) {
        app = std::make_unique<RoadApp>();
        app->SetCurrentHandles();
        ASSERT_TRUE(app->InitInstance());
        Run();
        ASSERT_NE(Frame(), nullptr);
        ASSERT_NE(Article(), nullptr);
        Type(title);
        Key(VK_RETURN);
        ASSERT_EQ(Article()->GetArticleRin(), rin);
        ASSERT_NE(Pane(), nullptr);
    }
    void StartAndOpenObsidian() { StartAndOpen("obsidian", 100003); }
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
    // A highlighter drag from one character to another of the first section.
    void DragOverText(long from, long to) {
        const CPoint a = CharPoint(from), b = CharPoint(to);
        Drag({a, CPoint(a.x + 1, a.y), CPoint((a.x + b.x) / 2, a.y), b});
    }
    // The marks the store holds for the article shown.
    unsigned Marks() {
        CHiliteList* list = Pane()->GetHiliteStore()->GetHilites(100003);
        return list ? list->GetCount() : 0;
    }
    // Sticky Note: the note window comes up, the reader types and places it.
    // Whether the window came up.
    bool WriteNote(const char* text) {
        bool windowUp = false;
        ov::testing::RunStepsWhileWaiting(
            {[&] {
                 auto* w = dynamic_cast<CStickyNoteWnd*>(CWnd::GetActiveWindow());
                 windowUp = w != nullptr;
                 if (!w)
                     return;
                 ClickOn(w->GetDlgItem(CStickyNoteWnd::IDC_SN_TEXT));
                 for (const char* p = text; *p; ++p)
                     RoadScreen().InjectChar(static_cast<BYTE>(*p));
             },
             [&] {
                 Shot("notes-2-writing");
                 if (auto* w = dynamic_cast<CStickyNoteWnd*>(CWnd::GetActiveWindow()))
                     ClickOn(w->GetDlgItem(CStickyNoteWnd::IDC_SN_PLACE));
             }});
        PressKitButton(CToolkit::idStickyNote);
        Run();
        pl::user::SetBlockHandler(nullptr);
        return windowUp;
    }
    // The notes sticky.nte holds now (the file, not the program's store).
    struct SavedNote {
        CString text;
        DWORD rin = 0;
        std::array<WORD, 4> position{};
    };
    std::vector<SavedNote> NotesOnDisc() {
        std::string bytes = ov::testing::ReadHostFile(drives.programFolder() + "/sticky.nte");
        CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
        CObArray arr;
        EXPECT_TRUE(ReadUserDataArchive(file, arr, RUNTIME_CLASS(CStickyNote)));
        std::vector<SavedNote> notes;
        for (INT_PTR i = 0; i < arr.GetSize(); ++i) {
            auto* n = static_cast<CStickyNote*>(arr.GetAt(i));
            notes.push_back({n->m_strText, n->m_dwRin, n->m_wPosition});
            delete n;
        }
        return notes;
    }
    // The desktop point in the middle of a line of the pane, at x in it.
    CPoint LinePoint(int line, int x) {
        CPoint p(x, (line - Pane()->GetTopLine()) * Pane()->GetLineHeight() +
                        Pane()->GetLineHeight() / 2);
        Pane()->ClientToScreen(&p);
        return p;
    }
    // The last line of the first gap on screen after `line` that belongs to
    // another paragraph; -1 when there is none.
    int NextGapAfter(int line) {
        CRect client;
        Pane()->GetClientRect(&client);
        const int last = Pane()->GetTopLine() + client.Height() / Pane()->GetLineHeight() - 1;
        const TextLineRecord& from = Pane()->GetLine(line);
        for (int l = line + 1; l < last && l + 1 < Pane()->GetLineCount(); ++l) {
            const TextLineRecord& r = Pane()->GetLine(l);
            const bool gap = r.length == 0 && !r.IsItem();
            if (!gap || (r.section == from.section && r.paragraph == from.paragraph))
                continue;
            while (l + 1 < last && Pane()->GetLine(l + 1).length == 0 &&
                   !Pane()->GetLine(l + 1).IsItem())
                ++l;
            return l;
        }
        return -1;
    }
    // The line an icon stands on.
    int IconLine(int i) {
        CRect r;
        Pane()->GetStickyButton(i)->GetWindowRect(&r);
        Pane()->ScreenToClient(&r);
        return Pane()->GetTopLine() + r.top / Pane()->GetLineHeight();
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
    DragOverText(2, 20);
    EXPECT_EQ(Marks(), 1u);
    EXPECT_TRUE(Pane()->HasHighlights());
    Shot("notes-1-marked");

    EXPECT_TRUE(WriteNote("See the glass"));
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

TEST_F(NotesRoad, ANoteDraggedToAnotherGapIsListedAndDeleted) {
    StartAndOpenObsidian();
    ASSERT_TRUE(WriteNote("See the glass"));
    ASSERT_EQ(Pane()->GetStickyIconCount(), 1);
    const int from = IconLine(0);
    const int to = NextGapAfter(from);
    ASSERT_GT(to, from);
    const TextLineRecord target = Pane()->GetLine(to);

    // The icon dragged down and let go on the other gap.
    CRect icon;
    Pane()->GetStickyButton(0)->GetWindowRect(&icon);
    const CPoint drop = LinePoint(to, 13);
    Drag({icon.CenterPoint(), CPoint(icon.CenterPoint().x + 2, icon.CenterPoint().y + 4),
          CPoint(drop.x, (icon.CenterPoint().y + drop.y) / 2), drop});
    Shot("notes-5-dragged");
    ASSERT_EQ(Pane()->GetStickyIconCount(), 1);
    const CStickyPosition& moved = Pane()->GetStickyPosition(0);
    EXPECT_EQ(moved.GetWord(0), static_cast<WORD>(target.section));
    EXPECT_EQ(moved.GetWord(1), static_cast<WORD>(target.paragraph));
    EXPECT_EQ(moved.GetWord(2), 0);
    EXPECT_EQ(moved.GetWord(3), static_cast<WORD>(target.offset & 0xFFFF));
    EXPECT_EQ(IconLine(0), to);
    EXPECT_TRUE(Pane()->GetStickyButton(0)->IsWindowVisible());
    // The new place is saved at once.
    std::vector<SavedNote> saved = NotesOnDisc();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].text, "See the glass");
    EXPECT_EQ(saved[0].position[0], moved.GetWord(0));
    EXPECT_EQ(saved[0].position[1], moved.GetWord(1));
    EXPECT_EQ(saved[0].position[3], moved.GetWord(3));

    // A click on the icon opens the note; "SN List" lists it; its line
    // chosen and "SN Delete" deletes it.
    CString shown;
    int lines = -1;
    ov::testing::RunStepsWhileWaiting(
        {[&] {
             auto* w = dynamic_cast<CStickyNoteWnd*>(CWnd::GetActiveWindow());
             if (!w)
                 return;
             w->GetDlgItem(CStickyNoteWnd::IDC_SN_TEXT)->GetWindowText(shown);
             ClickOn(w->GetDlgItem(CStickyNoteWnd::IDC_SN_LIST));
         },
         [&] {
             auto* w = dynamic_cast<CStickyNoteWnd*>(CWnd::GetActiveWindow());
             if (!w)
                 return;
             lines = w->GetList()->GetCount();
             CRect line;
             w->GetList()->GetItemRect(0, &line);
             w->GetList()->ClientToScreen(&line);
             ClickAt(line.CenterPoint());
             Shot("notes-6-listed");
         },
         [&] {
             if (auto* w = dynamic_cast<CStickyNoteWnd*>(CWnd::GetActiveWindow()))
                 ClickOn(w->GetDlgItem(CStickyNoteWnd::IDC_SN_DELETE));
         }});
    Pane()->GetStickyButton(0)->GetWindowRect(&icon);
    ClickAt(icon.CenterPoint());
    Run();
    pl::user::SetBlockHandler(nullptr);
    EXPECT_EQ(shown, "See the glass");
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(Pane()->GetStickyIconCount(), 0);
    EXPECT_TRUE(NotesOnDisc().empty());
    Shot("notes-7-deleted");
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
}

TEST_F(NotesRoad, AKilledProgramStartsAgainWithEveryNoteAndMark) {
    if (const char* ready = std::getenv(kKilledRunReady)) {
        // The run that is killed: the reader's work, then nothing but waiting.
        StartAndOpenObsidian();
        if (!HasFailure()) {
            PressKitButton(CToolkit::idHighlighter);
            DragOverText(2, 60);
            DragOverText(23, 28); // begun on the mark: erases its middle
        }
        const bool worked = !HasFailure() && Marks() == 2 && WriteNote("Killed after this") &&
                            Pane()->GetStickyIconCount() == 1;
        Shot("notes-8-before-kill");
        std::ofstream(std::string(ready) + ".part") << (worked ? "y" : "n");
        fs::rename(std::string(ready) + ".part", ready);
        // Waits to be killed; ends by itself only when the killer is gone.
        const pid_t killer = ::getppid();
        while (worked && ::getppid() == killer)
            ::usleep(100000);
        if (worked)
            std::_Exit(3);
        FAIL() << "the reader's work went wrong";
    }
    // This test program again, on the same drives: no close, no destructor,
    // nothing but what was saved as the reader went.
    const std::string ready = drives.dir() / "ready";
    const std::string tmp = drives.dir() / "killed-tmp";
    fs::create_directories(tmp);
    const ::testing::TestInfo* me = ::testing::UnitTest::GetInstance()->current_test_info();
    ::setenv(kKilledRunReady, ready.c_str(), 1);
    ::setenv(kKilledRunDrives, drives.dir().path().c_str(), 1);
    ::setenv("TMPDIR", tmp.c_str(), 1); // what the killed run leaves stays in ours
    const pid_t child = ov::testing::StartProgram(
        fs::read_symlink("/proc/self/exe").string(),
        {std::string("--gtest_filter=") + me->test_suite_name() + "." + me->name()},
        drives.dir() / "killed.out", drives.dir() / "killed.err");
    ::unsetenv(kKilledRunReady);
    ::unsetenv(kKilledRunDrives);
    ::unsetenv("TMPDIR");
    ASSERT_GT(child, 0);
    int status = 0;
    bool exited = false;
    for (int i = 0; i < 1800 && !fs::exists(ready) && !exited; ++i) {
        ::usleep(100000);
        exited = ::waitpid(child, &status, WNOHANG) == child;
    }
    const std::string said = ov::testing::ReadHostFile(ready);
    if (!exited) {
        ::kill(child, SIGKILL);
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    }
    ASSERT_EQ(said, "y") << ov::testing::ReadHostFile(drives.dir() / "killed.out")
                         << ov::testing::ReadHostFile(drives.dir() / "killed.err");

    StartAndOpenObsidian();
    EXPECT_EQ(Marks(), 2u);
    ASSERT_EQ(Pane()->GetStickyIconCount(), 1);
    EXPECT_TRUE(Pane()->GetStickyButton(0)->IsWindowVisible());
    std::vector<SavedNote> saved = NotesOnDisc();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].text, "Killed after this");
    Shot("notes-9-after-kill");
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
}

TEST_F(NotesRoad, PrintChosenWithTheMouseLeavesTheMenuClosed) {
    // File pointed at on the bar, Print... clicked in its pop-up, PRINT in the
    // print window: once printed, no menu is left open and the loop ends.
    StartAndOpen("geology", 100035);
    ov::testing::TempDir scratch;
    const std::string pdf = scratch / "glossary.pdf";
    pl::print::PrintDialogAnswer answer;
    answer.printer = pl::print::kFilePrinterName;
    answer.file = pdf;
    pl::print::AnswerNextPrintDialog(answer);
    HWND frame = Frame()->GetSafeHwnd();
    HMENU bar = ::GetMenu(frame), file = ::GetSubMenu(bar, 0);
    UINT printAt = 0;
    while (printAt < static_cast<UINT>(::GetMenuItemCount(file)) &&
           ::GetMenuItemID(file, static_cast<int>(printAt)) != ID_OV_FILE_PRINT)
        ++printAt;
    auto centre = [frame](HMENU m, UINT item) {
        RECT r{};
        EXPECT_TRUE(::GetMenuItemRect(frame, m, item, &r)) << item;
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    bool printed = false;
    ov::testing::RunStepsWhileWaiting(
        // The menu's own loop takes the mouse: nothing is pumped from here.
        {[&] {
             const CPoint at = centre(file, printAt);
             RoadScreen().InjectMouseMove(at.x, at.y);
             RoadScreen().InjectClick(at.x, at.y);
         },
         [&] {
             auto* w = dynamic_cast<CPrintSelectionWnd*>(CWnd::GetActiveWindow());
             if (!w)
                 return;
             ClickOn(w->GetPrintButton());
             printed = true;
         }});
    // Pointing at File is enough: the frame drops its menu under the pointer.
    Pause();
    const CPoint fileAt = centre(bar, 0);
    RoadScreen().InjectMouseMove(fileAt.x, fileAt.y);
    Run();
    pl::user::SetBlockHandler(nullptr);
    Shot("notes-13-after-mouse-print");
    EXPECT_TRUE(printed);
    EXPECT_TRUE(ov::testing::HostFileExists(pdf));
    EXPECT_EQ(::FindWindow(MAKEINTRESOURCE(32768), nullptr), nullptr);
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
}

TEST_F(NotesRoad, ThePrintedGlossaryReadsBackWhole) {
    // The glossary has 200 sections; File, Print..., PRINT with the entire
    // article chosen, and the print dialog sends it to a file.
    StartAndOpen("geology", 100035);
    ov::testing::TempDir scratch;
    const std::string pdf = scratch / "glossary.pdf";
    pl::print::PrintDialogAnswer answer;
    answer.printer = pl::print::kFilePrinterName;
    answer.file = pdf;
    pl::print::AnswerNextPrintDialog(answer);
    // Alt+F opens the File menu, P chooses Print...; the menu's own loop
    // takes the keys, so no message is pumped while it runs.
    auto press = [](UINT vk, char c) {
        RoadScreen().InjectKey(vk, true);
        if (c)
            RoadScreen().InjectChar(static_cast<BYTE>(c));
        RoadScreen().InjectKey(vk, false);
    };
    bool chosen = false, menuOpen = false;
    ov::testing::RunStepsWhileWaiting(
        {[&] {
             menuOpen = ::FindWindow(MAKEINTRESOURCE(32768), nullptr) != nullptr;
             Shot("notes-10-file-menu");
             press('P', 'p');
         },
         [&] {
             auto* w = dynamic_cast<CPrintSelectionWnd*>(CWnd::GetActiveWindow());
             if (!w)
                 return;
             Shot("notes-11-print-choice");
             chosen = (w->GetPrintFlags() & CPrintSelectionWnd::kEntireArticle) != 0;
             ClickOn(w->GetPrintButton());
         }});
    Pause();
    RoadScreen().InjectKey(VK_MENU, true);
    press('F', 'f');
    RoadScreen().InjectKey(VK_MENU, false);
    Run();
    pl::user::SetBlockHandler(nullptr);
    EXPECT_TRUE(menuOpen);
    EXPECT_TRUE(chosen);
    ASSERT_TRUE(ov::testing::HostFileExists(pdf));
    const ov::testing::ProgramRun text =
        ov::testing::RunProgram(OV_PDFTOTEXT, {pdf, "-"}, scratch.path());
    ASSERT_EQ(text.code, 0) << text.err;
    EXPECT_NE(text.out.find("Page 2"), std::string::npos);
    // Every paragraph of the article's source is there whole, in order, once
    // the furniture of each page is taken out.
    std::string body;
    std::istringstream pages(text.out);
    int pageCount = 0;
    std::string last;
    for (std::string l; std::getline(pages, l); last = l.empty() ? last : l) {
        if (!l.empty() && l[0] == '\f') // pdftotext's page break
            l.erase(0, 1);
        const bool title = l == "GEOLOGY, GLOSSARY OF" && last == "Printed from Orvalen";
        pageCount += l == "Printed from Orvalen" ? 1 : 0;
        if (!title && l != "Printed from Orvalen" && l != "From Orvalen" && l.rfind("Page ", 0))
            body += l + "\n";
    }
    EXPECT_GE(pageCount, 4);
    const std::string printed = Squeezed(body);
    std::ifstream source(std::string(OV_ARTICLE_CORPUS) + "/100035.art");
    std::string line;
    size_t at = 0;
    int paragraphs = 0;
    while (std::getline(source, line)) {
        const size_t colon = line.find(": ");
        const bool directive =
            colon != std::string::npos &&
            std::all_of(line.begin(), line.begin() + static_cast<long>(colon),
                        [](char c) { return std::islower(static_cast<unsigned char>(c)); });
        if (line.empty() || directive)
            continue;
        const std::string want = Squeezed(line);
        const size_t found = printed.find(want, at);
        ASSERT_NE(found, std::string::npos) << "lost: " << line;
        at = found + want.size();
        ++paragraphs;
    }
    EXPECT_GE(paragraphs, 200);
    if (const char* dir = std::getenv("OV_NOTES_SHOTS"); dir && *dir)
        ov::testing::RunProgram(
            OV_PDFTOPPM,
            {"-r", "60", "-png", "-f", "1", "-l", "2", pdf, std::string(dir) + "/notes-12-printed"},
            scratch.path());
    EXPECT_TRUE(app->messages.empty()) << app->messages.front();
}

} // namespace
