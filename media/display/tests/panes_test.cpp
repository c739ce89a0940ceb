// The media display window's panes at the three screen classes: the group
// slider steps through a group, the overlay list shows a picked picture in
// place, a long caption goes to its pane where it can be copied, a short one
// stays on the caption line, the Browse Media list opens what it holds, and
// a map line opens the atlas under the line's theme.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "authoring/listdata/ListDataWriter.h"
#include "core/data/AtlasGlobals.h"
#include "core/data/MediaDisplayRef.h"
#include "core/data/ReferenceList.h"
#include "media/display/MediaMessages.h"
#include "media/display/MediaResourceMainWin.h"
#include "media/grf/GrfDocument.h"
#include "media/panes/BrowseMediaListBox.h"
#include "media/panes/MediaCaptionWin.h"
#include "media/panes/MediaListTab.h"
#include "media/panes/MediaSlidingSelector.h"
#include "media/thumbs/MiniArtThumb.h"
#include "testing/media_disc.h"
#include "testing/ui_desktop.h"
#include "ui/lists/OVListWindow.h"

using namespace ov::authoring;

namespace {

// The frame as far as the panes need it: item requests come back to the
// window, states are dropped, article and atlas requests are noted.
class Router : public CWnd {
public:
    // Not owned. SetUp sets it once the display window exists; WindowProc uses it without a null
    // check, so no media request may reach the router before that.
    CWnd* media = nullptr;
    std::vector<long> opened; // RINs of media requests
    // Maps and articles asked for: the title, and the atlas theme as the atlas finds it.
    struct Request {
        WPARAM target;
        std::string title, theme;
        int themeGiven;
    };
    // In order of arrival. A reference meant for idMediaWin goes back to the window and leaves no
    // entry here.
    std::vector<Request> requests;

protected:
    // The order of the first two tests matters: a reference for idMediaWin is passed on with its
    // object untouched, and the second test then catches the other targets. Objects in lParam
    // change hands with the message, so the router deletes those it keeps and leaves alone those
    // it has forwarded.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_OV_OPEN_REFERENCE && wParam == idMediaWin)
            return media->SendMessage(WM_OV_OPEN_REFERENCE, wParam, lParam);
        if (message == WM_OV_OPEN_REFERENCE) {
            std::unique_ptr<CReference> ref(reinterpret_cast<CReference*>(lParam));
            // The atlas globals are copied while the message is being handled, so the entry shows
            // the theme as it stood when the request arrived, whatever is written to the globals
            // afterwards.
            requests.push_back({wParam, static_cast<const char*>(ref->GetTitle()),
                                static_cast<const char*>(g_strAtlasTheme), g_bAtlasThemeGiven});
            return 1;
        }
        if (message == WM_OV_OPEN_MEDIA) {
            auto* state = reinterpret_cast<CMediaDisplayRef*>(lParam);
            // The RIN is noted before the state is sent on, since the state belongs to the
            // receiver from then on. Open sends straight to the display window, so its own
            // requests are not noted here.
            opened.push_back(state->GetReference()->GetRin());
            return media->SendMessage(WM_OV_OPEN_MEDIA, wParam, lParam);
        }
        if (message == WM_OV_PUSH_STATE) {
            delete reinterpret_cast<COVStateObj*>(lParam);
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Every picture made here shares reference 100, the one SetUp gives a ROM link. Lists and overlays
// stay empty unless the caller fills them in before adding the source to the disc.
GrfSource Picture(uint32_t rin, const char* title, const char* caption) {
    GrfSource s;
    s.rin = rin;
    s.referenceRin = 100;
    s.title = title;
    s.caption = caption;
    s.thumbnail = ov::testing::TestGif(4, 4);
    s.picture = ov::testing::TestGif(300, 200);
    return s;
}

// The caption test expects the two high bytes to come out as an opening and a closing STRONG tag
// and the final return as a paragraph break. A hex escape swallows every hex digit after it, so
// the character right after \x82 or \x80 must not be 0-9 or a-f in either case.
constexpr const char* kLong =
    "\x82Sea ice\x80 forms when the ocean's surface freezes in the polar winter; it covers "
    "millions of square kilometres and shrinks again in the summer.\r";

class PanesTest : public ov::testing::UiClassTest {
protected:
    // The disc is filled and written before the display window is created, and the router comes
    // before the window because it is the window's parent. Item 3000001 carries a group of three,
    // 3000002 an overlay list of two and the long caption, and 3000003 neither.
    void SetUp() override {
        UiClassTest::SetUp();
        CMediaResourceMainWin::ResetRunState();
        GrfSource first = Picture(3000001, "Ice shelf", "Ice");
        first.lists = {{{"Ice shelf", 3000001}, {"Sea ice", 3000002}, {"Floe", 3000003}}};
        first.overlays = {{"GROUP", 0, -1, 1}};
        disc.Add(first);
        GrfSource second = Picture(3000002, "Sea ice", kLong);
        second.lists = {{{"Ice shelf", 3000001}, {"Map", 4000001}}};
        second.overlays = {{"MAP_OLAY", 0, -1, 1}};
        disc.Add(second);
        disc.Add(Picture(3000003, "Floe", "Floe"));
        disc.Write();
        disc.services.AddRomLink(100, "1001", 0, 0);
        ASSERT_TRUE(router.CreateEx(0, AfxRegisterWndClass(0), "router", WS_POPUP | WS_VISIBLE,
                                    CRect(0, 0, desk.width, desk.height), nullptr, 0));
        win = std::make_unique<CMediaResourceMainWin>();
        ASSERT_TRUE(win->Create(CRect(0, 0, desk.width, desk.height - 40), &router));
        router.media = win.get();
        desk.frame.current = win.get();
        win->ShowWindow(SW_SHOW);
    }
    // The frame's pointer is cleared before the window it points to is deleted, and the child
    // window goes before its parent, the router.
    void TearDown() override {
        desk.frame.current = nullptr;
        win.reset();
        router.DestroyWindow();
        UiClassTest::TearDown();
    }
    // The new CMediaDisplayRef is not deleted here: the window takes it over with the message. The
    // list is optional and stays the caller's.
    void Open(long rin, CReferenceList* pList = nullptr) {
        auto ref = disc.Ref(rin);
        win->SendMessage(WM_OV_OPEN_MEDIA, idMediaWin,
                         reinterpret_cast<LPARAM>(new CMediaDisplayRef(ref.get(), pList, FALSE)));
        desk.Run();
    }
    // x is in the slider's own client coordinates. The tests use 166 to go one item forward and 24
    // to go one back.
    void ClickSlider(int x) {
        CMediaSlidingSelector* s = win->GetSelector();
        s->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 12));
        s->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, 12));
        desk.Run();
    }
    ov::testing::MediaDisc disc;
    Router router;
    std::unique_ptr<CMediaResourceMainWin> win;
};

TEST_P(PanesTest, TheSliderStepsThroughTheGroup) {
    Open(3000001);
    CMediaSlidingSelector* slider = win->GetSelector();
    ASSERT_TRUE(slider && slider->IsWindowVisible());
    EXPECT_EQ(slider->GetLastIndex(), 2);
    EXPECT_EQ(slider->GetCurrentIndex(), 0);
    // From index 0 the clicks lead to 1, then 2, then back to 1. Sea ice has no GROUP overlay of
    // its own, so the second click works only if the window keeps the group of the item first
    // opened.
    ClickSlider(166);
    EXPECT_EQ(win->GetTitle(), "Sea ice");
    ClickSlider(166);
    EXPECT_EQ(win->GetTitle(), "Floe");
    ClickSlider(24);
    EXPECT_EQ(win->GetTitle(), "Sea ice");
    // An item without a group has no slider.
    Open(3000003);
    // Floe was also the slider's third stop, but here it is opened by itself and brings no group.
    // The pointer from the start of the test is used again, so the slider has to be hidden, not
    // destroyed.
    EXPECT_FALSE(slider->IsWindowVisible());
}

TEST_P(PanesTest, PickingAPictureInTheOverlaysShowsItInPlace) {
    Open(3000002);
    CMediaOverlayTab* overlays = win->GetOverlayTab();
    ASSERT_TRUE(overlays && overlays->IsWindowVisible());
    EXPECT_TRUE(win->GetButton(ID_MEDIA_OVERLAY)->IsWindowEnabled());
    COVListWindow* list = overlays->GetListWindow();
    ASSERT_EQ(list->GetItemCount(), 2);
    // Builds the tree view's selection notice by hand and sends it straight to the tab. The item
    // handle and its data are filled in as a real tree view would, so that the handler can tell
    // which line was picked.
    auto pick = [&](int line) {
        HTREEITEM h = list->GetItemAt(line);
        NM_TREEVIEW nm{};
        nm.hdr.hwndFrom = list->m_hWnd;
        nm.hdr.idFrom = CReferenceTabWin::kListId;
        nm.hdr.code = TVN_SELCHANGED;
        nm.itemNew.hItem = h;
        nm.itemNew.lParam = static_cast<LPARAM>(list->GetItemData(h));
        overlays->SendMessage(WM_NOTIFY, CReferenceTabWin::kListId, reinterpret_cast<LPARAM>(&nm));
        desk.Run();
    };
    // The map is not a picture: nothing happens.
    const int map = std::string(list->GetItemText(list->GetItemAt(0))) == "Map" ? 0 : 1;
    // The lines' order is not assumed: map is 0 or 1, whichever line reads "Map", and 1 - map is
    // the other one.
    pick(map);
    EXPECT_EQ(win->GetTitle(), "Sea ice");
    pick(1 - map);
    EXPECT_EQ(win->GetTitle(), "Ice shelf");
    // In place: the overlays' list is the one the window still holds.
    EXPECT_EQ(list->GetItemCount(), 2);
}

TEST_P(PanesTest, ALongCaptionGoesToItsPaneAndCopies) {
    Open(3000001);
    CMediaCaptionWin* caption = win->GetCaptionPane();
    ASSERT_TRUE(caption);
    EXPECT_TRUE(caption->IsSingleLine());
    EXPECT_FALSE(caption->IsWindowVisible());
    Open(3000002);
    ASSERT_FALSE(caption->IsSingleLine());
    EXPECT_TRUE(caption->IsWindowVisible());
    EXPECT_TRUE(win->GetButton(ID_MEDIA_CAPTION)->IsChecked());
    const std::string markup(caption->GetText());
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(markup.rfind("<STRONG>Sea ice</STRONG> forms", 0), 0u) << markup;
    EXPECT_EQ(markup.substr(markup.size() - 7), "</P><P>");
    // Ctrl+C with nothing selected copies nothing; with a word selected, that word.
    CMiniArtThumb* view = caption->GetView();
    ASSERT_TRUE(view && view->GetLineCount() > 0);
    EXPECT_FALSE(caption->HasCopyText());
    // A point just inside the word's box, 2 pixels in and 4 down, packed as a mouse message's
    // lParam.
    auto at = [&](int word) {
        const CRect box = view->GetWords()[static_cast<size_t>(word)].box;
        return MAKELPARAM(box.left + 2, box.top + 4);
    };
    view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at(0));
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(0));
    // The drag starts on word 0 and ends on word 1, so both words and the space between them are
    // selected: "Sea ice".
    view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, at(1));
    view->SendMessage(WM_LBUTTONUP, 0, at(1));
    ASSERT_TRUE(caption->HasCopyText());
    win->Copy();
    ASSERT_TRUE(::OpenClipboard(win->m_hWnd));
    // The handle stays the clipboard's property: it is locked to read the text and unlocked again,
    // never freed.
    HANDLE h = ::GetClipboardData(CF_TEXT);
    ASSERT_TRUE(h);
    EXPECT_EQ(std::string(static_cast<const char*>(::GlobalLock(h))), "Sea ice");
    ::GlobalUnlock(h);
    ::CloseClipboard();
    // The Caption button hides the pane and shows it again.
    win->SendMessage(WM_COMMAND, ID_MEDIA_CAPTION, 0);
    EXPECT_FALSE(caption->IsWindowVisible());
    win->SendMessage(WM_COMMAND, ID_MEDIA_CAPTION, 0);
    EXPECT_TRUE(caption->IsWindowVisible());
}

TEST_P(PanesTest, TheBrowseMediaListOpensWhatItHolds) {
    CReferenceList media;
    for (long rin : {3000003L, 3000001L}) {
        auto ref = disc.Ref(rin);
        ref->SetMediaType(OV_MEDIA_PICTURE);
        ref->SetTitle(rin == 3000003 ? "Floe" : "Ice shelf");
        media.Add(ref.release());
    }
    // Three entries go into the list but two lines are expected later, because the article must be
    // left out.
    auto article = std::make_unique<CReference>(1000100, "An article");
    article->SetMediaType(OV_MEDIA_ARTICLE);
    media.Add(article.release());
    // The item opened first is not in the list, so the later change of title to "Floe" can come
    // only from the double-click.
    Open(3000002, &media);
    CMediaListTab* tab = win->GetListTab();
    ASSERT_TRUE(tab);
    EXPECT_TRUE(win->GetButton(ID_MEDIA_BROWSE)->IsWindowEnabled());
    win->SendMessage(WM_COMMAND, ID_MEDIA_BROWSE, 0);
    desk.Run();
    ASSERT_TRUE(tab->IsWindowVisible());
    EXPECT_TRUE(win->GetButton(ID_MEDIA_BROWSE)->IsChecked());
    // Media only, sorted by title.
    COVListWindow* list = tab->GetListWindow();
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(std::string(list->GetItemText(list->GetItemAt(0))), "Floe");
    list->SelectItem(list->GetItemAt(0));
    desk.Run();
    // A bare NMHDR names no row. The line to open is the list's selection, which is why SelectItem
    // has to come first.
    NMHDR nm{list->m_hWnd, CReferenceTabWin::kListId, static_cast<UINT>(NM_DBLCLK)};
    tab->SendMessage(WM_NOTIFY, CReferenceTabWin::kListId, reinterpret_cast<LPARAM>(&nm));
    desk.Run();
    EXPECT_EQ(win->GetTitle(), "Floe");
    // Exactly one request passed through the router, the one made by the double-click.
    EXPECT_EQ(router.opened, std::vector<long>{3000003});
    win->SendMessage(WM_COMMAND, ID_MEDIA_BROWSE, 0);
    EXPECT_FALSE(tab->IsWindowVisible());
}

TEST_P(PanesTest, AMapLineOpensTheAtlasUnderTheLinesTheme) {
    CReferenceList lines;
    auto map = std::make_unique<CReference>(4000001, "Terrain");
    map->SetMediaType(OV_MEDIA_MAP);
    lines.Add(map.release());
    auto article = std::make_unique<CReference>(1000100, "Glaciers");
    article->SetMediaType(OV_MEDIA_ARTICLE);
    lines.Add(article.release());
    CReferenceTabWin tab;
    ASSERT_TRUE(tab.Create("RELATED", 10, 10, win.get(), 17000));
    tab.SetList(&lines);
    tab.ShowWindow(SW_SHOW);
    desk.Run();
    COVListWindow* list = tab.GetListWindow();
    ASSERT_EQ(list->GetItemCount(), 2);
    // The start values differ from what the map line must set, so a theme that was never passed on
    // would show as "Political" and 0.
    g_strAtlasTheme = "Political";
    g_bAtlasThemeGiven = 0;
    // Selects the line, then reports a double-click, which itself carries no row.
    auto open = [&](int line) {
        list->SelectItem(list->GetItemAt(line));
        desk.Run();
        NMHDR nm{list->m_hWnd, CReferenceTabWin::kListId, static_cast<UINT>(NM_DBLCLK)};
        tab.SendMessage(WM_NOTIFY, CReferenceTabWin::kListId, reinterpret_cast<LPARAM>(&nm));
        desk.Run();
    };
    for (int line = 0; line < 2; ++line)
        if (std::string(list->GetItemText(list->GetItemAt(line))) == "Terrain")
            open(line);
    ASSERT_EQ(router.requests.size(), 1u);
    EXPECT_EQ(router.requests[0].target, static_cast<WPARAM>(idAtlasWin));
    // The router read the globals on receiving the request, so the tab must have set the theme
    // from the line's title before sending it.
    EXPECT_EQ(router.requests[0].theme, "Terrain");
    EXPECT_EQ(router.requests[0].themeGiven, 1);
    // An article line leaves no theme given for the next map.
    for (int line = 0; line < 2; ++line)
        if (std::string(list->GetItemText(list->GetItemAt(line))) == "Glaciers")
            open(line);
    ASSERT_EQ(router.requests.size(), 2u);
    EXPECT_EQ(router.requests[1].target, static_cast<WPARAM>(idArticleWin));
    // The test does not touch the flag between the two requests, so the 0 has to come from opening
    // the article line.
    EXPECT_EQ(router.requests[1].themeGiven, 0);
    tab.ClearList();
    tab.DestroyWindow();
    // These globals outlive the test and are put back for the ones that follow.
    g_strAtlasTheme = "Political";
    g_bAtlasThemeGiven = 0;
}

TEST_P(PanesTest, ADoubleClickInTheAllMediaListOpensTheRowClicked) {
    // The file is written before the tab is created, so that it is there when the list is loaded.
    // Its rows are in title order: Floe is row 0, Ice shelf row 1, Sea ice row 2.
    WriteListData(disc.drive.programFolder() + "/" + CBrowseMediaListBox::kFileName,
                  ListLayout::Browse,
                  {{"P", 3000003, "1", 0, 0, 0, "", "", "Floe"},
                   {"P", 3000001, "1", 0, 0, 0, "", "", "Ice shelf"},
                   {"P", 3000002, "1", 0, 0, 0, "", "", "Sea ice"}});
    CReferenceTabWin tab;
    ASSERT_TRUE(tab.Create("MEDIA", 10, 10, win.get(), 17000));
    tab.SelectView(1);
    tab.ShowWindow(SW_SHOW);
    desk.Run();
    COVVListWnd* list = tab.GetAllMediaList()->GetList();
    ASSERT_GE(list->GetVisibleItems().GetSize(), 3);
    // The middle row, "Ice shelf", and the last, "Sea ice", double-clicked.
    for (int row : {1, 2}) {
        router.opened.clear();
        // The row's centre is in the list's client coordinates, while the injected clicks need
        // screen coordinates.
        CPoint p = list->GetVisibleItems().GetRect(row)->m_rect.CenterPoint();
        list->ClientToScreen(&p);
        // Moves the clock on, so that the first click of this round cannot pair with the last
        // click of the round before as a double-click.
        desk.Advance(1000);
        desk.Screen().InjectClick(p.x, p.y);
        desk.Screen().InjectClick(p.x, p.y);
        desk.Run();
        EXPECT_EQ(router.opened, std::vector<long>{row == 1 ? 3000001L : 3000002L}) << row;
        tab.ShowWindow(SW_SHOW);
        // The tab is shown again and raised to the top, so that the next round's clicks land on
        // its list and not on a window above it.
        tab.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        desk.Run();
    }
    tab.DestroyWindow();
}

INSTANTIATE_TEST_SUITE_P(Classes, PanesTest, OV_SCREEN_CLASSES, ov::testing::ScreenClassName);

} // namespace
