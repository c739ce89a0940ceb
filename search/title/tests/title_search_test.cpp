#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "articles/data/HitList.h"
#include "core/data/ReferenceList.h"
#include "search/keyword/keyword.h"
#include "search/romlink/RomLinkTable.h"
#include "search/testing/SearchDisc.h"
#include "search/title/TitleLinkSearch.h"

using ov::authoring::KeywordSection;
using ov::authoring::TitledDocument;

namespace {

TitledDocument Doc(uint32_t rin, const std::string& title, std::vector<KeywordSection> sections,
                   std::vector<std::string> tables = {}) {
    TitledDocument d;
    d.rin = rin;
    d.title = title;
    d.tableTitles = std::move(tables);
    d.document.sections = std::move(sections);
    return d;
}

uint32_t Packed(int section, int offset, int length) {
    return static_cast<uint32_t>(section) | static_cast<uint32_t>(offset) << 8 |
           static_cast<uint32_t>(length) << 25;
}

class TitleSearch : public ::testing::Test {
protected:
    void Start(std::vector<TitledDocument> docs) {
        ov::testing::SearchDiscContent content;
        content.documents = std::move(docs);
        std::string error;
        ASSERT_TRUE(disc.Write(content, &error)) << error;
        ASSERT_TRUE(table.Load());
        ASSERT_TRUE(search.Open())
            << (disc.App().messages.empty() ? std::string("no message")
                                            : disc.App().messages.back().first);
    }
    // The references of a search: title, RIN, hits and positions.
    std::vector<std::string> Titles(CReferenceList& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.GetCount(); ++i)
            out.push_back(std::string(list.GetAt(i)->GetTitle()));
        return out;
    }
    KwTerm* Term(const std::vector<KwRecord>& records) {
        KwTerm* t = kw_new_term("synthetic");
        for (const KwRecord& r : records) {
            unsigned char b[10];
            kw_encode(r, b);
            kw_append(t, b);
        }
        kw_finish_list(t);
        return t;
    }
    std::vector<std::string> Ranked(const std::vector<KwRecord>& records) {
        search.SetResult(Term(records));
        CReferenceList out;
        search.Rank(&out);
        return Titles(out);
    }

    ov::testing::SearchDisc disc;
    CRomLinkTable table;
    CTitleLinkSearch search{&table};
};

using Names = std::vector<std::string>;

TEST_F(TitleSearch, DocumentsRankByHitsThenByNumber) {
    Start({Doc(100001, "Basalt", {{0, {"Basalt is a rock; basalt is dark."}}}),
           Doc(100002, "Granite", {{0, {"Granite is a rock."}}}),
           Doc(100003, "Obsidian", {{0, {"Obsidian is a glassy rock, a rock of lava."}}})});
    CReferenceList out;
    search.Search("rock", &out, FALSE);
    EXPECT_EQ(Titles(out), (Names{"Obsidian", "Basalt", "Granite"}));
    auto* top = dynamic_cast<CKWReference*>(out.GetAt(0));
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetKind(), CReference::kindKeyword);
    EXPECT_EQ(top->GetRin(), 100003);
    EXPECT_EQ(top->GetMediaType(), static_cast<DWORD>(OV_MEDIA_ARTICLE));
    EXPECT_EQ(top->GetOutlineLevel(), 3);
    EXPECT_EQ(top->m_nHits, 2u);
    EXPECT_EQ(top->m_nArticleKey, 100003u);
    ASSERT_NE(top->GetPositionList(), nullptr);
    ASSERT_EQ(top->GetPositionList()->GetSize(), 2);
    EXPECT_EQ(top->GetPositionList()->GetAt(0)->GetOffset(), 21);
    EXPECT_EQ(top->GetPositionList()->GetAt(0)->GetLength(), 4);
    EXPECT_EQ(search.GetResult()->total1, 4u);
    EXPECT_EQ(search.GetResult()->total2, 3u);
}

TEST_F(TitleSearch, AnArticleIsFollowedByItsTables) {
    Start({Doc(100001, "Basalt", {{0, {"basalt"}}, {200, {"basalt density"}}, {201, {"basalt"}}},
               {"Values for basalt", "Uses of basalt"}),
           Doc(100002, "Granite", {{0, {"basalt and granite basalt basalt"}}})});
    CReferenceList out;
    search.Search("basalt", &out, FALSE);
    EXPECT_EQ(Titles(out), (Names{"Basalt", "Values for basalt", "Uses of basalt", "Granite"}));
    auto* article = dynamic_cast<CKWReference*>(out.GetAt(0));
    auto* table0 = dynamic_cast<CKWReference*>(out.GetAt(1));
    ASSERT_TRUE(article && table0);
    EXPECT_EQ(article->m_nTotal, 3u);
    EXPECT_EQ(article->m_nHits, 1u);
    EXPECT_EQ(table0->m_nTotal, 0u);
    EXPECT_EQ(table0->m_nParent, article->m_nDocument);
    EXPECT_EQ(table0->GetRin(), 100001);
    // The hit lies in the table's section: 200 + its index.
    EXPECT_EQ(table0->GetPositionList()->GetAt(0)->GetSection(), 200);
}

TEST_F(TitleSearch, ATableWhoseArticleHasNoHitsListsTheArticleFirst) {
    Start({Doc(100001, "Basalt", {{0, {"dark rock"}}, {200, {"density"}}}, {"Values"})});
    CReferenceList out;
    search.Search("density", &out, FALSE);
    EXPECT_EQ(Titles(out), (Names{"Basalt", "Values"}));
    EXPECT_EQ(out.GetAt(0)->GetPositionList(), nullptr);
}

TEST_F(TitleSearch, AQueryWithoutHitsAppendsNothing) {
    Start({Doc(100001, "Basalt", {{0, {"basalt"}}})});
    CReferenceList out;
    search.Search("granite", &out, FALSE);
    EXPECT_EQ(out.GetCount(), 0);
}

// Documents of one-unit records: document n is the n-th (tables count).
std::vector<TitledDocument> ShortDocs(int articles, int tablesEach = 0) {
    std::vector<TitledDocument> docs;
    for (int i = 0; i < articles; ++i) {
        std::vector<KeywordSection> sections = {{0, {"word"}}};
        std::vector<std::string> titles;
        for (int t = 0; t < tablesEach; ++t) {
            sections.push_back({200 + t, {"cell"}});
            titles.push_back("T" + std::to_string(i) + "." + std::to_string(t));
        }
        docs.push_back(
            Doc(static_cast<uint32_t>(100001 + i), "A" + std::to_string(i), sections, titles));
    }
    return docs;
}

TEST_F(TitleSearch, OccurrencesOfLengthZeroAreNoHits) {
    Start(ShortDocs(3));
    EXPECT_EQ(Ranked({{1, Packed(0, 0, 0), 0}, {1, Packed(0, 5, 0), 1}, {2, Packed(0, 0, 3), 0}}),
              Names{"A1"});
}

TEST_F(TitleSearch, AHundredAndFirstDocumentWithMoreHitsPushesTheLastOut) {
    Start(ShortDocs(101));
    std::vector<KwRecord> records;
    for (uint16_t d = 1; d <= 100; ++d)
        records.push_back({d, Packed(0, 0, 2), 0});
    records.push_back({101, Packed(0, 0, 2), 0});
    records.push_back({101, Packed(0, 4, 2), 1});
    const Names ranked = Ranked(records);
    ASSERT_EQ(ranked.size(), 100u);
    EXPECT_EQ(ranked.front(), "A100");
    EXPECT_EQ(ranked[1], "A0");
    EXPECT_EQ(ranked.back(), "A98");
}

TEST_F(TitleSearch, ATableOfAnotherArticleStartsAGroupOfItsOwn) {
    Start(ShortDocs(2, 2)); // A0 = 1, its tables 2 and 3; A1 = 4, its tables 5 and 6
    EXPECT_EQ(Ranked({{1, Packed(0, 0, 2), 0},
                      {2, Packed(200, 0, 2), 0},
                      {5, Packed(200, 0, 2), 0},
                      {5, Packed(200, 3, 2), 0},
                      {6, Packed(201, 0, 2), 0}}),
              (Names{"A1", "T1.0", "T1.1", "A0", "T0.0"}));
}

TEST_F(TitleSearch, AGroupOfManyTablesKeepsTheBest100Entries) {
    // More table documents in one group than a fixed pending list of 100 holds.
    Start(ShortDocs(1, 150));
    std::vector<KwRecord> records = {{1, Packed(0, 0, 2), 0}};
    for (uint16_t t = 0; t < 150; ++t)
        records.push_back({static_cast<uint16_t>(2 + t), Packed(200 + t % 20, 0, 2), 0});
    const Names ranked = Ranked(records);
    ASSERT_EQ(ranked.size(), 100u);
    EXPECT_EQ(ranked[0], "A0");
    EXPECT_EQ(ranked[1], "T0.0");
    EXPECT_EQ(ranked[99], "T0.98");
}

TEST_F(TitleSearch, TablesOfGroupsOutOfTheBest100AreAllListedAtTheEnd) {
    // More than the 300 of a fixed overflow table.
    Start(ShortDocs(500, 1)); // article i is document 2i + 1, its table 2i + 2
    std::vector<KwRecord> records;
    for (int i = 0; i < 500; ++i) {
        const uint16_t article = static_cast<uint16_t>(2 * i + 1);
        records.push_back({article, Packed(0, 0, 2), 0});
        if (i < 100) {
            records.push_back({article, Packed(0, 5, 2), 1});
            records.push_back({article, Packed(0, 9, 2), 2});
        } else {
            records.push_back({static_cast<uint16_t>(article + 1), Packed(200, 0, 2), 0});
        }
    }
    const Names ranked = Ranked(records);
    ASSERT_EQ(ranked.size(), 500u);
    EXPECT_EQ(ranked[99], "A99");
    EXPECT_EQ(ranked[100], "T100.0");
    EXPECT_EQ(ranked[499], "T499.0");
}

TEST_F(TitleSearch, FindInArticleGivesThePositionsInThatArticleAlone) {
    Start({Doc(100001, "Basalt", {{0, {"a dark rock and a hard rock"}}, {200, {"rock"}}}, {"V"}),
           Doc(100002, "Granite", {{0, {"rock"}}})});
    std::unique_ptr<CKWReference> found(search.FindInArticle("rock", 100001));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetRin(), 100001);
    ASSERT_NE(found->GetPositionList(), nullptr);
    EXPECT_EQ(found->GetPositionList()->GetSize(), 2);
    EXPECT_EQ(std::string(found->GetTitle()), "Basalt");
    EXPECT_EQ(search.FindInArticle("granite", 100001), nullptr);
    EXPECT_EQ(search.FindInArticle("rock", 100099), nullptr);
}

TEST_F(TitleSearch, AMissingTitleTableIsReported) {
    ov::testing::SearchDiscContent content;
    content.documents = ShortDocs(1);
    std::string error;
    ASSERT_TRUE(disc.Write(content, &error)) << error;
    disc.Drives().File('C', "OV01K7MS/TITLELNK.DAT", "");
    ov::testing::RemoveTree(disc.Drives().programFolder() + "/TITLELNK.DAT");
    EXPECT_FALSE(search.Open());
    ASSERT_FALSE(disc.App().messages.empty());
    EXPECT_EQ(disc.App().messages.back().first, "Cannot open TITLELNK.DAT");
}

TEST(KWReference, ClonesKeepTheirCountsOnlyThroughTheirOwnClone) {
    CKWReference r;
    EXPECT_EQ(r.GetKind(), CReference::kindKeyword);
    r.SetRin(100001);
    r.m_nHits = 5;
    r.m_nDocument = 7;
    std::unique_ptr<CKWReference> own(r.Clone());
    EXPECT_EQ(own->m_nHits, 5u);
    EXPECT_EQ(own->m_nDocument, 7u);
    const CReference& base = r;
    std::unique_ptr<CReference> plain(base.Clone());
    EXPECT_EQ(dynamic_cast<CKWReference*>(plain.get()), nullptr);
    EXPECT_EQ(plain->GetRin(), 100001);
}

} // namespace
