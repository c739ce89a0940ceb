// The search result list: a reference list as an outline, the first article,
// the keys it passes on and the request to open a double-clicked hit.
#include "testing/ui_desktop.h"
#include "ui/lists/OVRefListBox.h"

#include <string>
#include <vector>

using ov::testing::UiTest;

namespace {

class CTestReference : public CReference {
public:
    CTestReference(long rin, const char* title, int level, DWORD media, int kind = kindKeyword)
        : CReference(rin, title) {
        m_nRin = rin;
        m_nOutlineLevel = level;
        m_dwMediaType = media;
        m_nKind = kind;
    }
};

class CSearchTab : public CWnd {
public:
    std::vector<std::tuple<UINT, WPARAM, LPARAM>> got;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == COVRefListBox::WM_OPENREFERENCE || message == WM_KEYDOWN ||
            message == WM_KEYUP)
            got.emplace_back(message, wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class RefList : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(tab.CreateEx(0, AfxRegisterWndClass(CS_DBLCLKS), "tab", WS_CHILD | WS_VISIBLE,
                                 CRect(0, 0, 600, 500), &desk.frame, 0));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | LBS_NOTIFY,
                                CRect(10, 10, 350, 450), &tab, 500));
    }
    CReference* Add(CReferenceList* l, long rin, const char* title, int level, DWORD media,
                    int kind = CReference::kindKeyword) {
        auto* r = new CTestReference(rin, title, level, media, kind);
        l->Add(r);
        return r;
    }
    struct Line {
        std::string text;
        int level;
        int image;
    };
    std::vector<std::string> Outline() {
        std::vector<std::string> out;
        std::function<void(HTREEITEM, int)> walk = [&](HTREEITEM h, int depth) {
            for (; h; h = list.GetNextSiblingItem(h)) {
                out.push_back(std::string(static_cast<size_t>(depth) * 2, ' ') +
                              std::string(list.GetItemText(h)) + " #" +
                              std::to_string(list.GetItemImage(h)));
                walk(list.GetChildItem(h), depth + 1);
            }
        };
        walk(list.GetRootItem(), 0);
        return out;
    }
    CSearchTab tab;
    COVRefListBox list;
};

TEST_F(RefList, LevelsMakeTheOutline) {
    auto* refs = new CReferenceList;
    Add(refs, 100, "Loose hit", 3, OV_MEDIA_PICTURE);
    Add(refs, 0, "Harbours", 0, 0);
    Add(refs, 101, "Harbour article", 3, OV_MEDIA_ARTICLE);
    Add(refs, 1000001, "Harbour picture", 3, OV_MEDIA_PICTURE);
    Add(refs, 4020001, "Harbour video", 3, OV_MEDIA_VIDEO, CReference::kindTopic);
    Add(refs, 0, "Ships", 0, 0);
    Add(refs, 102, "Sub-entry", 2, OV_MEDIA_ARTICLE);
    Add(refs, 103, "Deep one", 4, OV_MEDIA_ARTICLE);
    Add(refs, 4010001, "Under the deep one", 3, OV_MEDIA_ANIMATION);
    Add(refs, 3000001, "A map", 3, OV_MEDIA_MAP);
    list.SetReferenceList(refs);
    EXPECT_EQ(Outline(),
              (std::vector<std::string>{
                  "Loose hit #4032", "Harbours #138", "  Harbour article #323",
                  "  Harbour picture #4032", "  Harbour video #323", "Ships #138", "  Sub-entry #0",
                  "  Deep one #0", "    Under the deep one #4030", "    A map #143"}));
    // Headings are bold; the values are the list's own references.
    const HTREEITEM harbours = list.GetNextSiblingItem(list.GetRootItem());
    CReference* first = refs->GetAt(1);
    EXPECT_EQ(reinterpret_cast<CReference*>(list.GetItemData(harbours)), first);
    EXPECT_EQ(list.GetCount(), 3) << "headings start collapsed";
    list.Expand(harbours, TVE_EXPAND);
    desk.Run();
    desk.Screen().SavePng("reflist.png", CRect(0, 0, 360, 460));

    list.SetReferenceList(nullptr);
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetReferenceList(), nullptr);
}

TEST_F(RefList, SelectsTheFirstArticleOpeningItsHeading) {
    auto* refs = new CReferenceList;
    Add(refs, 0, "Pictures only", 0, 0);
    Add(refs, 1000001, "Picture one", 3, OV_MEDIA_PICTURE);
    Add(refs, 0, "Second heading", 0, 0);
    Add(refs, 0, "Article without a number", 3, OV_MEDIA_ARTICLE);
    CReference* article = Add(refs, 104, "The article", 3, OV_MEDIA_ARTICLE);
    list.SetReferenceList(refs);
    EXPECT_EQ(list.SelectFirstArticle(), article);
    const HTREEITEM second = list.GetNextSiblingItem(list.GetRootItem());
    EXPECT_TRUE(list.IsItemExpanded(second));
    EXPECT_EQ(list.GetItemText(list.GetItemAt(list.GetCurSel())), "The article");

    auto* none = new CReferenceList;
    Add(none, 0, "Heading", 0, 0);
    Add(none, 1000001, "Picture", 3, OV_MEDIA_PICTURE);
    list.SetReferenceList(none);
    EXPECT_EQ(list.SelectFirstArticle(), nullptr);
}

TEST_F(RefList, ADoubleClickAsksToOpenAndOnlyEscAndF2GoToTheTab) {
    auto* refs = new CReferenceList;
    Add(refs, 105, "First hit", 3, OV_MEDIA_ARTICLE);
    CReference* second = Add(refs, 106, "Second hit", 3, OV_MEDIA_ARTICLE);
    list.SetReferenceList(refs);
    desk.Run();
    CRect r;
    list.GetItemRect(1, &r);
    CPoint p = r.CenterPoint();
    list.ClientToScreen(&p);
    desk.Screen().InjectClick(p.x, p.y);
    desk.Run();
    desk.Screen().InjectClick(p.x, p.y);
    desk.Run();
    ASSERT_EQ(tab.got.size(), 1u);
    EXPECT_EQ(std::get<0>(tab.got[0]), static_cast<UINT>(WM_USER + 1002));
    EXPECT_EQ(std::get<1>(tab.got[0]), 0u);
    EXPECT_EQ(std::get<2>(tab.got[0]), reinterpret_cast<LPARAM>(second));

    list.SetFocus();
    desk.Run();
    const int selected = list.GetCurSel();
    for (UINT vk : {static_cast<UINT>(VK_UP), static_cast<UINT>(VK_ESCAPE),
                    static_cast<UINT>(VK_F2), static_cast<UINT>(VK_HOME)}) {
        desk.Screen().InjectKey(vk, true);
        desk.Screen().InjectKey(vk, false);
        desk.Run();
    }
    EXPECT_EQ(list.GetCurSel(), selected) << "the keys do not move the list";
    ASSERT_EQ(tab.got.size(), 5u);
    EXPECT_EQ(std::get<0>(tab.got[1]), static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(std::get<1>(tab.got[1]), static_cast<WPARAM>(VK_ESCAPE));
    EXPECT_EQ(std::get<0>(tab.got[2]), static_cast<UINT>(WM_KEYUP));
    EXPECT_EQ(std::get<1>(tab.got[3]), static_cast<WPARAM>(VK_F2));
}

} // namespace
