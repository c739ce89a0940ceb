// The article window's panes as a reader uses them on the headless desktop:
// the film strip rolled out and an item opened from it, the outline jumping
// to a section and printing, a related article opened, an in-text sound
// played with its caption, a pop-up picture asked for, and the File menu's
// recent titles.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "articles/panes/ArticleMediaStrip.h"
#include "articles/panes/ArticleOutlineWin.h"
#include "articles/panes/ArticleRelatedWin.h"
#include "articles/window/tests/ArticleWindowFixture.h"
#include "core/data/MediaDisplayRef.h"
#include "core/data/Reference.h"
#include "core/mainwin/FeatureWindowId.h"
#include "core/mainwin/PopupWinInfo.h"
#include "media/filmstrip/FilmStripWnd.h"
#include "platform/print/print.h"
#include "testing/fakes/FakeAudioWindow.h"
#include "testing/fakes/FakeMiniArticleView.h"
#include "testing/temp_dir.h"
#include "ui/dib/Dib.h"

using namespace ov::testing;

namespace {

// A feature window that only notes what the frame hands it.
class RecordingFeature : public COVMainWin {
public:
    // The log is held by reference and outlives the window because it is the fixture's own
    // `opened` member.
    explicit RecordingFeature(std::vector<std::tuple<UINT, WPARAM, std::string>>& log)
        : m_log(log) {}
    void Print() override {}

protected:
    // The two open messages carry a heap object in lParam, and this window is its last holder: it
    // notes what it needs and then deletes the object. Reading it after the delete, or passing the
    // message on to the base class as well, would touch freed memory.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_OV_OPEN_MEDIA || message == WM_OV_OPEN_REFERENCE) {
            auto* object = reinterpret_cast<CObject*>(lParam);
            std::string what;
            // Anything that is not a CMediaDisplayRef, or one that holds no reference, is still
            // logged, with an empty string in place of the RIN.
            if (auto* state = dynamic_cast<CMediaDisplayRef*>(object))
                what = state->GetReference() ? std::to_string(state->GetReference()->GetRin()) : "";
            m_log.emplace_back(message, wParam, what);
            delete object;
            return 0;
        }
        return COVMainWin::WindowProc(message, wParam, lParam);
    }

private:
    std::vector<std::tuple<UINT, WPARAM, std::string>>& m_log;
};

// The graphic records as the panes read them: a caption and a picture.
class FakeRecords : public IMediaRecordReader {
public:
    // Either out pointer may be null when the caller wants just the other half; the RIN is noted
    // in both cases. The caption carries a carriage return and the bytes 82 and 80 on purpose: the
    // sound test expects them back as a paragraph end and a pair of STRONG tags. The letter after
    // a hex escape must not itself be a hex digit, or the compiler takes it into the escape.
    BOOL ReadMediaRecord(CReference* pRef, CString* pCaption, CDib** ppPicture) override {
        read.push_back(pRef->GetRin());
        if (pCaption)
            *pCaption = "The hiss\rof lava \x82meeting\x80 the sea";
        if (ppPicture)
            *ppPicture = new CDib(605);
        return TRUE;
    }
    std::vector<long> read;
};

// The app's makers are replaced with ones whose fakes write into this fixture's logs, so a test
// drives the real article window with clicks and then reads `audio`, `views` and `opened` to see
// what came out at the far end.
class PanesTest : public ArticleWindowTest {
protected:
    // The smallest screen: an article is longer than a page.
    SIZE ScreenSize() const override { return SIZE{640, 480}; }
    // The makers capture the fixture, and the app keeps a plain pointer to `records`, so neither
    // may be used once the fixture is gone.
    void BeforeFrame() override {
        desk.app->makeFilmStrip = [] { return new CFilmStripWnd; };
        desk.app->makeAudioWindow = [this] { return new FakeAudioWindow(audio); };
        desk.app->makeMiniArticleView = [this](BOOL bPassive) {
            return new FakeMiniArticleView(views, bPassive);
        };
        desk.app->mediaRecords = &records;
        // This folder is the front part of the path a sound is played from, which is why the tests
        // expect D:\SOUNDS\AU000101.mov.
        services->folders[6] = "D:\\SOUNDS\\";
        for (long rin : {2000461L, 2000464L, 2000475L})
            services->AddRomLink(rin, "1301", 0, 1);
    }
    void SetUp() override {
        ArticleWindowTest::SetUp();
        // The frame has to exist before a maker can be registered, so this follows the base SetUp.
        // A maker is a pair: the first function constructs the object, the second creates its
        // window. With the recorder in the media window's place, opening an item ends as an entry
        // in `opened`.
        frame->SetFeatureMaker(idMediaWin,
                               {[this]() -> COVMainWin* { return new RecordingFeature(opened); },
                                [](COVMainWin* w, const RECT& r, CWnd* p) {
                                    return w->Create(nullptr, "media", r, p, idMediaWin);
                                }});
    }
    void TearDown() override {
        // The qualified name calls the COVAppServices version directly, past any override in the
        // test app. Null in place of a value clears the key.
        for (const char* key : {"1", "2", "3", "4", "5"})
            desk.app->COVAppServices::WriteProfileString("ARTICLES", key, nullptr);
        ArticleWindowTest::TearDown();
    }
    CArticleMediaStrip* Strip() const { return Win()->GetMediaStrip(); }
    CPoint Centre(CWnd* w) const {
        CRect r;
        w->GetWindowRect(&r);
        return r.CenterPoint();
    }
    // The click goes to the middle of the window in screen coordinates, and the messages it causes
    // are handled before the call returns, so a test can check the result on its next line.
    void Click(CWnd* w) {
        const CPoint p = Centre(w);
        desk.Screen().InjectClick(p.x, p.y);
        desk.Run();
    }
    // Both clicks fall on the same point, and the first is handled in full before the second
    // arrives. The idle run at the end also gives work put off until idle time its turn.
    void DoubleClick(CPoint p) {
        desk.Screen().InjectClick(p.x, p.y);
        desk.Run();
        desk.Screen().InjectClick(p.x, p.y);
        RunIdle();
    }

    FakeAudioWindow::Log audio;
    FakeMiniArticleView::Log views;
    FakeRecords records;
    // One entry for each open message: the message, its wParam, and the RIN as text.
    std::vector<std::tuple<UINT, WPARAM, std::string>> opened;
};

// Basalt has two media items, a picture and a sound. The strip is rolled out first so that both
// thumbnails can be reached by the mouse, and then each is double-clicked to show that they go
// different ways.
TEST_F(PanesTest, TheFilmStripRollsOutAndAnItemOpensFromIt) {
    OpenThroughFrame(100001);
    ASSERT_EQ(OpenTitle(), "Basalt");
    CArticleMediaStrip* strip = Strip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->GetItemCount(), 2);
    EXPECT_TRUE(strip->IsWindowEnabled());
    IFilmStrip* film = strip->GetFilm();
    ASSERT_NE(film, nullptr);
    EXPECT_EQ(film->GetFrameCount(), 2);
    // Rolled up, the film shows its bottom button below the roll top.
    ASSERT_NE(film->GetRollBottomButton(), nullptr);
    EXPECT_TRUE(film->GetRollBottomButton()->IsWindowVisible());
    CRect top, bottom;
    strip->GetRollTop()->GetWindowRect(&top);
    film->GetRollBottomButton()->GetWindowRect(&bottom);
    // A RECT's bottom edge lies just outside the window, so the extra 1 leaves a single row of
    // pixels between the roll top and the button.
    EXPECT_EQ(bottom.top, top.bottom + 1);
    Click(strip->GetRollTop());
    EXPECT_NE(film->GetTimerId(), 0u);
    // The roll is driven by a timer whose id is nonzero while the film moves. Twenty steps of 15
    // move the clock on by 300, after which the timer must have stopped itself and the film must
    // be at the bottom.
    for (int i = 0; i < 20; ++i)
        desk.Advance(15);
    EXPECT_EQ(film->GetTimerId(), 0u);
    EXPECT_TRUE(film->GetRollState().bAtBottom);
    // The picture is the first frame; the sound the second.
    CWnd* filmWnd = film->GetWnd();
    CWnd* first = filmWnd->GetWindow(GW_CHILD);
    std::vector<CWnd*> thumbs;
    // The film has other children besides its thumbnails. FromHandlePermanent gives the C++ object
    // attached to a handle, or null, so the cast picks the thumbnails out by their real type.
    for (CWnd* c = first; c; c = c->GetWindow(GW_HWNDNEXT))
        if (dynamic_cast<CMediaListThumbnail*>(CWnd::FromHandlePermanent(c->m_hWnd)))
            thumbs.push_back(c);
    ASSERT_EQ(thumbs.size(), 2u);
    CRect r0, r1;
    thumbs[0]->GetWindowRect(&r0);
    thumbs[1]->GetWindowRect(&r1);
    // Siblings are walked in z-order, which says nothing about their place on the film, so the
    // upper thumbnail is found by comparing top edges. The sound below takes the opposite choice.
    CMediaListThumbnail* picture = static_cast<CMediaListThumbnail*>(
        CWnd::FromHandlePermanent((r0.top < r1.top ? thumbs[0] : thumbs[1])->m_hWnd));
    EXPECT_EQ(picture->GetIndex(), 0);
    DoubleClick(Centre(picture));
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(std::get<0>(opened.back()), static_cast<UINT>(WM_OV_OPEN_MEDIA));
    EXPECT_EQ(std::get<2>(opened.back()), "2000461");
    // A double click on the sound plays it instead.
    CMediaListThumbnail* sound = static_cast<CMediaListThumbnail*>(
        CWnd::FromHandlePermanent((r0.top < r1.top ? thumbs[1] : thumbs[0])->m_hWnd));
    // The picture has already left an entry in `opened`, so the proof that the sound did not go to
    // the media window is an unchanged count, not an empty log.
    const size_t before = opened.size();
    DoubleClick(Centre(sound));
    EXPECT_EQ(opened.size(), before);
    ASSERT_FALSE(audio.played.empty());
    EXPECT_EQ(audio.played.back(), "D:\\SOUNDS\\AU000101.mov");
}

TEST_F(PanesTest, TheOutlineJumpsToASectionAndFollowsTheText) {
    OpenThroughFrame(100001);
    Click(Win()->GetTabButton(CArticleMainWin::kTabOutline));
    CArticleOutlineWin* outline = Win()->GetOutline();
    ASSERT_NE(outline, nullptr);
    EXPECT_TRUE(outline->IsWindowVisible());
    const auto& lines = outline->GetLines();
    int properties = -1;
    // The place of the heading in GetLines is used below as its item number in the list control,
    // so the outline has to keep the two in the same order. It stays -1 if the heading is missing,
    // and the assertion then stops the test before it is used.
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].kind == CArticleOutlineWin::kHeading && lines[i].text == "Properties")
            properties = static_cast<int>(i);
    ASSERT_GE(properties, 0);
    // A click on the heading's line in the list.
    COVListWindow* list = outline->GetList();
    CRect item;
    // The item's rectangle is in the list's client coordinates, while injected clicks take screen
    // ones.
    list->GetItemRect(properties, &item);
    list->ClientToScreen(&item);
    desk.Screen().InjectClick(item.left + 20, item.CenterPoint().y);
    RunIdle();
    // The section's first line is in view, a little way down the page.
    const int section = lines[static_cast<size_t>(properties)].index;
    int first = -1;
    for (int i = 0; i < Pane()->GetLineCount() && first < 0; ++i)
        if (Pane()->GetLine(i).section == section)
            first = i;
    CRect client;
    Pane()->GetClientRect(&client);
    // Whole lines count and a cut-off last one does not: a pane 100 pixels high with 16-pixel
    // lines shows 6. A top line above 0 proves that the click scrolled the text at all.
    const int visible = client.Height() / Pane()->GetLineHeight();
    EXPECT_GT(Pane()->GetTopLine(), 0);
    EXPECT_GE(first, Pane()->GetTopLine());
    EXPECT_LT(first, Pane()->GetTopLine() + visible);
    // The outline follows the text: scrolled back to the top, the first
    // heading is selected again without a message back.
    Pane()->Scroll(SB_THUMBTRACK, 0);
    RunIdle();
    EXPECT_EQ(list->GetCurrentLine(), 0);
    EXPECT_EQ(Pane()->GetTopLine(), 0);
}

TEST_F(PanesTest, TheOutlinePrintsToPdfAndReadsBack) {
    OpenThroughFrame(100001);
    TempDir scratch;
    const std::string pdf = scratch / "outline.pdf";
    pl::print::PrintDialogAnswer answer;
    answer.printer = pl::print::kFilePrinterName;
    answer.file = pdf;
    // Print asks for the dialog's answer while it runs, so the answer must be queued before the
    // call.
    pl::print::AnswerNextPrintDialog(answer);
    Win()->GetOutline()->Print();
    desk.Run();
    const std::string txt = pdf + ".txt";
    // This needs pdftotext on the path; without it the command returns nonzero and the test stops
    // here. The quotes keep a temporary path with spaces in one piece.
    ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + txt + "'").c_str()), 0);
    std::ifstream in(txt);
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* want : {"Printed from Orvalen", "INTRODUCTION", "Formation", "Properties",
                             "Typical values for basalt", "The hiss of lava meeting the sea"})
        EXPECT_NE(text.find(want), std::string::npos) << want;
}

TEST_F(PanesTest, ARelatedArticleOpensFromItsTab) {
    OpenThroughFrame(100001);
    Click(Win()->GetTabButton(CArticleMainWin::kTabRelated));
    CArticleRelatedWin* related = Win()->GetRelated();
    ASSERT_NE(related, nullptr);
    ASSERT_TRUE(related->IsWindowVisible());
    const auto& lines = related->GetLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].kind, CArticleRelatedWin::kGroupHeading);
    // The articles sit under a group heading, so the group is expanded first; until then row 1 is
    // not its first article on screen.
    related->GetList()->Expand(related->GetItem(0), TVE_EXPAND);
    desk.Run();
    CRect item;
    related->GetList()->GetItemRect(1, &item);
    related->GetList()->ClientToScreen(&item);
    DoubleClick(CPoint(item.left + 30, item.CenterPoint().y));
    EXPECT_EQ(OpenTitle(), "Obsidian");
}

TEST_F(PanesTest, AnInTextSoundPlaysWithItsCaption) {
    OpenThroughFrame(100001);
    CArticleTextPane* pane = Pane();
    int soundLine = -1;
    // With several sound lines in the article, the last one would be kept.
    for (int i = 0; i < pane->GetLineCount(); ++i)
        if (pane->GetLine(i).kind == kSoundItemLine)
            soundLine = i;
    ASSERT_GE(soundLine, 0);
    pane->ScrollToItem(4, 1);
    RunIdle();
    const int offset = soundLine - pane->GetTopLine();
    ASSERT_GE(offset, 0);
    // The click lands 8 pixels into the sound's line, counted from the top line in view: with an
    // offset of 3 and 16-pixel lines, y is 3 * 16 + 8 = 56. The assertion above rules out a line
    // scrolled off the top.
    const CPoint at = OnDesktop(CPoint(10, offset * pane->GetLineHeight() + 8));
    desk.Screen().InjectClick(at.x, at.y);
    RunIdle();
    ASSERT_FALSE(audio.played.empty());
    EXPECT_EQ(audio.played.back(), "D:\\SOUNDS\\AU000101.mov");
    EXPECT_TRUE(pane->IsSoundPlaying());
    ASSERT_FALSE(views.texts.empty());
    // The record's carriage return has become a paragraph end, and its bytes 82 and 80 have become
    // the opening and closing STRONG tags.
    EXPECT_EQ(views.texts.back(), "The hiss</P>of lava <STRONG>meeting</STRONG> the sea<P>");
    IMiniArticleView* caption = pane->GetCaptionView();
    ASSERT_NE(caption, nullptr);
    EXPECT_TRUE(caption->GetWindow()->IsWindowVisible());
    CRect r;
    caption->GetWindow()->GetWindowRect(&r);
    EXPECT_GE(r.Width(), 300);
    // The play ends; the next click stops and hides the caption.
    ASSERT_NE(audio.live, nullptr);
    // The fake plays nothing by itself, so the end of the sound has to be signalled by hand.
    audio.live->Finish();
    desk.Run();
    EXPECT_FALSE(pane->IsSoundPlaying());
    CRect client;
    pane->GetClientRect(&client);
    const CPoint away = OnDesktop(CPoint(client.right - 40, client.bottom - 3));
    desk.Screen().InjectClick(away.x, away.y);
    RunIdle();
    EXPECT_FALSE(caption->GetWindow()->IsWindowVisible());
}

TEST_F(PanesTest, SoundsCanBeDisabled) {
    desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "DSC", "Y");
    OpenThroughFrame(100001);
    // The message goes straight to the article window, so no sound line has to be found and
    // clicked. The refusal is read from the app's list of messages.
    Win()->SendMessage(WM_OV_PANE_SOUND, 0, 6000101);
    desk.Run();
    EXPECT_TRUE(audio.played.empty());
    ASSERT_FALSE(desk.app->messages.empty());
    EXPECT_EQ(desk.app->messages.back(), "Sounds have been disabled.");
    // TearDown clears the ARTICLES keys alone, so this setting is put back here.
    desk.app->COVAppServices::WriteProfileString("Orvalen 2001", "DSC", nullptr);
}

TEST_F(PanesTest, TheRecentListIsWrittenAtIdleOrOnClosing) {
    // This reads the stored profile, not the list in memory, and so shows when a write really
    // happened.
    auto key1 = [this] {
        CString value;
        desk.app->COVAppServices::GetProfileString(&value, "ARTICLES", "1", "");
        return std::string(value);
    };
    OpenThroughFrame(100001);
    EXPECT_EQ(key1(), "100001 Basalt");
    // Opened with no idle time before the window closes.
    frame->PostMessage(WM_OV_OPEN_REFERENCE, CArticleMainWin::kWindowId,
                       reinterpret_cast<LPARAM>(Ref(100005)));
    // Run handles the posted message but gives no idle time: the window already shows article
    // 100005 while the profile still names Basalt. Destroying the frame then has to write the
    // list.
    desk.Run();
    ASSERT_EQ(Win()->GetArticleRin(), 100005);
    EXPECT_EQ(key1(), "100001 Basalt");
    frame->DestroyWindow();
    // The destroyed frame must not be reached through this pointer again.
    frame = nullptr;
    EXPECT_EQ(key1(), "100005 Lava");
}

TEST_F(PanesTest, TheFileMenuListsTheRecentTitlesNewestFirst) {
    for (long rin : {100001L, 100003L, 100005L})
        OpenThroughFrame(rin);
    CString value;
    desk.app->COVAppServices::GetProfileString(&value, "ARTICLES", "1", "");
    EXPECT_EQ(std::string(value), "100005 Lava");
    desk.app->COVAppServices::GetProfileString(&value, "ARTICLES", "3", "");
    EXPECT_EQ(std::string(value), "100001 Basalt");
    HMENU file = ::GetSubMenu(::GetMenu(frame->m_hWnd), 0);
    ASSERT_NE(file, nullptr);
    std::vector<std::string> items;
    // A separator has no text, so the zeroed buffer adds an empty string and the positions still
    // match the menu's.
    for (int i = 0; i < ::GetMenuItemCount(file); ++i) {
        char text[128] = {};
        ::GetMenuString(file, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        items.emplace_back(text);
    }
    // The recent titles are the last items of the menu, so they are counted back from the end; the
    // size check keeps that subtraction from going below zero.
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[items.size() - 3], "&1 Lava");
    EXPECT_EQ(items[items.size() - 1], "&3 Basalt");
    // The newest again: the window opens the entry it names.
    Win()->SendMessage(WM_OV_OPEN_RECENT, 0, 2);
    RunIdle();
    EXPECT_EQ(OpenTitle(), "Basalt");
}

} // namespace
