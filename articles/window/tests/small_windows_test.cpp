// The article window's history state, the blank window and the History
// window over a back list.
#include "articles/window/ArticleStateObj.h"
#include "articles/window/ClearWin.h"
#include "articles/window/HistoryListDlg.h"
#include "core/data/HitList.h"
#include "core/data/Reference.h"
#include "core/mainwin/Messages.h"
#include "testing/ui_desktop.h"

#include <memory>
#include <string>
#include <vector>

using ov::testing::UiTest;

namespace {

// The new reference is handed on to a CArticleStateObj by the tests, which do not delete it
// themselves.
CReference* Article(long rin, const std::string& title) {
    auto* ref = new CReference(rin, title.c_str());
    ref->SetRin(rin); // no resource link table here to complete it
    ref->SetMediaType(OV_MEDIA_ARTICLE);
    return ref;
}

TEST(ArticleState, KeepsTheStartOfLongTitlesAndClonesItsReference) {
    struct Case {
        size_t length;
        size_t kept;
    };
    // A title of 127 characters or more used to go blank in the History list.
    for (const Case& c : {Case{10, 10}, Case{63, 63}, Case{70, 63}, Case{130, 63}, Case{300, 63}}) {
        std::string title;
        // The letters run through the alphabet, so text taken from the wrong end of the title
        // would not compare equal.
        for (size_t i = 0; i < c.length; ++i)
            title += static_cast<char>('a' + i % 26);
        CArticleStateObj state(Article(100001, title));
        EXPECT_EQ(std::string(state.GetText()), title.substr(0, c.kept)) << c.length;
    }
    auto* positions = new CHitList;
    positions->Add(CTextLocation(3, 40, 5));
    CReference* ref = Article(100005, "Lava");
    ref->SetPositionList(positions);
    CArticleStateObj state(ref);
    EXPECT_EQ(state.GetWindowId(), 8001u);
    EXPECT_EQ(state.GetDiscNumber(), 1);
    EXPECT_EQ(state.GetDataKind(), 1);
    std::unique_ptr<COVStateObj> copy(state.Clone());
    auto* article = dynamic_cast<CArticleStateObj*>(copy.get());
    ASSERT_NE(article, nullptr);
    EXPECT_STREQ(article->GetText(), "Lava");
    EXPECT_EQ(article->GetWindowId(), 8001u);
    // The clone is a deep copy. The reference and its position list are new objects with the same
    // contents, so either state can be destroyed without harm to the other; the 40 is the offset
    // given to CTextLocation above.
    ASSERT_NE(article->GetReference(), state.GetReference());
    EXPECT_EQ(article->GetReference()->GetRin(), 100005);
    ASSERT_NE(article->GetReference()->GetPositionList(), positions);
    EXPECT_EQ(article->GetReference()->GetPositionList()->GetAt(0)->GetOffset(), 40);
    // A state with no reference has nothing to copy, and its clone is null.
    EXPECT_EQ(CArticleStateObj(nullptr).Clone(), nullptr);
}

class Windows : public UiTest {};

TEST_F(Windows, TheBlankWindowPaintsTheColourSetWhileItWasHidden) {
    CClearWin clear;
    ASSERT_TRUE(clear.Create(CRect(0, 0, 200, 100), &desk.frame));
    EXPECT_EQ(clear.GetDlgCtrlID(), 8015);
    CString name;
    clear.GetWindowText(name);
    EXPECT_STREQ(name, "Clear Window");
    EXPECT_EQ(clear.GetColor(), PALETTERGB(0, 0, 0));
    // The colour is set before the window is first shown, so the first paint must already use it
    // instead of the black it started with.
    clear.SetColor(PALETTERGB(255, 255, 231));
    clear.ShowWindow(SW_SHOW);
    clear.UpdateWindow();
    desk.Run();
    CPoint mid(100, 50);
    clear.ClientToScreen(&mid);
    // PALETTERGB sets a flag in the high byte that a pixel read from the screen does not have, so
    // the comparison is with plain RGB.
    EXPECT_EQ(desk.Pixel(mid.x, mid.y), RGB(255, 255, 231));
    clear.SetColor(PALETTERGB(0, 0, 128));
    // The window is already on screen now, so it needs an explicit Invalidate to paint the new
    // colour.
    clear.Invalidate();
    desk.Run();
    EXPECT_EQ(desk.Pixel(mid.x, mid.y), RGB(0, 0, 128));
}

// The History window run modally: `act` runs once it is up, with the window.
class History : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        desk.frame.userMessages.clear();
    }
    void TearDown() override {
        back.DeleteAll();
        UiTest::TearDown();
    }
    // DoModal does not return until the dialog closes, so `act` has to end it, usually by a click.
    // The rows and the window's place are copied beforehand, because the dialog is gone when the
    // caller looks at them. The last run of the desktop delivers what the dialog posted while
    // closing.
    INT_PTR Run(const std::function<void(CHistoryListDlg&)>& act) {
        CHistoryListDlg dialog("History", &back);
        const int result = ov::testing::RunModalSteps(
            [&] { return static_cast<int>(dialog.DoModal()); }, {[&] {
                lines.clear();
                for (int i = 0; i < dialog.GetList()->GetItemCount(); ++i)
                    lines.push_back(
                        std::string(dialog.GetList()->GetItemText(dialog.GetList()->GetItemAt(i))));
                dialog.GetWindowRect(&placed);
                act(dialog);
            }});
        desk.Run();
        return result;
    }
    // The messages are not run here, unlike in a plain window test: the dialog's own modal loop
    // picks the click up.
    void Click(CWnd* pWnd) {
        CRect r;
        pWnd->GetWindowRect(&r);
        desk.Screen().InjectClick(r.CenterPoint().x, r.CenterPoint().y);
    }
    // The states the frame was asked to restore.
    std::vector<CArticleStateObj*> Restores() {
        std::vector<CArticleStateObj*> out;
        for (auto& [msg, w, l] : desk.frame.userMessages)
            if (msg == WM_OV_HISTORY_RESTORE) {
                auto* s = reinterpret_cast<CArticleStateObj*>(l);
                EXPECT_EQ(w, 8001u);
                out.push_back(s);
                owned.emplace_back(s);
            }
        desk.frame.userMessages.clear();
        return out;
    }
    CWayBackList back;
    std::vector<std::string> lines;
    CRect placed;
    std::vector<std::unique_ptr<COVStateObj>> owned;
};

TEST_F(History, ListsTheBackListMostRecentFirstAndOkPostsACopy) {
    back.Push(new CArticleStateObj(Article(100001, "Basalt")));
    back.Push(new CArticleStateObj(Article(100002, "")));
    back.Push(new CArticleStateObj(Article(100005, "Lava   ")));
    CWnd current;
    ASSERT_TRUE(current.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP | WS_VISIBLE,
                                 CRect(100, 60, 700, 660), nullptr, 0));
    desk.frame.current = &current;
    // Two runs over the same back list show that the first OK took nothing out of it and that each
    // run makes a copy of its own.
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(Run([&](CHistoryListDlg& d) {
                      // The rows run newest first, so row 2 is Basalt, the first state pushed.
                      d.GetList()->SelectItem(d.GetList()->GetItemAt(2));
                      Click(d.GetOKButton());
                  }),
                  IDOK);
        // Trailing spaces are cut from a title, and an empty one is shown as a fixed text.
        EXPECT_EQ(lines, (std::vector<std::string>{"Lava", "No Title!", "Basalt"}));
    }
    // The window is a local variable, so the frame must let go of it before the test ends.
    desk.frame.current = nullptr;
    // A third of the way into the window shown, 206 by 185.
    EXPECT_EQ(placed, CRect(100 + 200 - 103, 60 + 200 - 92, 100 + 200 + 103, 60 + 200 + 93));
    // Two independent copies; the back list is as it was.
    const std::vector<CArticleStateObj*> copies = Restores();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(copies[0], copies[1]);
    EXPECT_NE(copies[0]->GetReference(), copies[1]->GetReference());
    EXPECT_EQ(copies[0]->GetReference()->GetRin(), 100001);
    EXPECT_EQ(back.GetCount(), 3);
    EXPECT_NE(back.GetTail(), copies[0]);
}

TEST_F(History, ADoubleClickOpensCancelAndAnEmptyListDoNothing) {
    // OK on an empty list still closes with IDOK, but there is no state to restore and none is
    // sent.
    EXPECT_EQ(Run([&](CHistoryListDlg& d) { Click(d.GetOKButton()); }), IDOK);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(Restores().empty());

    back.Push(new CArticleStateObj(Article(100003, "Obsidian")));
    EXPECT_EQ(Run([&](CHistoryListDlg& d) {
                  d.GetList()->SelectItem(d.GetList()->GetItemAt(0));
                  Click(d.GetCancelButton());
              }),
              IDCANCEL);
    EXPECT_TRUE(Restores().empty());

    EXPECT_EQ(Run([&](CHistoryListDlg& d) {
                  CRect r;
                  d.GetList()->GetWindowRect(&r);
                  const CPoint at(r.left + 30, r.top + 8);
                  // A whole click and then a second press and release at the same point make the
                  // double click. All of it is queued before the modal loop handles any, and it
                  // closes the dialog with IDOK without the OK button.
                  desk.Screen().InjectClick(at.x, at.y);
                  desk.Screen().InjectMouseButton(at.x, at.y, 0, true);
                  desk.Screen().InjectMouseButton(at.x, at.y, 0, false);
              }),
              IDOK);
    const std::vector<CArticleStateObj*> copies = Restores();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_STREQ(copies[0]->GetText(), "Obsidian");
}

} // namespace
