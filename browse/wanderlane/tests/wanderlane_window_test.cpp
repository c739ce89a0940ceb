// The browse window on the headless desktop under a frame that keeps its
// history: the panel and slots at the three screen classes, the choosers and
// their lists, random draws, the item finder's type-ahead, Clear, opening
// items, and Back through what was drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "authoring/browse/BrowseDataWriter.h"
#include "browse/wanderlane/WanderlaneMainWin.h"
#include "browse/wanderlane/WanderlaneMessages.h"
#include "core/data/MediaDisplayRef.h"
#include "core/data/Reference.h"
#include "core/data/Rin.h"
#include "core/data/XDatabase.h"
#include "core/mainwin/PopupWinInfo.h"
#include "platform/base/crt_rand.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeDataServices.h"
#include "testing/ui_desktop.h"
#include "ui/thumbs/Thumbnail.h"

using namespace ov::authoring;

namespace {

// A plain thumbnail: a grey card that keeps its reference.
class CTestThumb : public CThumbnail {
public:
    explicit CTestThumb(CReference* pRef) { m_pReference = pRef->Clone(); }
    int GetWidth() override { return 140; }
    int GetHeight() override { return 105; }
};

// The frame as far as the browse window needs it: states go into a history,
// open requests are kept.
class Router : public CWnd {
public:
    std::vector<std::pair<WPARAM, std::unique_ptr<COVStateObj>>> history;
    std::vector<std::pair<WPARAM, std::unique_ptr<CObject>>> opened;

protected:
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

std::vector<BrowseItem> Items() {
    std::vector<BrowseItem> items;
    const char* cats[] = {"GEO", "HIS", "PHY"};
    const char* contents[] = {"Artcl", "Pict", "Map"};
    for (int i = 0; i < 30; ++i) {
        const std::string content = contents[i % 3];
        const long rin = content == "Artcl"  ? 100001 + i
                         : content == "Pict" ? 2000401 + i
                                             : 3000301 + i;
        items.push_back(
            {std::string(1, static_cast<char>('A' + i % 26)) + "item " + std::to_string(i), rin,
             cats[i % 3], content});
    }
    return items;
}

class WanderlaneWindowTest : public ov::testing::UiClassTest {
protected:
    void SetUp() override {
        UiClassTest::SetUp();
        DbCorpus corpus;
        BuildBrowseTables(Items(), 7, &corpus["Wanderlane Data"], &corpus["Wanderlane Stats"]);
        WriteMainDatabase(drives.programFolder() + "/ov01k7.mdb", corpus);
        WriteListData(drives.programFolder() + "/Wlshow.dat", ListLayout::Browse,
                      BrowseListRecords(Items()));
        ASSERT_TRUE(database.Open());
        services.database = &database;
        ASSERT_TRUE(router.CreateEx(0, AfxRegisterWndClass(0), "router", WS_POPUP | WS_VISIBLE,
                                    CRect(0, 0, desk.width, desk.height), nullptr, 0));
        win = std::make_unique<CWanderlaneMainWin>();
        win->SetThumbnailMaker([](CReference* pRef) { return new CTestThumb(pRef); });
        ASSERT_TRUE(win->Create(CRect(0, 0, desk.width, desk.height - 40), &router));
        win->ShowWindow(SW_SHOW);
        desk.Run();
    }
    void TearDown() override {
        win.reset();
        router.history.clear();
        router.opened.clear();
        router.DestroyWindow();
        database.Close();
        UiClassTest::TearDown();
    }

    ov::testing::DriveFixture drives;
    ov::testing::FakeDataServices services;
    COVDatabase database;
    Router router;
    std::unique_ptr<CWanderlaneMainWin> win;
};

LPARAM Ref(long rin, const char* title, DWORD type) {
    auto* ref = new CReference(rin, title);
    ref->SetMediaType(type);
    return reinterpret_cast<LPARAM>(ref);
}

// Presses a control of the panel: its command, as its click gives it.
void Click(ov::testing::UiDesktop& desk, CWnd& w) {
    w.GetParent()->SendMessage(WM_COMMAND, static_cast<WPARAM>(w.GetDlgCtrlID()),
                               reinterpret_cast<LPARAM>(w.m_hWnd));
    desk.Run();
}

TEST_P(WanderlaneWindowTest, OpensWithItsPanelAndLaysItOut) {
    EXPECT_TRUE(services.messages.empty());
    EXPECT_TRUE(win->IsItemListReady());
    EXPECT_EQ(win->GetItemCount(), 30u);
    EXPECT_TRUE(win->IsWelcomeShown());
    EXPECT_TRUE(win->GetRandomButton().IsWindowEnabled());
    EXPECT_FALSE(win->GetItemList().IsWindowVisible());
    EXPECT_FALSE(win->GetCategoryList().IsWindowVisible());
    EXPECT_EQ(std::string(win->GetCategoryChooser().GetText()), "All Categories");
    EXPECT_EQ(std::string(win->GetContentChooser().GetText()), "All Content");
    const int cx = desk.width, cy = desk.height - 40;
    EXPECT_EQ(win->GetSlotCount(), wanderlane::SlotCountFor(cx, cy));
    EXPECT_EQ(win->GetSlotPosition(1), wanderlane::SlotPosition(win->GetSlotCount(), 1, cx, cy));
    // The panel is centred, but never over the left strip or the title.
    win->SetWindowPos(nullptr, 0, 0, 640, 480, SWP_NOZORDER);
    desk.Run();
    EXPECT_EQ(win->GetPanelRect().TopLeft(), CPoint(165, 181));
    CRect random;
    win->GetRandomButton().GetWindowRect(&random);
    win->ScreenToClient(&random);
    EXPECT_EQ(random.TopLeft(), CPoint(165 + 111, 181 + 38));
    win->SetWindowPos(nullptr, 0, 0, 400, 300, SWP_NOZORDER);
    desk.Run();
    EXPECT_EQ(win->GetPanelRect().TopLeft(), CPoint(160, 105));
    EXPECT_EQ(win->GetSlotCount(), 8);
    // Too low for every content row: the list keeps three at least.
    CRect content;
    win->GetContentList().GetWindowRect(&content);
    EXPECT_GE(content.Height(), 3 * 15);
    EXPECT_LT(content.Height(), 11 * 15);
}

TEST_P(WanderlaneWindowTest, RandomBackAndOpen) {
    ov_srand(5);
    const int n = win->GetSlotCount();
    std::vector<CWanderlaneResults> draws;
    for (int i = 0; i < 3; ++i) {
        Click(desk, win->GetRandomButton());
        ASSERT_EQ(static_cast<int>(win->GetResults().size()), std::min(n, 30));
        EXPECT_EQ(win->GetThumbnailCount(), std::min(n, 30));
        draws.push_back(win->GetResults());
    }
    EXPECT_FALSE(win->IsWelcomeShown());
    // Every draw went into the history.
    ASSERT_EQ(router.history.size(), 3u);
    // Back twice: the first draw is shown again, and recorded again.
    for (int back : {1, 0}) {
        auto* state = static_cast<CWanderlaneStateObj*>(
            router.history[static_cast<size_t>(back)].second->Clone());
        win->SendMessage(WM_OV_RESTORE_STATE, 0, reinterpret_cast<LPARAM>(state));
        desk.Run();
        ASSERT_EQ(win->GetResults().size(), draws[static_cast<size_t>(back)].size());
        for (size_t i = 0; i < draws[0].size(); ++i)
            EXPECT_EQ(win->GetResults()[i].m_rin.GetNumber(),
                      draws[static_cast<size_t>(back)][i].m_rin.GetNumber());
        EXPECT_EQ(router.history.back().first, WM_OV_RESTORE_STATE);
    }
    // The thumbnail pressed opens its item where it is shown.
    CThumbnail* thumb = win->GetThumbnail(0);
    ASSERT_NE(thumb, nullptr);
    win->SendMessage(WM_OV_THUMB_PRESSED, 0, (Ref(100001, "A", OV_MEDIA_ARTICLE)));
    win->SendMessage(WM_OV_THUMB_PRESSED, 0, (Ref(3000301, "M", OV_MEDIA_MAP)));
    win->SendMessage(WM_OV_THUMB_PRESSED, 0, (Ref(2000401, "P", OV_MEDIA_PICTURE)));
    win->SendMessage(WM_OV_THUMB_PRESSED, 0, (Ref(1, "X", 0x7)));
    desk.Run();
    ASSERT_EQ(router.opened.size(), 3u);
    EXPECT_EQ(router.opened[0].first, idArticleWin);
    EXPECT_EQ(router.opened[1].first, idAtlasWin);
    EXPECT_EQ(router.opened[2].first, idMediaWin);
    auto* media = dynamic_cast<CMediaDisplayRef*>(router.opened[2].second.get());
    ASSERT_NE(media, nullptr);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].first.rfind("Bad Media Type in Topic ", 0), 0u);
    // Clear empties the slots but keeps the history.
    const size_t states = router.history.size();
    Click(desk, win->GetClearButton());
    EXPECT_TRUE(win->GetResults().empty());
    EXPECT_EQ(win->GetThumbnailCount(), 0);
    EXPECT_EQ(router.history.size(), states);
}

// A released thumbnail of a pop-up picture asks the frame to show it beside
// the window, named by its code; any other kind asks nothing.
TEST_P(WanderlaneWindowTest, AReleasedPopupPictureGoesToTheFrame) {
    desk.frame.userMessages.clear();
    win->SendMessage(WM_OV_THUMB_RELEASED, 0, Ref(100001, "A", OV_MEDIA_ARTICLE));
    // As the reference factory makes them: no disc record behind it.
    auto* popup = new CReference;
    popup->SetRin(4060012);
    popup->SetMediaType(OV_MEDIA_POPUP);
    win->SendMessage(WM_OV_THUMB_RELEASED, 0, reinterpret_cast<LPARAM>(popup));
    win->SendMessage(WM_OV_THUMB_RELEASED, 0, 0);
    desk.Run();
    std::vector<std::unique_ptr<CPopupWinInfo>> asked;
    for (const auto& [message, wParam, lParam] : desk.frame.userMessages)
        if (message == WM_OV_START_ERAGLASS) {
            EXPECT_EQ(wParam, 3u);
            asked.emplace_back(reinterpret_cast<CPopupWinInfo*>(lParam));
        }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(std::string(asked[0]->m_strText), "TM000012");
    CRect window, client;
    win->GetWindowRect(&window);
    win->GetClientRect(&client);
    EXPECT_EQ(asked[0]->m_rect,
              CRect(window.left + 40, window.top + 10, std::max(200, client.Width() - 80),
                    std::max(200, client.Height() - 40)));
    EXPECT_TRUE(router.opened.empty());
}

TEST_P(WanderlaneWindowTest, CategoryAndContentNarrowTheDraw) {
    // History (category 2) holds the pictures only.
    Click(desk, win->GetCategoryChooser());
    EXPECT_TRUE(win->GetCategoryList().IsWindowVisible());
    CListBox* box = win->GetCategoryList().GetListBox();
    box->SetCurSel(2);
    win->SendMessage(WM_WL_CATEGORY_CHOSEN, 0, 0);
    desk.Run();
    EXPECT_EQ(win->GetCategory(), 2);
    EXPECT_FALSE(win->GetCategoryList().IsWindowVisible());
    EXPECT_EQ(std::string(win->GetCategoryChooser().GetText()), "History");
    EXPECT_EQ(win->GetItemCount(), 10u);
    ASSERT_EQ(router.history.size(), 1u);
    // The same row again changes nothing and records nothing.
    win->SendMessage(WM_WL_CATEGORY_CHOSEN, 0, 0);
    desk.Run();
    EXPECT_EQ(router.history.size(), 1u);
    Click(desk, win->GetRandomButton());
    for (const CWanderlaneResult& r : win->GetResults())
        EXPECT_EQ(std::string(r.m_strCategory), "HIS");
    EXPECT_EQ(static_cast<int>(win->GetResults().size()), std::min(10, win->GetSlotCount()));

    // Maps of History: there are none, the draw says so and keeps what it shows.
    auto chooseContent = [&](int row) {
        NM_TREEVIEW nm{};
        nm.hdr.hwndFrom = win->GetContentList().m_hWnd;
        nm.hdr.idFrom = ID_WL_CONTENT_LIST;
        nm.hdr.code = TVN_SELCHANGED;
        nm.itemNew.lParam = row;
        win->SendMessage(WM_NOTIFY, ID_WL_CONTENT_LIST, reinterpret_cast<LPARAM>(&nm));
        desk.Run();
    };
    const CWanderlaneResults before = win->GetResults();
    chooseContent(3); // Atlas
    EXPECT_EQ(win->GetContent(), 8);
    EXPECT_EQ(std::string(win->GetContentChooser().GetText()), "Atlas");
    EXPECT_EQ(win->GetItemCount(), 0u);
    const size_t states = router.history.size();
    services.messages.clear();
    Click(desk, win->GetRandomButton());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].first, "Unable to create Random List for the selected "
                                          "filter\nPlease Try Another Combination");
    EXPECT_EQ(win->GetResults().size(), before.size());
    EXPECT_EQ(router.history.size(), states);
    // FIND has nothing to show for it.
    win->SendMessage(WM_COMMAND, ID_WL_FIND, 0);
    desk.Run();
    EXPECT_FALSE(win->GetItemList().IsWindowVisible());
    EXPECT_EQ(services.messages.back().first,
              "There are no items in the data base which meet the filtered criteria");
    // Row 0 reads "All categories"; the chooser says "All Categories".
    chooseContent(0);
    box->SetCurSel(0);
    win->SendMessage(WM_WL_CATEGORY_CHOSEN, 0, 0);
    desk.Run();
    EXPECT_EQ(std::string(win->GetCategoryChooser().GetText()), "All Categories");
    EXPECT_EQ(win->GetItemCount(), 30u);
}

TEST_P(WanderlaneWindowTest, ItemFinderSearchesAsTheReaderTypes) {
    win->SendMessage(WM_COMMAND, ID_WL_FIND, 0);
    desk.Run();
    ASSERT_TRUE(win->GetItemList().IsWindowVisible());
    CWanderlaneEditListSearch& edit = win->GetSearchEdit();
    EXPECT_TRUE(edit.IsWindowVisible());
    CWanderlaneTreeControl* tree = win->GetItemList().GetCurrentTree();
    auto selectedTitle = [&]() {
        TV_ITEM item{};
        item.hItem = tree->GetSelectedItem();
        if (!win->GetItemList().GetCurrentData()->GetItem(&item))
            return std::string("<none>");
        return std::string(item.pszText, static_cast<size_t>(item.cchTextMax));
    };
    const std::string first = selectedTitle();
    for (char c : std::string("C")) {
        edit.SendMessage(WM_CHAR, static_cast<WPARAM>(c), 1);
        edit.SendMessage(WM_KEYDOWN, static_cast<WPARAM>(c), 1);
    }
    desk.Run();
    // Nothing moves until the reader has paused for 300 ms.
    desk.Advance(250);
    EXPECT_EQ(selectedTitle(), first);
    desk.Advance(60);
    EXPECT_EQ(selectedTitle().substr(0, 1), "C");
    // Enter places the selected title in the next slot, and on round.
    const std::string picked = selectedTitle();
    for (int i = 0; i <= win->GetSlotCount(); ++i) {
        edit.SendMessage(WM_KEYDOWN, VK_RETURN, 1);
        desk.Run();
    }
    EXPECT_EQ(win->GetNextSlot(), 1);
    ASSERT_EQ(static_cast<int>(win->GetResults().size()), win->GetSlotCount());
    std::string title = static_cast<LPCTSTR>(win->GetResults()[0].m_strTitle);
    EXPECT_EQ(picked.rfind(title, 0), 0u);
    EXPECT_TRUE(win->GetResults()[0].m_strCategory.IsEmpty());
    EXPECT_EQ(static_cast<int>(router.history.size()), win->GetSlotCount() + 1);
    // Clearing the text selects the first row again.
    edit.SetWindowText("");
    edit.SendMessage(WM_KEYDOWN, VK_BACK, 1);
    desk.Advance(310);
    EXPECT_EQ(selectedTitle(), first);
    Click(desk, win->GetCloseButton());
    EXPECT_FALSE(win->GetItemList().IsWindowVisible());
}

INSTANTIATE_TEST_SUITE_P(Classes, WanderlaneWindowTest, OV_SCREEN_CLASSES,
                         ov::testing::ScreenClassName);

} // namespace

namespace {

// Without a database the item finder and the draw cannot work: the window
// still opens, with FIND and Random shut.
class WanderlaneWithoutData : public ov::testing::UiTest {};

TEST_F(WanderlaneWithoutData, OpensWithFindAndRandomShut) {
    ov::testing::DriveFixture drives;
    ov::testing::FakeDataServices services;
    CWanderlaneMainWin win;
    ASSERT_TRUE(win.Create(CRect(0, 0, 800, 560), &desk.frame));
    desk.Run();
    EXPECT_FALSE(win.IsItemListReady());
    EXPECT_FALSE(win.GetFindChooser().IsWindowEnabled());
    EXPECT_FALSE(win.GetRandomButton().IsWindowEnabled());
    win.SendMessage(WM_COMMAND, ID_WL_FIND, 0);
    win.SendMessage(WM_COMMAND, ID_WL_RANDOM, 0);
    desk.Run();
    EXPECT_FALSE(win.GetItemList().IsWindowVisible());
    EXPECT_TRUE(win.GetResults().empty());
}

} // namespace
