// The browse data sources over files and a database the authoring writers
// make: the filter and content vocabulary, the title list's lines, the
// filtered rows with their count kept in [Table Data], the random window and
// the slot layouts, and the history state.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "authoring/browse/BrowseDataWriter.h"
#include "browse/wanderlane/WanderlaneSlots.h"
#include "browse/wanderlane/WanderlaneStateObj.h"
#include "browse/wanderlane/WanderlaneVirtualData.h"
#include "browse/wanderlane/WanderlaneVocabulary.h"
#include "core/data/OVAppRecords.h"
#include "core/data/XDatabase.h"
#include "platform/base/crt_rand.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeDataServices.h"
#include "ui/lists/WanderlaneFileVirtualList.h"

using namespace ov::authoring;

namespace {

// The count key ends in the category digit and then the content as one hex digit, so content 11
// gives B, and category 3 with content 12 gives Wanderlane Records-3C.
TEST(WanderlaneVocabulary, FiltersAndCountKeys) {
    struct Case {
        int category, content;
        const char* filter;
        const char* key;
    };
    // A zero category or content adds no clause, so 0, 0 leaves only the show flag. Content 11 is
    // a group and becomes an IN list of seven kinds. The comparison is exact, so the double space
    // before [Show In Wanderlane] is part of the expected text.
    const Case cases[] = {
        {0, 0, " [Show In Wanderlane] = 'Y'", "Wanderlane Records-00"},
        {2, 8, "[Category] = 'HIS' AND [Content] = 'Map' AND  [Show In Wanderlane] = 'Y'",
         "Wanderlane Records-28"},
        {0, 11,
         "[Content] IN ('Animt','Map','PicSnd','Pict','Simul','Video','VirRel') AND  [Show In "
         "Wanderlane] = 'Y'",
         "Wanderlane Records-0B"},
        {3, 12, "[Category] = 'HUM' AND [Content] = 'TimeLine' AND  [Show In Wanderlane] = 'Y'",
         "Wanderlane Records-3C"},
        {8, 0, "[Category] = 'SOC' AND  [Show In Wanderlane] = 'Y'", "Wanderlane Records-80"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(std::string(wanderlane::BuildItemFilter(c.category, c.content, 'Y', 0, 0)),
                  c.filter);
        EXPECT_EQ(std::string(wanderlane::CountCacheKey(c.category, c.content, 0, 'Y')), c.key);
    }
    // The last two arguments add the disc clause and the exclusion of articles. The loop above
    // passes zero for both and gets neither.
    EXPECT_EQ(std::string(wanderlane::BuildItemFilter(1, 0, 'Y', '2', 'Y')),
              "[Category] = 'GEO' AND  [Show In Wanderlane] = 'Y' AND  [Which CD] = '2' AND   "
              "NOT [CONTENT] = 'Artcl'");
    // The bits of the references, and the two lists the reader chooses from.
    EXPECT_EQ(wanderlane::CategoryBit("GEO"), 1);
    // Category n has the bit 1 << (n - 1): GEO is category 1 and gives 1, SOC is category 8 and
    // gives 128. An empty code sets no bit.
    EXPECT_EQ(wanderlane::CategoryBit("SOC"), 128);
    EXPECT_EQ(wanderlane::CategoryBit(""), 0);
    EXPECT_STREQ(wanderlane::StatsRowName(11), "Media");
    // The set drops repeats, so two entries sharing one content value could not both count toward
    // the thirteen.
    int listed = 0;
    std::set<int> contents;
    for (const auto& e : wanderlane::kContentEntries) {
        listed += e.listed;
        contents.insert(e.content);
    }
    EXPECT_EQ(listed, 11);
    EXPECT_EQ(contents.size(), 13u);
    EXPECT_FALSE(wanderlane::kContentEntries[1].listed); // Animations
    EXPECT_FALSE(wanderlane::kContentEntries[8].listed); // Simulations
}

TEST(WanderlaneSlots, CountsAndPositionsOfTheThreeClasses) {
    // These sizes lie on both sides of each limit. Width and height must both reach it: 1024 by
    // 399 still has 8 slots, and 1024 by 599 still has 12.
    EXPECT_EQ(wanderlane::SlotCountFor(639, 600), 8);
    EXPECT_EQ(wanderlane::SlotCountFor(1024, 399), 8);
    EXPECT_EQ(wanderlane::SlotCountFor(640, 400), 12);
    EXPECT_EQ(wanderlane::SlotCountFor(1024, 599), 12);
    EXPECT_EQ(wanderlane::SlotCountFor(800, 600), 20);
    EXPECT_EQ(wanderlane::SlotPosition(8, 0, 640, 480), CPoint(9, 9));
    EXPECT_EQ(wanderlane::SlotPosition(8, 7, 600, 400), CPoint(12, 260));
    EXPECT_EQ(wanderlane::SlotPosition(12, 11, 800, 500), CPoint(28, 200));
    EXPECT_EQ(wanderlane::SlotPosition(20, 19, 1024, 768), CPoint(76, 192));
    // Slots count from 0, so 19 is the last of twenty. An index past the end gives the origin.
    EXPECT_EQ(wanderlane::SlotPosition(20, 20, 1024, 768), CPoint(0, 0));
}

TEST(WanderlaneRandom, EveryPositionOfThePoolCanBeDrawn) {
    // A pool that fits the slots is taken whole.
    const auto whole = wanderlane::ChooseRandomWindow(5, 8, 12345);
    // Both ends of the window are inclusive, so five rows run from 0 to 4, and the count is the
    // five there are, not the eight asked for.
    EXPECT_EQ(whole.nBottom, 0);
    EXPECT_EQ(whole.nTop, 4);
    EXPECT_EQ(whole.nCount, 5);
    EXPECT_EQ(wanderlane::ChooseRandomWindow(0, 8, 1).nCount, 0);
    // Every start from 0 to pool - N comes up, so the last number is drawn.
    ov_srand(17);
    // With 8 slots a pool of 9 has two starts, 0 and 1, and a pool of 50 has 43, from 0 to 42. The
    // 4000 draws make a missed start very unlikely, and the fixed seed makes the run repeatable.
    for (long pool : {9L, 50L}) {
        std::set<long> starts;
        for (int i = 0; i < 4000; ++i) {
            const auto w = wanderlane::ChooseRandomWindow(pool, 8, wanderlane::DrawWide());
            ASSERT_EQ(w.nCount, 8);
            // The top row is included: in a pool of 50 the last start, 42, ends at 49.
            ASSERT_LE(w.nTop, pool - 1);
            starts.insert(w.nBottom);
        }
        EXPECT_EQ(static_cast<long>(starts.size()), pool - 8 + 1) << pool;
    }
    // A pool far past the run-time generator's 32,767 is reached to its end.
    long highest = 0;
    // A single value up to 32,767 used as the start could end no higher than 32,786. About one
    // start in twenty ends above 190,000, so 2000 draws are ample.
    for (int i = 0; i < 2000; ++i)
        highest = std::max(highest,
                           wanderlane::ChooseRandomWindow(200000, 20, wanderlane::DrawWide()).nTop);
    EXPECT_GT(highest, 190000);
}

TEST(WanderlaneState, CloneAndCopyKeepTheirOwnResults) {
    CWanderlaneResults results = {{CRin(100001), "Basalt", "PHY"}, {CRin(2000475), "Earth", ""}};
    CWanderlaneStateObj state(3, 11, results);
    EXPECT_EQ(state.GetWindowId(), 8002u);
    EXPECT_EQ(std::string(state.GetText()), "Wanderlane");
    // The caller owns the clone. The cast below checks that it is still the derived state and not
    // just its base.
    std::unique_ptr<COVStateObj> clone(state.Clone());
    auto* copy = dynamic_cast<CWanderlaneStateObj*>(clone.get());
    ASSERT_NE(copy, nullptr);
    // Emptying the list the state was built from shows that the clone does not read the caller's
    // rows.
    results.clear();
    EXPECT_EQ(copy->GetCategory(), 3);
    EXPECT_EQ(copy->GetContent(), 11);
    ASSERT_EQ(copy->GetResults().size(), 2u);
    EXPECT_EQ(copy->GetResults()[1].m_rin.GetNumber(), 2000475);
    EXPECT_EQ(std::string(copy->GetResults()[0].m_strCategory), "PHY");
    CWanderlaneStateObj other(0, 0, {});
    other.CopyFrom(*copy);
    // The clone is freed before the other state is read, so rows shared between the two would show
    // up here.
    clone.reset();
    EXPECT_EQ(other.GetContent(), 11);
    EXPECT_EQ(std::string(other.GetResults()[0].m_strTitle), "Basalt");
}

class TitleList : public ::testing::Test {
protected:
    // Binary mode keeps each \r\n as given. The stream is a temporary and closes at the end of the
    // statement, so the file is complete before a list opens it.
    void Write(const std::string& bytes) {
        std::ofstream(drives.programFolder() + "/Wlshow.dat", std::ios::binary) << bytes;
    }
    ov::testing::DriveFixture drives;
    ov::testing::FakeDataServices services;
};

TEST_F(TitleList, ParsesItsFourFields) {
    Write("abc|1234567|xyz|Aardvark\r\nx||||2000475|GEO|Earth from space\r\n"
          "toolong|5|codes|" +
          std::string(110, 'T') + "\r\n");
    CWanderlaneFileVirtualList list("Wlshow.dat");
    ASSERT_TRUE(list.IsAvailable());
    long value = 0;
    CString title;
    ASSERT_EQ(list.SeekToRecord(0), 0);
    // The result is 0 for the first record, above zero for the later ones and -1 past the end, so
    // 0 does not mean failure.
    EXPECT_EQ(list.ReadRecord(&value, &title, nullptr, nullptr), 0);
    EXPECT_EQ(value, 1234567);
    EXPECT_EQ(std::string(list.GetCode1()), "abc");
    EXPECT_EQ(std::string(list.GetCode2()), "xyz");
    // The line break stays in the text; readers trim it.
    title.TrimRight();
    EXPECT_EQ(std::string(title), "Aardvark");
    // Runs of separators count as one.
    EXPECT_GT(list.ReadRecord(&value, &title, nullptr, nullptr), 0);
    EXPECT_EQ(value, 2000475);
    EXPECT_EQ(std::string(list.GetCode2()), "GEO");
    // Over-long fields are cut to their slots, never past them.
    EXPECT_GT(list.ReadRecord(&value, &title, nullptr, nullptr), 0);
    // The first code holds three characters, so "toolong" becomes "too", and the title of 110
    // letters stops at 100.
    EXPECT_EQ(std::string(list.GetCode1()), "too");
    EXPECT_EQ(title.GetLength(), 100);
    // The end comes straight after the long line, so the part that was cut off is not read as
    // another record.
    EXPECT_EQ(list.ReadRecord(&value, &title, nullptr, nullptr), -1);
}

TEST_F(TitleList, FindsByPrefixOverTheWrittenList) {
    std::vector<BrowseItem> items;
    for (int i = 0; i < 250; ++i)
        items.push_back({"Item " + std::to_string(1000 + i), 100001 + i, "GEO", "Artcl"});
    // The number 100004 also belongs to "Item 1003", so the title has to be checked as well to
    // prove the right row was found.
    items.push_back({"Volcano", 100004, "GEO", "Artcl"});
    WriteListData(drives.programFolder() + "/Wlshow.dat", ListLayout::Browse,
                  BrowseListRecords(items));
    CWanderlaneFileVirtualList list("Wlshow.dat");
    ASSERT_EQ(list.GetCount(), 251);
    TV_ITEM item{};
    // The lower-case prefix must find the capitalised title, which lies behind 250 others.
    item.hItem = list.FindItem("vol");
    ASSERT_TRUE(list.GetItem(&item));
    EXPECT_EQ(std::string(item.pszText, 7), "Volcano");
    EXPECT_EQ(item.lParam, 100004);
}

TEST_F(TitleList, MissingFileIsAnEmptyList) {
    CWanderlaneFileVirtualList list("Wlshow.dat");
    EXPECT_FALSE(list.IsAvailable());
    EXPECT_EQ(list.GetCount(), 0);
    TV_ITEM item{};
    // With no file the search still returns a handle, and GetItem must refuse it.
    item.hItem = list.FindItem("a");
    EXPECT_FALSE(list.GetItem(&item));
}

class FilteredRows : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<BrowseItem> items;
        const char* cats[] = {"GEO", "HIS", "PHY"};
        const char* contents[] = {"Artcl", "Pict", "Map", "Video"};
        // Category and content repeat together every 12 rows, so each of the twelve pairs has 5 of
        // the 60 items. Titles run from T100 to T159.
        for (int i = 0; i < 60; ++i)
            items.push_back(
                {"T" + std::to_string(100 + i), 100001 + i, cats[i % 3], contents[i % 4]});
        DbCorpus corpus;
        BuildBrowseTables(items, 3, &corpus["Wanderlane Data"], &corpus["Wanderlane Stats"]);
        WriteMainDatabase(drives.programFolder() + "/ov01k7.mdb", corpus);
        ASSERT_TRUE(database.Open());
        // CWanderlaneVirtualData gets its database through these services. Where it is left unset,
        // OpenEmpty fails, as the last test shows.
        services.database = &database;
    }
    void TearDown() override { database.Close(); }
    // Walks a fresh set to its end on each call, so rows added since the last call are counted.
    long CachedRows() {
        COVAppRecords cache(&database);
        cache.Open(nullptr, TRUE);
        long n = 0;
        for (; !cache.IsEOF(); cache.MoveNext())
            ++n;
        return n;
    }
    ov::testing::DriveFixture drives;
    ov::testing::FakeDataServices services;
    COVDatabase database;
};

TEST_F(FilteredRows, CountsOnceAndKeepsTheCount) {
    CWanderlaneVirtualData data;
    ASSERT_TRUE(data.OpenEmpty());
    EXPECT_EQ(data.GetCount(), 0);
    EXPECT_EQ(CachedRows(), 0);
    // GEO rows are i % 3 == 0, pictures i % 4 == 1: i = 9, 21, 33, 45, 57.
    EXPECT_EQ(data.SetFilter(1, 4), 5);
    EXPECT_EQ(CachedRows(), 1);
    TV_ITEM item{};
    // LoadItem counts from 1, so this is the first match, i = 9, titled T109. The text is taken by
    // its length in cchTextMax, not up to a terminator.
    item.hItem = data.LoadItem(1);
    ASSERT_TRUE(data.GetItem(&item));
    EXPECT_EQ(std::string(item.pszText, static_cast<size_t>(item.cchTextMax)), "T109");
    // The same filter again: the set stays open as it was.
    CWanderlaneRecSet* set = data.GetRecSet();
    // The last of five rows has position 4. Moving there leaves a mark that a reopened set would
    // lose.
    set->MoveLast();
    EXPECT_EQ(data.SetFilter(1, 4), 5);
    EXPECT_EQ(set->GetAbsolutePosition(), 4);
    EXPECT_EQ(data.SetFilter(0, 0), 60);
    // Only the new filter added a row; repeating the first one did not.
    EXPECT_EQ(CachedRows(), 2);

    // A later run takes the kept count and does not count again.
    COVAppRecords cache(&database);
    cache.m_strFilter = "[Key Value] = 'Wanderlane Records-14'";
    cache.Open(nullptr, FALSE);
    ASSERT_FALSE(cache.IsEOF());
    cache.Edit();
    // The stored 5 is changed to 4, which no real count would give, so a result of 4 below can
    // only come from the table.
    cache.m_NumberKey = 4;
    cache.Update();
    cache.Close();
    CWanderlaneVirtualData later;
    ASSERT_TRUE(later.OpenEmpty());
    EXPECT_EQ(later.SetFilter(1, 4), 4);
    EXPECT_EQ(CachedRows(), 2);
    // An empty filter keeps no count.
    EXPECT_EQ(later.SetFilter(2, 12), 0);
    EXPECT_EQ(CachedRows(), 2);
}

TEST_F(FilteredRows, CopiesRowsOnlyFromItsOwnKind) {
    CWanderlaneVirtualData a, b;
    ASSERT_TRUE(a.OpenEmpty());
    ASSERT_TRUE(b.OpenEmpty());
    a.SetFilter(0, 0);
    CWanderlaneRecSet* set = b.GetRecSet();
    // The source stands on its first row, T100, while the target was opened empty, so copying
    // needs no row in the target.
    EXPECT_TRUE(set->CopyFields(a.GetRecSet()));
    EXPECT_EQ(std::string(set->m_Title), "T100");
    EXPECT_EQ(set->GetRin(), 100001);
    // This mark shows that a refused copy leaves the fields as they were.
    set->m_Title = "kept";
    COVAppRecords other(&database);
    // The overrides are bare stubs; what matters is that this recordset is not a
    // CWanderlaneRecSet.
    struct Plain : COVRecordset {
        using COVRecordset::COVRecordset;
        CString GetKeyText() override { return ""; }
        BOOL CopyFields(COVRecordset*) override { return FALSE; }
        long GetRin() override { return 0; }
        long GetRecordCount() override { return 0; }
    } plain(&database);
    EXPECT_FALSE(set->CopyFields(&plain));
    EXPECT_EQ(std::string(set->m_Title), "kept");
}

TEST(WanderlaneNoDatabase, FailsTheListInsteadOfASetOnNothing) {
    ov::testing::FakeDataServices services;
    CWanderlaneVirtualData data;
    EXPECT_FALSE(data.HasDatabase());
    EXPECT_FALSE(data.OpenEmpty());
    EXPECT_EQ(data.SetFilter(1, 1), 0);
    // Construction and the three calls above all meet the absent database, yet together they give
    // one message.
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].first,
              "Unable to get Database in CWanderlaneVirtualData\nPlease Reinstall Orvalen");
}

} // namespace
