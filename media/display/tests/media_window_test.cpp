// The media display window on the headless desktop under a frame that
// routes its requests: the open request and its history hand-over, the kinds
// refused by the settings, the state deleted on every refused path, sound
// pictures keeping their picture window, groups, layouts and the title fit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data/MediaDisplayRef.h"
#include "core/data/ReferenceList.h"
#include "media/display/MediaMessages.h"
#include "media/display/MediaResourceMainWin.h"
#include "media/grf/GrfDocument.h"
#include "media/picture/GrfPictureWin.h"
#include "testing/fakes/FakeStickyNoteTopic.h"
#include "testing/media_disc.h"
#include "testing/ui_desktop.h"

using namespace ov::authoring;

namespace {

// Kept outside the fixture because the states are deleted by the window or the history, where a
// test has no hold on them. It adds up until a test or SetUp sets it back to 0.
int g_statesDeleted = 0;

// A state whose end the test can count.
class CountedState : public CMediaDisplayRef {
public:
    CountedState(const CReference* pRef, CReferenceList* pList)
        : CMediaDisplayRef(pRef, pList, FALSE) {}
    // The destructor is virtual, so deleting through a base class pointer, as the router's history
    // does, is counted too.
    ~CountedState() override { ++g_statesDeleted; }
};

// The frame's routing as far as the window needs it: open requests come
// back to it, states go into a history the router keeps.
class Router : public CWnd {
public:
    // Not owned. It must be set before an open request for idMediaWin arrives, since WindowProc
    // uses it without a check.
    CWnd* media = nullptr;
    // Each entry owns its state. The number beside it is the wParam of the push: 0 for a new item,
    // kMediaFromHistory for one that was restored.
    std::vector<std::pair<WPARAM, std::unique_ptr<COVStateObj>>> history;
    std::vector<UINT> articleOpens;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // Tested before the general case below, so that requests for the media window go to it and
        // the rest are noted as article opens.
        if (message == WM_OV_OPEN_REFERENCE && wParam == idMediaWin)
            return media->SendMessage(WM_OV_OPEN_REFERENCE, wParam, lParam);
        if (message == WM_OV_OPEN_REFERENCE) {
            // The reference came with the message and is deleted here, so its RIN has to be read
            // first.
            articleOpens.push_back(
                static_cast<UINT>(reinterpret_cast<CReference*>(lParam)->GetRin()));
            delete reinterpret_cast<CReference*>(lParam);
            return 1;
        }
        if (message == WM_OV_PUSH_STATE) {
            history.emplace_back(wParam, reinterpret_cast<COVStateObj*>(lParam));
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Each record names 100 as its reference, which is the RIN the Go to Article test expects. The
// picture measures 300 by 200 unless told otherwise.
GrfSource Picture(uint32_t rin, const char* title, int w = 300, int h = 200) {
    GrfSource s;
    s.rin = rin;
    s.referenceRin = 100;
    s.title = title;
    s.caption = "A caption\r";
    s.thumbnail = ov::testing::TestGif(4, 4);
    s.picture = ov::testing::TestGif(w, h);
    return s;
}

class MediaWindowTest : public ov::testing::UiClassTest {
protected:
    void SetUp() override {
        UiClassTest::SetUp();
        // The run state is static in the window class and would otherwise carry over from one test
        // to the next, which the welcome test would notice.
        CMediaResourceMainWin::ResetRunState();
        g_statesDeleted = 0;
        GrfSource first = Picture(3000001, "Ice shelf");
        // The group holds the picture itself at index 0 and Sea ice at index 1.
        first.lists = {{{"Ice shelf", 3000001}, {"Sea ice", 3000002}}};
        first.overlays = {{"GROUP", 0, -1, 1}, {"MAP_OLAY", 0, -1, 1}};
        disc.Add(first);
        disc.Add(Picture(3000002, "Sea ice", 400, 500));
        GrfSource sound = Picture(6000010, "Whale song");
        disc.Add(sound, '4');
        disc.Add(Picture(6000011, "Seal call"), '4');
        disc.Write();
        disc.services.AddRomLink(100, "1001", 0, 0);
        ASSERT_TRUE(router.CreateEx(0, AfxRegisterWndClass(0), "router", WS_POPUP | WS_VISIBLE,
                                    CRect(0, 0, desk.width, desk.height), nullptr, 0));
        // Set before the window is made, so that it gets the fake topic, which shares the notes
        // book with the test.
        desk.app->makeStickyNoteTopic = [this] {
            return new ov::testing::FakeStickyNoteTopic(notes);
        };
        win = std::make_unique<CMediaResourceMainWin>();
        ASSERT_TRUE(win->Create(CRect(0, 0, desk.width, desk.height - 40), &router));
        router.media = win.get();
        win->ShowWindow(SW_SHOW);
    }
    // The window goes first, while its parent still stands. The states in the history and the
    // router's own window follow, and the base class takes the desktop down last.
    void TearDown() override {
        win.reset();
        router.history.clear();
        router.DestroyWindow();
        UiClassTest::TearDown();
    }
    // Sends an open request for the RIN; the state goes to the window.
    LRESULT Open(long rin, WPARAM wParam = idMediaWin) {
        auto ref = disc.Ref(rin);
        // The state is not deleted here: the window pushes it into the history on success and
        // deletes it on refusal.
        return win->SendMessage(WM_OV_OPEN_MEDIA, wParam,
                                reinterpret_cast<LPARAM>(new CountedState(ref.get(), nullptr)));
    }

    // Members are destroyed in reverse order, so the disc, the notes and the router outlast the
    // window that uses them.
    ov::testing::MediaDisc disc;
    ov::testing::NoteBook notes;
    Router router;
    std::unique_ptr<CMediaResourceMainWin> win;
};

TEST_P(MediaWindowTest, AnOpenedItemGoesIntoTheHistory) {
    ASSERT_TRUE(Open(3000001));
    ASSERT_TRUE(win->GetDocument());
    EXPECT_EQ(win->GetTitle(), "Ice shelf");
    ASSERT_EQ(router.history.size(), 1u);
    EXPECT_EQ(router.history[0].first, 0u);
    EXPECT_EQ(router.history[0].second->GetText(), "Ice shelf");
    EXPECT_EQ(desk.frame.shown, std::vector<UINT>{idMediaWin});
    // A state from the history is handed back with its mark.
    std::unique_ptr<COVStateObj> back = std::move(router.history[0].second);
    router.history.clear();
    // release() hands the state over to the window. The history was emptied before, so the single
    // entry counted next must be the state pushed again.
    ASSERT_TRUE(win->SendMessage(WM_OV_RESTORE_STATE, 0, reinterpret_cast<LPARAM>(back.release())));
    ASSERT_EQ(router.history.size(), 1u);
    EXPECT_EQ(router.history[0].first, kMediaFromHistory);
    // The same object went out and came back. Clearing the history deleted nothing either, because
    // its entry had been moved from.
    EXPECT_EQ(g_statesDeleted, 0);

    ASSERT_TRUE(win->GetGroupList());
    EXPECT_EQ(win->GetGroupList()->GetCount(), 2);
    ASSERT_TRUE(win->ShowGroupPicture(1));
    EXPECT_EQ(win->GetTitle(), "Sea ice");
    EXPECT_EQ(router.history.size(), 1u) << "a group's picture is no new history entry";

    win->SendMessage(WM_COMMAND, ID_MEDIA_GOTO_ARTICLE, 0);
    // Lets the waiting messages run, so that the article request has reached the router before it
    // is checked.
    desk.Run();
    EXPECT_EQ(router.articleOpens, std::vector<UINT>{100});
}

TEST_P(MediaWindowTest, RefusedRequestsDeleteTheirState) {
    // The first three are refused by a setting, simulations by the same key and message as videos.
    // The last has no key and fails because RIN 3000099 is not on the disc; a null message means
    // the messages are not checked.
    const struct {
        const char* name;
        long rin;
        DWORD type;
        const char* key;
        const char* message;
    } cases[] = {
        {"videos off", 1000001, OV_MEDIA_VIDEO, "DVA", "Videos have been disabled."},
        {"simulations off", 5000001, OV_MEDIA_SIMULATION, "DVA", "Videos have been disabled."},
        {"sounds off", 6000010, OV_MEDIA_SOUND, "DSC", "Sounds have been disabled."},
        {"no record", 3000099, OV_MEDIA_PICTURE, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        disc.services.messages.clear();
        g_statesDeleted = 0;
        // The qualified name calls the base class version directly, past an override in a derived
        // class.
        if (c.key)
            desk.app->COVAppServices::WriteProfileString("Orvalen 2001", c.key, "Y");
        CReference ref;
        ref.SetRomLocation(c.rin, 0, 1);
        ref.SetMediaType(c.type);
        ref.SetDiscNumber(1);
        EXPECT_FALSE(win->SendMessage(WM_OV_OPEN_MEDIA, idMediaWin,
                                      reinterpret_cast<LPARAM>(new CountedState(&ref, nullptr))))
            << c.name;
        // Exactly one: 0 would be a leak and 2 a double deletion.
        EXPECT_EQ(g_statesDeleted, 1) << c.name;
        if (c.message) {
            ASSERT_EQ(disc.services.messages.size(), 1u) << c.name;
            EXPECT_EQ(disc.services.messages[0].first, c.message) << c.name;
        }
        // Set back so that the next case is refused for its own reason only.
        if (c.key)
            desk.app->COVAppServices::WriteProfileString("Orvalen 2001", c.key, "N");
    }
    EXPECT_TRUE(router.history.empty());
}

TEST_P(MediaWindowTest, ASoundAfterASoundKeepsThePictureWindow) {
    ASSERT_TRUE(Open(6000010));
    CGrfPictureWin* first = win->GetPictureWin();
    ASSERT_TRUE(first);
    EXPECT_TRUE(CGrfPictureWin::IsSoundItem());
    // The twelve characters are the whole file name, whose digits are the last six of RIN 6000010.
    EXPECT_TRUE(win->GetSoundPath().Right(12) == "AU000010.mov");
    ASSERT_TRUE(Open(6000011));
    // The same window object must be kept, yet show the new record: without the next check a
    // pointer to the first record could go unnoticed.
    EXPECT_EQ(win->GetPictureWin(), first);
    EXPECT_EQ(win->GetPictureWin()->GetDocument(), win->GetDocument());
    ASSERT_TRUE(Open(3000001));
    // IsSoundItem is static, so opening a picture has to clear it.
    EXPECT_FALSE(CGrfPictureWin::IsSoundItem());
    // A failed open after a sound leaves no window pointing at a freed record.
    ASSERT_TRUE(Open(6000010));
    CReference missing;
    missing.SetRomLocation(6000077, 0, 1);
    missing.SetMediaType(OV_MEDIA_SOUND);
    missing.SetDiscNumber(1);
    // A clone is passed because ShowMediaItem takes the reference over, while missing lives on the
    // stack.
    EXPECT_FALSE(win->ShowMediaItem(missing.Clone()));
    // Both endings are accepted: no picture window at all, or one kept without a document.
    if (CGrfPictureWin* kept = win->GetPictureWin()) {
        EXPECT_EQ(kept->GetDocument(), nullptr);
    }
}

TEST_P(MediaWindowTest, PicturesSitInTheMediaColumnAndTheTitleFits) {
    ASSERT_TRUE(Open(3000001));
    const MediaLayout& l = MediaLayout::For(win->GetSizeClass());
    const CRect media = win->GetMediaRect();
    EXPECT_GE(media.left, l.instructions.left);
    EXPECT_GE(media.top, l.MediaTop());
    EXPECT_LE(media.Width(), win->GetAvailableSize().cx);
    // The range is checked for every title size, then the short title is held to the first size
    // tried, 160 in mode 0.
    EXPECT_GE(win->GetTitlePointSize(), 103);
    EXPECT_LE(win->GetTitlePointSize(), 160);
    EXPECT_EQ(win->GetTitleMode(), 0) << "a short title fits at the first size";
    EXPECT_EQ(win->GetTitlePointSize(), 160);
}

TEST_P(MediaWindowTest, TheFirstRequestWithoutAnItemWelcomes) {
    // The answer is FALSE in both calls without an item; what tells them apart is the welcome
    // mode.
    EXPECT_FALSE(win->SendMessage(WM_OV_OPEN_MEDIA, idMediaWin, 0));
    EXPECT_TRUE(win->IsWelcomeMode());
    ASSERT_TRUE(Open(3000001));
    EXPECT_FALSE(win->IsWelcomeMode());
    EXPECT_FALSE(win->SendMessage(WM_OV_OPEN_MEDIA, idMediaWin, 0));
    EXPECT_FALSE(win->IsWelcomeMode()) << "after an item it only comes to the front";
}

TEST_P(MediaWindowTest, TheNoteMarkerShowsForAnItemWithANoteAndOpensIt) {
    // The marker's place as it looks with no note there.
    std::vector<COLORREF> empty;
    auto pixels = [&] {
        std::vector<COLORREF> out;
        const CRect r = win->GetNoteMarkerRect();
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out.push_back(desk.Pixel(x, y));
        return out;
    };
    // Means something only once empty has been filled below: compared with an empty vector, any
    // pixels would count as a marker.
    auto markerPainted = [&] { return pixels() != empty; };
    ASSERT_TRUE(Open(3000001));
    EXPECT_EQ(notes.topics, std::vector<std::string>{"Ice shelf"});
    EXPECT_FALSE(win->HasNoteMarker());
    desk.Run();
    // Where the marker stands, left of the Instructions button along the top row.
    const CRect marker = win->GetNoteMarkerRect();
    const CRect instructions = [&] {
        CRect r;
        win->GetButton(ID_MEDIA_INSTRUCTIONS)->GetWindowRect(&r);
        return r;
    }();
    // The 640 wide class has a smaller marker, 20 by 14 with a gap of 2; the others have 26 by 17
    // with a gap of 16.
    EXPECT_EQ(marker.Size(), GetParam().cx == 640 ? CSize(20, 14) : CSize(26, 17));
    EXPECT_EQ(instructions.left - marker.right, GetParam().cx == 640 ? 2 : 16);
    EXPECT_EQ(marker.top, 10);
    // Taken after desk.Run, so that the window has painted the place without a marker.
    empty = pixels();
    // A press on the empty place opens nothing.
    const CPoint inside = marker.CenterPoint();
    desk.Screen().InjectClick(inside.x, inside.y);
    desk.Run();
    EXPECT_EQ(notes.opens, 0);

    // The reader writes a note: the note window says so and the marker appears.
    notes.noted.insert(3000001);
    // The note was added behind the window's back, so this message is what makes it look again.
    win->SendMessage(WM_STICKY_NOTEINFO, 1, 0);
    desk.Run();
    EXPECT_TRUE(win->HasNoteMarker());
    EXPECT_TRUE(markerPainted());
    // The same point that opened nothing before now opens the note.
    desk.Screen().InjectClick(inside.x, inside.y);
    desk.Run();
    EXPECT_EQ(notes.opens, 1);
    // The ToolKit's note button reaches the window as WM_OV_STICKY_NOTE.
    win->SendMessage(WM_OV_STICKY_NOTE, 0, 0);
    desk.Run();
    // The count runs on from the click above, so 2 means this message opened the note once.
    EXPECT_EQ(notes.opens, 2);

    // Another item without a note takes the marker away; coming back shows it.
    ASSERT_TRUE(Open(3000002));
    EXPECT_FALSE(win->HasNoteMarker());
    desk.Run();
    // The pixels must match the first sample exactly, so no part of the old marker may remain.
    EXPECT_FALSE(markerPainted());
    ASSERT_TRUE(Open(3000001));
    EXPECT_TRUE(win->HasNoteMarker());
    EXPECT_EQ(notes.topics.back(), "Ice shelf");
}

// Runs each TEST_P above once per screen class. The MediaDisplayRef test below takes no parameter
// and runs once.
INSTANTIATE_TEST_SUITE_P(Classes, MediaWindowTest, OV_SCREEN_CLASSES, ov::testing::ScreenClassName);

TEST(MediaDisplayRef, KeepsTheMediaKindsAndResolvesLinks) {
    struct Resolver : IMediaLinkResolver {
        // Only RIN 3 has a link to find; 0 for the others means that the record names nothing.
        long ReadLinkedMediaRin(CReference& ref) override { return ref.GetRin() == 3 ? 900 : 0; }
    } resolver;
    // The linked items as the link table knows them.
    ov::testing::FakeDataServices services;
    services.AddRomLink(900, "1301", 0, 0);
    services.AddRomLink(77, "1201", 0, 0);
    IMediaLinkResolver* before = SetMediaLinkResolver(&resolver);
    CReferenceList list;
    auto add = [&](long rin, DWORD type, DWORD linked) {
        auto* r = new CReference;
        r->SetRomLocation(rin, 0, 1);
        r->SetMediaType(type);
        r->SetLinkedMedia(linked);
        r->SetTitle("t");
        list.Add(r);
    };
    add(1, OV_MEDIA_ARTICLE, 0);
    add(2, OV_MEDIA_PICTURE, 0);
    add(3, OV_MEDIA_PICTURE, 0xFFFFFFFF);
    add(4, OV_MEDIA_PICTURE, 0xFFFFFFFF); // the record names nothing: it stands for itself
    add(5, OV_MEDIA_VIDEO, 77);
    add(6, OV_MEDIA_MAP, 0);
    CMediaDisplayRef state(list.GetAt(1), &list, FALSE);
    // Put back right after the state is built, before an ASSERT can leave the test. It also shows
    // that the links are resolved in the constructor and not when the list is read.
    SetMediaLinkResolver(before);
    ASSERT_TRUE(state.GetMediaList());
    std::vector<long> rins;
    for (int i = 0; i < state.GetMediaList()->GetCount(); ++i)
        rins.push_back(state.GetMediaList()->GetAt(i)->GetRin());
    // The article 1 and the map 6 are dropped and the order is kept. 2 has no link, 3 is resolved
    // to 900, 4 gets 0 and stays itself, and 5 carries its link 77 directly.
    EXPECT_EQ(rins, (std::vector<long>{2, 900, 4, 77}));
    EXPECT_EQ(state.GetWindowId(), 8005u);
    EXPECT_EQ(state.GetText(), "Media");

    std::unique_ptr<COVStateObj> clone(state.Clone());
    auto* media = dynamic_cast<CMediaDisplayRef*>(clone.get());
    ASSERT_TRUE(media && media->GetMediaList() && media->GetReference());
    EXPECT_EQ(media->GetMediaList()->GetCount(), 4);
    // The clone needs a reference of its own, since both states live and die separately.
    EXPECT_NE(media->GetReference(), state.GetReference());

    CMediaDisplayRef empty(nullptr, nullptr, FALSE);
    EXPECT_EQ(empty.GetDiscNumber(), 1);
    std::unique_ptr<COVStateObj> emptyClone(empty.Clone());
    // A state without a list stays without one when cloned.
    EXPECT_EQ(dynamic_cast<CMediaDisplayRef*>(emptyClone.get())->GetMediaList(), nullptr);
    CReferenceList onlyArticles;
    onlyArticles.Add(list.GetAt(0)->Clone());
    CMediaDisplayRef articles(nullptr, &onlyArticles, FALSE);
    // A list with nothing to show gives an empty list, not a null one, so the two cases can be
    // told apart.
    ASSERT_TRUE(articles.GetMediaList());
    EXPECT_EQ(articles.GetMediaList()->GetCount(), 0);
}

} // namespace
