// The Find window: a word found ends it with 4 and hands over the engine's
// reference; a word not found shows "Text not found." and the window stays
// for another; an empty word does nothing; Cancel, the close button and
// WM_CLOSE answer IDCANCEL. Its place, its parts and a picture of it.
#include "core/data/Reference.h"
#include "core/mainwin/FeatureWindowId.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/muldiv.h"
#include "platform/user/desktop.h"
#include "testing/ui_desktop.h"
#include "ui/find/FindWin.h"
#include "ui/windows/MessageBoxWin.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using ov::testing::RunModalSteps;

// The search engine as the window sees it: words it "finds" in article 1234.
class FakeFinder : public IArticleFinder {
public:
    // The question is logged before the lookup, so a miss is recorded as well as a hit. The
    // comparison is exact, case included. Each hit is a new CReference carrying the article's
    // number and the word as its title, and it belongs to whoever receives it; nullptr means the
    // word does not occur.
    CReference* FindInArticle(const CString& strWord, long nArticleRin) override {
        asked.emplace_back(std::string(strWord), nArticleRin);
        for (const char* w : words)
            if (strWord == w) {
                auto* found = new CReference;
                found->SetRin(nArticleRin);
                found->SetTitle(strWord);
                return found;
            }
        return nullptr;
    }
    std::vector<const char*> words = {"obsidian", "basalt"};
    // Word and article number of each search, in order. An empty list proves that the window never
    // reached the engine.
    std::vector<std::pair<std::string, long>> asked;
};

class Find : public ov::testing::UiTest {
protected:
    // The base set-up comes first because the application and the frame used here belong to its
    // desk. The article window is a child of the frame under idArticleWin, and the expected
    // positions below are measured from its corner at (100, 60).
    void SetUp() override {
        UiTest::SetUp();
        desk.app->articleFinder = &finder;
        // The article window's place in the frame.
        ASSERT_TRUE(article.Create(nullptr, "article", WS_CHILD | WS_VISIBLE,
                                   CRect(100, 60, 900, 700), &desk.frame, idArticleWin));
    }
    // The application holds a bare pointer to a member of this fixture, so it is cleared before
    // the fixture goes away.
    void TearDown() override {
        desk.app->articleFinder = nullptr;
        UiTest::TearDown();
    }
    // Builds a step to be run later. Only the pointer is captured, so the text must outlive the
    // step, as a string literal does. The cast keeps characters above 127 from turning negative.
    std::function<void()> Type(const char* text) {
        return [this, text] {
            for (const char* c = text; *c; ++c)
                desk.Screen().InjectChar(static_cast<unsigned char>(*c));
        };
    }
    // A key as the keyboard sends it: down, its character, up.
    std::function<void()> Key(UINT vk, unsigned char ch = 0) {
        // A ch of 0 leaves out the character, for keys that produce none.
        return [this, vk, ch] {
            desk.Screen().InjectKey(vk, true);
            if (ch)
                desk.Screen().InjectChar(ch);
            desk.Screen().InjectKey(vk, false);
        };
    }
    std::function<void()> Enter() { return Key(VK_RETURN, '\r'); }
    // The window is captured by reference and its rectangle read when the step runs. Steps can
    // therefore be built from a dialog's buttons before DoModal has created them.
    std::function<void()> Click(CWnd& w) {
        return [this, &w] {
            CRect r;
            w.GetWindowRect(&r);
            desk.Screen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
            // Moves the clock on, so that two clicks in a row do not fall at the same moment.
            pl::clock::Advance(1000);
        };
    }
    // The top window that is a message box of ours, or NULL.
    static CMessageBoxWin* OpenBox() {
        // Looks among the permanent wrappers, which are the objects the program itself created;
        // the cast then gives NULL when the active window is of another class, such as the find
        // window.
        CWnd* active = CWnd::GetActiveWindow();
        return active ? dynamic_cast<CMessageBoxWin*>(CWnd::FromHandlePermanent(active->m_hWnd))
                      : nullptr;
    }
    FakeFinder finder;
    CWnd article;
};

TEST_F(Find, AWordFoundEndsTheWindowWithTheEnginesReference) {
    CFindWin find;
    find.SetArticleRin(1234);
    const int result = RunModalSteps([&] { return find.DoModal(); }, {Type("obsidian"), Enter()});
    EXPECT_EQ(result, CFindWin::kFound);
    EXPECT_EQ(finder.asked, (std::vector<std::pair<std::string, long>>{{"obsidian", 1234}}));
    // The caller owns the reference, so the test takes it into a unique_ptr; the second call below
    // must then give NULL, or it would be deleted twice.
    std::unique_ptr<CReference> found(find.GetFoundReference());
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetRin(), 1234);
    EXPECT_EQ(find.GetFoundReference(), nullptr); // handed over once
    EXPECT_TRUE(desk.frame.IsWindowEnabled());
}

TEST_F(Find, TextNotFoundIsSaidAndTheWindowStaysForAnotherWord) {
    CFindWin find;
    find.SetArticleRin(1234);
    // These live outside the steps because the windows can be measured only while the modal loop
    // runs, and the checks come after it.
    CRect findRect, boxRect;
    CString boxText, fieldAfterBox;
    bool frameDisabledAfterBox = false, findEnabledAfterBox = false;
    CMessageBoxWin* box = nullptr;
    const int result = RunModalSteps([&] { return find.DoModal(); },
                                     {Type("quartz"), Click(find.GetFindButton()),
                                      [&] {
                                          // The message box is up, to the right of the window, over
                                          // it.
                                          box = OpenBox();
                                          // A failed ASSERT inside a lambda leaves that step
                                          // alone; the steps after it still run.
                                          ASSERT_TRUE(box);
                                          box->GetWindowRect(&boxRect);
                                          find.GetWindowRect(&findRect);
                                          EXPECT_FALSE(find.IsWindowEnabled());
                                          CRect both;
                                          both.UnionRect(&findRect, &boxRect);
                                          desk.Screen().SavePng("find_not_found.png", both);
                                          // Built and called at once, since the box does not exist
                                          // when the list of steps is made.
                                          Click(box->GetOkButton())();
                                      },
                                      [&] {
                                          find.GetWordField().GetWindowText(fieldAfterBox);
                                          frameDisabledAfterBox = !desk.frame.IsWindowEnabled();
                                          findEnabledAfterBox = find.IsWindowEnabled();
                                          // The next word at once: the field still has the focus.
                                          find.GetWordField().SetSel(0, -1);
                                      },
                                      Type("basalt"), Enter()});
    EXPECT_EQ(result, CFindWin::kFound);
    // With the find window at (110, 142) and 277 wide, its right edge is 387 and the box opens at
    // (397, 158).
    EXPECT_EQ(boxRect.TopLeft(), CPoint(findRect.right + 10, findRect.top + 16));
    EXPECT_EQ(fieldAfterBox, "quartz");
    EXPECT_TRUE(frameDisabledAfterBox) << "the find window is still modal over the frame";
    EXPECT_TRUE(findEnabledAfterBox);
    // The second entry is "basalt" and not "quartzbasalt" because the step before selected the
    // whole field, so typing replaced the old word.
    EXPECT_EQ(finder.asked,
              (std::vector<std::pair<std::string, long>>{{"quartz", 1234}, {"basalt", 1234}}));
    std::unique_ptr<CReference> found(find.GetFoundReference());
    ASSERT_TRUE(found);
    EXPECT_EQ(find.GetLastWord(), "basalt");
    EXPECT_TRUE(desk.frame.IsWindowEnabled());
}

TEST_F(Find, AnEmptyWordDoesNothing) {
    CFindWin find;
    bool stillOpen = false;
    // Both ways of starting a search, Enter and the button, are tried on the empty field before
    // the window is closed.
    const int result =
        RunModalSteps([&] { return find.DoModal(); }, {Enter(), Click(find.GetFindButton()), [&] {
                                                           stillOpen = find.IsWindowVisible();
                                                           find.PostMessage(WM_CLOSE);
                                                       }});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_TRUE(finder.asked.empty());
}

TEST_F(Find, CancelTheCloseButtonAndCloseAllAnswerCancel) {
    const std::vector<std::function<void(CFindWin&)>> ways = {
        [&](CFindWin& f) { Click(f.GetCancelButton())(); },
        [&](CFindWin& f) {
            CRect wr;
            f.GetWindowRect(&wr);
            // The close rectangle is relative to the window's own corner, so that corner is added
            // to get the screen point to click.
            const CPoint c = f.GetCloseRect().CenterPoint() + wr.TopLeft();
            desk.Screen().InjectClick(c.x, c.y);
        },
        [&](CFindWin& f) { f.PostMessage(WM_CLOSE); },
    };
    for (size_t i = 0; i < ways.size(); ++i) {
        CFindWin find;
        // A word the engine would find is typed first, so the empty log afterwards shows that
        // leaving by each way starts no search.
        const int result = RunModalSteps([&] { return find.DoModal(); },
                                         {Type("obsidian"), [&] { ways[i](find); }});
        EXPECT_EQ(result, IDCANCEL) << "way " << i;
        EXPECT_EQ(find.GetFoundReference(), nullptr);
    }
    EXPECT_TRUE(finder.asked.empty());
}

TEST_F(Find, WithoutASearchEngineTheReaderIsToldSo) {
    desk.app->articleFinder = nullptr;
    CFindWin find;
    const int result =
        RunModalSteps([&] { return find.DoModal(); }, {Type("obsidian"), Enter(),
                                                       [&] {
                                                           CMessageBoxWin* box = OpenBox();
                                                           ASSERT_TRUE(box);
                                                           // The box has to go first: it is modal over the find
                                                           // window, which the next step closes.
                                                           box->PostMessage(WM_CLOSE);
                                                       },
                                                       [&] { find.PostMessage(WM_CLOSE); }});
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(Find, ThePartsSitWhereTheyBelong) {
    CFindWin find;
    CRect win, client, cancel, findButton, field;
    const int result = RunModalSteps([&] { return find.DoModal(); }, {[&] {
                                         find.GetWindowRect(&win);
                                         find.GetClientRect(&client);
                                         // Brings the client area into screen coordinates, the
                                         // same as the rectangles of the parts, so that the
                                         // differences below are plain distances.
                                         find.ClientToScreen(&client);
                                         find.GetCancelButton().GetWindowRect(&cancel);
                                         find.GetFindButton().GetWindowRect(&findButton);
                                         find.GetWordField().GetWindowRect(&field);
                                         EXPECT_EQ(CWnd::GetFocus(), &find.GetWordField());
                                         find.GetWordField().SetWindowText("obsidian");
                                         find.RedrawWindow();
                                         desk.Run();
                                         desk.Screen().SavePng("find_window.png", win);
                                         find.PostMessage(WM_CLOSE);
                                     }});
    EXPECT_EQ(result, IDCANCEL);
    // At (10, 82) of the article window, 277 by 135.
    EXPECT_EQ(win, CRect(110, 142, 110 + 277, 142 + 135));
    // Cancel at the bottom left, FIND at the bottom right, both 10 above the bottom.
    EXPECT_EQ(cancel.Size(), CSize(72, 24));
    EXPECT_EQ(cancel.left - client.left, 8);
    EXPECT_EQ(client.bottom - cancel.bottom, 10);
    EXPECT_EQ(client.right - findButton.right, 8);
    EXPECT_EQ(findButton.top, cancel.top);
    // The field under the label, 10 in from both sides, as high as the label's "A" plus 8.
    EXPECT_EQ(field.TopLeft() - client.TopLeft(), CSize(10, 30));
    EXPECT_EQ(field.Width(), client.Width() - 20);
    CClientDC dc(&desk.frame);
    CFont font;
    LOGFONT lf{};
    // Ten points at 96 dots an inch: 10 * 96 / 72 = 13.33, rounded to 13. The minus sign asks for
    // the height of the characters without the internal leading.
    lf.lfHeight = -MulDiv(10, 96, 72);
    lf.lfWeight = 600;
    std::strncpy(lf.lfFaceName, "Arial", LF_FACESIZE - 1);
    font.CreateFontIndirect(&lf);
    dc.SelectObject(&font);
    // The expected height is measured with a font built here, so it follows the font's real
    // metrics instead of a fixed number.
    EXPECT_EQ(field.Height(), dc.GetTextExtent("A").cy + 8);
}

TEST_F(Find, WithoutAnArticleWindowItSitsAtTheScreensCorner) {
    // With no article window to measure from, the same offset of (10, 82) counts from the screen's
    // origin: (110 - 100, 142 - 60).
    article.DestroyWindow();
    CFindWin find;
    CRect win;
    RunModalSteps([&] { return find.DoModal(); }, {[&] {
                      find.GetWindowRect(&win);
                      find.PostMessage(WM_CLOSE);
                  }});
    EXPECT_EQ(win.TopLeft(), CPoint(10, 82));
}

} // namespace
