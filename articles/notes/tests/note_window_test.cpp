// The sticky-note frame and its note window on the headless desktop: the
// topic's notes in position order, placing, cancelling, deleting and
// listing notes, and opening a listed note's article.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "articles/notes/StickyNoteFrame.h"
#include "articles/notes/StickyNoteWnd.h"
#include "articles/notes/StickyRecordSet.h"
#include "core/data/HitList.h"
#include "core/data/Reference.h"
#include "core/mainwin/Messages.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeDataServices.h"
#include "testing/ui_desktop.h"
#include "ui/lists/OVListWindow.h"

using namespace ov::testing;

namespace {

// Two topics of different kinds: a deletion is reported to the owner in one way for the article
// and in another for the map.
const long kArticle = 100001, kMap = 300001;

// The window that shows a topic: it keeps what its note frame tells it.
class Host : public CWnd {
public:
    // What one message carried. The positions are copied out because their buffer is freed on
    // arrival; for such a message lParam keeps only the old address, fit for comparing with 0 and
    // not for reading.
    struct Info {
        UINT message;
        WPARAM wParam;
        std::vector<std::array<WORD, 4>> positions;
        LPARAM lParam;
    };
    std::vector<Info> received;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_STICKY_NOTEINFO || message == WM_STICKY_NOTESCHANGED) {
            Info info{message, wParam, {}, lParam};
            auto* words = reinterpret_cast<WORD*>(lParam);
            if (message == WM_STICKY_NOTEINFO && words) {
                // wParam counts notes, not words: three notes arrive as twelve words, and the
                // second note starts at word 4.
                for (WPARAM i = 0; i < wParam; ++i)
                    info.positions.push_back(
                        {words[i * 4], words[i * 4 + 1], words[i * 4 + 2], words[i * 4 + 3]});
                // The receiver owns the array and must free it with delete[].
                delete[] words;
            }
            received.push_back(info);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Sets up a desktop with a store, a host window and a note frame inside it. Tests fill the store
// through Add, drive the frame by calls or messages, and then look at the store, the file or what
// the host received.
class NoteWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        desk.Open(1024, 768);
        data.AddRomLink(kArticle, "1001", 1000, 2);
        data.AddRomLink(kMap, "1601", 2000, 2);
        store = std::make_unique<CStickyRecordSet>("C:\\OV01K7MS\\sticky.nte");
        // The frame below is created without being given a store, so the application's store has
        // to be in place first.
        desk.app->stickyStore = store.get();
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), "Host", WS_CHILD | WS_VISIBLE,
                                  CRect(0, 0, 800, 600), &desk.frame, 1));
        ASSERT_TRUE(frame.Create(&host));
        // Messages from the set-up are handled and forgotten, so each test sees only what it
        // causes itself.
        desk.Run();
        host.received.clear();
    }
    // The windows go before the store, whose destructor deletes the notes. The application's
    // pointer is cleared before that, so it never points to a destroyed store.
    void TearDown() override {
        frame.DestroyWindow();
        host.DestroyWindow();
        desk.app->stickyStore = nullptr;
        store.reset();
        desk.Close();
    }
    // Puts the note straight into the array without saving, marked as stored like one read from
    // the file. The store owns it; the returned pointer is good only until the note is deleted.
    CStickyNote* Add(long rin, const char* title, std::array<WORD, 4> at) {
        auto* n = new CStickyNote;
        n->m_strTitle = title;
        n->m_dwRin = static_cast<DWORD>(rin);
        n->m_wPosition = at;
        n->m_dwStored = 1;
        store->Add(n);
        return n;
    }
    // The list of a frame without a host, and what to do in it.
    void RunList(CStickyNoteFrame& list, std::function<void(CStickyNoteWnd&)> act) {
        // SendMessage does not return until the modal window has ended, so act is passed as a step
        // to run while the window is up.
        RunModalSteps(
            [&] {
                list.SendMessage(WM_OV_STICKY_LIST_RUN, static_cast<WPARAM>(-1), 0);
                return 0;
            },
            {[&] {
                CStickyNoteWnd* w = Window();
                ASSERT_TRUE(w) << "the list is up";
                act(*w);
            }});
    }
    // Finds the modal window as the active one; NULL when the active window is of another class.
    static CStickyNoteWnd* Window() {
        return dynamic_cast<CStickyNoteWnd*>(CWnd::GetActiveWindow());
    }
    // The note window, run by a message to the frame, and what to do in it.
    int Run(UINT message, WPARAM wParam, const WORD* words,
            std::function<void(CStickyNoteWnd&)> act) {
        return RunModalSteps(
            [&] {
                // The position words travel as a bare pointer. The callers' local arrays suffice
                // because they outlive this synchronous call.
                frame.SendMessage(message, wParam, reinterpret_cast<LPARAM>(words));
                return 0;
            },
            {[&] {
                CStickyNoteWnd* w = Window();
                ASSERT_TRUE(w) << "the note window is up";
                act(*w);
            }});
    }

    // Members are destroyed from the last to the first, so the windows go before the desktop, and
    // the drives outlast the store, which writes its file as it is destroyed.
    DriveFixture drives;
    FakeDataServices data;
    UiDesktop desk;
    std::unique_ptr<CStickyRecordSet> store;
    Host host;
    CStickyNoteFrame frame;
};

} // namespace

TEST_F(NoteWindowTest, ATopicsNotesComeInPositionOrder) {
    Add(kArticle, "c", {5, 2, 1, 0});
    Add(kMap, "other", {0, 0, 0, 0});
    Add(kArticle, "b", {5, 2, 0, 0});
    Add(kArticle, "a", {4, 9, 0, 0});
    EXPECT_EQ(frame.ShowTopicNotes("Basalt", kArticle), 3);
    desk.Run();
    ASSERT_EQ(host.received.size(), 1u);
    // "a" leads because 4 is less than 5. "b" and "c" agree in words 0 and 1, and word 2 puts 0
    // before 1. The map's note is left out.
    const std::vector<std::array<WORD, 4>> want = {{4, 9, 0, 0}, {5, 2, 0, 0}, {5, 2, 1, 0}};
    EXPECT_EQ(host.received[0].positions, want);
    // A topic without notes is reported as well, with a count of 0 and no array, so that the host
    // can drop the marks of the topic before.
    EXPECT_EQ(frame.ShowTopicNotes("Lava", 42), 0);
    desk.Run();
    EXPECT_EQ(host.received.back().wParam, 0u);
    EXPECT_EQ(host.received.back().lParam, 0);
}

TEST_F(NoteWindowTest, PlacingANewNoteStoresAndSavesIt) {
    // This note has another topic but the title the new one will get, so a store that told notes
    // apart by title would lose one.
    Add(kMap, "Basalt", {0, 0, 0, 0});
    frame.ShowTopicNotes("Basalt", kArticle);
    const WORD at[4] = {1, 2, 0, 300};
    Run(WM_STICKY_DISPLAYNOTE, static_cast<WPARAM>(-1), at, [](CStickyNoteWnd& w) {
        w.GetDlgItem(CStickyNoteWnd::IDC_SN_TEXT)->SetWindowText("Look at\r\nthe columns");
        w.OnSNPlace();
    });
    desk.Run();
    ASSERT_EQ(store->GetSize(), 2); // the same title twice, both kept in list order
    // The order of two equal titles is not fixed here, so the new note is recognised by its topic.
    CStickyNote* placed =
        store->GetNote(0)->m_dwRin == kArticle ? store->GetNote(0) : store->GetNote(1);
    EXPECT_EQ(placed->m_strTitle, CString("Basalt"));
    EXPECT_EQ(placed->m_strText, CString("Look at\r\nthe columns"));
    EXPECT_EQ(placed->m_wPosition, (std::array<WORD, 4>{1, 2, 0, 300}));
    ASSERT_FALSE(host.received.empty());
    // One position only: the map's note does not count for the article.
    EXPECT_EQ(host.received.back().positions.size(), 1u);
    // Saved at once, not only when the program ends.
    CStickyRecordSet again("C:\\OV01K7MS\\sticky.nte");
    // The second store reads the file while the first is still alive, so the notes can only come
    // from a save already made. When it ends it writes the same two back.
    EXPECT_EQ(again.GetSize(), 2);
}

TEST_F(NoteWindowTest, EveryButtonAndBoxLiesInsideTheWindow) {
    frame.ShowTopicNotes("Basalt", kArticle);
    const WORD at[4] = {1, 2, 0, 300};
    Run(WM_STICKY_DISPLAYNOTE, static_cast<WPARAM>(-1), at, [](CStickyNoteWnd& w) {
        CRect client;
        w.GetClientRect(&client);
        const UINT ids[] = {CStickyNoteWnd::IDC_SN_DELETE,
                            CStickyNoteWnd::IDC_SN_DELETEALL,
                            IDOK,
                            CStickyNoteWnd::IDC_SN_LIST,
                            CStickyNoteWnd::IDC_SN_PLACE,
                            CStickyNoteWnd::IDC_SN_CANCEL,
                            CStickyNoteWnd::IDC_SN_LISTBOX,
                            CStickyNoteWnd::IDC_SN_TITLE,
                            CStickyNoteWnd::IDC_SN_TEXT};
        for (UINT id : ids) {
            // The controls of the note view and of the list view must all exist, whichever view is
            // showing.
            CWnd* c = w.GetDlgItem(static_cast<int>(id));
            ASSERT_TRUE(c) << id;
            CRect r;
            c->GetWindowRect(&r);
            w.ScreenToClient(&r);
            CRect inside;
            // The intersection equals the control only if it lies wholly inside: in a client area
            // 300 wide, a control from 250 to 320 is cut to 250 to 300 and fails.
            inside.IntersectRect(&r, &client);
            EXPECT_EQ(inside, r) << "control " << id << " runs past the window";
        }
        w.OnSNCancel();
    });
}

TEST_F(NoteWindowTest, CancellingANewNoteLeavesNothing) {
    const WORD at[4] = {1, 2, 0, 300};
    frame.ShowTopicNotes("Basalt", kArticle);
    EXPECT_EQ(Run(WM_STICKY_DISPLAYNOTE, static_cast<WPARAM>(-1), at,
                  [](CStickyNoteWnd& w) { w.OnSNCancel(); }),
              0);
    EXPECT_EQ(store->GetSize(), 0);
    // The frame must not hold on to the note that was dropped with the window.
    EXPECT_EQ(frame.GetCurrentNote(), nullptr);
}

TEST_F(NoteWindowTest, DeletingTellsTheOwnerByTheTopicsKind) {
    CStickyNote* note = Add(kArticle, "Basalt", {1, 0, 0, 10});
    Add(kMap, "Iceland", {0, 0, 0, 0});
    frame.ShowTopicNotes("Basalt", kArticle);
    desk.Run();
    host.received.clear();
    // Index 0 opens the first note in the topic's list.
    Run(WM_STICKY_SHOWNOTE, 0, nullptr, [&](CStickyNoteWnd& w) {
        EXPECT_EQ(w.GetCurrentNote(), note);
        w.OnSNDelete();
    });
    desk.Run();
    ASSERT_EQ(store->GetSize(), 1);
    ASSERT_FALSE(host.received.empty());
    // For an article the owner gets the topic number itself, not a list of positions.
    EXPECT_EQ(host.received.back().message, WM_STICKY_NOTESCHANGED);
    EXPECT_EQ(host.received.back().lParam, kArticle);

    // A map's note: the owner hears that there is no note any more.
    frame.SetTopic("Iceland", nullptr);
    desk.Run();
    host.received.clear();
    Run(WM_OV_STICKY_LIST_RUN, static_cast<WPARAM>(-1), nullptr, [&](CStickyNoteWnd& w) {
        w.OnSNList();
        w.GetList()->SetCurSel(0);
        w.OnSNDelete();
    });
    desk.Run();
    EXPECT_EQ(store->GetSize(), 0);
    ASSERT_FALSE(host.received.empty());
    EXPECT_EQ(host.received.back().message, WM_STICKY_NOTEINFO);
    EXPECT_EQ(host.received.back().wParam, 0u);
}

TEST_F(NoteWindowTest, DeleteAllEmptiesTheWholeStore) {
    Add(kArticle, "Basalt", {1, 0, 0, 10});
    Add(kMap, "Iceland", {0, 0, 0, 0});
    frame.ShowTopicNotes("Basalt", kArticle);
    // Opened on one topic's note, the command still removes the notes of the other topics.
    Run(WM_STICKY_SHOWNOTE, 0, nullptr, [](CStickyNoteWnd& w) { w.OnSNDeleteAll(); });
    EXPECT_EQ(store->GetSize(), 0);
    // Read back from the file, which shows that the empty set was saved too.
    CStickyRecordSet again("C:\\OV01K7MS\\sticky.nte");
    EXPECT_EQ(again.GetSize(), 0);
}

TEST_F(NoteWindowTest, AListedNoteOpensItsArticleAtItsPlace) {
    Add(kMap, "Iceland", {0, 0, 0, 0});
    Add(kArticle, "Basalt", {3, 1, 0, 250});
    CStickyNoteFrame list;
    // This frame has no host window and is given its store directly.
    ASSERT_TRUE(list.Create(nullptr, store.get()));
    desk.frame.userMessages.clear();
    RunList(list, [](CStickyNoteWnd& w) {
        CString caption;
        w.GetWindowText(caption);
        EXPECT_EQ(caption, CString("STICKY LIST"));
        COVListWindow* lines = w.GetList();
        ASSERT_EQ(lines->GetCount(), 2);
        lines->SetCurSel(0); // sorted: "Basalt" first
        w.OnOK();
    });
    desk.Run();
    CReference* opened = nullptr;
    for (const auto& [message, wParam, lParam] : desk.frame.userMessages)
        if (message == WM_OV_OPEN_NOTE_ARTICLE) {
            EXPECT_EQ(wParam, 8001u);
            opened = reinterpret_cast<CReference*>(lParam);
        }
    ASSERT_NE(opened, nullptr);
    // The message passes ownership of the reference to its receiver, so the test has to free it.
    std::unique_ptr<CReference> owned(opened);
    EXPECT_EQ(opened->GetRin(), kArticle);
    ASSERT_NE(opened->GetPositionList(), nullptr);
    const CTextLocation* at = opened->GetPositionList()->GetAt(0);
    // Of the position {3, 1, 0, 250}, word 0 becomes the section and word 3 the offset.
    EXPECT_EQ(at->GetSection(), 3);
    EXPECT_EQ(at->GetOffset(), 250);

    // Okay with no line chosen opens nothing.
    desk.frame.userMessages.clear();
    RunList(list, [](CStickyNoteWnd& w) {
        w.GetList()->SetCurSel(-1);
        w.OnOK();
    });
    desk.Run();
    for (const auto& m : desk.frame.userMessages)
        EXPECT_NE(std::get<0>(m), static_cast<UINT>(WM_OV_OPEN_NOTE_ARTICLE));

    // A double-click on a line of the note list opens that note's topic.
    desk.frame.userMessages.clear();
    RunList(list, [this](CStickyNoteWnd& w) {
        COVListWindow* lines = w.GetList();
        CRect r;
        lines->GetItemRect(0, &r);
        CPoint p = r.CenterPoint();
        // Clicks are injected in screen coordinates, while the line's rectangle is relative to the
        // list.
        lines->ClientToScreen(&p);
        desk.Screen().InjectClick(p.x, p.y);
        desk.Screen().InjectClick(p.x, p.y);
    });
    desk.Run();
    int opens = 0;
    for (const auto& [message, wParam, lParam] : desk.frame.userMessages)
        if (message == WM_OV_OPEN_NOTE_ARTICLE) {
            ++opens;
            // Each message brings its own reference, which is freed here even if there are more
            // than expected.
            std::unique_ptr<CReference> again(reinterpret_cast<CReference*>(lParam));
            EXPECT_EQ(again->GetRin(), kArticle);
        }
    // The two clicks together must open the topic exactly once.
    EXPECT_EQ(opens, 1);
}

TEST_F(NoteWindowTest, ANoteDeletedFromTheListIsNotUsedByTheTopicsFrame) {
    Add(kArticle, "Basalt", {1, 0, 0, 10});
    frame.ShowTopicNotes("Basalt", kArticle);
    // Showing and cancelling leaves the note in the store and the frame still listing it, which
    // sets up the case below.
    Run(WM_STICKY_SHOWNOTE, 0, nullptr, [](CStickyNoteWnd& w) { w.OnSNCancel(); });
    CStickyNoteFrame list;
    ASSERT_TRUE(list.Create(nullptr, store.get()));
    RunList(list, [](CStickyNoteWnd& w) {
        w.GetList()->SetCurSel(0);
        w.OnSNDelete();
    });
    EXPECT_EQ(store->GetSize(), 0);
    // The topic's frame still lists the note until its owner asks again.
    Run(WM_STICKY_SHOWNOTE, 0, nullptr, [](CStickyNoteWnd& w) {
        // The pointer the frame listed now refers to a deleted note, so the window must come up
        // with no note instead of reading it.
        EXPECT_EQ(w.GetCurrentNote(), nullptr);
        w.OnSNCancel();
    });
    const WORD at[4] = {2, 0, 0, 0};
    // Moving the listed entry must not write into the deleted note either. This has to come before
    // the next call, which builds the list anew from the store.
    frame.SetNotePosition(0, at);
    frame.ShowTopicNotes("Basalt", kArticle);
    EXPECT_TRUE(frame.GetTopicNotes().empty());
}
