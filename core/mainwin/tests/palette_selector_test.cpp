// The palette selectors: which contexts realise in the foreground, what they
// select and what they put back.
#include "core/mainwin/PaletteSelector.h"
#include "testing/ui_desktop.h"

using ov::testing::UiTest;

namespace {

// Builds the window tree the cases choose from: child and grandchild nest inside feature, other
// sits beside feature in the same frame, and popup has no parent. The windows are members, so each
// test gets a fresh set, and SetUp leaves feature as the frame's current window.
class PaletteSelectors : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        LPCTSTR cls = AfxRegisterWndClass(0);
        // Parents come before children, because a WS_CHILD window needs an existing parent. A
        // failed ASSERT ends the set-up at that window.
        ASSERT_TRUE(feature.CreateEx(0, cls, "feature", WS_CHILD | WS_VISIBLE,
                                     CRect(0, 0, 200, 200), &desk.frame, 8001));
        ASSERT_TRUE(child.CreateEx(0, cls, "child", WS_CHILD | WS_VISIBLE, CRect(10, 10, 50, 50),
                                   &feature, 1));
        ASSERT_TRUE(grandchild.CreateEx(0, cls, "grandchild", WS_CHILD | WS_VISIBLE,
                                        CRect(1, 1, 20, 20), &child, 2));
        ASSERT_TRUE(other.CreateEx(0, cls, "other", WS_CHILD | WS_VISIBLE, CRect(300, 0, 400, 100),
                                   &desk.frame, 8003));
        ASSERT_TRUE(popup.CreateEx(0, cls, "popup", WS_POPUP | WS_VISIBLE, CRect(500, 0, 600, 90),
                                   nullptr, 0));
        desk.frame.current = &feature;
    }
    CWnd feature, child, grandchild, other, popup;
};

// Asks the context itself for its palette, so the checks do not depend on what a selector reports
// about itself.
HPALETTE Selected(CDC& dc) {
    return static_cast<HPALETTE>(::GetCurrentObject(dc.GetSafeHdc(), OBJ_PAL));
}

// Runs one selector per table row and checks two things: whether it reports background, and that
// the palette is selected in either case.
TEST_F(PaletteSelectors, ForegroundOnlyInsideTheCurrentFeatureWindow) {
    enum Where { kFeature, kChild, kGrandchild, kOther, kFrame, kPopup, kMemory, kNoCurrent };
    const struct {
        const char* what;
        Where where;
        // What the selector is asked for; the next field is what it must report. They differ where
        // a foreground request has to be turned down, as for the other feature window.
        BOOL askBackground;
        BOOL background;
    } cases[] = {
        {"the current feature window", kFeature, FALSE, FALSE},
        {"its child", kChild, FALSE, FALSE},
        {"its grandchild", kGrandchild, FALSE, FALSE},
        {"the current window, background asked", kFeature, TRUE, TRUE},
        {"another feature window", kOther, FALSE, TRUE},
        {"the frame around it", kFrame, FALSE, TRUE},
        {"a pop-up window", kPopup, FALSE, TRUE},
        {"a memory context", kMemory, FALSE, TRUE},
        {"no current feature window", kNoCurrent, FALSE, TRUE},
    };
    for (const auto& c : cases) {
        // Set on every pass, so a row that clears the current window cannot affect the one after
        // it.
        desk.frame.current = c.where == kNoCurrent ? nullptr : &feature;
        // The memory and no-current rows fall through to feature; the memory row then makes no use
        // of w.
        CWnd* w = c.where == kChild        ? &child
                  : c.where == kGrandchild ? &grandchild
                  : c.where == kOther      ? &other
                  : c.where == kFrame      ? static_cast<CWnd*>(&desk.frame)
                  : c.where == kPopup      ? &popup
                                           : &feature;
        // Both contexts are declared before the selector, so it is destroyed first, while its
        // context still exists to take the old palette back.
        CDC mem;
        std::unique_ptr<CClientDC> client;
        CDC* dc = &mem;
        if (c.where == kMemory)
            ASSERT_TRUE(mem.CreateCompatibleDC(nullptr));
        else
            dc = (client = std::make_unique<CClientDC>(w)).get();
        CPaletteSelector sel(dc, OVGetAppPalette(), c.askBackground);
        EXPECT_EQ(sel.IsBackground(), c.background) << c.what;
        EXPECT_EQ(Selected(*dc), OVGetAppPalette()->GetSafeHandle()) << c.what;
    }
}

// Takes the four selector classes in turn over one context. Each block ends with the selector's
// destruction, after which the palette found at the start must be selected again.
TEST_F(PaletteSelectors, EachSelectsItsPaletteAndPutsTheOldOneBackOnce) {
    CClientDC dc(&feature);
    const HPALETTE before = Selected(dc);
    CPalette* app = OVGetAppPalette();
    CPalette* full = OVGetFullPalette();
    ASSERT_NE(app, nullptr);
    ASSERT_NE(full, nullptr);
    // With equal handles the checks below could not tell which palette is selected.
    ASSERT_NE(app->GetSafeHandle(), full->GetSafeHandle());
    {
        CAppPaletteSelector s(&dc, FALSE);
        EXPECT_EQ(Selected(dc), app->GetSafeHandle());
        EXPECT_EQ(s.GetOldPalette()->GetSafeHandle(), before);
        s.Restore();
        EXPECT_EQ(Selected(dc), before);
        ::SelectPalette(dc, static_cast<HPALETTE>(full->GetSafeHandle()), FALSE);
        s.Restore(); // harmless: the second call leaves the context alone
        // The full palette was selected by hand after the first Restore, so a second one that put
        // the old palette back again would show here.
        EXPECT_EQ(Selected(dc), full->GetSafeHandle());
        ::SelectPalette(dc, before, FALSE);
    }
    EXPECT_EQ(Selected(dc), before);
    {
        CFullPaletteSelector s(&dc, TRUE);
        EXPECT_EQ(Selected(dc), full->GetSafeHandle());
        // The context belongs to the current feature window, so background comes from the TRUE
        // argument alone.
        EXPECT_TRUE(s.IsBackground());
    }
    EXPECT_EQ(Selected(dc), before);
    {
        // The realiser leaves the own palette selected over the application's,
        // and restores what was there before both.
        CAppPaletteRealizer s(&dc, full, FALSE);
        EXPECT_EQ(Selected(dc), full->GetSafeHandle());
        EXPECT_EQ(s.GetOldPalette()->GetSafeHandle(), before);
    }
    EXPECT_EQ(Selected(dc), before);
    {
        CPaletteRealizer s(&dc, full, FALSE);
        EXPECT_EQ(Selected(dc), full->GetSafeHandle());
        EXPECT_FALSE(s.IsBackground());
    }
    EXPECT_EQ(Selected(dc), before);
}

// A null palette must leave the context as it was, with no old palette to report. A null context
// must count as background though foreground was asked, and Restore must still be callable on it.
TEST_F(PaletteSelectors, WithoutPalettesOrContextNothingIsSelected) {
    CClientDC dc(&feature);
    const HPALETTE before = Selected(dc);
    {
        CPaletteSelector s(&dc, nullptr, FALSE);
        EXPECT_EQ(s.GetOldPalette(), nullptr);
    }
    EXPECT_EQ(Selected(dc), before);
    CPaletteSelector none(nullptr, OVGetAppPalette(), FALSE);
    EXPECT_TRUE(none.IsBackground());
    none.Restore();
}

} // namespace
