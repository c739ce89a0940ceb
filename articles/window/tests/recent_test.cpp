// The recent-articles list in the profile, as tables of cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "articles/window/ArticleMainWin.h"
#include "articles/window/RecentArticles.h"
#include "core/data/Reference.h"
#include "testing/fakes/FakeDataServices.h"
#include "testing/ui_desktop.h"

using namespace ov::testing;

namespace {

class RecentTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        for (long rin : {100001L, 100002L, 100003L, 100004L, 100005L, 100006L, 12000000L})
            services.AddRomLink(rin, "1001", 0, 1);
    }
    // The table test also calls this between its cases, so it must work more than once in a test.
    void TearDown() override {
        for (int n = 1; n <= 5; ++n)
            desk.app->COVAppServices::WriteProfileString("ARTICLES", std::to_string(n).c_str(),
                                                         nullptr);
        UiTest::TearDown();
    }
    FakeDataServices services;
    // The result has five strings at all times, in key order, with an empty one for a key that is
    // not set. Comparing whole vectors therefore also catches a value left behind in a later key.
    std::vector<std::string> Keys() {
        std::vector<std::string> out;
        for (int n = 1; n <= 5; ++n) {
            CString value;
            desk.app->COVAppServices::GetProfileString(&value, "ARTICLES",
                                                       std::to_string(n).c_str(), "");
            out.emplace_back(value);
        }
        return out;
    }
};

TEST_F(RecentTest, TheProfileHoldsTheFiveNewestArticles) {
    struct Case {
        const char* name;
        std::vector<long> opened;
        std::vector<std::string> keys;
        std::vector<std::string> titles; // newest first, as the menu lists them
    };
    // Each case gives the RINs in the order they are opened. In the first, the sixth article
    // pushes out 100001. In the second, 100001 is moved and not added twice. In the third, the
    // menu titles have three entries but the profile two, and 100001 moves up to key 2 so that no
    // gap is left.
    const Case cases[] = {
        {"six articles leave the last five",
         {100001, 100002, 100003, 100004, 100005, 100006},
         {"100006 A100006", "100005 A100005", "100004 A100004", "100003 A100003", "100002 A100002"},
         {"A100006", "A100005", "A100004", "A100003", "A100002"}},
        {"an article opened again moves to the front",
         {100001, 100002, 100003, 100001},
         {"100001 A100001", "100003 A100003", "100002 A100002", "", ""},
         {"A100001", "A100003", "A100002"}},
        {"an online article stays in the list but is not written",
         {100001, 12000000, 100002},
         {"100002 A100002", "100001 A100001", "", "", ""},
         {"A100002", "A12000000", "A100001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has already opened a desktop, so it is closed before the case opens its own with
        // the keys cleared. The last case's desktop is left for the regular TearDown.
        TearDown();
        desk.Open(1024, 768);
        CRecentArticles recent;
        recent.Read(desk.app.get());
        for (long rin : c.opened) {
            // The reference dies at the end of each pass, while its title is still expected after
            // the loop, so the list cannot depend on the caller's object.
            CReference ref(rin, "");
            ref.SetTitle(("A" + std::to_string(rin)).c_str());
            EXPECT_TRUE(recent.Update(&ref));
        }
        recent.Flush(desk.app.get());
        EXPECT_EQ(Keys(), c.keys);
        // The array is the caller's to delete.
        std::unique_ptr<CStringArray> titles(recent.GetTitles());
        std::vector<std::string> got;
        for (int i = 0; i < titles->GetSize(); ++i)
            got.emplace_back(titles->GetAt(i));
        EXPECT_EQ(got, c.titles);
        EXPECT_EQ(recent.GetRecent(0)->GetRin(), c.opened.back());
    }
}

TEST_F(RecentTest, ReadingSkipsValuesThatNameNoArticle) {
    const std::string longTitle(200, 'x');
    const char* values[] = {"100001 Basalt", "nospace", "0 Zero", ""};
    const std::string last = "100002 " + longTitle;
    // The table has four values, so key 5 takes the long title instead of reading past its end.
    for (int n = 1; n <= 5; ++n)
        desk.app->COVAppServices::WriteProfileString("ARTICLES", std::to_string(n).c_str(),
                                                     n == 5 ? last.c_str() : values[n - 1]);
    CRecentArticles recent;
    recent.Read(desk.app.get());
    // Keys 2 to 4 are dropped for having no space, a RIN of zero and no text. The list closes up,
    // so key 5 becomes entry 1, its title cut from 200 characters to 127. Asking for an entry past
    // the end gives null.
    ASSERT_EQ(recent.GetCount(), 2);
    EXPECT_EQ(recent.GetRecent(0)->GetRin(), 100001);
    EXPECT_EQ(std::string(recent.GetRecent(0)->GetTitle()), "Basalt");
    EXPECT_EQ(recent.GetRecent(1)->GetTitle().GetLength(), 127);
    EXPECT_EQ(recent.GetRecent(2), nullptr);
    EXPECT_FALSE(recent.Update(nullptr));
}

TEST_F(RecentTest, OnlyAChangedListIsWritten) {
    CRecentArticles recent;
    recent.Read(desk.app.get());
    CReference basalt(100001, ""), granite(100002, "");
    basalt.SetTitle("Basalt");
    granite.SetTitle("Granite");
    recent.Update(&basalt);
    EXPECT_EQ(Keys()[0], "") << "an open alone writes nothing";
    recent.Flush(desk.app.get());
    EXPECT_EQ(Keys()[0], "100001 Basalt");
    // A value the list would write shows whether it wrote.
    desk.app->COVAppServices::WriteProfileString("ARTICLES", "5", "100009 Pumice");
    recent.Update(&basalt);
    recent.Flush(desk.app.get());
    EXPECT_EQ(Keys()[4], "100009 Pumice") << "the newest opened again writes nothing";
    // Granite goes to the front and Basalt moves down, so keys 1 and 2 change and the rest are
    // left alone.
    recent.Update(&granite);
    recent.Flush(desk.app.get());
    EXPECT_EQ(Keys(), (std::vector<std::string>{"100002 Granite", "100001 Basalt", "", "",
                                                "100009 Pumice"}))
        << "only the changed keys";
    // What the next run reads.
    CRecentArticles next;
    next.Read(desk.app.get());
    // The empty keys 3 and 4 are skipped, and Pumice from key 5 becomes the third entry.
    ASSERT_EQ(next.GetCount(), 3);
    EXPECT_EQ(next.GetRecent(0)->GetRin(), 100002);
}

} // namespace
