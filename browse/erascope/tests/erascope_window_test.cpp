// The timeline window on the headless desktop under a frame that keeps its
// history and the items it is asked to open: the dial's arrows on the clock,
// GO with its cached search and category filter, eras, the view's grid and
// cap, picking thumbnails, and restores from the history.
#include "browse/erascope/ESStateObj.h"
#include "browse/erascope/EradialWnd.h"
#include "browse/erascope/ErascopeChoiceWnd.h"
#include "browse/erascope/ErascopeIds.h"
#include "browse/erascope/ErascopeMainWin.h"
#include "browse/erascope/ErascopeNeighbours.h"
#include "browse/erascope/ThumbView.h"
#include "browse/erascope/TimeStatWnd.h"
#include "core/data/MediaDisplayRef.h"
#include "core/data/Reference.h"
#include "core/services/DataFileLocatorService.h"
#include "testing/drive_fixture.h"
#include "testing/ui_desktop.h"
#include "ui/controls/DateEdit.h"
#include "ui/controls/DibButton.h"
#include "ui/lists/OVListWindow.h"
#include "ui/thumbs/Thumbnail.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// A thumbnail of a fixed 140 by 105 that needs no picture data. It holds a clone of the reference,
// apart from the one in the view's slot.
class TestThumb : public CThumbnail {
public:
    explicit TestThumb(const CReference* pRef) { m_pReference = pRef->Clone(); }
    int GetWidth() override { return 140; }
    int GetHeight() override { return 105; }
};

// The title search answers from a table of keys; every reference gets a cell.
class Neighbours : public IErascopeNeighbours {
public:
    struct Hit {
        long rin;
        DWORD type;
        DWORD categories;
    };
    std::map<std::string, std::vector<Hit>> hits;
    std::vector<std::string> searched;
    int made = 0;

    // Logs the key before the lookup, so a search without hits counts too; an unknown key gives an
    // empty result. The tests tell a cached result from a new search by the length of this log.
    void SearchTitles(LPCTSTR pszQuery, CObList* pResult) override {
        searched.push_back(pszQuery);
        for (const Hit& h : hits[pszQuery]) {
            auto* ref = new CReference();
            ref->SetRin(h.rin);
            ref->SetMediaType(h.type);
            ref->SetDiscMask(h.categories);
            // Media get an empty title on purpose: the picking test expects "No Title" in its
            // place.
            ref->SetTitle(h.type == OV_MEDIA_ARTICLE ? "Article" : "");
            pResult->AddTail(ref);
        }
    }
    // The counter shows how many cells have come into view so far, since the view asks for a
    // thumbnail only then.
    CThumbnail* CreateThumbnail(CReference* pRef) override {
        ++made;
        return new TestThumb(pRef);
    }
};

// Gives the same folder in either case; a test clears the flag to act out a missing era file.
class Locator : public IDataFileLocator {
public:
    BOOL found = TRUE;
    BOOL LocateDataFile(std::string& strFolder, int, int, BOOL) override {
        strFolder = "D:\\INFO_DAT\\";
        return found;
    }
};

// The frame: keeps the states and the open requests posted to it.
class Router : public CWnd {
public:
    std::vector<std::pair<WPARAM, std::unique_ptr<COVStateObj>>> history;
    std::vector<std::pair<WPARAM, std::unique_ptr<CObject>>> opened;

protected:
    // Takes over the object behind lParam, so the vectors free what the window posts. The wParam
    // is kept beside it because it carries meaning: 0 for a new step in the history,
    // WM_OV_RESTORE_STATE for a state that came back from it, or the target window's id for an
    // open request.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_OV_PUSH_STATE) {
            history.emplace_back(wParam, reinterpret_cast<COVStateObj*>(lParam));
            return 1;
        }
        if (message == WM_OV_OPEN_REFERENCE || message == WM_OV_OPEN_MEDIA) {
            opened.emplace_back(wParam, reinterpret_cast<CObject*>(lParam));
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ErascopeWindow : public ov::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The locator and the era file must be in place before the window is created, because
        // Create fails without the file. The second header stands right before the third, which
        // makes an era with no lines of its own.
        m_previous = SetDataFileLocator(&locator);
        drives.File('D', "INFO_DAT/ERASORT.dat",
                    "[Ancient: the old world]\r\n300001|Rome founded\r\n300002|Troy falls\r\n"
                    "[Empty era]\r\n[Modern]\r\n300003|Moon landing\r\n");
        ASSERT_TRUE(router.CreateEx(0, AfxRegisterWndClass(0), "router", WS_POPUP | WS_VISIBLE,
                                    CRect(0, 0, 800, 600), nullptr, 0));
        win = std::make_unique<CErascopeMainWin>(&neighbours);
        ASSERT_TRUE(win->Create(CRect(0, 0, 800, 560), &router));
        win->ShowWindow(SW_SHOW);
        desk.Run();
        dial = win->GetDial();
    }
    void TearDown() override {
        // The window goes first, while its parent, the locator and the search it points to still
        // exist. The old locator comes back last, as the one set here dies with the fixture.
        win.reset();
        router.history.clear();
        router.opened.clear();
        router.DestroyWindow();
        SetDataFileLocator(m_previous);
        UiTest::TearDown();
    }
    // Sends the click to the dial, in the dial's coordinates, and not to the arrow itself: the
    // dial finds out which arrow lies under the point. Release can therefore use the point 0, 0,
    // as letting go ends the repeat wherever the mouse is.
    void Press(CWnd* w) {
        CRect r;
        w->GetWindowRect(&r);
        CPoint p = r.CenterPoint();
        dial->ScreenToClient(&p);
        dial->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    }
    void Release() { dial->SendMessage(WM_LBUTTONUP, 0, 0); }
    void SetYear(const char* text) { dial->GetYearEdit()->SetWindowText(text); }
    void Go() {
        dial->SendMessage(WM_COMMAND, ID_ES_GO, 0);
        desk.Run();
    }
    void Command(UINT id) {
        dial->SendMessage(WM_COMMAND, id, 0);
        desk.Run();
    }
    WPARAM LastPush() const { return router.history.back().first; }
    // Needs at least one state in the history. The reference points into the newest entry, so a
    // test that clears the history or wants to keep the value must copy it.
    const EradialSelection& LastState() const {
        return *static_cast<CESStateObj*>(router.history.back().second.get())->GetSelection();
    }
    // Opens a dial list by its chooser and clicks its line n, as the reader does.
    void Choose(UINT nChooser, COVListWindow* list, int n) {
        win->ShowDial();
        Command(nChooser);
        ASSERT_TRUE(list->IsWindowVisible());
        CRect r;
        list->GetItemRect(n, &r);
        CPoint at = r.CenterPoint();
        list->ClientToScreen(&at);
        desk.Screen().InjectMouseMove(at.x, at.y);
        desk.Screen().InjectClick(at.x, at.y);
        desk.Run();
        EXPECT_FALSE(list->IsWindowVisible()); // a choice closes the list
    }

    ov::testing::DriveFixture drives;
    Locator locator;
    IDataFileLocator* m_previous = nullptr;
    Neighbours neighbours;
    Router router;
    std::unique_ptr<CErascopeMainWin> win;
    // Borrowed from the window; it is not valid once the window is reset.
    CEradialWnd* dial = nullptr;
};

TEST_F(ErascopeWindow, ArrowsStepOnceThenRepeatOnTheClock) {
    Command(ID_ES_YEAR);
    SetYear("9999");
    CWnd* up = dial->GetDlgItem(ID_ES_UP);
    // The press itself steps once, at once: 9999 + 1 wraps to 0, shown with four digits.
    Press(up);
    EXPECT_STREQ(dial->GetYearEdit()->GetText(), "0000"); // wraps round
    desk.Advance(700);
    EXPECT_STREQ(dial->GetYearEdit()->GetText(), "0000");
    // At 700 ms nothing has repeated yet, and by 900 ms the first repeat has come, perhaps with a
    // second one. The range of 1 to 2 leaves room for where the ticks fall.
    desk.Advance(200); // the first repeat at the eighth tick after the press
    const int stepped = std::atoi(dial->GetYearEdit()->GetText());
    EXPECT_GE(stepped, 1);
    EXPECT_LE(stepped, 2);
    // Once started, the repeat is much faster than the first wait: at least four more steps within
    // 500 ms.
    desk.Advance(500);
    EXPECT_GE(std::atoi(dial->GetYearEdit()->GetText()), stepped + 4);
    Release();
    // Letting go stops the clock for good: a further second changes nothing, and the counter is
    // back at 0 so that the next press waits its full time again.
    const CString held = dial->GetYearEdit()->GetText();
    desk.Advance(1000);
    EXPECT_STREQ(dial->GetYearEdit()->GetText(), held);
    EXPECT_EQ(dial->GetRepeatCounter(), 0);

    // DECADE steps its own digit, with the carry.
    SetYear("1990");
    Command(ID_ES_DECADE);
    // One step up turns 1990 into 2000, the carry running through three digits. Two steps down go
    // through 1990 to 1980, so the borrow has to undo that carry.
    Press(up);
    Release();
    EXPECT_STREQ(dial->GetYearEdit()->GetText(), "2000");
    Press(dial->GetDlgItem(ID_ES_DOWN));
    Release();
    Press(dial->GetDlgItem(ID_ES_DOWN));
    Release();
    EXPECT_STREQ(dial->GetYearEdit()->GetText(), "1980");
}

TEST_F(ErascopeWindow, GoSearchesOncePerKeyAndFiltersByCategory) {
    // Two of the three hits carry the mask 0x2 that History keeps: article 100 and the animation.
    // Article 101 with 0x1 drops out under that category, which takes the articles from 2 to 1 and
    // leaves the media at 1.
    neighbours.hits["A199#D"] = {{100, OV_MEDIA_ARTICLE, 0x2},
                                 {101, OV_MEDIA_ARTICLE, 0x1},
                                 {4010001, OV_MEDIA_ANIMATION, 0x2}};
    // The year's last digit does not count in a decade: 1995 becomes the key A199#D and the title
    // 1990's.
    SetYear("1995");
    Command(ID_ES_DECADE);
    Go();
    EXPECT_FALSE(dial->IsWindowVisible());
    EXPECT_STREQ(dial->GetSelection()->strKey, "A199#D");
    ASSERT_EQ(neighbours.searched.size(), 1u);
    EXPECT_EQ(win->GetView()->GetArticleSlots().size(), 2u);
    EXPECT_EQ(win->GetView()->GetMediaSlots().size(), 1u);
    EXPECT_STREQ(win->GetStrip()->GetLabel(CTimeStatLabel::kTitle)->GetText(), "1990's");
    EXPECT_STREQ(win->GetStrip()->GetLabel(CTimeStatLabel::kStep)->GetText(), "Decade");
    EXPECT_TRUE(win->GetStrip()->AreResultPartsShown());
    ASSERT_FALSE(router.history.empty());
    EXPECT_EQ(LastPush(), 0u);

    // History (2) only: the cached result is filtered, not searched again.
    Choose(ID_ES_CATEGORY_CHOOSER, dial->GetCategoryList(), 2);
    EXPECT_EQ(dial->GetSelection()->nCategory, 2);
    EXPECT_STREQ(dial->GetCategoryChooser()->GetText(), "History");
    Go();
    // The key is the same as before, so the count of searches stays at 1 although the category
    // changed.
    EXPECT_EQ(neighbours.searched.size(), 1u);
    EXPECT_EQ(win->GetView()->GetArticleSlots().size(), 1u);
    EXPECT_EQ(win->GetView()->GetMediaSlots().size(), 1u);
    EXPECT_STREQ(win->GetStrip()->GetLabel(CTimeStatLabel::kCategory)->GetText(), "History");

    // B.C. is another key.
    Command(ID_ES_BC);
    Go();
    EXPECT_EQ(neighbours.searched.back(), "B199#C");
    EXPECT_STREQ(dial->GetSelection()->strTitle, "1990's B.C.");
    // An empty year is the year 0 of the span.
    Command(ID_ES_AD);
    // The empty field is read as 0000, and the decade key drops the leading zeros and the last
    // digit, which leaves A#D.
    SetYear("");
    Go();
    EXPECT_EQ(neighbours.searched.back(), "A#D");
}

TEST_F(ErascopeWindow, TheCategoryFieldShowsItsArrowLeftOfGo) {
    win->ShowDial();
    desk.Run();
    CErascopeChoiceWnd* field = dial->GetCategoryChooser();
    CRect go, r;
    dial->GetDlgItem(ID_ES_GO)->GetWindowRect(&go);
    field->GetWindowRect(&r);
    ASSERT_TRUE(go.left < r.right && go.top < r.bottom) << "GO lies over the field's right end";
    // GO hides the right end of the field, so the field has to know how many pixels are covered:
    // the distance from GO's left edge to its own right edge.
    EXPECT_EQ(field->GetCoveredWidth(), r.right - go.left);
    // The arrow's dark pixels show in the strip just left of GO.
    int dark = 0;
    // Counts dark pixels on the drawn screen in the eight columns left of GO. An arrow placed at
    // the field's true right end would be under GO and leave this strip without them.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = go.left - 8; x < go.left; ++x)
            dark += GetRValue(desk.Pixel(x, y)) < 128;
    EXPECT_GT(dark, 4);
}

TEST_F(ErascopeWindow, ErasListTheirItems) {
    // Three headers in the file make three eras, the empty one included; the list has one line
    // more for "None Selected".
    EXPECT_EQ(dial->GetEraData().GetEraCount(), 3u);
    EXPECT_EQ(dial->GetEraList()->GetItemCount(), 4); // "None Selected" first
    // ERA trades the year and the category chooser for the era chooser and the greyed categories,
    // and disables the A.D. button, as an era has no use for them.
    Command(ID_ES_ERA);
    EXPECT_TRUE(dial->GetEraChooser()->IsWindowVisible());
    EXPECT_FALSE(dial->GetCategoryChooser()->IsWindowVisible());
    EXPECT_TRUE(dial->GetGreyedCategories()->IsWindowVisible());
    EXPECT_FALSE(dial->GetYearEdit()->IsWindowVisible());
    EXPECT_FALSE(dial->GetADButton()->IsWindowEnabled());

    // ERA with no era chosen: an empty view, the title kept.
    Go();
    EXPECT_TRUE(win->GetView()->GetArticleSlots().empty());
    EXPECT_STREQ(dial->GetSelection()->strTitle, "Erascope");

    Choose(ID_ES_ERA_CHOOSER, dial->GetEraList(), 1);
    // The chooser and the strip break the title after its colon to fit two lines, but the
    // selection keeps it in one piece, as the check on strTitle below shows.
    EXPECT_STREQ(dial->GetEraChooser()->GetText(), "Ancient:\n the old world");
    Go();
    // An era's items come from the era file already read, so GO runs no title search, and the
    // state it pushes has an empty key.
    EXPECT_TRUE(neighbours.searched.empty());
    EXPECT_STREQ(dial->GetSelection()->strTitle, "Ancient: the old world");
    EXPECT_STREQ(win->GetStrip()->GetLabel(CTimeStatLabel::kTitle)->GetText(),
                 "Ancient:\n the old world");
    EXPECT_STREQ(win->GetStrip()->GetLabel(CTimeStatLabel::kStep)->GetText(), "");
    EXPECT_STREQ(LastState().strKey, "");

    // An era without items shows the one item of number 0.
    Choose(ID_ES_ERA_CHOOSER, dial->GetEraList(), 2);
    Go();
    CThumbView* view = win->GetView();
    // The empty era still owns one entry, with the number 0 and no title; the view makes no cell
    // from it.
    EXPECT_EQ(view->GetArticleSlots().size() + view->GetMediaSlots().size(), 0u);

    // Leaving ERA brings the year and the categories back.
    win->ShowDial();
    Command(ID_ES_CENTURY);
    EXPECT_TRUE(dial->GetYearEdit()->IsWindowVisible());
    EXPECT_TRUE(dial->GetCategoryChooser()->IsWindowVisible());
    EXPECT_FALSE(dial->GetGreyedCategories()->IsWindowVisible());
    EXPECT_TRUE(dial->GetBCButton()->IsWindowEnabled());
}

TEST_F(ErascopeWindow, ViewCapsSplitsAndLaysOutTheGrid) {
    CThumbView* view = win->GetView();
    // Media first, then articles, then one map. The map is there to show that it takes no cell and
    // no share of the cap.
    auto list = [](int media, int articles) {
        auto l = std::make_unique<CReferenceList>();
        for (int i = 0; i < media; ++i) {
            auto* r = new CReference();
            r->SetRin(4010000 + i);
            r->SetMediaType(OV_MEDIA_PICTURE);
            l->Add(r);
        }
        for (int i = 0; i < articles; ++i) {
            auto* r = new CReference();
            r->SetRin(100 + i);
            r->SetMediaType(OV_MEDIA_ARTICLE);
            l->Add(r);
        }
        auto* map = new CReference(); // maps and tables get no cell
        map->SetMediaType(OV_MEDIA_MAP);
        l->Add(map);
        return l;
    };
    struct Split {
        int media, articles, shownMedia, shownArticles;
    };
    // Over 100 cells the two kinds share in proportion: of 150 + 50 = 200, media get 150 * 100 /
    // 200 = 75 and articles 25. Ten references fit as they are, and 120 articles alone are cut to
    // 100.
    for (const Split& s : {Split{150, 50, 75, 25}, Split{7, 3, 7, 3}, Split{0, 120, 0, 100}}) {
        auto l = list(s.media, s.articles);
        view->SetReferences(l.get());
        EXPECT_EQ(static_cast<int>(view->GetMediaSlots().size()), s.shownMedia);
        EXPECT_EQ(static_cast<int>(view->GetArticleSlots().size()), s.shownArticles);
    }

    // 800 wide less the scroll bar: five 156-pixel cells a row; articles and
    // media alternate, and with an odd number of columns every row starts
    // with an article.
    auto l = list(10, 10);
    view->SetReferences(l.get());
    view->LayoutCells();
    const auto& a = view->GetArticleSlots();
    const auto& m = view->GetMediaSlots();
    // The first row reads a0, m0, a1, m1, a2. The second starts over with an article, so a3 comes
    // before m2, one row of 170 lower at 10 + 170 = 180.
    EXPECT_EQ(CPoint(a[0].x, a[0].y), CPoint(10, 10));
    EXPECT_EQ(CPoint(m[0].x, m[0].y), CPoint(10 + 156, 10));
    EXPECT_EQ(CPoint(a[1].x, a[1].y), CPoint(10 + 2 * 156, 10));
    EXPECT_EQ(CPoint(a[2].x, a[2].y), CPoint(10 + 4 * 156, 10));
    EXPECT_EQ(CPoint(a[3].x, a[3].y), CPoint(10, 180));
    EXPECT_EQ(CPoint(m[2].x, m[2].y), CPoint(10 + 156, 180));
    // Without articles every cell is a medium, the first one too.
    auto media = list(3, 0);
    view->SetReferences(media.get());
    view->LayoutCells();
    EXPECT_EQ(CPoint(view->GetMediaSlots()[0].x, view->GetMediaSlots()[0].y), CPoint(10, 10));
    EXPECT_EQ(view->GetMediaSlots()[1].x, 10 + 156);

    struct Width {
        int view, cell;
    };
    // The pairs stand on both sides of 640 and 800, where the cell width changes. At 640 four
    // cells and two margins of 10 fill the view, 4 * 155 + 20 = 640; at 800 five do, 5 * 156 + 20
    // = 800.
    for (const Width& w : {Width{640, 155}, Width{641, 156}, Width{800, 156}, Width{801, 160}})
        EXPECT_EQ(CThumbView::CellWidth(w.view), w.cell) << w.view;
}

TEST_F(ErascopeWindow, ScrollingMakesThumbnailsAsCellsComeIntoView) {
    std::vector<Neighbours::Hit> many;
    for (int i = 0; i < 60; ++i)
        many.push_back({100 + i, OV_MEDIA_ARTICLE, 1});
    neighbours.hits["A1#00D"] = many;
    SetYear("1000");
    Command(ID_ES_MILLENNIUM);
    Go();
    CThumbView* view = win->GetView();
    // Some thumbnails exist right after GO, for the cells in view, but not yet all 60.
    const int first = neighbours.made;
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 60);
    // The position cannot go below 0. A line down is then kLineStep, 25 pixels, and a page is half
    // the height of the view.
    view->SendMessage(WM_VSCROLL, SB_LINEUP, 0);
    EXPECT_EQ(view->GetScrollPosition(), 0);
    view->SendMessage(WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(view->GetScrollPosition(), 25);
    CRect client;
    view->GetClientRect(&client);
    view->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(view->GetScrollPosition(), 25 + client.Height() / 2);
    // Sixty cells at five a row make 12 rows of 170, or 2040 pixels, so forty half-view steps run
    // well past the end and the position must stop at the maximum. Steps of half a view also leave
    // no row unseen.
    for (int i = 0; i < 40; ++i)
        view->SendMessage(WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_EQ(view->GetScrollPosition(), view->GetScrollMaximum());
    desk.Run();
    // Exactly as many calls as cells: scrolling on does not make a thumbnail again for a cell that
    // has one.
    EXPECT_EQ(neighbours.made, 60);
    // The thumbnail sits where its cell is, less the scroll.
    const ThumbSlot& last = view->GetArticleSlots().back();
    CRect r;
    // The slot keeps its place in the whole grid, the thumbnail window its place in the view, so
    // the two differ by the scroll position. The last cell has a thumbnail because the view now
    // stands at the end.
    last.pThumb->GetWindowRect(&r);
    view->ScreenToClient(&r);
    EXPECT_EQ(r.top, last.y - view->GetScrollPosition());
}

TEST_F(ErascopeWindow, PickedThumbnailsOpenByKind) {
    neighbours.hits["A1995D"] = {{100, OV_MEDIA_ARTICLE, 1},
                                 {4010001, OV_MEDIA_ANIMATION, 1},
                                 {2000001, OV_MEDIA_PICTURE, 1}};
    SetYear("1995");
    Command(ID_ES_YEAR);
    Go();
    CThumbView* view = win->GetView();
    // Posts what a pressed thumbnail would: a clone travels with the message, and the slot's own
    // reference stays with the view.
    auto pick = [&](const CReference* ref) {
        view->SendMessage(WM_OV_THUMB_PRESSED, 0, reinterpret_cast<LPARAM>(ref->Clone()));
        desk.Run();
    };
    pick(view->GetArticleSlots()[0].pRef);
    ASSERT_EQ(router.opened.size(), 1u);
    EXPECT_EQ(router.opened[0].first, static_cast<WPARAM>(idArticleWin));
    // The second medium is the picture, as slots keep the order of the search result.
    pick(view->GetMediaSlots()[1].pRef);
    ASSERT_EQ(router.opened.size(), 2u);
    EXPECT_EQ(router.opened[1].first, static_cast<WPARAM>(idMediaWin));
    auto* media = dynamic_cast<CMediaDisplayRef*>(router.opened[1].second.get());
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(media->GetReference()->GetRin(), 2000001);
    // A picked medium brings along all media of the result, here the animation and the picture
    // without the article, with the picked one as the current reference.
    ASSERT_EQ(media->GetMediaList()->GetCount(), 2);
    EXPECT_STREQ(media->GetMediaList()->GetAt(0)->GetTitle(), "No Title");

    // A kind that the view cannot open gives a message naming the link, and the number of open
    // requests stays at 2.
    CReference odd;
    odd.SetMediaType(OV_MEDIA_MINI_ARTICLE);
    odd.SetLink("ov://1");
    pick(&odd);
    ASSERT_FALSE(desk.app->messages.empty());
    EXPECT_EQ(desk.app->messages.back(), "Bad Media Type in Topic ov://1");
    EXPECT_EQ(router.opened.size(), 2u);
}

TEST_F(ErascopeWindow, RestoresFromTheHistory) {
    neighbours.hits["A#D"] = {{100, OV_MEDIA_ARTICLE, 1}};
    neighbours.hits["A197#D"] = {{101, OV_MEDIA_ARTICLE, 1}};
    // The decade 0: Back must bring the decade back, not the year 0.
    SetYear("0000");
    Command(ID_ES_DECADE);
    Go();
    // Copied by value, so the state used for the restore stands apart from the history entry that
    // the frame owns.
    const EradialSelection decadeZero = LastState();
    SetYear("1975");
    Command(ID_ES_DECADE);
    Go();
    ASSERT_EQ(neighbours.searched.size(), 2u);

    win->SendMessage(WM_OV_RESTORE_STATE, idErascopeWin,
                     reinterpret_cast<LPARAM>(new CESStateObj(&decadeZero)));
    desk.Run();
    // The decade 0 and the year 0 differ by the key alone, A#D against A0D, so the mode has to be
    // worked out from the # and not from the number.
    EXPECT_EQ(dial->GetSelection()->nMode, kModeDecade);
    EXPECT_STREQ(dial->GetSelection()->strKey, "A#D");
    // The push names the restore as its cause, which lets the frame tell it from a new step and
    // keep its forward list.
    EXPECT_EQ(LastPush(), static_cast<WPARAM>(WM_OV_RESTORE_STATE));
    EXPECT_EQ(win->GetView()->GetArticleSlots()[0].pRef->GetRin(), 100);
    // The reader's own GO after it is a new step: the forward list goes.
    SetYear("1975");
    Go();
    EXPECT_EQ(LastPush(), 0u);

    // A state equal to the dial's is handed back untouched, without a search.
    const size_t searches = neighbours.searched.size(), pushes = router.history.size();
    COVStateObj* same = new CESStateObj(dial->GetSelection());
    win->SendMessage(WM_OV_RESTORE_STATE, idErascopeWin, reinterpret_cast<LPARAM>(same));
    desk.Run();
    EXPECT_EQ(neighbours.searched.size(), searches);
    ASSERT_EQ(router.history.size(), pushes + 1);
    // Compared by address: the very object sent in comes back, not a copy of it. The pointer is
    // still good because the history now owns the object.
    EXPECT_EQ(router.history.back().second.get(), same);
    EXPECT_EQ(LastPush(), static_cast<WPARAM>(WM_OV_RESTORE_STATE));

    // A state from before the first search: the welcome panel and an empty
    // year in YEAR mode, the strip emptied, era chooser "No ERAs".
    EradialSelection fresh;
    win->SendMessage(WM_OV_RESTORE_STATE, idErascopeWin,
                     reinterpret_cast<LPARAM>(new CESStateObj(&fresh)));
    desk.Run();
    EXPECT_TRUE(win->GetView()->IsWelcome());
    EXPECT_TRUE(dial->IsWindowVisible());
    EXPECT_EQ(dial->GetSelection()->nMode, kModeYear);
    EXPECT_STREQ(dial->GetYearEdit()->GetText(), "");
    EXPECT_FALSE(win->GetStrip()->AreResultPartsShown());
    EXPECT_STREQ(dial->GetEraChooser()->GetText(), "No ERAs");
    EXPECT_EQ(neighbours.searched.size(), searches);
}

TEST_F(ErascopeWindow, LinksActivationAndPrint) {
    neighbours.hits["B19#0C"] = {{100, OV_MEDIA_ARTICLE, 1}};
    // A link with the prefix and no key after it must not start a search. The string is handed
    // over with the message and is not deleted here.
    auto* shortLink = new CString("ES://");
    win->SendMessage(WM_OV_OPEN_TIMELINE_ITEM, idErascopeWin, reinterpret_cast<LPARAM>(shortLink));
    EXPECT_TRUE(neighbours.searched.empty());
    win->SendMessage(WM_OV_OPEN_TIMELINE_ITEM, idErascopeWin,
                     reinterpret_cast<LPARAM>(new CString("ES://B19#0C")));
    desk.Run();
    ASSERT_EQ(neighbours.searched.size(), 1u);
    // The link's key sets the dial as well as the search: B19#0C is read as the century 1900 B.C.,
    // so the mode, the era flag and the year field all follow from it.
    EXPECT_EQ(dial->GetSelection()->nMode, kModeCentury);
    EXPECT_EQ(dial->GetSelection()->nAD, 0);
    EXPECT_STREQ(dial->GetYearEdit()->GetText(), "1900");
    EXPECT_EQ(LastPush(), 0u);

    const size_t pushes = router.history.size();
    // Activation pushes the current state again as a new step, with 0, so the history gains
    // exactly one entry.
    win->SendMessage(WM_OV_ACTIVATE, idErascopeWin, 0);
    desk.Run();
    ASSERT_EQ(router.history.size(), pushes + 1);
    EXPECT_EQ(LastPush(), 0u);

    win->Print();
    ASSERT_FALSE(desk.app->messages.empty());
    EXPECT_EQ(desk.app->messages.back(), "Print not implemented for the Erascope window.");
}

TEST_F(ErascopeWindow, NoEraFileNoWindow) {
    // Cleared after SetUp, so the fixture's own window already has its eras and just this second
    // one meets the missing file. Create then reports failure to its caller.
    locator.found = FALSE;
    CErascopeMainWin other(&neighbours);
    EXPECT_FALSE(other.Create(CRect(0, 0, 800, 560), &router));
}

} // namespace
