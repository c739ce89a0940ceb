// The article window as a reader meets it on the headless desktop, through
// the frame: an article opened, scrolled, a word dragged out and copied, a
// link followed and Back pressed, the History window, Find Next going round,
// Save As; and corpus articles at each screen class.
#include "articles/window/tests/ArticleWindowFixture.h"
#include "core/data/HitList.h"
#include "core/data/Reference.h"
#include "core/mainwin/Messages.h"
#include "platform/user/desktop.h"
#include "testing/temp_dir.h"

#include <cstring>

using namespace ov::testing;

namespace {

using Titles = std::vector<std::string>;

class Reading : public ArticleWindowTest {
protected:
    // The smallest screen: the article is longer than a page.
    SIZE ScreenSize() const override { return SIZE{640, 480}; }
    // The first line of plain text on the page, and the x of the word that
    // starts nearest its beginning.
    bool FindWord(int* pLine, int* pX, std::string* pWord) {
        CArticleTextPane* pane = Pane();
        CClientDC dc(pane);
        for (int line = pane->GetTopLine(); line < pane->GetLineCount(); ++line) {
            const TextLineRecord& r = pane->GetLine(line);
            if (r.length < 20 || r.x != 0)
                continue;
            std::unique_ptr<CArticleSection> section(Win()->GetDocument()->GetSection(r.section));
            const char* text = section->GetText();
            long word = static_cast<long>(r.offset);
            while (text[word] == ' ')
                ++word;
            long end = word;
            while (text[end + 1] != ' ' && end + 1 < static_cast<long>(r.offset + r.length))
                ++end;
            int x = 1;
            while (pane->DrawTextLine(&dc, line, x, section.get()) < word)
                ++x;
            *pLine = line;
            *pX = x;
            *pWord = std::string(text + word, static_cast<size_t>(end - word + 1));
            return true;
        }
        return false;
    }
    CPoint FirstLink() {
        CRect client;
        Pane()->GetClientRect(&client);
        for (int y = 2; y < client.bottom; y += 3)
            for (int x = 2; x < client.right; x += 3)
                if (Pane()->HitTestLinkArea(x, y) >= 0)
                    return OnDesktop(CPoint(x, y));
        return CPoint(-1, -1);
    }
    void Keys(std::initializer_list<UINT> keys) {
        for (UINT k : keys)
            desk.Screen().InjectKey(k, true);
        for (auto k = std::rbegin(keys); k != std::rend(keys); ++k)
            desk.Screen().InjectKey(*k, false);
        RunIdle();
    }
};

class ReadingWithoutWelcome : public Reading {
protected:
    void SetUp() override {
        withoutWelcome = true;
        Reading::SetUp();
    }
};

TEST_F(ReadingWithoutWelcome, BrightmarkWithoutItsArticleLeavesTheArticleShownWhole) {
    OpenThroughFrame(100001);
    ASSERT_EQ(OpenTitle(), "Basalt");
    // Help > Brightmark: this disc has no welcome article.
    Win()->SendMessage(WM_OV_ACTIVATE, idArticleWin, 1);
    desk.Advance(1000);
    RunIdle();
    EXPECT_EQ(OpenTitle(), "Basalt");
    ASSERT_NE(Win()->GetDocument(), nullptr);
    EXPECT_TRUE(Win()->GetDocument()->IsLoaded());
    EXPECT_GE(FirstLink().x, 0) << "its links still lead somewhere";
}

TEST_F(Reading, AnArticleReadScrolledCopiedLinkedAndSaved) {
    OpenThroughFrame(100001);
    ASSERT_EQ(OpenTitle(), "Basalt");
    Win()->UpdateWindow();
    desk.Run();
    desk.Screen().SavePng("articlewin_opened.png");

    // Scrolled a page down by key and back up.
    Pane()->SetFocus();
    const int top = Pane()->GetTopLine();
    Keys({VK_NEXT});
    EXPECT_GT(Pane()->GetTopLine(), top);
    Keys({VK_HOME});
    EXPECT_EQ(Pane()->GetTopLine(), top);

    // A word dragged over and copied with Ctrl+C.
    int line = 0, x = 0;
    std::string word;
    ASSERT_TRUE(FindWord(&line, &x, &word));
    const int y = (line - Pane()->GetTopLine()) * Pane()->GetLineHeight() + 8;
    const CPoint from = OnDesktop(CPoint(x + 1, y));
    desk.Screen().InjectMouseMove(from.x, from.y);
    desk.Screen().InjectMouseButton(from.x, from.y, 0, true);
    desk.Screen().InjectMouseMove(from.x + 1, from.y);
    desk.Screen().InjectMouseMove(from.x + 2, from.y);
    desk.Screen().InjectMouseButton(from.x + 2, from.y, 0, false);
    RunIdle();
    EXPECT_TRUE(Win()->IsTextFocused());
    Keys({VK_CONTROL, 'C'});
    EXPECT_EQ(desk.Screen().GetClipboardText().value_or(""), word);
    desk.Screen().SavePng("articlewin_selected.png");

    // A link followed, then Back.
    desk.Advance(1000);
    RunIdle();
    const CPoint link = FirstLink();
    ASSERT_GE(link.x, 0);
    desk.Screen().InjectMouseMove(link.x, link.y);
    desk.Screen().InjectClick(link.x, link.y);
    RunIdle();
    EXPECT_EQ(OpenTitle(), "Lava");
    EXPECT_EQ(BackTitles(), (Titles{"Lava", "Basalt"}));
    desk.Screen().SavePng("articlewin_link.png");
    Command(ID_OV_GO_BACK);
    EXPECT_EQ(OpenTitle(), "Basalt");
    EXPECT_EQ(frame->GetForwardList()->GetCount(), 1);

    // The History window: Basalt chosen from it after a look at the volcano.
    OpenThroughFrame(100004);
    EXPECT_EQ(BackTitles(), (Titles{"Volcano", "Basalt"}));
    RunModalSteps(
        [&] {
            Command(ID_OV_FILE_HISTORY);
            return 0;
        },
        {[&] {
            CWnd* history = CWnd::GetActiveWindow();
            CWnd* list = history ? history->GetDlgItem(103) : nullptr;
            CWnd* ok = history ? history->GetDlgItem(IDOK) : nullptr;
            ASSERT_TRUE(list && ok) << "the History window is up";
            list->SendMessage(LB_SETCURSEL, 1, 0);
            CRect r;
            ok->GetWindowRect(&r);
            desk.Screen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
        }});
    RunIdle();
    EXPECT_EQ(OpenTitle(), "Basalt");

    // The find window's hits: Find Next goes through them and round again.
    auto* hits = new CHitList;
    hits->Add(CTextLocation(0, 0, 4));
    hits->Add(CTextLocation(2, 0, 4));
    Win()->SendMessage(WM_OV_OPEN_REFERENCE, 1, reinterpret_cast<LPARAM>(Ref(100001, hits)));
    RunIdle();
    EXPECT_TRUE(Win()->IsFindActive());
    std::string status;
    auto* article = dynamic_cast<IArticleWindow*>(frame->GetArticleMainWin());
    ASSERT_NE(article, nullptr);
    EXPECT_TRUE(article->CanFindNext());
    EXPECT_EQ(article->GetLocalArticleRin(), 100001);
    for (int i = 0; i < 10 && status.empty(); ++i) {
        Command(ID_OV_EDIT_FIND_NEXT); // the Edit menu's Find Next
        RunIdle();
        status = std::string(frame->GetStatusWnd()->GetStatusText());
    }
    EXPECT_EQ(status, "Find Next passed the end of the article");

    // File/Save As writes the article's text.
    pl::user::AnswerNextFileDialog("C:\\OV01K7MS\\basalt.txt");
    Command(ID_OV_FILE_SAVE_AS);
    RunIdle();
    const std::string saved = ReadHostFile(drives->programFolder() + "/basalt.txt");
    EXPECT_NE(saved.find("\r\n\r\n"), std::string::npos);
    EXPECT_NE(saved.find("Basalt"), std::string::npos);
}

class Classes : public ArticleWindowTest, public ::testing::WithParamInterface<SIZE> {
protected:
    SIZE ScreenSize() const override { return GetParam(); }
};

TEST_P(Classes, CorpusArticlesAsTheReaderSeesThem) {
    for (long rin : {100001L, 100033L, 100035L}) {
        OpenThroughFrame(rin);
        ASSERT_FALSE(OpenTitle().empty()) << rin;
        Win()->UpdateWindow();
        desk.Run();
        const std::string size = "_w" + std::to_string(GetParam().cx);
        EXPECT_TRUE(desk.Screen().SavePng("articlewin_" + std::to_string(rin) + size + ".png"));
        // The title band, compared: background, corner picture and title.
        if (rin == 100001) {
            CRect band;
            Win()->GetClientRect(&band);
            band.bottom = Win()->GetTextRect().top;
            Win()->ClientToScreen(&band);
            EXPECT_TRUE(desk.MatchesGolden(WINDOW_TEST_DIR, "title" + size, band));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, Classes, OV_SCREEN_CLASSES, ScreenClassName);

} // namespace
