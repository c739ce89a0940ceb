// The atlas window on the headless desktop under a frame that routes its
// requests and keeps its history: maps, themes and the history, a record
// that cannot be read, the map search's type-ahead, the overlay pad and the
// distance calculator with its globe.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "atlas/places/AtlasDistCalcVirtualList.h"
#include "atlas/window/AtlasControlPad.h"
#include "atlas/window/AtlasDistanceCalculator.h"
#include "atlas/window/AtlasMainWin.h"
#include "atlas/window/AtlasMapSearch.h"
#include "atlas/window/AtlasMessages.h"
#include "atlas/window/AtlasOverlayListWnd.h"
#include "atlas/window/AtlasStateObj.h"
#include "atlas/window/AtlasTreeControl.h"
#include "authoring/listdata/ListDataWriter.h"
#include "core/data/AtlasGlobals.h"
#include "core/data/HitList.h"
#include "core/data/Reference.h"
#include "core/data/ReferenceList.h"
#include "media/grf/GrfDocument.h"
#include "media/picture/GrfPictureWin.h"
#include "testing/fakes/FakeStickyNoteTopic.h"
#include "testing/media_disc.h"
#include "testing/ui_desktop.h"
#include "ui/lists/OVListWindow.h"

using namespace ov::authoring;

namespace {

// The frame as far as the atlas needs it: open requests for the atlas come
// back to it, others are kept; states go into a history.
class Router : public CWnd {
public:
    CWnd* atlas = nullptr;
    std::vector<std::pair<WPARAM, std::unique_ptr<COVStateObj>>> history;
    std::vector<std::unique_ptr<CReference>> opened; // (for other windows)
    std::vector<std::unique_ptr<CReference>> atlasOpens;
    // While false, open requests for the atlas land in atlasOpens instead of changing the map, so
    // that a test can inspect the reference first.
    bool forward = true;

protected:
    // Both messages carry an owning pointer in lParam: whoever handles the message has to take it
    // over. The containers here do so through unique_ptr.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_OV_OPEN_REFERENCE) {
            auto* ref = reinterpret_cast<CReference*>(lParam);
            // The reference travels on with the forwarded message, so it must not be kept here as
            // well, or it would be freed twice.
            if (wParam == idAtlasWin && forward)
                return atlas->SendMessage(message, wParam, lParam);
            (wParam == idAtlasWin ? atlasOpens : opened).emplace_back(ref);
            return 1;
        }
        if (message == WM_OV_PUSH_STATE) {
            // The wParam is stored beside the state, because it tells a plain open (0) from a
            // restored state (WM_OV_RESTORE_STATE).
            history.emplace_back(wParam, reinterpret_cast<COVStateObj*>(lParam));
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

GrfSource Map(uint32_t rin, const char* title, int w = 300, int h = 200) {
    GrfSource s;
    s.rin = rin;
    // Every map built here names 100 as its article, the RIN the Article button is later expected
    // to open.
    s.referenceRin = 100;
    s.title = title;
    s.thumbnail = ov::testing::TestGif(4, 4);
    s.picture = ov::testing::TestGif(w, h);
    return s;
}

class AtlasWindowTest : public ov::testing::UiClassTest {
protected:
    void SetUp() override {
        UiClassTest::SetUp();
        // The run state and the two theme globals outlive a window, so they are put back for each
        // test; otherwise the outcome would depend on the test that ran before.
        CAtlasMainWin::ResetRunState();
        CAtlasControlPad::ResetRunState();
        g_strAtlasTheme = "Political";
        g_bAtlasThemeGiven = 0;
        GrfSource world = Map(3000258, "Flat World Map", 500, 250);
        // The world map gets no ZOOM_OUT overlay and no list, which is why the Zoom Out button is
        // expected to be hidden on it.
        world.hotSpots.push_back({20, 200, 80, 300, 3000301, 0});
        disc.Add(world, '6');
        GrfSource europe = Map(3000301, "Europe");
        europe.overlays = {{"ZOOM_OUT", 3000258}, {"MAP_OLAY", 0}};
        // Two entries in the one list: they are the count of 2 expected in g_pAtlasOverlays, and
        // entry 1 (from zero) is the Terrain map the pad test opens.
        europe.lists = {{{"Political", 3000301}, {"Terrain", 3000401}}};
        europe.hotSpots.push_back({40, 40, 48, 48, 0, 0});
        europe.locator = ov::testing::TestGif(60, 30);
        disc.Add(europe, '6');
        GrfSource terrain = Map(3000401, "Terrain of Europe");
        terrain.overlays = {{"ZOOM_OUT", 3000258}, {"MAP_OLAY", 0}, {"LEGEND", 0, -1, 1}};
        terrain.lists = europe.lists;
        terrain.legend = ov::testing::TestGif(40, 20);
        disc.Add(terrain, '6');
        // A map record the disc holds damaged.
        std::vector<uint8_t> damaged = WriteGrfRecord(Map(3000302, "Broken")).bytes;
        // Only the first 40 bytes stay, yet the record is still filed under its RIN, so the map
        // can be asked for but not read.
        damaged.resize(40);
        disc.AddBytes(3000302, damaged, '6');
        disc.Write();
        const std::string data = disc.drive.discRoot() + "/INFO_DAT/";
        // Lisbon is written before Lima, but the tests find Lima in row 2 and Lisbon in row 3: the
        // row numbers follow the list's sorted order, not the order here.
        WriteListData(data + "map_loc.dat", ListLayout::Places,
                      {{"RGN", 3000301, "0", 0, 0, 0, "", "", "Europe"},
                       {"CTY", 3000301, "1", 220, 0, 1, "", "", "Lisbon, Portugal"},
                       {"CTY", 3000301, "1", 220, 0, 1, "", "", "Lima, Peru"}});
        WriteListData(
            data + "distcalc.dat", ListLayout::Distances,
            {{"CTY", 3000301, "1", 220, 0, 1, "38.716667", "-9.133333", "Lisbon, Portugal"},
             {"CTY", 3000301, "1", 220, 0, 1, "35.683333", "139.766667", "Tokyo, Japan"},
             {"CTY", 3000301, "1", 220, 0, 1, "-12.05", "-77.05", "Lima, Peru"}});
        ASSERT_TRUE(router.CreateEx(0, AfxRegisterWndClass(0), "router", WS_POPUP | WS_VISIBLE,
                                    CRect(0, 0, desk.width, desk.height), nullptr, 0));
        // Only the Terrain map has a note, so the sticky icon is expected on that map alone.
        notes.noted.insert(3000401);
        // The factory has to be in place before the atlas window is created, since the world map's
        // title is already looked up in the notes at the start.
        desk.app->makeStickyNoteTopic = [this] {
            return new ov::testing::FakeStickyNoteTopic(notes);
        };
        win = std::make_unique<CAtlasMainWin>();
        // The router dereferences this pointer when it forwards, so it is set before Create, which
        // may already send requests to the parent.
        router.atlas = win.get();
        ASSERT_TRUE(win->Create(CRect(0, 0, desk.width, desk.height - 40), &router));
        win->ShowWindow(SW_SHOW);
        desk.Run();
    }
    void TearDown() override {
        // The atlas window goes before its parent, because destroying the router would take the
        // child window down with it; the desktop goes last, as both windows live on it.
        win.reset();
        router.history.clear();
        router.DestroyWindow();
        UiClassTest::TearDown();
    }
    void Open(long rin) {
        // The message goes straight to the window, whatever the router's forward flag says. The
        // released reference belongs to the window from here on.
        win->SendMessage(WM_OV_OPEN_REFERENCE, idAtlasWin,
                         reinterpret_cast<LPARAM>(disc.Ref(rin).release()));
        desk.Run();
    }
    BOOL Visible(UINT id) { return win->GetButton(id)->IsWindowVisible(); }
    // Types into an edit box as the reader does, key by key.
    void Type(CWnd& edit, const char* text) {
        edit.SetFocus();
        for (const char* c = text; *c; ++c) {
            // Virtual key codes of letters equal their upper case ASCII codes: 'b' is sent as key
            // 0x42 and then as the character 'b'. The cast to unsigned char keeps toupper defined
            // for characters above 127.
            const UINT vk = static_cast<UINT>(::toupper(static_cast<unsigned char>(*c)));
            edit.SendMessage(WM_KEYDOWN, vk, 1);
            edit.SendMessage(WM_CHAR, static_cast<WPARAM>(*c), 1);
            desk.Run();
        }
    }

    // Members are destroyed from the last to the first, so the window goes before the router, and
    // the notes that the topic factory refers to outlive both.
    ov::testing::MediaDisc disc;
    ov::testing::NoteBook notes;
    Router router;
    std::unique_ptr<CAtlasMainWin> win;
};

TEST_P(AtlasWindowTest, StartsOnTheWorldMapAndOpensRegionsWithTheirThemes) {
    EXPECT_EQ(win->GetMapRin(), 3000258);
    EXPECT_EQ(win->GetMapTitle(), "Flat World Map");
    EXPECT_TRUE(Visible(ID_ATLAS_MAP_SEARCH));
    EXPECT_TRUE(Visible(ID_ATLAS_DISTANCE));
    EXPECT_FALSE(Visible(ID_ATLAS_ARTICLE));
    EXPECT_FALSE(Visible(ID_ATLAS_ZOOM_OUT));
    ASSERT_TRUE(win->GetPictureWin());
    // The world map sits below the welcome text, centred.
    CRect pic;
    win->GetPictureWin()->GetWindowRect(&pic);
    win->ScreenToClient(&pic);
    EXPECT_GE(pic.top, win->GetWelcomeRect().bottom);
    CRect client;
    win->GetClientRect(&client);
    // The left margin is compared with the right one; they may differ by one pixel, as an odd
    // remainder cannot be halved.
    EXPECT_NEAR(pic.left, client.right - pic.right, 1);
    EXPECT_TRUE(router.history.empty()) << "the first map is no history entry";

    Open(3000301);
    EXPECT_EQ(win->GetMapTitle(), "Europe");
    EXPECT_STREQ(g_strAtlasTheme, "Political");
    EXPECT_TRUE(Visible(ID_ATLAS_ARTICLE));
    EXPECT_TRUE(Visible(ID_ATLAS_ZOOM_OUT));
    ASSERT_TRUE(g_pAtlasOverlays);
    EXPECT_EQ(g_pAtlasOverlays->GetCount(), 2);
    ASSERT_EQ(router.history.size(), 1u);
    // A wParam of 0 marks a map opened in the ordinary way; compare the restored state further
    // down.
    EXPECT_EQ(router.history[0].first, 0u);
    auto* state = dynamic_cast<CAtlasStateObj*>(router.history[0].second.get());
    ASSERT_TRUE(state);
    EXPECT_EQ(state->GetMapRin(), 3000301u);
    EXPECT_EQ(state->GetWindowId(), static_cast<UINT>(idAtlasWin));
    EXPECT_EQ(desk.frame.shown.back(), static_cast<UINT>(idAtlasWin));

    // A theme the opener gives is kept, once.
    SetAtlasThemeGiven("Population density");
    Open(3000401);
    // The given theme wins over the list title "Terrain" and the flag drops back to 0, so opening
    // the same map again takes the theme from the list.
    EXPECT_STREQ(g_strAtlasTheme, "Population density");
    EXPECT_EQ(g_bAtlasThemeGiven, 0);
    Open(3000401);
    EXPECT_STREQ(g_strAtlasTheme, "Terrain");

    // Zoom Out goes to the world and still pushes a state; on the world map it stays.
    router.history.clear();
    win->SendMessage(WM_COMMAND, ID_ATLAS_ZOOM_OUT, 0);
    desk.Run();
    EXPECT_EQ(win->GetMapRin(), 3000258);
    EXPECT_EQ(router.history.size(), 1u);
    // The message reaches the same action as the button. From the world map it shows the world map
    // again, and the history grows from 1 to 2.
    win->SendMessage(WM_ATLAS_ZOOM_OUT, 0, 0);
    desk.Run();
    EXPECT_EQ(win->GetMapRin(), 3000258);
    EXPECT_EQ(router.history.size(), 2u);

    // A state from the history goes back with its mark and its theme.
    std::unique_ptr<COVStateObj> back(new CAtlasStateObj(3000401, "Terrain of Europe", 1, "Mine"));
    router.history.clear();
    // The window takes over the state. Its theme flag of 1 makes "Mine" win where the list would
    // have given "Terrain".
    win->SendMessage(WM_OV_RESTORE_STATE, 0, reinterpret_cast<LPARAM>(back.release()));
    desk.Run();
    EXPECT_EQ(win->GetMapRin(), 3000401);
    EXPECT_STREQ(g_strAtlasTheme, "Mine");
    ASSERT_EQ(router.history.size(), 1u);
    EXPECT_EQ(router.history[0].first, static_cast<WPARAM>(WM_OV_RESTORE_STATE));

    // The Article button opens the map's article.
    win->SendMessage(WM_COMMAND, ID_ATLAS_ARTICLE, 0);
    desk.Run();
    ASSERT_EQ(router.opened.size(), 1u);
    EXPECT_EQ(router.opened[0]->GetRin(), 100);
}

TEST_P(AtlasWindowTest, AMapWhoseRecordCannotBeReadKeepsTheMapBefore) {
    Open(3000301);
    router.history.clear();
    // Comparing the pointer shows that the very same picture window survives the failed open, not
    // a new one built for the same map.
    CGrfPictureWin* before = win->GetPictureWin();
    Open(3000302);
    EXPECT_EQ(win->GetMapRin(), 3000301);
    EXPECT_EQ(win->GetMapTitle(), "Europe");
    EXPECT_EQ(win->GetPictureWin(), before);
    EXPECT_TRUE(router.history.empty()) << "nothing new was shown";
    // Nothing but the picture's frame of the world map is left to open it.
    Open(3000258);
    EXPECT_EQ(win->GetMapRin(), 3000258);
}

TEST_P(AtlasWindowTest, TheMapSearchFindsAsTheReaderPausesAndOpensThePlace) {
    win->SendMessage(WM_COMMAND, ID_ATLAS_MAP_SEARCH, 0);
    desk.Run();
    CAtlasMapSearch* search = win->GetMapSearch();
    ASSERT_TRUE(search);
    EXPECT_TRUE(search->IsWindowVisible());
    EXPECT_TRUE(win->GetButton(ID_ATLAS_MAP_SEARCH)->IsChecked());
    // Holding requests back lets the test look at the chosen reference before any map changes.
    router.forward = false;
    Type(search->GetEdit(), "Lisb");
    EXPECT_TRUE(search->GetFindTimer()) << "the list waits for a pause";
    // The clock is moved just past the pause after the last key, so the find timer fires once and
    // is gone.
    desk.Advance(310);
    EXPECT_FALSE(search->GetFindTimer());
    ASSERT_TRUE(search->GetList()->GetSelectedPlace());
    EXPECT_EQ(OVItemNumber(search->GetList()->GetSelectedPlace()), 3) << "after Europe and Lima";
    // Enter within the pause finds for the whole text first: "Lim" is Lima.
    search->GetEdit().SetWindowText("");
    // The box was emptied first, since typing would otherwise add to "Lisb". The earlier find left
    // row 3 selected, which Enter would open if it did not search again.
    Type(search->GetEdit(), "Lim");
    search->GetEdit().SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    desk.Run();
    ASSERT_EQ(router.atlasOpens.size(), 1u);
    CReference* ref = router.atlasOpens[0].get();
    EXPECT_EQ(ref->GetRin(), 3000301);
    ASSERT_TRUE(ref->GetPositionList());
    ASSERT_EQ(ref->GetPositionList()->GetSize(), 1);
    EXPECT_EQ(ref->GetPositionList()->GetAt(0)->GetSection(), 220);
    // Lisbon and Lima lie on the same map and in the same section, so only row 2 proves that Lima
    // was picked.
    EXPECT_EQ(OVItemNumber(search->GetList()->GetSelectedPlace()), 2);
    // The map opens with the place framed.
    router.forward = true;
    // Releasing leaves a null entry in atlasOpens, and ref must not be used after this, as the
    // window owns the object.
    win->SendMessage(WM_OV_OPEN_REFERENCE, idAtlasWin,
                     reinterpret_cast<LPARAM>(router.atlasOpens[0].release()));
    desk.Run();
    EXPECT_EQ(win->GetMapRin(), 3000301);
    ASSERT_TRUE(win->GetDocument()->GetPositionList());
    // Closing the search releases its button.
    search->SendMessage(WM_CLOSE);
    desk.Run();
    EXPECT_FALSE(win->GetButton(ID_ATLAS_MAP_SEARCH)->IsChecked());
    EXPECT_FALSE(search->IsWindowVisible());
}

TEST_P(AtlasWindowTest, ThePadShowsTheThemeAndOpensOverlaysUnderTheirListTitle) {
    Open(3000301);
    win->SendMessage(WM_COMMAND, ID_ATLAS_OVERLAYS, 0);
    desk.Run();
    CAtlasControlPad* pad = win->GetControlPad();
    ASSERT_TRUE(pad);
    EXPECT_TRUE(pad->IsWindowVisible());
    EXPECT_TRUE(win->GetButton(ID_ATLAS_OVERLAYS)->IsChecked());
    // Europe has a locator picture but no legend, so the locator is what fills this window.
    EXPECT_TRUE(pad->GetLegendWin()) << "the locator picture";
    EXPECT_FALSE(pad->IsTwoLines());
    g_strAtlasTheme = "Average January temperatures";
    // Writing the global does not tell the pad anything, so the label has to be measured again by
    // hand. This longer theme needs two lines, the short "Political" one.
    pad->DecideLabelMode();
    EXPECT_TRUE(pad->IsTwoLines());
    EXPECT_EQ(pad->GetLabelHeight(), 32);
    g_strAtlasTheme = "Political";
    pad->ToggleList();
    ASSERT_TRUE(pad->GetOverlayList());
    EXPECT_TRUE(pad->IsListShown());
    COVListWindow* list = pad->GetOverlayList()->GetListControl();
    ASSERT_TRUE(list);
    // Items count from zero: index 1 is the second list entry, "Terrain" with map 3000401.
    HTREEITEM second = list->GetItemAt(1);
    ASSERT_TRUE(second);
    list->SelectItem(second);
    desk.Run();
    pad->GetOverlayList()->OpenSelected();
    desk.Run();
    EXPECT_EQ(win->GetMapRin(), 3000401);
    // The theme is the entry's title in the list, not the map's own title, "Terrain of Europe".
    EXPECT_STREQ(g_strAtlasTheme, "Terrain");
    EXPECT_EQ(g_bAtlasThemeGiven, 0);
    // The pad's close button hides it and releases the Overlays button.
    pad->SendMessage(WM_COMMAND, ID_ATLAS_PAD_CLOSE, 0);
    desk.Run();
    EXPECT_FALSE(pad->IsWindowVisible());
    EXPECT_FALSE(win->GetButton(ID_ATLAS_OVERLAYS)->IsChecked());
    // The world map hides the pad.
    win->SendMessage(WM_COMMAND, ID_ATLAS_OVERLAYS, 0);
    // The pad was closed above, so it is shown again first; without that it would be hidden
    // already and the check would prove nothing.
    Open(3000258);
    EXPECT_FALSE(pad->IsWindowVisible());
}

TEST_P(AtlasWindowTest, TheCalculatorMeasuresAndTurnsTheGlobeToTheMiddle) {
    win->SendMessage(WM_COMMAND, ID_ATLAS_DISTANCE, 0);
    desk.Run();
    CAtlasDistanceCalculator* calc = win->GetCalculator();
    ASSERT_TRUE(calc);
    EXPECT_TRUE(calc->IsWindowVisible());
    EXPECT_TRUE(calc->IsSpinning());
    // The starting longitude is read rather than assumed, so only the change counts: 6 degrees in
    // a clock step of 300.
    const int lon = calc->GetViewLongitude();
    desk.Advance(300);
    EXPECT_EQ(calc->GetViewLongitude(), lon - 6) << "the spin turns west";
    // The diameter depends on the screen class the test runs under, so it is held to a range
    // instead of one value.
    EXPECT_GE(calc->GetGlobeDiameter(), 50);
    EXPECT_LE(calc->GetGlobeDiameter(), 400);

    router.forward = false;
    Type(calc->GetEdit(1), "Lisb");
    // Enter settles the place without waiting for the pause. The box then shows the full name in
    // place of the typed "Lisb".
    calc->GetEdit(1).SendMessage(WM_KEYDOWN, VK_RETURN, 1);
    desk.Run();
    EXPECT_FALSE(calc->IsSpinning());
    EXPECT_EQ(calc->GetPlace(1).name, "Lisbon, Portugal");
    CString text;
    calc->GetEdit(1).GetWindowText(text);
    EXPECT_STREQ(text, "Lisbon, Portugal");
    EXPECT_FALSE(calc->IsBothSet());
    // With one place set the globe stands on it at once: 38.716667 and -9.133333 become the whole
    // degrees 39 and -9.
    EXPECT_EQ(calc->GetViewLatitude(), 39);
    EXPECT_EQ(calc->GetViewLongitude(), -9);

    // Lower case "tok" finds "Tokyo, Japan". Here the pause has to run out first, so that the list
    // has a selection for PickFromList to take.
    Type(calc->GetEdit(2), "tok");
    desk.Advance(310);
    calc->PickFromList(2);
    desk.Run();
    EXPECT_TRUE(calc->IsBothSet());
    EXPECT_EQ(calc->GetMiles(), 6927);
    // The two figures agree on one distance: 6,927 miles times 1.609344 is 11,147.9 kilometres.
    EXPECT_EQ(calc->GetKilometres(), 11148);
    EXPECT_TRUE(calc->IsTurning());
    // The limit of 200 steps makes a turn that never ends fail at the check below instead of
    // hanging the test.
    for (int i = 0; i < 200 && calc->IsTurning(); ++i)
        desk.Advance(15);
    EXPECT_FALSE(calc->IsTurning());
    // One short of the middles, from Lisbon's: latitude 36 (from 38), longitude 65 (from -9).
    EXPECT_EQ(calc->GetViewLatitude(), 37);
    // In whole degrees -9 and 139 have their middle at 65, and the view climbing from -9 rests at
    // 64. The latitude falls towards its middle, so there one short is 37, above 36.
    EXPECT_EQ(calc->GetViewLongitude(), 64);

    // Stop ends a turn at once.
    calc->SendMessage(WM_COMMAND, 11055, 0);
    desk.Run();
    // The same command also clears the measurement: the distance returns to 0 and the places lose
    // their names.
    EXPECT_EQ(calc->GetMiles(), 0);
    EXPECT_FALSE(calc->IsBothSet());
    EXPECT_TRUE(calc->GetPlace(1).name.IsEmpty());

    // Go To Map opens the place's map in the atlas with the place framed.
    calc->SendMessage(WM_COMMAND, 11058, 0);
    desk.Run();
    // Forwarding is still off, so the map changes only because this request reaches the atlas
    // window without passing through the router.
    EXPECT_EQ(win->GetMapRin(), 3000301);
    ASSERT_TRUE(win->GetDocument()->GetPositionList());
    EXPECT_FALSE(calc->IsWindowVisible()) << "a new map hides the calculator";
    win->SendMessage(WM_COMMAND, ID_ATLAS_DISTANCE, 0);
    desk.Run();
    // The calculator was hidden, not destroyed: the button brings back the same window, and calc
    // is still good.
    EXPECT_TRUE(calc->IsWindowVisible());

    win->SendMessage(WM_OV_STOP, 0, 0);
    calc->SendMessage(WM_CLOSE);
    desk.Run();
    EXPECT_FALSE(calc->IsWindowVisible());
    EXPECT_FALSE(win->GetButton(ID_ATLAS_DISTANCE)->IsChecked());
}

TEST_P(AtlasWindowTest, TheStickyIconShowsBesideZoomOutForAMapWithANote) {
    CStatic* icon = win->GetStickyIcon();
    ASSERT_TRUE(icon);
    // Exactly one lookup has happened so far, for the map shown at the start; each lookup goes by
    // the map's title.
    EXPECT_EQ(notes.topics, std::vector<std::string>{"Flat World Map"});
    EXPECT_FALSE(icon->IsWindowVisible());
    Open(3000301);
    EXPECT_FALSE(icon->IsWindowVisible());
    Open(3000401);
    EXPECT_EQ(notes.topics.back(), "Terrain of Europe");
    ASSERT_TRUE(icon->IsWindowVisible());
    // Both rectangles are in screen coordinates, so they can be compared with each other and used
    // for the injected click.
    CRect r, zoom;
    icon->GetWindowRect(&r);
    win->GetButton(ID_ATLAS_ZOOM_OUT)->GetWindowRect(&zoom);
    EXPECT_EQ(r.Size(), CSize(26, 17));
    EXPECT_EQ(zoom.left - r.right, 10);
    EXPECT_EQ(r.bottom, zoom.bottom);
    // Clicked, it asks the note window for the map's note.
    desk.Screen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
    desk.Run();
    EXPECT_EQ(notes.opens, 1);
    // The message asks for the note just as the click does, so the count of opens goes from 1 to
    // 2.
    win->SendMessage(WM_OV_STICKY_NOTE, 0, 0);
    desk.Run();
    EXPECT_EQ(notes.opens, 2);
    // The note deleted: the note window says so and the icon goes.
    notes.noted.clear();
    // The message carries no data, so the window has to look the note up again; that is why the
    // note is removed before it is sent.
    win->SendMessage(WM_STICKY_NOTEINFO, 0, 0);
    EXPECT_FALSE(icon->IsWindowVisible());
}

// Each TEST_P above runs once for every screen class, so its positions have to hold at all of
// those sizes.
INSTANTIATE_TEST_SUITE_P(Classes, AtlasWindowTest, OV_SCREEN_CLASSES, ov::testing::ScreenClassName);

// A plain TEST, since state objects need neither a disc nor a window.
TEST(AtlasStateObj, ClonesAndCopies) {
    CAtlasStateObj state(3000301, "Europe", 1, "Terrain");
    std::unique_ptr<COVStateObj> copy(state.Clone());
    auto* atlas = dynamic_cast<CAtlasStateObj*>(copy.get());
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->GetMapRin(), 3000301u);
    EXPECT_EQ(atlas->GetText(), "Europe");
    EXPECT_EQ(atlas->GetThemeGiven(), 1);
    EXPECT_EQ(atlas->GetTheme(), "Terrain");
    // The id was never passed in: the constructor sets idAtlasWin, whose value is 8003.
    EXPECT_EQ(atlas->GetWindowId(), 8003u);
    CAtlasStateObj other(3000258, "Flat World Map", 0, "Political");
    other.CopyFrom(state);
    EXPECT_EQ(other.GetMapRin(), 3000301u);
    EXPECT_EQ(other.GetTheme(), "Terrain");
    // Copying an object onto itself has to leave it whole; the text checked next lives in the base
    // part.
    other.CopyFrom(other);
    EXPECT_EQ(other.GetText(), "Europe");
}

} // namespace
