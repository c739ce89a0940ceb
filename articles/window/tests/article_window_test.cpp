// The article window made by the frame: opening from the frame's messages, the
// history it feeds, failed loads, tables, the layout of each screen class,
// the commands it passes to its text pane, copying and saving as text.
#include "articles/window/tests/ArticleWindowFixture.h"

#include "articles/data/HitList.h"
#include "articles/window/ArticleStateObj.h"
#include "articles/window/TableRequest.h"
#include "core/data/Reference.h"
#include "platform/user/desktop.h"
#include "testing/temp_dir.h"

#include <unistd.h>

using namespace ov::testing;

namespace {

using Titles = std::vector<std::string>;

TEST_F(ArticleWindowTest, OpensThroughTheFrameAndFeedsTheHistory) {
    EXPECT_FALSE(Win()->IsWindowVisible());
    OpenThroughFrame(100001);
    EXPECT_EQ(OpenTitle(), "Basalt");
    EXPECT_EQ(frame->GetCurrentMainWin(), Win());
    EXPECT_TRUE(Win()->IsWindowVisible());
    EXPECT_TRUE(Pane()->IsWindowEnabled());
    EXPECT_FALSE(Pane()->IsBusy());
    EXPECT_GT(Pane()->GetLineCount(), 10);
    EXPECT_EQ(Win()->GetArticleRin(), 100001);
    EXPECT_EQ(BackTitles(), Titles{"Basalt"});

    // The article shown: nothing is read again, and a new place is recorded.
    CArticleDocument* shown = Win()->GetDocument();
    OpenThroughFrame(100001);
    EXPECT_EQ(Win()->GetDocument(), shown);
    EXPECT_EQ(BackTitles(), (Titles{"Basalt", "Basalt"}));

    // Something that is no article changes nothing.
    auto* picture = new CReference(2000461, "A column of basalt");
    picture->SetMediaType(OV_MEDIA_PICTURE);
    OpenThroughFrame(picture);
    EXPECT_EQ(Win()->GetDocument(), shown);
    EXPECT_EQ(BackTitles().size(), 2u);

    // A search hit opens too and asks for the search tab.
    OpenThroughFrame(Ref(100004), WM_USER + 26);
    EXPECT_EQ(OpenTitle(), "Volcano");
    EXPECT_EQ(BackTitles(), (Titles{"Volcano", "Basalt", "Basalt"}));

    // Back shows Basalt again; Forward returns to the volcano.
    Command(ID_OV_GO_BACK);
    EXPECT_EQ(OpenTitle(), "Basalt");
    Command(ID_OV_GO_FORWARD);
    EXPECT_EQ(OpenTitle(), "Volcano");
    EXPECT_FALSE(Win()->IsLoading());
}

TEST_F(ArticleWindowTest, AFailedLoadKeepsTheArticleAndNeverLocksTheWindow) {
    // A run past the end of the store: the article cannot be read.
    services->AddRomLink(100090, "1001", 900000, 4);
    OpenThroughFrame(100090);
    EXPECT_EQ(OpenTitle(), "");
    EXPECT_FALSE(Win()->IsLoading());
    // The next request is taken (the window used to keep the unloaded
    // document and drop every later one).
    OpenThroughFrame(100001);
    EXPECT_EQ(OpenTitle(), "Basalt");
    CArticleDocument* shown = Win()->GetDocument();

    OpenThroughFrame(100090);
    EXPECT_EQ(Win()->GetDocument(), shown) << "the article on screen stays";
    EXPECT_EQ(OpenTitle(), "Basalt");
    EXPECT_TRUE(Pane()->IsWindowEnabled());
    EXPECT_EQ(BackTitles(), Titles{"Basalt"});
    OpenThroughFrame(100005);
    EXPECT_EQ(OpenTitle(), "Lava");
}

TEST_F(ArticleWindowTest, AFailedLinkLeavesThePaneTakingClicks) {
    OpenThroughFrame(100001);
    // The lava article's run now lies past the end of the store.
    services->AddRomLink(100005, "1001", 900000, 4);
    desk.Advance(1000);
    RunIdle();
    CPoint link(-1, -1);
    CRect client;
    Pane()->GetClientRect(&client);
    for (int y = 2; y < client.bottom && link.x < 0; y += 3)
        for (int x = 2; x < client.right && link.x < 0; x += 3)
            if (Pane()->HitTestLinkArea(x, y) >= 0)
                link = CPoint(x, y);
    ASSERT_GE(link.x, 0) << "a link on the first page";
    const CPoint at = OnDesktop(link);
    desk.Screen().InjectMouseMove(at.x, at.y);
    desk.Screen().InjectClick(at.x, at.y);
    RunIdle();
    EXPECT_EQ(OpenTitle(), "Basalt");
    EXPECT_FALSE(Pane()->IsBusy());
    EXPECT_EQ(BackTitles(), Titles{"Basalt"});
}

TEST_F(ArticleWindowTest, ATableRequestCarriesTheDocumentWithoutHandingItOver) {
    OpenThroughFrame(100001);
    CArticleDocument* doc = Win()->GetDocument();
    ASSERT_EQ(doc->GetTableCount(), 1);
    // No table window in this program: the frame drops the request, and with
    // it only the request (it used to delete the article's document).
    Win()->SendMessage(0x4E2C, FALSE, 200);
    RunIdle();
    EXPECT_EQ(Win()->GetDocument(), doc);
    EXPECT_EQ(OpenTitle(), "Basalt");
    EXPECT_EQ(doc->GetCurrentTable(), 0);
    EXPECT_EQ(BackTitles(), (Titles{"Typical values for basalt", "Basalt"}));
    // The state's position is in the table.
    auto* state = dynamic_cast<CArticleStateObj*>(frame->GetBackList()->GetHead());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->GetReference()->GetPositionList()->GetAt(0)->GetSection(), 200);

    // Outside the article's tables, and without history.
    for (LPARAM table : {205, 228, 240, 3})
        Win()->SendMessage(0x4E2C, FALSE, table);
    Win()->SendMessage(0x4E2C, TRUE, 200);
    RunIdle();
    EXPECT_EQ(BackTitles().size(), 2u);

    // An article asked for at a table position opens that table.
    auto* positions = new CHitList;
    positions->Add(CTextLocation(200, 0, 0));
    OpenThroughFrame(Ref(100004));
    OpenThroughFrame(Ref(100001, positions));
    EXPECT_EQ(OpenTitle(), "Basalt");
    EXPECT_EQ(BackTitles()[0], "Typical values for basalt");
    // The request object says what it carries.
    CTableRequest request(Win()->GetDocument());
    EXPECT_EQ(request.GetDocument(), Win()->GetDocument());
}

TEST_F(ArticleWindowTest, CopySaveAsAndThePaneMessages) {
    OpenThroughFrame(100004);
    Pane()->SetFocus();
    desk.Screen().SetClipboardText("before");
    // Nothing selected: the clipboard is as it was.
    Win()->Copy();
    EXPECT_EQ(desk.Screen().GetClipboardText().value_or(""), "before");
    Win()->SendMessage(WM_USER + 54, 0, 0); // select all
    ASSERT_TRUE(Pane()->HasSelection());
    Win()->Copy();
    std::unique_ptr<CString> all(Pane()->GetSelectedText(-1));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(desk.Screen().GetClipboardText().value_or(""), std::string(*all));
    EXPECT_GT(all->GetLength(), 100);

    // Save As into the program folder writes the text; on a full disc it cannot.
    pl::user::ClearFileDialogLog();
    pl::user::AnswerNextFileDialog("C:\\OV01K7MS\\volcano.txt");
    Win()->SendMessage(WM_USER + 53, 0, 0);
    desk.Run();
    ASSERT_EQ(pl::user::FileDialogLog().size(), 1u);
    EXPECT_TRUE(pl::user::FileDialogLog()[0].save);
    EXPECT_EQ(pl::user::FileDialogLog()[0].file, "article.txt");
    const std::string saved = ReadHostFile(drives->programFolder() + "/volcano.txt");
    EXPECT_NE(saved.find("\r\n\r\n"), std::string::npos);
    EXPECT_NE(saved.find(std::string(*all).substr(0, 20)), std::string::npos);
    EXPECT_TRUE(desk.app->messages.empty());
    // A full disc: the file is made but its text cannot be written.
    ASSERT_EQ(::symlink("/dev/full", (drives->programFolder() + "/full.txt").c_str()), 0);
    pl::user::AnswerNextMessageBox(IDYES); // replace it
    pl::user::AnswerNextFileDialog("C:\\OV01K7MS\\full.txt");
    Win()->SendMessage(WM_USER + 53, 0, 0);
    desk.Run();
    EXPECT_EQ(desk.app->messages, std::vector<std::string>{"Error writing file.  File not saved."});

    // Font size: laid out again in the smaller face.
    const int height = Pane()->GetLineHeight();
    Win()->SendMessage(WM_USER + 52, 0, 0);
    RunIdle();
    EXPECT_LT(Pane()->GetLineHeight(), height);
    // Scrolling to an item of the text; the tab messages without tabs do nothing.
    Win()->SendMessage(0x4E2A, 1, 0);
    Win()->SendMessage(0x4E2B, 0, 3);
    Win()->SendMessage(WM_USER + 15, 0, 0);
    Win()->SendMessage(WM_COMMAND, CArticleMainWin::ID_OUTLINE, 0);
    EXPECT_EQ(Win()->GetOpenTab(), CArticleMainWin::kTabNone);
    Win()->SendMessage(WM_USER + 56, 0, 0);
    RunIdle();
    EXPECT_EQ(OpenTitle(), "Volcano");
}

// The layout of each screen class.
class Layout : public ArticleWindowTest, public ::testing::WithParamInterface<SIZE> {
protected:
    SIZE ScreenSize() const override { return GetParam(); }
};

TEST_P(Layout, PanesStandWhereTheScreenClassPutsThem) {
    OpenThroughFrame(100001);
    CRect client;
    Win()->GetClientRect(&client);
    const int cx = client.Width(), cy = client.Height();
    struct Want {
        CRect text, tab, upper, lower;
        int titleLeft;
    };
    const Want want[] = {
        {{257, 62, std::min(cx, 630), cy},
         {10, 10, 247, cy - 10},
         {10, 10, 247, 212},
         {10, 222, 247, cy - 10},
         257},
        {{255, 66, std::min(cx, 790), cy},
         {10, 10, 245, cy - 10},
         {10, 10, 245, 218},
         {10, 228, 245, cy - 10},
         255},
        {{320, 70, std::min(cx, 1014), cy},
         {10, 10, 302, cy - 10},
         {10, 10, 302, 327},
         {10, 337, 302, cy - 10},
         320},
    };
    const int k = Win()->GetScreenSizeClass();
    ASSERT_GE(k, 0);
    ASSERT_LE(k, 2);
    EXPECT_EQ(k, GetParam().cx == 640 ? 0 : GetParam().cx == 800 ? 1 : 2);
    EXPECT_EQ(Win()->GetTextRect(), want[k].text);
    EXPECT_EQ(Win()->GetTabRect(), want[k].tab);
    EXPECT_EQ(Win()->GetUpperTabRect(), want[k].upper);
    EXPECT_EQ(Win()->GetLowerTabRect(), want[k].lower);
    CRect pane;
    Pane()->GetWindowRect(&pane);
    Win()->ScreenToClient(&pane);
    EXPECT_EQ(pane, want[k].text);
    EXPECT_EQ(Win()->GetTitleRect().left, want[k].titleLeft);
    EXPECT_EQ(Win()->GetTitleHeight(), 32);
    // The tab buttons stay out of sight while their panes do not exist.
    for (int tab : {0, 1, 3}) {
        CRollOverButton* button = Win()->GetTabButton(tab);
        ASSERT_NE(button, nullptr);
        EXPECT_FALSE(button->IsWindowVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, Layout, OV_SCREEN_CLASSES, ScreenClassName);

TEST(MonthlyArticle, IsNamedAfterTheYearAndMonth) {
    EXPECT_STREQ(CArticleMainWin::MonthlyArticleName(2001, 3), "kx201903");
    EXPECT_STREQ(CArticleMainWin::MonthlyArticleName(2001, 12), "kx201912");
    EXPECT_STREQ(CArticleMainWin::MonthlyArticleName(2010, 1), "kx210901");
}

} // namespace
