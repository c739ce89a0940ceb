/*
 * Checks the title search on small discs written by the tests and on hand-made keyword results.
 * Start writes the documents, loads the link table and opens the search. A test then runs a query
 * through Search, or gives SetResult a term built from records and calls Rank, which lets it
 * choose lengths and places that real text would not give. The references that come out are
 * compared by title, count or position. The widest test ranks thousands of random records and
 * compares the listing with PlainRanking, a direct second implementation of the same rules.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/data/HitList.h"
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

// Section in bits 0 to 7, offset in bits 8 to 24, length in bits 25 to 31. Nothing is masked, so a
// section above 255 or an offset of 131072 would run into the next field. Packed(200, 4, 0) is 200
// + 4 × 256 = 1224.
uint32_t Packed(int section, int offset, int length) {
    return static_cast<uint32_t>(section) | static_cast<uint32_t>(offset) << 8 |
           static_cast<uint32_t>(length) << 25;
}

class TitleSearch : public ::testing::Test {
protected:
    // The disc must be written before the table and the search read it. A failed ASSERT leaves
    // this function, not the test that called it, so the test goes on after the failure.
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
    // Builds a result term without running a query: each record is encoded into 10 bytes and
    // appended, then the list is closed. The records must come sorted by document, because Rank
    // reads them in groups.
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

    // The order of these members matters: the search keeps a pointer to the table, so the table
    // has to be destroyed after it.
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
    // Obsidian has two hits. Basalt and Granite have one each, so the lower document number
    // decides between them.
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
    // "Obsidian is a glassy " is 21 characters long, which puts the first "rock" at offset 21.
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
    // Basalt's own hit and one in each of its tables make a total of 3, equal to Granite's three
    // hits; the tie goes to the lower document number.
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
    // The article is listed to head its table. It has no hits, so it gets no position list at all,
    // not an empty one.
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
    // Numbers run through articles and tables alike: with t tables each, article i is document i ×
    // (t + 1) + 1, so article 2 with one table each is document 5.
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
    // A0 has two records, but both have length 0, so it has no hit and is not listed.
    EXPECT_EQ(Ranked({{1, Packed(0, 0, 0), 0}, {1, Packed(0, 5, 0), 1}, {2, Packed(0, 0, 3), 0}}),
              Names{"A1"});
}

TEST_F(TitleSearch, ATablesRecordsCountWhateverTheirLength) {
    Start(ShortDocs(2, 1)); // A0 = 1, its table 2; A1 = 3, its table 4
    // A0's total is its own hit plus the two records of its table, 3 against the 2 of A1. A1's
    // table, document 4, has no record and is not listed.
    search.SetResult(Term({{1, Packed(0, 0, 2), 0},
                           {2, Packed(200, 0, 0), 1},
                           {2, Packed(200, 4, 0), 2},
                           {3, Packed(0, 0, 2), 3},
                           {3, Packed(0, 4, 2), 4}}));
    CReferenceList out;
    search.Rank(&out);
    ASSERT_EQ(Titles(out), (Names{"A0", "T0.0", "A1"}));
    auto* a0 = dynamic_cast<CKWReference*>(out.GetAt(0));
    auto* t0 = dynamic_cast<CKWReference*>(out.GetAt(1));
    ASSERT_TRUE(a0 && t0);
    EXPECT_EQ(a0->m_nTotal, 3u);
    EXPECT_EQ(t0->m_nHits, 2u);
    ASSERT_NE(t0->GetPositionList(), nullptr);
    EXPECT_EQ(t0->GetPositionList()->GetSize(), 2);
}

TEST_F(TitleSearch, TheTablesOfAGroupOutOfTheBest100ComeLastToFirst) {
    Start(ShortDocs(101, 2)); // article i is document 3i + 1, its tables 3i + 2 and 3i + 3
    std::vector<KwRecord> records;
    for (uint16_t i = 0; i < 100; ++i)
        for (uint32_t k = 0; k < 4; ++k)
            records.push_back({static_cast<uint16_t>(3 * i + 1), Packed(0, 4 * k, 2), k});
    records.push_back({301, Packed(0, 0, 2), 0});
    records.push_back({302, Packed(200, 0, 2), 1});
    records.push_back({303, Packed(201, 0, 2), 2});
    // The first 100 articles have four hits each and fill the order. The last group has a total of
    // 3, so article A100 drops out, but its two tables are still listed after the hundred.
    const Names ranked = Ranked(records);
    ASSERT_EQ(ranked.size(), 102u);
    EXPECT_EQ(ranked[100], "T100.1");
    EXPECT_EQ(ranked[101], "T100.0");
}

TEST_F(TitleSearch, AHundredAndFirstDocumentWithMoreHitsPushesTheLastOut) {
    Start(ShortDocs(101));
    std::vector<KwRecord> records;
    for (uint16_t d = 1; d <= 100; ++d)
        records.push_back({d, Packed(0, 0, 2), 0});
    records.push_back({101, Packed(0, 0, 2), 0});
    records.push_back({101, Packed(0, 4, 2), 1});
    // A100 enters at the top with two hits and the others move down by one place; A99, the last
    // article with one hit, drops out.
    const Names ranked = Ranked(records);
    ASSERT_EQ(ranked.size(), 100u);
    EXPECT_EQ(ranked.front(), "A100");
    EXPECT_EQ(ranked[1], "A0");
    EXPECT_EQ(ranked.back(), "A98");
}

TEST_F(TitleSearch, ATableOfAnotherArticleStartsAGroupOfItsOwn) {
    Start(ShortDocs(2, 2)); // A0 = 1, its tables 2 and 3; A1 = 4, its tables 5 and 6
    // Document 5 belongs to A1, not to A0 whose group is being read, so a second group starts. Its
    // total is 2 + 1 = 3 against 1 + 1 = 2, and A1 heads it without a hit of its own.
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
    // A section has 8 bits, so 200 + t would no longer fit once t passes 55; t % 20 keeps it
    // between 200 and 219. The document number tells the tables apart.
    for (uint16_t t = 0; t < 150; ++t)
        records.push_back({static_cast<uint16_t>(2 + t), Packed(200 + t % 20, 0, 2), 0});
    const Names ranked = Ranked(records);
    // The group has 151 entries. The article and the tables T0.0 to T0.98 take the hundred places;
    // the other 51 tables are dropped.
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
    // The first 100 articles have three hits each; the other 400 groups have a total of 2 and come
    // behind them. Their articles are dropped and their tables follow in the order the groups were
    // read: 100 + 400 = 500.
    const Names ranked = Ranked(records);
    ASSERT_EQ(ranked.size(), 500u);
    EXPECT_EQ(ranked[99], "A99");
    EXPECT_EQ(ranked[100], "T100.0");
    EXPECT_EQ(ranked[499], "T499.0");
}

// What a listed reference says, for comparing two rankings.
struct Listed {
    DWORD document = 0, first = 0, hits = 0, total = 0, parent = 0;
    std::vector<DWORD> positions;
    // Tells a reference without a position list from one whose list is empty.
    bool noPositions = true;
    bool operator==(const Listed&) const = default;
};

Listed Entry(DWORD document, DWORD first, DWORD hits, DWORD total, DWORD parent) {
    Listed l;
    l.document = document;
    l.first = first;
    l.hits = hits;
    l.total = total;
    l.parent = parent;
    return l;
}

std::vector<Listed> Listing(CReferenceList& list) {
    std::vector<Listed> out;
    for (int i = 0; i < list.GetCount(); ++i) {
        auto* ref = dynamic_cast<CKWReference*>(list.GetAt(i));
        if (!ref)
            return {};
        Listed l =
            Entry(ref->m_nDocument, ref->m_nFirst, ref->m_nHits, ref->m_nTotal, ref->m_nParent);
        if (CHitList* h = ref->GetPositionList()) {
            l.noPositions = false;
            for (int k = 0; k < h->GetSize(); ++k)
                l.positions.push_back(h->GetAt(static_cast<unsigned>(k))->GetPacked());
        }
        out.push_back(std::move(l));
    }
    return out;
}

// The ranking done the plain way on the records in memory: every group's
// lists made as it is read, the entries kept in one table with the insertion
// rule, the dropped ones forgotten. Its totals into hitsAndItems.
std::vector<Listed> PlainRanking(const std::vector<KwRecord>& recs,
                                 const std::function<DWORD(DWORD)>& parentOf,
                                 std::pair<DWORD, DWORD>& hitsAndItems) {
    // A record counts as a hit when its length bits are not 0, and lies in a table when its
    // section is 200 or more.
    auto counts = [](uint32_t l) { return (l >> 25) != 0; };
    auto isTable = [](uint32_t l) { return (l & 0xFF) >= 200; };
    // The locations of the document at record k: the counted ones, with k's
    // own (1), or, for a table after its article, all of them (2).
    auto positions = [&](size_t k, int from) {
        std::vector<DWORD> out;
        for (size_t j = k; j < recs.size() && recs[j].doc == recs[k].doc; ++j)
            if ((from == 1 && j == k) || from == 2 || counts(recs[j].location))
                out.push_back(recs[j].location);
        return out;
    };
    auto entry = [&](DWORD doc, size_t first, DWORD hits, DWORD total, DWORD parent, int from) {
        Listed l{doc,    static_cast<DWORD>(first), hits, total,
                 parent, positions(first, from),    false};
        return l;
    };
    std::vector<Listed> ranked, overflow;
    DWORD allHits = 0, items = 0;
    size_t i = 0;
    // Each pass reads one group: a first document, then the table documents after it that share
    // its article. Document 0 ends the list.
    while (i < recs.size() && recs[i].doc != 0) {
        const size_t first = i;
        const DWORD d = recs[i].doc;
        const bool tableGroup = isTable(recs[i].location);
        DWORD hits = 0;
        // The first document takes its records whatever their section, even when a table's records
        // are followed by one outside the tables.
        for (; i < recs.size() && recs[i].doc == d; ++i)
            hits += counts(recs[i].location) ? 1 : 0;
        ++items;
        DWORD total = hits;
        std::vector<Listed> pending;
        if (tableGroup)
            pending.push_back(entry(d, first, hits, 0, parentOf(d), 1));
        for (; i < recs.size() && recs[i].doc != 0 && isTable(recs[i].location); ++i) {
            if (pending.empty() || recs[i].doc != pending.back().document) {
                const DWORD parent = parentOf(recs[i].doc);
                // The index stays on this record, so a table of another article opens the next
                // group.
                if (parent != (tableGroup ? pending[0].parent : d))
                    break;
                pending.push_back(entry(recs[i].doc, i, 0, 0, parent, 2));
                ++items;
            }
            // Whatever their length.
            ++pending.back().hits;
            ++total;
        }
        // Without a counted hit in its first document the group is dropped, tables included,
        // though its documents stay in the item count.
        if (hits == 0)
            continue;
        allHits += hits;
        // The article of a group that starts with a table gets no hits and no positions but
        // carries the group's total. Parent 0 marks the head of a group, which the search for its
        // place relies on.
        Listed group = tableGroup ? Entry(pending[0].parent, static_cast<DWORD>(first), 0, total, 0)
                                  : entry(d, first, hits, total, 0, 1);
        // Looks from the end for the last group that ranks before this one, by a higher total or
        // by an equal total and a lower document number, and goes in after its tables. With totals
        // 5, 3 and 2 in the order, a later document with 3 goes in after the second group. Without
        // such a group the place is 0.
        size_t p = 0;
        for (size_t e = ranked.size(); e-- > 0;) {
            if (ranked[e].parent != 0)
                continue;
            if (ranked[e].total > total ||
                (ranked[e].total == total && ranked[e].document < group.document)) {
                for (p = e + 1; p < ranked.size() && ranked[p].parent != 0;)
                    ++p;
                break;
            }
        }
        if (p >= 100) {
            overflow.insert(overflow.end(), pending.rbegin(), pending.rend());
            continue;
        }
        pending.insert(pending.begin(), group);
        ranked.insert(ranked.begin() + static_cast<long>(p), pending.begin(), pending.end());
        // Entries that an insertion pushes past the hundredth place are forgotten; they do not go
        // to the overflow.
        if (ranked.size() > 100)
            ranked.resize(100);
    }
    hitsAndItems = {allHits, items};
    ranked.insert(ranked.end(), overflow.begin(), overflow.end());
    // The listed entries carry their document's parent as TITLELNK.DAT gives it.
    for (Listed& l : ranked)
        l.parent = parentOf(l.document);
    return ranked;
}

TEST_F(TitleSearch, TheRankingListsWhatThePlainWayLists) {
    // Articles of three tables: article i is document 4i + 1, its tables the
    // three after it.
    Start(ShortDocs(2000, 3));
    struct Shape {
        const char* name;
        int documents;    // documents that occur, from the first
        int maxHits;      // records of a document: 1 to maxHits
        bool rising;      // hits that rise with the document: every group enters the best 100
        int zeroPercent;  // records of length 0
        int strayPercent; // a table record followed by records outside the tables
        int tablePercent; // table documents that may occur
    };
    const Shape shapes[] = {
        {"mixed", 8000, 6, false, 20, 0, 100},
        {"rising", 8000, 40, true, 10, 0, 100},
        {"runs either side of eight records", 8000, 12, false, 30, 0, 100},
        {"articles mostly without tables", 8000, 12, false, 20, 0, 4},
        {"one or two hits, few tables", 8000, 2, false, 0, 0, 4},
        {"tables out of place", 3000, 5, false, 10, 10, 100},
        {"no hits", 400, 3, false, 100, 0, 100},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        // The fixed seed gives the same records in every run.
        std::mt19937 rng(7);
        std::vector<KwRecord> recs;
        uint32_t position = 0;
        for (int doc = 1; doc <= shape.documents; ++doc) {
            if (rng() % 3 == 0)
                continue;
            const bool table = doc % 4 != 1;
            if (table && shape.tablePercent < 100 &&
                static_cast<int>(rng() % 100) >= shape.tablePercent)
                continue;
            int n = 1 + static_cast<int>(rng() % static_cast<unsigned>(shape.maxHits));
            // Gives 1 record to the first documents and 1 + 8000 × 40 / 8000 = 41 to document
            // 8000.
            if (shape.rising)
                n = 1 + doc * shape.maxHits / shape.documents;
            for (int k = 0; k < n; ++k) {
                const int length = static_cast<int>(rng() % 100) < shape.zeroPercent ? 0 : 3;
                recs.push_back({static_cast<uint16_t>(doc),
                                Packed(table ? 200 + k % 3 : 0, k * 4, length), position++});
            }
            if (table && static_cast<int>(rng() % 100) < shape.strayPercent)
                recs.push_back({static_cast<uint16_t>(doc), Packed(0, 90, 3), position++});
        }
        std::pair<DWORD, DWORD> expectedTotals;
        // Both rankings take the parents from the same title table, so a difference comes from the
        // ranking itself.
        const std::vector<Listed> expected = PlainRanking(
            recs, [&](DWORD doc) { return DWORD{search.ReadParentNumber(doc)}; }, expectedTotals);
        search.SetResult(Term(recs));
        CReferenceList out;
        search.Rank(&out);
        EXPECT_TRUE(Listing(out) == expected);
        if (!expected.empty()) {
            EXPECT_EQ(search.GetResult()->total1, expectedTotals.first);
            EXPECT_EQ(search.GetResult()->total2, expectedTotals.second);
        }
        out.DeleteAll();
    }
}

TEST_F(TitleSearch, FindInArticleGivesThePositionsInThatArticleAlone) {
    Start({Doc(100001, "Basalt", {{0, {"a dark rock and a hard rock"}}, {200, {"rock"}}}, {"V"}),
           Doc(100002, "Granite", {{0, {"rock"}}})});
    // The two hits are those in the article's own text; the "rock" in its table is not among them.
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
    // The same object called through its base type gives a plain CReference: the RIN comes along,
    // the counts do not. The type through which a caller holds the reference decides what is
    // copied.
    const CReference& base = r;
    std::unique_ptr<CReference> plain(base.Clone());
    EXPECT_EQ(dynamic_cast<CKWReference*>(plain.get()), nullptr);
    EXPECT_EQ(plain->GetRin(), 100001);
}

} // namespace
