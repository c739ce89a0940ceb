// The Month In Brief pane on the headless desktop, driven by input: the
// newest month with its headings and picture, a day scrolled to the top,
// months without a file (text or update prompt), a corrupted file, hostile
// names and rich text, the Edit commands, and printing.
#include "authoring/articles/GifWriter.h"
#include "authoring/onlineservice/MonthInBriefFile.h"
#include "core/mainwin/FeatureWindowId.h"
#include "core/mainwin/Messages.h"
#include "online/month/MonthInBriefWnd.h"
#include "online/month/MonthMessages.h"
#include "platform/fs/path.h"
#include "platform/kernel/global_memory.h"
#include "platform/print/print.h"
#include "testing/temp_dir.h"
#include "testing/ui_desktop.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using ov::testing::UiTest;

namespace {

// Draws diagonal stripes: a pixel takes the second colour where x + y is a multiple of 5. Pixels
// are appended row by row, w * h in all.
std::string Gif(int w, int h) {
    ov::authoring::IndexedPicture p;
    p.width = w;
    p.height = h;
    p.colours = {{{250, 250, 240}}, {{200, 30, 30}}};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.pixels.push_back((x + y) % 5 == 0 ? 1 : 0);
    const std::vector<uint8_t> bytes = ov::authoring::WriteGif(p);
    return std::string(bytes.begin(), bytes.end());
}

// A month file as the service writes it: a comment, the picture line and
// the records, each "day|entry".
std::string MonthFile(const std::string& picture, const std::vector<std::string>& records) {
    std::vector<ov::authoring::BriefEntry> entries;
    for (const std::string& r : records) {
        // Each record needs a bar. Without one, find gives npos, npos + 1 wraps to 0, and the
        // whole string would become both the day and the text. Only the first bar splits; a later
        // one stays in the text, which the writer refuses.
        const size_t bar = r.find('|');
        entries.emplace_back(r.substr(0, bar), r.substr(bar + 1));
    }
    return ov::authoring::MonthInBriefFileText(picture, entries, "Month In Brief");
}

class MonthPane : public UiTest {
protected:
    // The base class comes first because the download folder is asked from desk.app. The
    // placeholder file puts the folder back after the removal without adding a month to it.
    void SetUp() override {
        UiTest::SetUp();
        folder = *pl::ToHostPath(static_cast<LPCTSTR>(desk.app->GetDownloadFolder()));
        // The program folder outlives a test: each starts with no downloads.
        ov::testing::RemoveTree(folder);
        ov::testing::WriteHostFile(folder + "/.keep", "");
    }
    // The pane is a child of desk.frame, so it has to go before the base class takes the desktop
    // down.
    void TearDown() override {
        pane.reset();
        UiTest::TearDown();
    }
    void Put(const std::string& name, const std::string& bytes) {
        ov::testing::WriteHostFile(folder + "/" + name, bytes);
    }
    // Month files must be in the folder before this call, since the pane chooses the month it
    // shows while it opens. It is created with an empty rectangle, then sized and shown, and
    // desk.Run lets the resulting messages be handled before a test looks at it.
    void Open() {
        pane = std::make_unique<CMonthInBriefWnd>();
        ASSERT_TRUE(pane->Create(CRect(0, 0, 0, 0), &desk.frame, CMonthInBriefWnd::kPaneId));
        pane->SetWindowPos(nullptr, 0, 0, 800, 560, SWP_NOZORDER | SWP_SHOWWINDOW);
        desk.Run();
    }
    CString Text() {
        CString s;
        pane->GetTextBox().GetWindowText(s);
        return s;
    }
    // Returns line n, counted from 0, with its line end and at most 60 characters. The length
    // comes from GetLine's result and not from a terminator, and a negative result is taken as an
    // empty line.
    std::string Line(int n) {
        char buf[64] = {};
        const int got = pane->GetTextBox().GetLine(n, buf, 60);
        return std::string(buf, static_cast<size_t>(std::max(0, got)));
    }
    // Takes a point in the window's client coordinates. Injected input works in screen
    // coordinates, hence the conversion, and desk.Run handles the click before the caller checks
    // its effect.
    void ClickIn(CWnd& w, CPoint at) {
        w.ClientToScreen(&at);
        desk.Screen().InjectClick(at.x, at.y);
        desk.Run();
    }
    // Goes through the calendar's own arrow, so the pane hears of the change as it would from a
    // user. The arrow's rectangle is fetched anew for each click.
    void NextMonth() {
        ClickIn(pane->GetCalendar(), pane->GetCalendar().GetNextRect().CenterPoint());
    }
    void PrevMonth() {
        ClickIn(pane->GetCalendar(), pane->GetCalendar().GetPrevRect().CenterPoint());
    }
    std::string folder;
    std::unique_ptr<CMonthInBriefWnd> pane;
};

TEST_F(MonthPane, ShowsTheNewestMonthWithItsHeadingsAndPicture) {
    Put("mb199901.001", MonthFile("", {"2|January news"}));
    // The first two records share the day field "5" and so one heading. "05" differs as text and
    // brings a second MARCH 5, as the full text below shows.
    Put("mb199903.001", MonthFile("mp199903.gif", {"5|Alpha", "5|{\\b Beta} bold", "05|Gamma"}));
    Put("mp199903.gif", Gif(60, 50));
    Open();
    EXPECT_EQ(pane->GetCalendar().GetShownMonth(), 3);
    EXPECT_EQ(pane->GetCalendar().GetShownYear(), 1999);
    EXPECT_EQ(Line(0), "MARCH 5\r\n");
    EXPECT_EQ(Line(1), "Alpha\r\n");
    EXPECT_STREQ(Text(), "MARCH 5\r\nAlpha\r\n\r\nBeta bold\r\n\r\nMARCH 5\r\nGamma\r\n\r\n\r\n");
    EXPECT_TRUE(pane->GetTextBox().HasContent());
    EXPECT_TRUE(pane->GetTextBox().IsWindowVisible());
    EXPECT_FALSE(pane->GetPrompt().IsWindowVisible());
    ASSERT_NE(pane->GetPicture(), nullptr);
    CRect cal, box;
    pane->GetCalendar().GetWindowRect(&cal);
    pane->GetTextBox().GetWindowRect(&box);
    // GetWindowRect gives screen coordinates, while the picture's rectangle is compared in those
    // of the pane, so both windows are converted first.
    pane->ScreenToClient(&cal);
    pane->ScreenToClient(&box);
    const CRect pic = pane->GetPictureRect();
    // The picture stands 20 pixels to the right of the calendar and ends 10 pixels above the text
    // box.
    EXPECT_EQ(pic.left, cal.right + 20);
    EXPECT_EQ(pic.bottom, box.top - 10);
    EXPECT_EQ(cal.Size(), CSize(cal.Width(), cal.Height()));
    // The width is seven equal columns plus one pixel: a width of 141, for example, gives columns
    // of 20.
    EXPECT_EQ((cal.Width() - 1) % 7, 0) << "the calendar rounds its size";
    // Another month replaces the picture: January has none.
    PrevMonth();
    // Two steps are needed because the arrows go through February too, although it has no file.
    PrevMonth();
    EXPECT_EQ(pane->GetCalendar().GetShownMonth(), 1);
    EXPECT_EQ(Line(0), "JANUARY 2\r\n");
    EXPECT_EQ(pane->GetPicture(), nullptr);
}

TEST_F(MonthPane, PickingADayBringsItsHeadingToTheTop) {
    std::vector<std::string> records;
    // Days 1, 4, 7 and so on to 28 with three entries each make 30 records, enough to scroll. The
    // set holds 1, 10 and 19, whose headings begin alike, and leaves out 20.
    for (int d = 1; d <= 28; d += 3)
        for (int k = 0; k < 3; ++k)
            records.push_back(std::to_string(d) + "|Entry " + std::to_string(d) + "." +
                              std::to_string(k) + " with a few words to fill the line");
    Put("mb200002.001", MonthFile("", records));
    Open();
    CMonthTextCtrl& text = pane->GetTextBox();
    CCalandarWin& cal = pane->GetCalendar();
    ClickIn(cal, cal.DayCell(19).CenterPoint());
    EXPECT_EQ(cal.GetSelectedDay(), 19);
    const int top = text.GetFirstVisibleLine();
    EXPECT_GT(top, 0);
    EXPECT_EQ(Line(top), "FEBRUARY 19\r\n");
    // Picking a day also moves the focus to the text and selects the heading it found.
    EXPECT_EQ(CWnd::GetFocus(), &text);
    CString sel = text.GetSelText();
    EXPECT_STREQ(sel, "FEBRUARY 19");
    // A day without entries leaves the text where it was.
    ClickIn(cal, cal.DayCell(20).CenterPoint());
    EXPECT_EQ(text.GetFirstVisibleLine(), top);
    // "FEBRUARY 1" must not take the heading FEBRUARY 10 or 19.
    ClickIn(cal, cal.DayCell(1).CenterPoint());
    // The text still stands at day 19 here, so this click also checks that the pane can scroll
    // back up.
    EXPECT_EQ(Line(text.GetFirstVisibleLine()), "FEBRUARY 1\r\n");
}

TEST_F(MonthPane, MonthsWithoutAFileShowTheTextOrTheUpdatePrompt) {
    // January and March leave February as a gap before the newest month and April as the first
    // month after it. The two cases are answered differently.
    Put("mb199901.001", MonthFile("", {"1|One"}));
    Put("mb199903.001", MonthFile("", {"1|Three"}));
    // The update prompt is offered only while this flag is FALSE, so it is set before the pane
    // opens.
    desk.app->ispNotConnected = FALSE;
    Open();
    PrevMonth(); // February: earlier than the newest month
    EXPECT_GE(Text().Find("There is no entry available for this month."), 0);
    EXPECT_TRUE(pane->GetTextBox().IsWindowVisible());
    EXPECT_FALSE(pane->GetPrompt().IsWindowVisible());
    NextMonth();
    NextMonth(); // April: not downloaded yet
    EXPECT_TRUE(pane->GetPrompt().IsWindowVisible());
    EXPECT_FALSE(pane->GetTextBox().IsWindowVisible());
    // The click below uses back() on this list, which must not be empty.
    ASSERT_FALSE(pane->GetPrompt().GetLinkRects().empty());

    // The link asks the main window for Update Now with the notice.
    desk.frame.userMessages.clear();
    ClickIn(pane->GetPrompt(), pane->GetPrompt().GetLinkRects().back().CenterPoint());
    ASSERT_EQ(desk.frame.userMessages.size(), 1u);
    EXPECT_EQ(desk.frame.userMessages[0],
              std::make_tuple(UINT(WM_OV_MAIN_MENU_COMMAND), WPARAM(idPlusWin), LPARAM(2)));

    // Without a connection the prompt is not offered; a load message hides it.
    desk.app->ispNotConnected = TRUE;
    // April leads to May, a month that would prompt if there were a connection.
    NextMonth();
    EXPECT_EQ(pane->GetCalendar().GetShownMonth(), 5);
    EXPECT_FALSE(pane->GetPrompt().IsWindowVisible());
    desk.app->ispNotConnected = FALSE;
    NextMonth();
    EXPECT_TRUE(pane->GetPrompt().IsWindowVisible());
    // The load message makes the pane look for the newest month again: it leaves June, goes back
    // to March and takes the prompt away.
    pane->PostMessage(g_nMonthInBriefLoadMsg, 0, 0);
    desk.Run();
    EXPECT_FALSE(pane->GetPrompt().IsWindowVisible());
    EXPECT_EQ(pane->GetCalendar().GetShownMonth(), 3);
}

TEST_F(MonthPane, NoFilesAtAllShowTheCurrentMonthEmpty) {
    desk.app->ispNotConnected = FALSE;
    Open();
    const CTime now = CTime::GetCurrentTime();
    // With no month file to go by, the calendar falls back to today's month, and that month shows
    // the no-entry text instead of the prompt.
    EXPECT_EQ(pane->GetCalendar().GetShownMonth(), now.GetMonth());
    EXPECT_GE(Text().Find("There is no entry available for this month."), 0);
    // The box does show text here, but HasContent is about a month's entries and not about any
    // text.
    EXPECT_FALSE(pane->GetTextBox().HasContent());
    PrevMonth();
    EXPECT_TRUE(pane->GetPrompt().IsWindowVisible()) << "no newest month: any month prompts";
}

TEST_F(MonthPane, ACorruptedFileIsDeletedAndNamed) {
    std::string file = MonthFile("", {"5|Quake"});
    // The letter is changed after the writer has put in its checksum. The length and the line
    // structure stay the same, so only the checksum can tell that the file was altered.
    file[file.find("Quake")] = 'q';
    Put("mb199903.001", file);
    Open();
    EXPECT_GE(Text().Find("The Month In Brief information for MARCH 1999 has been corrupted."), 0);
    // Opening the pane is enough to remove the bad file; the message names the month it stood for.
    EXPECT_FALSE(ov::testing::HostFileExists(folder + "/mb199903.001"));
    EXPECT_FALSE(pane->GetTextBox().HasContent());
}

TEST_F(MonthPane, DownloadedNamesAndRichTextCannotReachOutside) {
    // A picture outside the download folder is not opened, though it exists.
    ov::testing::WriteHostFile(folder + "/../outside.gif", Gif(30, 30));
    Put("mb199903.001",
        MonthFile("..\\outside.gif",
                  {"5|before{\\object\\objemb{\\*\\objdata 0105}}{\\field{\\*\\fldinst HYPERLINK "
                   "\"file:///etc/passwd\"}{\\fldrslt link}}{\\pict 00ff}after"}));
    Open();
    EXPECT_EQ(pane->GetPicture(), nullptr);
    EXPECT_EQ(Line(1), "beforelinkafter\r\n");
}

TEST_F(MonthPane, CopyAndSelectAllFollowTheContent) {
    Put("mb199903.001", MonthFile("", {"5|Alpha"}));
    Open();
    // Stands in for a menu item and keeps the last value passed to Enable. The value carries over
    // from one update call to the next.
    struct Probe : CCmdUI {
        BOOL enabled = -1;
        void Enable(BOOL b) override { enabled = b; }
    } probe;
    pane->OnUpdateSelectAll(&probe);
    EXPECT_TRUE(probe.enabled);
    pane->GetTextBox().SetFocus();
    pane->OnUpdateCopy(&probe);
    EXPECT_FALSE(probe.enabled) << "nothing selected";
    pane->SelectAll();
    pane->OnUpdateCopy(&probe);
    EXPECT_TRUE(probe.enabled);
    pane->Copy();
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE h = ::GetClipboardData(CF_TEXT);
    ASSERT_NE(h, nullptr);
    // After SelectAll the clipboard must hold the whole text of the box, line ends included. The
    // handle belongs to the clipboard, so it is unlocked afterwards but not freed.
    EXPECT_STREQ(static_cast<const char*>(::GlobalLock(h)), Text());
    ::GlobalUnlock(h);
    ::CloseClipboard();

    NextMonth();
    // The probe still holds TRUE from the Copy check, so FALSE here proves that the handler called
    // Enable again.
    pane->OnUpdateSelectAll(&probe);
    EXPECT_FALSE(probe.enabled) << "the no-entry text is not content";
}

// Adds a recorder that takes the printed documents, so tests can look at pages and text runs
// without a printer. It is made after the pane's desktop and released before it.
class MonthPrint : public MonthPane {
protected:
    void SetUp() override {
        MonthPane::SetUp();
        recorder = std::make_unique<pl::print::RecordingPrinter>();
    }
    void TearDown() override {
        recorder.reset();
        MonthPane::TearDown();
    }
    // Makes 31 days of four entries, 124 in all, each with its own text. That fills more than one
    // page and lets a lost or repeated line be named.
    void PutLongMonth() {
        std::vector<std::string> records;
        for (int d = 1; d <= 31; ++d)
            for (int k = 0; k < 4; ++k)
                records.push_back(std::to_string(d) + "|Event " + std::to_string(d) + "-" +
                                  std::to_string(k) + " of the day");
        Put("mb199903.001", MonthFile("", records));
    }
    std::unique_ptr<pl::print::RecordingPrinter> recorder;
};

TEST_F(MonthPrint, EveryLineOfTheMonthIsPrintedOnceUnderTheHeading) {
    PutLongMonth();
    Open();
    // The answer has to be waiting before Print is called, because Print asks the dialog while it
    // runs.
    pl::print::AnswerNextPrintDialog({});
    ASSERT_TRUE(pane->Print());
    ASSERT_EQ(recorder->Documents().size(), 1u);
    const pl::print::Document& doc = recorder->Documents()[0];
    EXPECT_EQ(doc.name, "Orvalen Month In Brief MARCH 1999");
    // A single page would not show whether lines survive a page break.
    ASSERT_GE(doc.pages.size(), 2u);
    std::vector<std::string> texts;
    for (const pl::print::Page& page : doc.pages) {
        int headings = 0;
        for (const pl::print::TextItem* t : page.Texts()) {
            // Headings are counted per page, since each page must carry exactly one. The footer is
            // left out, and all other runs are collected across the pages.
            if (t->run.text == "THE MONTH IN BRIEF: MARCH 1999")
                ++headings;
            else if (t->run.text != "Printed from Orvalen")
                texts.push_back(t->run.text);
        }
        EXPECT_EQ(headings, 1);
    }
    for (int d = 1; d <= 31; ++d)
        for (int k = 0; k < 4; ++k) {
            const std::string want =
                "Event " + std::to_string(d) + "-" + std::to_string(k) + " of the day";
            // A count of 0 means an entry was lost, for example at a page break, and 2 means it
            // was printed on both sides of one.
            EXPECT_EQ(std::count(texts.begin(), texts.end(), want), 1) << want;
        }
    // Nothing to print without the month's content.
    NextMonth();
    EXPECT_FALSE(pane->Print());
}

TEST_F(MonthPrint, ThroughPdfTheTextReadsBack) {
    if (!ov::testing::HostFileExists("/usr/bin/pdftotext"))
        GTEST_SKIP() << "pdftotext is not installed";
    // The recorder is released first so that the job goes to the file printer chosen below.
    recorder.reset();
    PutLongMonth();
    Open();
    ov::testing::TempDir dir;
    const std::string pdf = dir / "month.pdf", txt = dir / "month.txt";
    pl::print::PrintDialogAnswer answer;
    answer.printer = pl::print::kFilePrinterName;
    answer.file = pdf;
    pl::print::AnswerNextPrintDialog(answer);
    ASSERT_TRUE(pane->Print());
    // Print must have finished the file by the time it returns, as the converter reads it at once.
    // A result of 0 is its success.
    ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + txt + "'").c_str()), 0);
    const std::string text = ov::testing::ReadHostFile(txt);
    EXPECT_NE(text.find("THE MONTH IN BRIEF: MARCH 1999"), std::string::npos);
    // Day 31 and its last entry end the month, so finding them shows that the last page reached
    // the file too.
    EXPECT_NE(text.find("MARCH 31"), std::string::npos);
    EXPECT_NE(text.find("Event 31-3 of the day"), std::string::npos);
}

} // namespace
