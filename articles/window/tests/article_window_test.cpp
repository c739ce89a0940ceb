// The article window made by the frame: opening from the frame's messages, the
// history it feeds, failed loads, tables, the layout of each screen class,
// the commands it passes to its text pane, copying and saving as text.
#include "articles/window/tests/ArticleWindowFixture.h"
#include "core/mainwin/Messages.h"

#include "articles/window/ArticleStateObj.h"
#include "articles/window/TableRequest.h"
#include "authoring/articles/ArticleRecordWriter.h"
#include "authoring/articles/CorpusReader.h"
#include "core/data/HitList.h"
#include "core/data/Reference.h"
#include "core/data/Rin.h"
#include "platform/user/desktop.h"
#include "testing/temp_dir.h"
#include "ui/printsel/PrintSelectionWnd.h"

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
    OpenThroughFrame(Ref(100004), WM_OV_OPEN_SEARCH_HIT);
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
    EXPECT_EQ(OpenTitle(), "Welcome to Orvalen 2001");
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
    Win()->SendMessage(WM_OV_PANE_TABLE, FALSE, 200);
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
        Win()->SendMessage(WM_OV_PANE_TABLE, FALSE, table);
    Win()->SendMessage(WM_OV_PANE_TABLE, TRUE, 200);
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
    Win()->SendMessage(WM_OV_SELECT_ALL, 0, 0); // select all
    ASSERT_TRUE(Pane()->HasSelection());
    Win()->Copy();
    std::unique_ptr<CString> all(Pane()->GetSelectedText(-1));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(desk.Screen().GetClipboardText().value_or(""), std::string(*all));
    EXPECT_GT(all->GetLength(), 100);

    // Save As into the program folder writes the text; on a full disc it cannot.
    pl::user::ClearFileDialogLog();
    pl::user::AnswerNextFileDialog("C:\\OV01K7MS\\volcano.txt");
    Win()->SendMessage(WM_OV_SAVE_AS, 0, 0);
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
    Win()->SendMessage(WM_OV_SAVE_AS, 0, 0);
    desk.Run();
    EXPECT_EQ(desk.app->messages, std::vector<std::string>{"Error writing file.  File not saved."});
    // Nor on the disc.
    pl::user::AnswerNextFileDialog("D:\\volcano.txt");
    Win()->SendMessage(WM_OV_SAVE_AS, 0, 0);
    desk.Run();
    EXPECT_EQ(desk.app->messages.size(), 2u);
    EXPECT_FALSE(HostFileExists(drives->discRoot() + "/volcano.txt"));

    // Font size: laid out again in the smaller face.
    const int height = Pane()->GetLineHeight();
    Win()->SendMessage(WM_OV_FONT_SIZE, 0, 0);
    RunIdle();
    EXPECT_LT(Pane()->GetLineHeight(), height);
    // Scrolling to an item of the text; the outline opens and closes.
    Win()->SendMessage(WM_OV_PANE_ITEM, 1, 0);
    Win()->SendMessage(WM_OV_PANE_SECTION, 0, 3);
    Win()->SendMessage(WM_OV_TAB_SHOWN, 0, 0);
    Win()->SendMessage(WM_COMMAND, CArticleMainWin::ID_OUTLINE, 0);
    EXPECT_EQ(Win()->GetOpenTab(), CArticleMainWin::kTabOutline);
    Win()->SendMessage(WM_COMMAND, CArticleMainWin::ID_OUTLINE, 0);
    EXPECT_EQ(Win()->GetOpenTab(), CArticleMainWin::kTabNone);
    Win()->SendMessage(WM_OV_STOP, 0, 0);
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
    // The outline and related buttons show; the online one stays out of
    // sight while its pane does not exist.
    for (int tab : {0, 1, 3}) {
        CRollOverButton* button = Win()->GetTabButton(tab);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->IsWindowVisible(), tab != 3) << tab;
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, Layout, OV_SCREEN_CLASSES, ScreenClassName);

TEST(MonthlyArticle, IsNamedAfterTheYearAndMonth) {
    EXPECT_STREQ(CArticleMainWin::MonthlyArticleName(2001, 3), "kx201903");
    EXPECT_STREQ(CArticleMainWin::MonthlyArticleName(2001, 12), "kx201912");
    EXPECT_STREQ(CArticleMainWin::MonthlyArticleName(2010, 1), "kx210901");
}

} // namespace

namespace {

class Tabs : public ArticleWindowTest {
protected:
    void SetUp() override {
        withTabs = true;
        ArticleWindowTest::SetUp();
        OpenThroughFrame(100001);
    }
    CTabbedArticleWin* Tabbed() const { return static_cast<CTabbedArticleWin*>(Win()); }
    bool Shown(int tab) const { return Win()->GetTabPane(tab)->IsWindowVisible() != FALSE; }
    bool Checked(int tab) const { return Win()->GetTabButton(tab)->IsChecked() != FALSE; }
    void Press(UINT id) {
        Win()->SendMessage(WM_COMMAND, id, 0);
        desk.Run();
    }
};

TEST_F(Tabs, TheOutlineButtonOpensAndClosesItsTab) {
    // With their panes the buttons show, at the class's places.
    CRollOverButton* outline = Win()->GetTabButton(CArticleMainWin::kTabOutline);
    ASSERT_TRUE(outline->IsWindowVisible());
    CRect r;
    outline->GetWindowRect(&r);
    Win()->ScreenToClient(&r);
    EXPECT_EQ(r.TopLeft(), CPoint(320, 42));
    EXPECT_EQ(r.Size(), CSize(180, 23));

    Press(CArticleMainWin::ID_OUTLINE);
    EXPECT_EQ(Win()->GetOpenTab(), CArticleMainWin::kTabOutline);
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Checked(0));
    EXPECT_EQ(CWnd::GetFocus(), Win()->GetTabPane(0));
    Press(CArticleMainWin::ID_OUTLINE);
    EXPECT_EQ(Win()->GetOpenTab(), CArticleMainWin::kTabNone);
    EXPECT_FALSE(Shown(0));
    for (int tab : {0, 1, 3})
        EXPECT_FALSE(Checked(tab)) << tab;
    EXPECT_EQ(CWnd::GetFocus(), Pane());

    // One tab at a time.
    Press(CArticleMainWin::ID_RELATED);
    Press(CArticleMainWin::ID_ONLINE);
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(Checked(1));
    EXPECT_TRUE(Shown(3));
    EXPECT_TRUE(Checked(3));
}

TEST_F(Tabs, TheUpdatePaneGoesWithTheRelatedTabAndStaysWithTheOnlineTab) {
    Tabbed()->ShowUpdatePane();
    Press(CArticleMainWin::ID_ONLINE);
    EXPECT_NE(Tabbed()->GetUpdatePane(), nullptr);
    Press(CArticleMainWin::ID_RELATED);
    EXPECT_EQ(Tabbed()->GetUpdatePane(), nullptr);
    Tabbed()->ShowUpdatePane();
    Win()->SendMessage(WM_OV_TAB_SHOWN, 0, 0);
    EXPECT_EQ(Tabbed()->GetUpdatePane(), nullptr);
    EXPECT_EQ(Win()->GetOpenTab(), CArticleMainWin::kTabNone);
    for (int tab : {0, 1, 3})
        EXPECT_FALSE(Shown(tab) || Checked(tab)) << tab;
}

TEST_F(Tabs, AnArticleOpenedOverTheRelatedTabShowsTheOutline) {
    Press(CArticleMainWin::ID_RELATED);
    OpenThroughFrame(100004);
    EXPECT_EQ(OpenTitle(), "Volcano");
    EXPECT_EQ(Win()->GetOpenTab(), CArticleMainWin::kTabOutline);
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
}

TEST_F(ArticleWindowTest, ThePrintWindowOffersWhatCanBePrinted) {
    OpenThroughFrame(100004);
    EXPECT_TRUE(Win()->CanPrint());
    std::vector<std::vector<BOOL>> offered;
    auto printOnce = [&] {
        RunModalSteps(
            [&] {
                Win()->Print();
                return 0;
            },
            {[&] {
                auto* choice = dynamic_cast<CPrintSelectionWnd*>(
                    CWnd::FromHandlePermanent(::GetActiveWindow()));
                ASSERT_NE(choice, nullptr) << "the print window is up";
                offered.push_back({choice->m_bRelatedCdRom, choice->m_bSelectedParagraphs,
                                   choice->m_bRelatedOnline, choice->m_bSearchResults,
                                   choice->m_bDictionary});
                CRect r;
                choice->GetCancelButton()->GetWindowRect(&r);
                desk.Screen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
            }});
        desk.Run();
    };
    printOnce();
    Win()->SendMessage(WM_OV_SELECT_ALL, 0, 0); // select all
    printOnce();
    ASSERT_EQ(offered.size(), 2u);
    // The volcano has related articles; the online tab is not part of the program.
    EXPECT_EQ(offered[0], (std::vector<BOOL>{TRUE, FALSE, FALSE, FALSE, FALSE}));
    EXPECT_EQ(offered[1], (std::vector<BOOL>{TRUE, TRUE, FALSE, FALSE, FALSE}));
    EXPECT_EQ(OpenTitle(), "Volcano");
}

} // namespace

namespace {

class Titles640 : public ArticleWindowTest {
protected:
    SIZE ScreenSize() const override { return SIZE{640, 480}; }
    // The article, downloaded as a .rcv file, opened as a link opens it.
    void OpenDownloaded(const ov::authoring::ArticleSource& article) {
        const std::vector<uint8_t> bytes = ov::authoring::WriteArticleRecord(article);
        const std::string name = "t" + std::to_string(++files) + ".rcv";
        drives->File('C', "OV01K7MS/DOWNLOAD/" + name, std::string(bytes.begin(), bytes.end()));
        CReference* ref = services->CreateOnlineReference(CRin(100900 + files), name.c_str());
        ref->SetMediaType(OV_MEDIA_ARTICLE);
        Win()->SendMessage(WM_OV_OPEN_REFERENCE, 0, reinterpret_cast<LPARAM>(ref));
        Win()->Invalidate();
        RunIdle();
        ASSERT_EQ(OpenTitle(), article.title);
    }
    // An article of one section with that title.
    void OpenTitled(const std::string& title) {
        OpenDownloaded(ov::authoring::ParseCorpusArticle(
            "rin: 100900\nedition: 2001\ntitle: " + title + "\nsection: One\nSome words.\n",
            "titled"));
    }
    int Width(const std::string& text, int height) {
        CClientDC dc(Win());
        CFont font;
        font.CreateFont(height, 0, 0, 0, 600, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_ROMAN,
                        "Times New Roman");
        CFont* old = dc.SelectObject(&font);
        const int cx = dc.GetTextExtent(text.c_str(), static_cast<int>(text.size())).cx;
        dc.SelectObject(old);
        return cx;
    }
    int files = 0;
};

TEST_F(Titles640, ATitleTooWideShrinksToTheFirstHeightThatFits) {
    OpenTitled("Basalt");
    EXPECT_EQ(Win()->GetTitleHeight(), 32);
    const std::string word = "Pneumonoultramicroscopicsilicovolcanoconiosis";
    OpenTitled(word);
    const int room = Win()->GetTitleRect().Width();
    const int h = Win()->GetTitleHeight();
    EXPECT_LT(h, 32);
    EXPECT_EQ((32 - h) % 4, 0);
    EXPECT_LE(Width(word, h), room);
    EXPECT_GT(Width(word, h + 4), room);
    // Nothing fits: the smallest.
    OpenTitled(word + word + word);
    EXPECT_EQ(Win()->GetTitleHeight(), 12);
    // Words wrap and shrink until two lines fit, ending where one line ends.
    OpenTitled("The long and winding history of the volcanic islands of the southern ocean");
    EXPECT_LT(Win()->GetTitleHeight(), 32);
    EXPECT_GT(Win()->GetTitleRect().top, 4);
    EXPECT_EQ(BackTitles().size(), 4u);
}

} // namespace

namespace {

// A medium that has to be downloaded first.
class CMissingItem : public CReference {
public:
    explicit CMissingItem(long nRin) : CReference(nRin, "") {}
    BOOL IsAvailable() override { return FALSE; }
};

TEST_F(ArticleWindowTest, RequestsArrivingWhileALoadRunsAreDropped) {
    int downloads = 0;
    DocumentServices().createReference = [](long rin) { return new CMissingItem(rin); };
    // The download lets messages run: the reader clicks on meanwhile.
    DocumentServices().downloadReference = [&](CReference&) {
        if (downloads++ == 0) {
            frame->SendMessage(WM_OV_OPEN_REFERENCE, 8001, reinterpret_cast<LPARAM>(Ref(100004)));
            frame->SendMessage(WM_OV_OPEN_SEARCH_HIT, 8001, reinterpret_cast<LPARAM>(Ref(100005)));
            Win()->SendMessage(WM_OV_RESTORE_STATE, 0,
                               reinterpret_cast<LPARAM>(new CArticleStateObj(Ref(100006))));
        }
        return TRUE;
    };
    OpenThroughFrame(100001);
    EXPECT_GT(downloads, 0);
    EXPECT_EQ(OpenTitle(), "Basalt");
    EXPECT_EQ(BackTitles(), Titles{"Basalt"});
    EXPECT_FALSE(Win()->IsLoading());
    OpenThroughFrame(100004);
    EXPECT_EQ(OpenTitle(), "Volcano");
}

} // namespace

namespace {

TEST_F(Titles640, ATableAskedForByItsNumberIsTheLastWithThatNumber) {
    std::string text = "rin: 100950\nedition: 2001\ntitle: Tables\nsection: One\n";
    for (const char* t : {"First", "Second", "Third"})
        text += std::string("table: ") + t + "\nA | B\n1 | 2\nend\n";
    ov::authoring::ArticleSource article = ov::authoring::ParseCorpusArticle(text, "tables");
    ASSERT_EQ(article.tables.size(), 3u);
    // Numbered 1, 2 and 1.
    article.tables[2].number = 1;
    OpenDownloaded(article);
    const size_t before = BackTitles().size();
    Win()->SendMessage(WM_OV_PANE_TABLE, FALSE, 231);
    desk.Run();
    EXPECT_EQ(Win()->GetDocument()->GetCurrentTable(), 2);
    EXPECT_EQ(BackTitles().front(), "Third");
    Win()->SendMessage(WM_OV_PANE_TABLE, FALSE, 232);
    desk.Run();
    EXPECT_EQ(Win()->GetDocument()->GetCurrentTable(), 1);
    EXPECT_EQ(BackTitles().front(), "Second");
    // No such number, no such index: nothing.
    // (A number that no table has used to leave the last table current.)
    for (LPARAM table : {233, 205})
        Win()->SendMessage(WM_OV_PANE_TABLE, FALSE, table);
    desk.Run();
    EXPECT_EQ(BackTitles().size(), before + 2);
    EXPECT_EQ(Win()->GetDocument()->GetCurrentTable(), 1);
}

} // namespace
