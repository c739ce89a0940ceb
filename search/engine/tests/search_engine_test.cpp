/*
 * Runs CSearchEngine against the files of a small test disc and checks what its searches return
 * and how it starts. Each test calls Write before it initializes an engine, because Initialize
 * reads its parts from those files. Most results are compared through Titles, so the order of the
 * hits counts as well as their presence. The last two tests take a file away and share one helper
 * to show that a later search starts the engine again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/data/HitList.h"
#include "core/data/TPReference.h"
#include "search/engine/SearchEngine.h"
#include "search/subject/SubjectIndex.h"
#include "search/testing/SearchDisc.h"
#include "search/title/KWReference.h"
#include "search/title/TitleLinkSearch.h"

namespace {

// The test framework builds a new fixture for each test, so changes to content or disc in one test
// do not reach the next.
class SearchEngine : public ::testing::Test {
protected:
    void SetUp() override {
        // The small disc, with no heading named like a title.
        content = ov::testing::SmallSearchContent();
        content.headings[1].display = "Volcanoes";
    }
    // A search finds nothing while the start fails, and starts the engine
    // once the missing part is written again.
    void ExpectNothingUntilThePartIsBack(CSearchEngine& engine) {
        // One list serves both searches: the first must leave it empty, so the count of 3 below
        // comes from the second alone.
        CReferenceList results;
        engine.Search("rocks", &results, TRUE);
        EXPECT_EQ(results.GetCount(), 0);
        Write();
        engine.Search("rocks", &results, TRUE);
        EXPECT_TRUE(engine.IsInitialized());
        EXPECT_EQ(results.GetCount(), 3);
    }
    // Returns void because ASSERT_TRUE needs that. It can be called again to put back a file that
    // a test removed.
    void Write() {
        std::string error;
        ASSERT_TRUE(disc.Write(content, &error)) << error;
    }
    std::vector<std::string> Titles(CReferenceList& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetCount(); ++i)
            out.push_back(std::string(list.GetAt(i)->GetTitle()));
        return out;
    }

    ov::testing::SearchDiscContent content;
    ov::testing::SearchDisc disc;
};

using Names = std::vector<std::string>;

TEST_F(SearchEngine, InitializesItsPartsAndTheTable) {
    Write();
    CSearchEngine engine;
    RomLinkRecord r = {};
    // Before the start no table is loaded, so even a rin that the disc holds is refused.
    EXPECT_FALSE(engine.GetRomLinkRecord(100001, &r));
    ASSERT_TRUE(engine.Initialize());
    EXPECT_TRUE(engine.IsInitialized());
    EXPECT_FALSE(engine.IsSearching());
    ASSERT_TRUE(engine.GetRomLinkRecord(100002, &r));
    EXPECT_EQ(r.nRin, 100002);
    // This rin has no record of its own, so the look-up gives the default item of its range, and
    // the record's nRin differs from the one asked for.
    ASSERT_TRUE(engine.GetRomLinkRecord(2999999, &r));
    EXPECT_EQ(r.nRin, 2000461);
    ASSERT_NE(engine.GetRomLinkTable(), nullptr);
}

TEST_F(SearchEngine, ATopicSearchFindingHeadingsDoesNotSearchTitles) {
    Write();
    CSearchEngine engine;
    ASSERT_TRUE(engine.Initialize());
    CReferenceList results;
    engine.Search("rocks", &results, TRUE);
    // Flattening puts the heading first and its entries right behind it; the outline levels 0 and
    // 3 below tell the two apart.
    EXPECT_EQ(Titles(results), (Names{"Rocks", "Basalt", "Granite"}));
    EXPECT_EQ(results.GetAt(0)->GetOutlineLevel(), 0);
    EXPECT_EQ(results.GetAt(1)->GetOutlineLevel(), 3);
    // Every reference arrives as a plain one with the same fields (its kind
    // too) and its own copy of the positions.
    EXPECT_EQ(results.GetAt(1)->GetKind(), CReference::kindTopic);
    EXPECT_EQ(dynamic_cast<CTPReference*>(results.GetAt(1)), nullptr);
    ASSERT_NE(results.GetAt(1)->GetPositionList(), nullptr);
    EXPECT_EQ(results.GetAt(1)->GetRin(), 100001);
}

TEST_F(SearchEngine, ATopicSearchWithoutHeadingsReturnsTheTitleHits) {
    Write();
    CSearchEngine engine;
    ASSERT_TRUE(engine.Initialize());
    CReferenceList results;
    engine.Search("volcanic", &results, TRUE);
    EXPECT_EQ(Titles(results), (Names{"Basalt", "Obsidian"}));
    // The mode tells which search was asked for, not which one found the hits: it stays topic
    // although the titles supplied them.
    EXPECT_TRUE(engine.IsTopicMode());
    EXPECT_EQ(results.GetAt(0)->GetPositionList()->GetSize(), 1);
}

TEST_F(SearchEngine, AWordSearchRunsTheTitleSearchAlone) {
    Write();
    CSearchEngine engine;
    ASSERT_TRUE(engine.Initialize());
    CReferenceList results;
    engine.Search("rock", &results, FALSE);
    EXPECT_EQ(Titles(results), (Names{"Basalt", "Granite", "Obsidian"}));
    EXPECT_FALSE(engine.IsTopicMode());
}

TEST_F(SearchEngine, ATitleHitAlreadyAmongTheTopicsIsListedOnce) {
    Write();
    CSearchEngine engine;
    ASSERT_TRUE(engine.Initialize());
    auto topics = std::make_unique<CReferenceList>();
    engine.GetSubjectIndex()->Search("rocks", topics.get());
    // FlattenSubjectHits deletes the list it is given, hence the release; the flat list it returns
    // belongs to the caller.
    std::unique_ptr<CReferenceList> flat(engine.FlattenSubjectHits(topics.release()));
    CReferenceList titles;
    engine.GetTitleSearch()->Search("rock", &titles, FALSE);
    CReferenceList results;
    engine.MergeResults(&results, flat.get(), &titles);
    // The title search for "rock" also hits Basalt and Granite, which already stand under Rocks,
    // so only Obsidian is added: 3 + 1 = 4.
    EXPECT_EQ(Titles(results), (Names{"Rocks", "Basalt", "Granite", "Obsidian"}));
}

TEST_F(SearchEngine, SearchTitlesAndFindInArticleLeaveTheTabSyntaxSet) {
    Write();
    CSearchEngine engine;
    ASSERT_TRUE(engine.Initialize());
    CObList list;
    engine.SearchTitles("granite", &list);
    EXPECT_TRUE(engine.GetTabSyntax());
    ASSERT_EQ(list.GetCount(), 1);
    // CObList does not delete its elements, so the reference is taken out and freed here.
    delete static_cast<CReference*>(list.RemoveHead());
    std::unique_ptr<CKWReference> found(engine.FindInArticle("glass", 100003));
    EXPECT_TRUE(engine.GetTabSyntax());
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetRin(), 100003);
    EXPECT_EQ(engine.FindInArticle("glass", 100001), nullptr);
}

TEST_F(SearchEngine, AMissingPartFailsTheStartAndASearchTriesAgain) {
    Write();
    // Only the link table goes; the subject index and the title search still have their files, so
    // the failure comes from the table alone.
    ov::testing::RemoveTree(disc.Drives().discRoot() + "/INFO_DAT/ROM_LINK.DAT");
    CSearchEngine engine;
    EXPECT_FALSE(engine.Initialize());
    EXPECT_FALSE(engine.IsInitialized());
    ExpectNothingUntilThePartIsBack(engine);
}

TEST_F(SearchEngine, AStartThatFailsAfterAGoodOneLeavesTheEngineUnstarted) {
    Write();
    CSearchEngine engine;
    ASSERT_TRUE(engine.Initialize());
    ov::testing::RemoveTree(disc.Drives().discRoot() + "/INFO_DAT/ROM_LINK.DAT");
    // A second start must not fall back on what the first one loaded: the flag has to drop, or the
    // next search would not try to start again.
    EXPECT_FALSE(engine.Initialize());
    EXPECT_FALSE(engine.IsInitialized());
    ExpectNothingUntilThePartIsBack(engine);
}

} // namespace
