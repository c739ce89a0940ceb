// The main database and its record sets, on files made by the writer.
#include "MainDatabaseFixture.h"
#include "core/data/EldertideListSet.h"
#include "core/data/EldertideTopicSet.h"
#include "core/data/FirstLineSet.h"
#include "core/data/FlagExtrasSet.h"
#include "core/data/FlagSet.h"
#include "core/data/KeywordSet.h"
#include "core/data/MtlSet.h"
#include "core/data/OVAppRecords.h"
#include "core/data/OVRecordset.h"
#include "core/data/SystemSet.h"
#include "core/data/TimelinesSet.h"
#include "core/data/WanderlaneRandomSet.h"
#include "core/data/WanderlaneStatsSet.h"
#include "core/data/WanderlaneUpdateRow.h"
#include "platform/dao/testing/engine_sql.h"
#include "platform/fs/fileapi.h"
#include "testing/temp_dir.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

namespace ov::testing {
namespace {

// Gives the rows the database file was written from, against which the tests check what they read.
// A table name not in the corpus makes at() throw.
const authoring::DbRows& Table(const char* name) {
    return MainDatabaseTest::Corpus().at(name);
}

// Gives the column's index in a corpus row. A name that is not found gives columns.size(), one
// past the last cell, so callers must pass an existing column.
size_t Column(const authoring::DbRows& rows, const char* name) {
    return static_cast<size_t>(std::find(rows.columns.begin(), rows.columns.end(), name) -
                               rows.columns.begin());
}

using DatabaseOpen = MainDatabaseTest;

TEST_F(DatabaseOpen, OpensTheMainDatabaseInTheProgramFolder) {
    EXPECT_TRUE(database.Open());
    EXPECT_TRUE(database.IsOpen());
    EXPECT_TRUE(services.messages.empty());
}

// Takes one file through three failures in turn. Each step clears the messages first, so a count
// of one proves that the step spoke exactly once.
TEST_F(DatabaseOpen, MissingReadOnlyAndMalformedFiles) {
    std::filesystem::remove(DatabaseHostPath());
    EXPECT_FALSE(database.Open());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].first,
              "The Orvalen database file \"C:\\OV01K7MS\\ov01k7.mdb\" could not be found.");
    // 0x30 is MB_ICONEXCLAMATION; MB_OK adds nothing, being 0.
    EXPECT_EQ(services.messages[0].second, 0x30u);

    // copy_file fails when the target exists, so this works only because the file was removed
    // above.
    std::filesystem::copy_file(TemplatePath(), DatabaseHostPath());
    ASSERT_TRUE(::SetFileAttributes("C:\\OV01K7MS\\ov01k7.mdb", FILE_ATTRIBUTE_READONLY));
    services.messages.clear();
    EXPECT_FALSE(database.Open());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].first,
              "The Orvalen database file \"C:\\OV01K7MS\\ov01k7.mdb\" is read-only "
              "and connot be opened properly.");
    ::SetFileAttributes("C:\\OV01K7MS\\ov01k7.mdb", FILE_ATTRIBUTE_NORMAL);

    // Not a database: the reader is told which file and what to do, not the
    // engine's own words, and nothing is open.
    WriteHostFile(DatabaseHostPath(), std::string(8192, '\x5a'));
    services.messages.clear();
    EXPECT_FALSE(database.Open());
    EXPECT_FALSE(database.IsOpen());
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].first,
              "The Orvalen database file \"C:\\OV01K7MS\\ov01k7.mdb\" is damaged and cannot be "
              "read.\nCopy it again from the disc (or install Orvalen again) and start Orvalen "
              "again.");
    // The damaged file goes through the DAO handler, which shows its own text and never calls
    // ReportError, so nothing may appear among the reports.
    EXPECT_TRUE(FakeDataServices::Reports().empty());
}

class RecordSets : public MainDatabaseTest {
protected:
    // The base class has to run first: it copies the database file and sets the program folder
    // from which Open builds its path.
    void SetUp() override {
        MainDatabaseTest::SetUp();
        OpenDatabase();
    }
};

// Opens each set class on its table and compares it with the corpus, then checks the classes that
// choose their own rows or parameters.
TEST_F(RecordSets, EveryRecordSetOpensAndReads) {
    struct Case {
        const char* table;
        // Each case builds its own class, and its firstText casts back to that same class; the two
        // lambdas of a case must therefore name the same type.
        std::function<std::unique_ptr<CXRecordset>(CXDatabase*)> make;
        std::function<CString(CXRecordset&)> firstText;
    };
    const Case cases[] = {
        {"Flag File", [](CXDatabase* d) { return std::make_unique<CFlagSet>(d); },
         [](CXRecordset& s) { return static_cast<CFlagSet&>(s).m_RIT; }},
        {"Flag File MTL", [](CXDatabase* d) { return std::make_unique<CMtlSet>(d); },
         [](CXRecordset& s) { return static_cast<CMtlSet&>(s).m_RIT; }},
        {"Flag File Keyword", [](CXDatabase* d) { return std::make_unique<CKeywordSet>(d); },
         [](CXRecordset& s) { return static_cast<CKeywordSet&>(s).m_Keyword; }},
        {"First Line", [](CXDatabase* d) { return std::make_unique<FirstLineSet>(d); },
         [](CXRecordset& s) { return static_cast<FirstLineSet&>(s).m_FirstLine; }},
        {"Wanderlane Data", [](CXDatabase* d) { return std::make_unique<CWanderlaneRandomSet>(d); },
         [](CXRecordset& s) { return static_cast<CWanderlaneRandomSet&>(s).m_Title; }},
        {"Eldertide List", [](CXDatabase* d) { return std::make_unique<CEldertideListSet>(d); },
         [](CXRecordset& s) { return static_cast<CEldertideListSet&>(s).m_Item; }},
        {"System Table", [](CXDatabase* d) { return std::make_unique<CSystemSet>(d); },
         [](CXRecordset& s) { return static_cast<CSystemSet&>(s).m_LastFlagIncrement; }},
        {"Timelines", [](CXDatabase* d) { return std::make_unique<CTimelinesSet>(d); },
         [](CXRecordset& s) { return static_cast<CTimelinesSet&>(s).m_ArticleTitle; }},
        {"Table Data", [](CXDatabase* d) { return std::make_unique<COVAppRecords>(d); },
         [](CXRecordset& s) { return static_cast<COVAppRecords&>(s).m_KeyValue; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        std::unique_ptr<CXRecordset> set = c.make(&database);
        EXPECT_TRUE(set->Open(NULL, FALSE));
        // The whole count is expected straight after Open, without a MoveLast first.
        EXPECT_EQ(set->GetRecordCount(), static_cast<long>(Table(c.table).rows.size()));
        // Text in a member shows that the field exchange ran for the first record, not just that
        // the query opened.
        EXPECT_FALSE(c.firstText(*set).IsEmpty());
        EXPECT_TRUE(set->CanUpdate());
    }
    // The three with filters of their own.
    CWanderlaneStatsSet stats(&database);
    // Without any selection the set stands on the single "All" row.
    stats.Open(NULL, FALSE);
    EXPECT_EQ(stats.GetRecordCount(), 1);
    EXPECT_STREQ(stats.m_Content, "All");
    // 2,600 and not more, because the hand-made rows are added to the flag tables after the
    // corpus, statistics included, has been generated.
    EXPECT_EQ(stats.GetCount(0), kFlagRows);
    // Choosing another content changes only the selection; the open set shows the new row after
    // Requery.
    stats.SetContent(11);
    stats.Requery();
    EXPECT_STREQ(stats.m_Content, "Media");
    EXPECT_EQ(stats.GetCount(9), 0);

    CEldertideTopicSet topics(&database);
    topics.Open(NULL, FALSE);
    // One generated row in ten is of type ET, and three are made by hand: 260 + 3 = 263.
    EXPECT_EQ(topics.GetRecordCount(), kFlagRows / 10 + 3);

    CFlagExtrasSet extras(&database);
    // The apostrophe would end a quoted SQL text early if it were put into the filter as it is, so
    // this case fails when quoting is lost.
    EXPECT_TRUE(extras.OpenForMtl("O'7"));
    ASSERT_EQ(extras.GetRecordCount(), 1);
    EXPECT_STREQ(extras.m_RIT, "ws900001");
    EXPECT_STREQ(extras.m_TITLE, "O'Connell harbour");
    EXPECT_STREQ(extras.m_MTL, "O'7");
    // Closed before the same object is opened again for another value.
    extras.Close();
    EXPECT_TRUE(extras.OpenForMtl("3"));
    // 2600 / 40 = 65 rows. The hand-made row is filed under "O'7" and so does not add to them.
    EXPECT_EQ(extras.GetRecordCount(), kFlagRows / 40);
    EXPECT_FALSE(extras.CanUpdate());

    CFlagSet flags(&database);
    flags.Open(NULL, TRUE);
    EXPECT_FALSE(flags.CanUpdate());
    // The bit follows the category's place in the alphabetical list: GEO is first and gives 1, PHY
    // sixth and gives 1 << 5 = 0x20, SOC eighth and gives 1 << 7 = 0x80. Case does not matter, and
    // unknown or empty text gives 0.
    const std::pair<const char*, DWORD> bits[] = {{"PHY", 0x20}, {"soc", 0x80}, {"GEO", 1},
                                                  {"Geo", 1},    {"XYZ", 0},    {"", 0}};
    for (const auto& [text, bit] : bits) {
        flags.m_Category = text;
        EXPECT_EQ(flags.GetCategoryBit(), bit) << text;
    }
}

TEST_F(RecordSets, AnOpenErrorIsReportedThenThrown) {
    CFlagSet flags(&database);
    // The bad column is noticed only when the query is built, so the failure comes from Open and
    // not from this assignment.
    flags.m_strFilter = "[No Such Column] = 1";
    bool thrown = false;
    try {
        flags.Open(NULL, FALSE);
    } catch (CDaoException* e) {
        thrown = true;
        // The error details must still be readable after CXRecordset::Open has reported them,
        // which holds because it rethrows the exception without deleting it.
        EXPECT_NE(e->m_pErrorInfo->m_strDescription.Find("No Such Column"), -1);
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    // One report for one failure: the catcher must not report the error a second time.
    EXPECT_EQ(FakeDataServices::Reports().size(), 1u);
    CFlagExtrasSet extras(&database);
    database.Close();
    // On a closed database this answers FALSE instead of throwing, unlike the plain Open above.
    EXPECT_FALSE(extras.OpenForMtl("1"));
}

// The browse-at-random title set, as the browse feature makes it.
class CTitleSet : public COVRecordset {
public:
    // Two fields to match the two DFX calls. The ORDER BY puts the records in the title order from
    // which the seek test works out its expected positions.
    explicit CTitleSet(CXDatabase* db) : COVRecordset(db) {
        m_nFields = 2;
        SetSQL("SELECT [Title], [Rin Code] FROM [Wanderlane Data] ORDER BY [Title]");
    }
    void DoFieldExchange(CDaoFieldExchange* pFX) override {
        pFX->SetFieldType(CDaoFieldExchange::outputColumn);
        DFX_Text(pFX, "[Title]", m_Title);
        DFX_Text(pFX, "[Rin Code]", m_RinCode);
    }
    // Takes the count once, after the query has opened, and GetRecordCount answers from that copy.
    // The base version is called by its full name because the override would only hand back the
    // member being set. If the open throws, the old count stays.
    BOOL Open(LPCTSTR lpszSQL, BOOL bReadOnly) override {
        CXRecordset::Open(lpszSQL, bReadOnly);
        m_nRecordCount = CDaoRecordset::GetRecordCount();
        return TRUE;
    }
    CString GetKeyText() override { return m_Title; }
    // A set of another class is refused with FALSE, and this set's fields stay as they were.
    BOOL CopyFields(COVRecordset* pOther) override {
        auto* other = dynamic_cast<CTitleSet*>(pOther);
        if (!other)
            return FALSE;
        m_Title = other->m_Title;
        m_RinCode = other->m_RinCode;
        return TRUE;
    }
    // atol stops at the first character that is not a digit, so a code beginning with letters
    // gives 0.
    long GetRin() override { return std::atol(m_RinCode); }
    long GetRecordCount() override { return m_nRecordCount; }
    CString m_Title, m_RinCode;
};

// Lowers A to Z only, by adding 32 ('M' 77 becomes 'm' 109), and leaves other bytes alone, so the
// result does not depend on the locale.
std::string Fold(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return s;
}

// Checks SeekPrefix against a binary search over the same titles, folded and sorted in memory. The
// prefixes cover hits and misses before, between and after the titles, in mixed case.
TEST_F(RecordSets, SeekPrefixOverSortedTitles) {
    std::vector<std::string> keys;
    const auto& wander = Table("Wanderlane Data");
    for (const auto& row : wander.rows)
        keys.push_back(Fold(row[Column(wander, "Title")]));
    std::sort(keys.begin(), keys.end());
    ASSERT_GE(keys.size(), 2500u);

    CTitleSet set(&database);
    set.Open(NULL, TRUE);
    ASSERT_EQ(set.GetRecordCount(), static_cast<long>(keys.size()));
    // Prefixes taken from the data itself reach the first, last and middle titles whatever the
    // generator produced.
    const std::string first = keys.front(), last = keys.back(), middle = keys[keys.size() / 2];
    const std::string prefixes[] = {"",
                                    "m",
                                    "MON",
                                    "b",
                                    "Topic 5",
                                    "Topic 5 (",
                                    "1",
                                    "10",
                                    "0",
                                    "zzzz",
                                    "~",
                                    "{",
                                    "!",
                                    first,
                                    first.substr(0, 3),
                                    last,
                                    last.substr(0, 4),
                                    middle,
                                    middle.substr(0, 5),
                                    "aaaa",
                                    "Ab",
                                    "q",
                                    "x",
                                    "Y",
                                    "zz"};
    for (const std::string& p : prefixes) {
        SCOPED_TRACE("prefix \"" + p + "\"");
        const int got = set.SeekPrefix(p.c_str());
        const std::string fp = Fold(p);
        // A title that starts with the prefix never sorts before it, so if there is a match, the
        // first one stands exactly here.
        const auto at = std::lower_bound(keys.begin(), keys.end(), fp);
        const long where = static_cast<long>(at - keys.begin());
        if (at != keys.end() && at->compare(0, fp.size(), fp) == 0) {
            // The index counts from 0 and SeekPrefix from 1: a first match at index 5 must give 6
            // and leave the set on the record at index 4, so that one MoveNext reaches the match.
            // The empty prefix matches the very first title, giving 1 and BOF.
            EXPECT_EQ(got, where + 1);
            // Left on the record before the first match, or before the first record.
            if (where == 0) {
                EXPECT_TRUE(set.IsBOF());
            } else {
                // Compares the title and not a position, so runs of equal titles cannot upset the
                // check.
                EXPECT_EQ(Fold(std::string(set.m_Title)), keys[static_cast<size_t>(where - 1)]);
            }
        } else {
            // No match: the record examined last lies next to where the prefix sorts.
            EXPECT_GE(got, where);
            EXPECT_LE(got, where + 1);
            if (where == 0) {
                EXPECT_EQ(got, 1);
            }
            if (where == static_cast<long>(keys.size())) {
                EXPECT_EQ(got, static_cast<long>(keys.size()));
            }
        }
    }
}

// Works out by hand which RITs a keyword query should select. With {x, y} for a and {y, z} for b,
// '&' gives {y}, '!' gives {x} and '|' gives {x, y, z}; op 0 means a alone.
std::set<std::string> KeywordOracle(const std::string& a, char op, const std::string& b) {
    const auto& kw = Table("Flag File Keyword");
    auto rits = [&](const std::string& k) {
        std::vector<std::string> out;
        for (const auto& row : kw.rows)
            if (Fold(row[1]) == Fold(k))
                out.push_back(row[0]);
        return out;
    };
    std::vector<std::string> left = rits(a),
                             right = b.empty() ? std::vector<std::string>() : rits(b);
    std::set<std::string> r(right.begin(), right.end()), out;
    for (const std::string& x : left)
        if (op == 0 || (op == '&' && r.count(x)) || (op == '!' && !r.count(x)) || op == '|')
            out.insert(x);
    // The loop above has added only the left side, so a union still needs the RITs found under b
    // alone.
    if (op == '|')
        out.insert(right.begin(), right.end());
    return out;
}

// Runs each query through a new flag set and compares the RITs it reads with the oracle's.
TEST_F(RecordSets, KeywordBooleanFilter) {
    struct Case {
        const char* query;
        std::set<std::string> expected;
    };
    // For the longest query the expected rows are those with both kw1 and kw4, joined with those
    // having kw5; its kw6 term removes none of them.
    std::set<std::string> abc = KeywordOracle("kw1", '&', "kw4");
    for (const std::string& x : KeywordOracle("kw5", 0, ""))
        abc.insert(x);
    const Case cases[] = {
        {"kw1 & kw4", KeywordOracle("kw1", '&', "kw4")},
        {"kw1|kw4", KeywordOracle("kw1", '|', "kw4")},
        {"  kw1 ! kw4  ", KeywordOracle("kw1", '!', "kw4")},
        {"kw1 & kw4 | kw5 ! kw6", abc},
        {"KW2", KeywordOracle("kw2", 0, "")},
        {"O'Connell", {"ws900001"}},
        {"no such word", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        CFlagSet flags(&database);
        // Set before Open, since the filter becomes part of the query that Open runs.
        flags.SetKeywordFilter(c.query);
        flags.Open(NULL, TRUE);
        std::set<std::string> got;
        for (; !flags.IsEOF(); flags.MoveNext())
            got.insert(std::string(flags.m_RIT));
        // Both sides are sets, so neither the order of the records nor a RIT read twice affects
        // the comparison.
        EXPECT_EQ(got, c.expected);
        EXPECT_FALSE(c.expected.empty() && flags.GetRecordCount() != 0);
    }
    // Makes sure the generated data has rows with both keywords; otherwise the '&' case could pass
    // by comparing two empty sets.
    ASSERT_FALSE(KeywordOracle("kw1", '&', "kw4").empty());
    // The keyword set keeps the last filter as its own.
    CKeywordSet keywords(&database);
    const CString filter = keywords.BuildFilter("kw1");
    EXPECT_STREQ(keywords.m_strFilter, filter);
    EXPECT_EQ(keywords.GetFilterRits().size(), KeywordOracle("kw1", 0, "").size());
}

// For each choice of category and content, checks the filter text and the number of parameters,
// then counts the selected rows against the corpus.
TEST_F(RecordSets, WanderlaneFiltersAndParameters) {
    struct Case {
        int category, content;
        const char* filter;
        int params;
    };
    // Bottom and Top make two parameters, and each "= [...Param]" adds one, so category and
    // content together make four. Content 11 stands for a fixed list of codes written into the
    // filter and adds none.
    const Case cases[] = {
        {0, 0, "[Random] Between [Bottom] And [Top]", 2},
        {0, 11,
         "[Content] In ('Animt','Map','PicSnd','Pict','Simul','Video','VirRel') And [RandomMedia] "
         "Between "
         "[Bottom] And [Top]",
         2},
        {0, 2, "[Content] = [ContentParam] And [RandomContent] Between [Bottom] And [Top]", 3},
        {5, 0, "[Category] = [CategoryParam] And [RandomCategory] Between [Bottom] And [Top]", 3},
        {3, 11,
         "[Category] = [CategoryParam] And [Content] In "
         "('Animt','Map','PicSnd','Pict','Simul','Video','VirRel') "
         "And [RandomCategoryMedia] Between [Bottom] And [Top]",
         3},
        {2, 12,
         "[Category] = [CategoryParam] And [Content] = [ContentParam] And [RandomCategoryContent] "
         "Between "
         "[Bottom] And [Top]",
         4},
    };
    const auto& w = Table("Wanderlane Data");
    const char* const cats[] = {"", "GEO", "HIS", "HUM", "IND", "LIF", "PHY", "REC", "SOC"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        CWanderlaneRandomSet set(&database);
        EXPECT_STREQ(set.m_strFilter, "");
        EXPECT_EQ(set.m_nParams, 0);
        // From index 1 first, so that setting the case's indexes changes them.
        set.SetContent(1);
        set.SetCategory(1);
        // Going back to 0 after another index still leaves a range on [Random], so the first case
        // has a filter although nothing is chosen.
        set.SetCategory(c.category);
        set.SetContent(c.content);
        EXPECT_STREQ(set.m_strFilter, c.filter);
        EXPECT_EQ(set.m_nParams, c.params);
        EXPECT_EQ(set.m_Bottom, -1);
        // The bounds are filled in only after both choices, because setting an index puts them
        // back to -1. They must be in place before Open, which runs the query with them.
        set.m_Bottom = 3;
        set.m_Top = 40;
        set.Open(NULL, TRUE);
        // The oracle: the same selection done by hand over the corpus.
        const bool media = c.content == 11;
        // Picks the column that holds the random order within the chosen selection: category 3
        // with content 11 uses RandomCategoryMedia, category 0 with content 2 uses RandomContent.
        const char* column = c.category == 0 ? (c.content == 0 ? "Random"
                                                : media        ? "RandomMedia"
                                                               : "RandomContent")
                                             : (c.content == 0 ? "RandomCategory"
                                                : media        ? "RandomCategoryMedia"
                                                               : "RandomCategoryContent");
        long expected = 0;
        for (const auto& row : w.rows) {
            const std::string& content = row[Column(w, "Content")];
            const bool isMedia =
                std::string("Animt Map PicSnd Pict Simul Video VirRel").find(content) !=
                    std::string::npos &&
                content != "Artcl";
            if (c.category && row[Column(w, "Category")] != cats[c.category])
                continue;
            if (media && !isMedia)
                continue;
            if (!media && c.content && content != WanderlaneContentCodes[c.content])
                continue;
            const long n = std::atol(row[Column(w, column)].c_str());
            // Between includes both ends, so 3 and 40 themselves count.
            if (n >= 3 && n <= 40)
                ++expected;
        }
        // Guards against a selection without rows, where 0 would equal 0 and prove nothing.
        EXPECT_GT(expected, 0);
        EXPECT_EQ(set.GetRecordCount(), expected);
        // Setting the same index again keeps filter and parameters.
        set.SetContent(c.content);
        EXPECT_STREQ(set.m_strFilter, c.filter);
        // The range does not survive the call: m_Top was 40 and is -1 again, so the bounds must be
        // given anew before the next query.
        EXPECT_EQ(set.m_Top, -1);
    }
    // A new set selects every row.
    CWanderlaneRandomSet all(&database);
    // Index 0 is what a new set already has, so this changes nothing and the filter stays empty.
    // That differs from the first case above, where returning to 0 left a range on [Random].
    all.SetCategory(0);
    all.Open(NULL, TRUE);
    EXPECT_EQ(all.GetRecordCount(), static_cast<long>(w.rows.size()));
}

// Reads the list through a record set of its own, so the tests see what is stored in the table.
// The sort has to be set before Open and makes the order predictable.
std::vector<std::string> EldertideItems(CXDatabase& db) {
    CEldertideListSet list(&db);
    list.m_strSort = "[Item]";
    list.Open(NULL, TRUE);
    std::vector<std::string> out;
    for (; !list.IsEOF(); list.MoveNext())
        out.emplace_back(list.m_Item);
    return out;
}

// Changes two tables in one transaction, one by SQL and one through a record set, and expects the
// rollback to undo both.
TEST_F(RecordSets, FailingTransactionLeavesTheDatabaseAsItWas) {
    ASSERT_TRUE(database.BeginTrans());
    // dbFailOnError turns a failing statement into an exception; without it the rows it could not
    // delete would go unnoticed.
    database.Execute("DELETE FROM [Flag File] WHERE Type = 'WS'", dbFailOnError);
    CSystemSet system(&database);
    system.Open(NULL, FALSE);
    system.Edit();
    system.m_LastFlagIncrement = "99";
    system.Update();
    // Closed before the rollback, and opened again below so that the value is read afresh from the
    // database.
    system.Close();
    ASSERT_TRUE(database.Rollback());
    CFlagSet flags(&database);
    flags.Open(NULL, TRUE);
    EXPECT_EQ(flags.GetRecordCount(), static_cast<long>(Table("Flag File").rows.size()));
    system.Open(NULL, TRUE);
    EXPECT_STREQ(system.m_LastFlagIncrement, "0");
    // Transaction calls out of turn answer FALSE, silently.
    EXPECT_FALSE(database.CommitTrans());
    EXPECT_FALSE(database.Rollback());
    EXPECT_TRUE(FakeDataServices::Reports().empty());
}

TEST_F(RecordSets, RebuildsTheEldertideList) {
    // Called here without an argument and below with the database, so both forms are tried on the
    // same file.
    RebuildEldertideList();
    const std::vector<std::string> items = EldertideItems(database);
    // The bracketed ending is dropped from a topic: "The Silk Road (trade)" and "The Silk Road
    // (cities)" become one entry. "Old entry" is not expected, as a rebuild replaces the list.
    std::set<std::string> expected = {"Rome's roads", "The Silk Road"};
    // Rows 0 and 970 both give "Topic 0", since 970 = 10 * 97. The 260 rows cover all 97
    // remainders, so with the two names above 99 entries are expected.
    for (int i = 0; i < kFlagRows; i += 10)
        expected.insert("Topic " + std::to_string(i % 97));
    EXPECT_EQ(std::set<std::string>(items.begin(), items.end()), expected);
    // The set comparison would hide a name written twice; the plain count does not.
    EXPECT_EQ(items.size(), expected.size());

    // No history topics at all: the message, and an empty list.
    database.Execute("DELETE FROM [Flag File] WHERE Type = 'ET'");
    RebuildEldertideList(&database);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].first, "No 'Olden Days' articles available.");
    // 0x40 is MB_ICONINFORMATION: having no topics is news for the reader, not an error.
    EXPECT_EQ(services.messages[0].second, 0x40u);
    EXPECT_TRUE(EldertideItems(database).empty());
}

TEST_F(RecordSets, AFailedRebuildKeepsTheOldList) {
    // The engine refuses the second name, after the list was emptied and the first written.
    pl::dao::ExecEngineSql(
        database,
        "CREATE TRIGGER refuse BEFORE INSERT ON \"Eldertide List\" WHEN NEW.Item = 'The Silk Road' "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // Emptying the list and writing the new names must share one transaction, or the refusal would
    // leave the table with only the first name.
    RebuildEldertideList(&database);
    EXPECT_EQ(EldertideItems(database), std::vector<std::string>{"Old entry"});
    ASSERT_EQ(FakeDataServices::Reports().size(), 1u);
    // The engine's own text has to reach the report, so the reader learns why the rebuild failed.
    EXPECT_NE(FakeDataServices::Reports()[0].find("disk full"), std::string::npos);
    EXPECT_FALSE(database.Rollback()); // no transaction left open
}

// Only the two leading letters are replaced and the six digits stay: "kx000123" becomes
// "15000123". Capitals and other prefixes such as "ws" pass through unchanged.
TEST(WanderlaneRinCode, OnlineClassLettersBecomeDigits) {
    EXPECT_STREQ(WanderlaneRinCode("kx000123"), "15000123");
    EXPECT_STREQ(WanderlaneRinCode("sy000001"), "17000001");
    EXPECT_STREQ(WanderlaneRinCode("ma000002"), "18000002");
    EXPECT_STREQ(WanderlaneRinCode("KX000123"), "KX000123");
    EXPECT_STREQ(WanderlaneRinCode("ws000001"), "ws000001");
}

TEST(WanderlaneRandomOrder, NoRangeGivesMinusOne) {
    EXPECT_EQ(WanderlaneRandomOrder(0), -1);
    EXPECT_EQ(WanderlaneRandomOrder(-3), -1);
    // The result is random, so repeated draws check only its limits: for 7, anything from 0 to 6.
    for (int i = 0; i < 50; ++i) {
        const long n = WanderlaneRandomOrder(7);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 7);
    }
}

} // namespace
} // namespace ov::testing
