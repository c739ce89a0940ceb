// Flag increment files applied to a main database the writer made: the
// field rules, the refusals, and that a file changes the database whole or
// not at all.
#include "FlagDatabase.h"
#include "core/data/FlagSet.h"
#include "core/data/KeywordSet.h"
#include "core/data/MtlSet.h"
#include "core/data/OVAppRecords.h"
#include "core/data/WanderlaneStatsSet.h"
#include "core/data/WlrcSet.h"
#include "online/update/FlagFileParser.h"
#include "platform/dao/testing/engine_sql.h"
#include "platform/kernel/clock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace ov::testing {
namespace {

using authoring::FlagChange;
using authoring::WithChecksum;

// FlagDatabase is a base class, so each test starts on a freshly written database and reaches its
// members directly. Apply runs one file through a parser of its own, and the row helpers below
// read the result back through the program's recordsets.
class FlagFileParserTest : public ::testing::Test, public FlagDatabase {
protected:
    // The pause after a file's last line passes at once.
    void SetUp() override { pl::clock::UseVirtual(true); }
    // The virtual clock is a setting outside the fixture, so it has to be put back for the tests
    // that follow.
    void TearDown() override { pl::clock::UseVirtual(false); }

    // Applies a file; TRUE when it was committed.
    BOOL Apply(const CString& path, IUpdateStopWindow* stop = nullptr, CString* refusal = nullptr) {
        // If ParseFile throws, the exception passes through and refusal is left as it was; tests
        // that expect one catch it themselves.
        CFlagFileParser parser(&database);
        const BOOL ok = parser.ParseFile(path, stop, nullptr);
        if (refusal)
            *refusal = parser.GetRefusal();
        return ok;
    }
    BOOL ApplyBody(const std::string& body, CString* refusal = nullptr) {
        // Each body overwrites the last one under the same name. ParseFile applies it even when 43
        // is already recorded, which lets one test apply several bodies in turn.
        return Apply(PutFile("flg00043.inc", WithChecksum(body)), nullptr, refusal);
    }

    // Callers name TSet themselves, because it cannot be deduced from a lambda passed as a
    // std::function. The lambda reads the fields of the current row, so it has to copy what it
    // wants before the set moves on.
    template <class TSet>
    std::vector<std::string> Rows(const char* column, const CString& key,
                                  std::function<std::string(TSet&)> row) {
        CKeyedSet<TSet> set(&database);
        set.SelectKey(column, key);
        set.Open(NULL, TRUE);
        std::vector<std::string> out;
        for (; !set.IsEOF(); set.MoveNext())
            out.push_back(row(set));
        return out;
    }
    std::vector<std::string> FlagRows(const CString& rit) {
        // Type, title, URL, time stamp, category, description and year. A row with no column set
        // reads "||||||0".
        return Rows<CFlagSet>("[RIT]", rit, [](CFlagSet& s) {
            CString year;
            year.Format("%g", s.m_Year);
            return std::string(s.m_Type + "|" + s.m_Title + "|" + s.m_URL + "|" +
                               s.m_ArticleTimeStamp + "|" + s.m_Category + "|" + s.m_Description +
                               "|" + year);
        });
    }
    std::vector<std::string> Keywords(const CString& rit) {
        // The brackets make leading blanks visible in a failed comparison.
        return Rows<CKeywordSet>(
            "[RIT]", rit, [](CKeywordSet& s) { return "[" + std::string(s.m_Keyword) + "]"; });
    }
    std::vector<std::string> Mtls(const CString& rit) {
        return Rows<CMtlSet>("[RIT]", rit, [](CMtlSet& s) { return std::string(s.m_MTLNumber); });
    }
    // Content, category and the four random-order numbers of a browse row.
    std::vector<std::string> BrowseRows(const CString& code) {
        return Rows<CWlrcSet>("[Rin Code]", code, [](CWlrcSet& s) {
            CString text;
            text.Format("%s %s %s %ld %d %ld %d %d %d", static_cast<LPCTSTR>(s.m_Content),
                        static_cast<LPCTSTR>(s.m_Category), static_cast<LPCTSTR>(s.m_WhichCD),
                        s.m_Random, s.m_RandomCategory, s.m_RandomContent,
                        s.m_RandomCategoryContent, s.m_RandomMedia, s.m_RandomCategoryMedia);
            return std::string(text);
        });
    }
    // "ALL GEO HIS ... SOC" of one statistics row.
    std::string Stats(int content) {
        CWanderlaneStatsSet stats(&database);
        stats.SetContent(content);
        stats.Open(NULL, TRUE);
        std::string out;
        for (int c = 0; c <= 8; ++c)
            out += (c ? " " : "") + std::to_string(stats.GetCount(c));
        return out;
    }
};

TEST_F(FlagFileParserTest, AddsEachKindWithItsKeywordsListsAndBrowseRows) {
    // Longer than 100 characters on purpose: the web site's title is expected cut to 100, the
    // article's whole.
    const std::string title120(120, 't');
    const std::string body =
        "; a comment line\r\n"
        "+|sy900001|Moon landing|  -1969x|20000101120000|ET|his|Men on the moon.| |MTL1;;MTL2\r\n"
        "+|kx900002|Eclipse|0|20000101120000|OL|XYZ|Where to watch.\r\n"
        "+|ws900003|" +
        title120 +
        "|http://example.org/a|20000101120000|WS|GEO|Tides.|  tides;; sea; sky|M9\r\n"
        "+|sy900004|" +
        title120 +
        "|1900|20000101120000|ET|SOC|Long.\r\n"
        // Lower case: no [Flag File] column is set, yet a browse row is added.
        "+|sy900005|Lower|1901|20000101120000|et|GEO|Lower.\r\n"
        // A web site without its URL: every later field one place to the left.
        "+|ws900006|No URL||20000101120000|WS|GEO|Shifted.\r\n"
        // Fewer fields than the line before: nothing of that line's lists comes along.
        "+|ws900007|Short|http://example.org/b|20000101120000|WS|PHY|Short line.\r\n"
        "checksum in lower case is another kind of line\r\n"
        "+|sy900008|After|1902|20000101120000|ET|REC|After the lower-case line.\r\n";
    // Taken before the file is applied, because the expected browse numbers and counts are worked
    // out from them.
    const std::string all = Stats(0), online = Stats(9), centry = Stats(10);
    CString refusal;
    ASSERT_TRUE(ApplyBody(body, &refusal)) << refusal;

    // The year field "  -1969x" comes out as -1969: leading blanks and the letter after the number
    // are dropped.
    EXPECT_EQ(
        FlagRows("sy900001"),
        std::vector<std::string>{"ET|Moon landing||20000101120000|his|Men on the moon.|-1969"});
    EXPECT_EQ(Mtls("sy900001"), (std::vector<std::string>{"MTL1", "MTL2"}));
    EXPECT_EQ(FlagRows("ws900003"),
              std::vector<std::string>{"WS|" + title120.substr(0, 100) +
                                       "|http://example.org/a|20000101120000|GEO|Tides.|0"});
    // Only the field loses its leading blanks; a piece keeps its own.
    EXPECT_EQ(Keywords("ws900003"), (std::vector<std::string>{"[tides]", "[ sea]", "[ sky]"}));
    EXPECT_EQ(FlagRows("sy900004"),
              std::vector<std::string>{"ET|" + title120 + "||20000101120000|SOC|Long.|1900"});
    // "et", and the web site whose type code moved to "GEO": rows with no column set.
    EXPECT_EQ(FlagRows(""), (std::vector<std::string>{"||||||0", "||||||0"}));
    // Its type field held the time stamp's neighbour after the shift, so its row is one of the two
    // found under the empty RIT above.
    EXPECT_TRUE(FlagRows("ws900006").empty());
    EXPECT_TRUE(Keywords("ws900007").empty());
    EXPECT_TRUE(Mtls("ws900007").empty());
    // The lower-case "checksum" line neither ended the records nor spoiled the file.
    EXPECT_EQ(FlagRows("sy900008").size(), 1u);

    // New browse rows take the next numbers of their groups; a category of
    // none of the eight is outside the category groups.
    auto count = [](const std::string& row, int i) {
        // Reads the number at place i, counted from 0: for "90 12 30" and i = 2 the loop runs
        // three times and returns 30.
        std::istringstream in(row);
        long v = 0;
        for (int k = 0; k <= i; ++k)
            in >> v;
        return v;
    };
    const long nAll = count(all, 0), nHis = count(all, 2), nCentry = count(centry, 0),
               nCentryHis = count(centry, 2), nOnline = count(online, 0);
    // The code is the RIT with "sy" replaced by 17, or "kx" by 15. Numbers in a group start at 0,
    // so a group of 50 rows gives the next one 50. The lower-case "his" still counts in the HIS
    // group, and the media groups stay at -1.
    EXPECT_EQ(BrowseRows("17900001"),
              std::vector<std::string>{"Centry his 0 " + std::to_string(nAll) + " " +
                                       std::to_string(nHis) + " " + std::to_string(nCentry) + " " +
                                       std::to_string(nCentryHis) + " -1 -1"});
    // Second browse row of the file, hence nAll + 1. XYZ is no known category, so both category
    // numbers are -1.
    EXPECT_EQ(BrowseRows("15900002"),
              std::vector<std::string>{"OnLine XYZ 0 " + std::to_string(nAll + 1) + " -1 " +
                                       std::to_string(nOnline) + " -1 -1 -1"});
    EXPECT_EQ(BrowseRows("17900005").size(), 1u);
    // Web sites get no browse row, so of the eight records added only the five "sy" and "kx" ones
    // change the statistics.
    EXPECT_TRUE(BrowseRows("ws900003").empty());
    // The statistics count the new rows: four history topics and one report.
    EXPECT_EQ(count(Stats(0), 0), nAll + 5);
    EXPECT_EQ(count(Stats(10), 0), nCentry + 4);
    EXPECT_EQ(count(Stats(10), 2), nCentryHis + 1);
    EXPECT_EQ(count(Stats(9), 0), nOnline + 1);
    EXPECT_EQ(LastFlagIncrementText(), "flg00043.inc");
}

TEST_F(FlagFileParserTest, DeletesEveryRowOfTheItemAndOnlyTheBrowseCounts) {
    // The report and the kept article share the list number M1, so the checks below also show that
    // a delete goes by item and not by number.
    ASSERT_TRUE(ApplyBody(
        "+|kx900010|Report|0|20000101120000|OL|GEO|Text.| |M1;M2\r\n"
        "+|ws900011|O'Brien's site|http://example.org/o|20000101120000|WS|GEO|Q.|kw|M3\r\n"
        "+|sy900012|Kept|1950|20000101120000|ET|GEO|Kept.| |M1\r\n"));
    ASSERT_EQ(BrowseRows("15900010").size(), 1u);
    // A quote in the RIT is a value like any other.
    ASSERT_TRUE(ApplyBody("-|kx900010\r\n-|ws900011\r\n-|x' OR '1'='1\r\n"));
    EXPECT_TRUE(FlagRows("kx900010").empty());
    EXPECT_TRUE(Mtls("kx900010").empty());
    // The browse row was stored under the code with digits, and goes too.
    EXPECT_TRUE(BrowseRows("15900010").empty());
    EXPECT_TRUE(FlagRows("ws900011").empty());
    EXPECT_TRUE(Keywords("ws900011").empty());
    // This row also shows that the quoted key matched nothing. Pasted into a condition as text, it
    // would have been true for every row.
    EXPECT_EQ(FlagRows("sy900012").size(), 1u);
    EXPECT_EQ(Mtls("sy900012"), std::vector<std::string>{"M1"});

    COVAppRecords cache(&database);
    cache.Open(NULL, TRUE);
    std::vector<std::string> keys;
    for (; !cache.IsEOF(); cache.MoveNext())
        keys.push_back(std::string(cache.m_KeyValue));
    // Edition is the row that Corpus adds to Table Data, and it must survive the deletes.
    EXPECT_EQ(keys, std::vector<std::string>{"Edition"});
}

TEST_F(FlagFileParserTest, RefusesFilesItCannotApplyWhole) {
    const std::string record = "+|sy900020|Topic|1950|20000101120000|ET|GEO|Text.\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        const char* refusal; // part of the reason, "" for an applied file
    };
    // The base for the damaged cases, each of which works on a copy. Replacing the character at
    // index 5 turns "+|sy900020" into "+|sy9X0020" while the checksum stays that of the old bytes.
    const std::string whole = WithChecksum(record + record);
    const Case cases[] = {
        {"blank lines before the checksum end the records", WithChecksum(record + "\r\n\r\n"), ""},
        {"a blank line with records after it", WithChecksum(record + "\r\n" + record),
         "records follow the short line 2"},
        {"a short record", WithChecksum(record + "-|12345\r\n"), "line 2 is too short"},
        {"a changed byte", std::string(whole).replace(5, 1, "X"), "checksum"},
        {"a download cut short", whole.substr(0, whole.size() / 2), "checksum"},
        {"no checksum line", record, "checksum"},
    };
    for (const Case& c : cases) {
        // Read again for each case, since the applied ones leave their file name recorded in the
        // database.
        const DatabaseState before = ReadState(database);
        CString refusal;
        const BOOL ok = Apply(PutFile("flg00043.inc", c.bytes), nullptr, &refusal);
        EXPECT_EQ(ok != FALSE, *c.refusal == 0) << c.what;
        // Searching for an empty string succeeds at position 0, so this check says nothing about
        // the applied case; the one above decides it.
        EXPECT_NE(std::string(refusal).find(c.refusal), std::string::npos)
            << c.what << ": " << refusal;
        if (!ok) {
            EXPECT_EQ(ReadState(database), before) << c.what;
        } else {
            EXPECT_EQ(FlagRows("sy900020").size(), 1u) << c.what;
            // Takes the record out again, so that the next case does not start with it.
            ASSERT_TRUE(ApplyBody("-|sy900020\r\n"));
        }
    }
    // A file that is not there: nothing applied, nothing said.
    EXPECT_FALSE(Apply("C:\\OV01K7MS\\DOWNLOAD\\flg09999.inc"));
    // Messages gather over the whole test, so this covers the refused files above as well.
    EXPECT_TRUE(services.messages.empty());
}

// A file of 10,000 changes, and the state a clean run of it leaves.
class LargeFile : public FlagFileParserTest {
protected:
    // Made once and shared by the tests of this class. The fixed second argument and the single
    // copy let a test pick a line by its number and find the same change in the file.
    static const std::vector<FlagChange>& Changes() {
        static const std::vector<FlagChange> changes = authoring::GenerateFlagChanges(10000, 7);
        return changes;
    }
    static const DatabaseState& CleanRun() {
        // Applied once to a database of its own, which is gone when the lambda returns; only the
        // text of its rows is kept for comparison.
        static const DatabaseState state = [] {
            FlagDatabase clean;
            const CString path = clean.PutChanges("flg00043.inc", Changes());
            CFlagFileParser parser(&clean.database);
            // An EXPECT, because an ASSERT returns without a value and this lambda has to return a
            // state.
            EXPECT_TRUE(parser.ParseFile(path, nullptr, nullptr));
            return ReadState(clean.database);
        }();
        return state;
    }
    // Checks that the interrupted run left no trace, then that a second run ends exactly where an
    // uninterrupted one does. The caller must have the database open and whatever stopped the
    // first run removed.
    void ExpectUnchangedThenResume(const DatabaseState& before) {
        EXPECT_EQ(ReadState(database), before);
        EXPECT_EQ(LastFlagIncrementText(), "flg00042.inc");
        TestStopWindow stop;
        EXPECT_TRUE(Apply(path, &stop));
        ASSERT_FALSE(stop.progress.empty());
        EXPECT_EQ(stop.progress.back(), 100);
        EXPECT_EQ(ReadState(database), CleanRun());
        EXPECT_EQ(LastFlagIncrementText(), "flg00043.inc");
    }
    // Initialised after the base classes, so the drives already exist when the file is written.
    CString path = PutChanges("flg00043.inc", Changes());
};

TEST_F(LargeFile, ARefusedAddLeavesTheDatabaseAsBefore) {
    for (int k : {5001, 9999}) {
        // The engine refuses the row of line k, as a full disk would.
        const FlagChange& c = Changes()[static_cast<size_t>(k - 1)];
        // The trigger fires on inserts only, so the chosen line has to be an add. It must also be
        // the only add of its RIT, or the refusal would come at another line as well.
        ASSERT_EQ(c.op, '+') << k;
        ASSERT_EQ(std::count_if(Changes().begin(), Changes().end(),
                                [&](const FlagChange& o) { return o.op == '+' && o.rit == c.rit; }),
                  1)
            << k;
        const DatabaseState before = ReadState(database);
        // An engine error is expected to leave ParseFile as an exception, unlike a bad file, for
        // which it returns FALSE.
        pl::dao::ExecEngineSql(database,
                               "CREATE TRIGGER refuse BEFORE INSERT ON \"Flag File\" WHEN "
                               "NEW.RIT = '" +
                                   c.rit + "' BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        try {
            Apply(path);
            ADD_FAILURE() << "line " << k << " was not refused";
        } catch (CException* e) {
            e->Delete();
        }
        // Without this the second run would be refused at the same row.
        pl::dao::ExecEngineSql(database, "DROP TRIGGER refuse");
        ExpectUnchangedThenResume(before);
        // Back to the start for the next line.
        database.Close();
        // The resumed run has applied the whole file by now, and the next line needs a database
        // that still stands at 42. It is closed first so that the file is not replaced under an
        // open connection.
        authoring::WriteMainDatabase(DatabaseHostPath(), Corpus());
        database.OpenHostPath(DatabaseHostPath(), FALSE, FALSE);
    }
}

TEST_F(LargeFile, StopLeavesTheDatabaseAsBefore) {
    const DatabaseState before = ReadState(database);
    TestStopWindow stop;
    stop.stopAt = 6000;
    CString refusal;
    EXPECT_FALSE(Apply(path, &stop, &refusal));
    EXPECT_EQ(stop.lines, 6000); // the loop ends after the line it was on
    ASSERT_FALSE(stop.progress.empty());
    EXPECT_EQ(stop.progress.front(), 0);
    EXPECT_GT(stop.progress.back(), 50);
    EXPECT_LT(stop.progress.back(), 70);
    ExpectUnchangedThenResume(before);
}

TEST_F(LargeFile, AKilledProgramLeavesTheDatabaseAsBefore) {
    const DatabaseState before = ReadState(database);
    // Closed before the fork, so that the child does not inherit an open connection and both
    // processes never share one.
    database.Close();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        COVDatabase db;
        db.OpenHostPath(DatabaseHostPath(), FALSE, FALSE);
        TestStopWindow stop;
        // SIGKILL cannot be caught, so no destructor or rollback runs in the child. What undoes
        // the half-applied file must already be on disk.
        stop.atLine = [](int line) {
            if (line == 7000)
                ::kill(::getpid(), SIGKILL);
        };
        CFlagFileParser parser(&db);
        parser.ParseFile(path, &stop, nullptr);
        ::_exit(3); // never reached: the program dies at line 7,000
    }
    int status = 0;
    // The child must be gone before the database is opened again.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);
    database.OpenHostPath(DatabaseHostPath(), FALSE, FALSE);
    ExpectUnchangedThenResume(before);
}

TEST_F(FlagFileParserTest, ASequenceStopsAtTheFileThatFailsAndResumesThere) {
    PutChanges("flg00043.inc", authoring::GenerateFlagChanges(30, 1, 100));
    const std::string second = authoring::FlagFileText(authoring::GenerateFlagChanges(30, 2, 200));
    // File 44 loses its last 40 bytes, while 45 behind it is whole. That shows the sequence stops
    // at the bad file instead of skipping it.
    PutFile("flg00044.inc", second.substr(0, second.size() - 40)); // cut short
    PutChanges("flg00045.inc", authoring::GenerateFlagChanges(30, 3, 300));
    CString refusal;
    // The result is the number of files applied: 43 only.
    EXPECT_EQ(
        ApplyFlagIncrements(&database, "C:\\OV01K7MS\\DOWNLOAD\\", 45, nullptr, nullptr, &refusal),
        1);
    EXPECT_NE(std::string(refusal).find("flg00044.inc"), std::string::npos) << refusal;
    EXPECT_EQ(LastFlagIncrementText(), "flg00043.inc");
    // Rows of the first file are there and none of the second's, so nothing of the cut file was
    // kept.
    EXPECT_FALSE(FlagRows("sy000100").empty());
    EXPECT_TRUE(FlagRows("kx000201").empty() && FlagRows("sy000200").empty());

    // The whole file comes on the next run, which starts with it.
    PutFile("flg00044.inc", second);
    // Counts 44 and 45 only. The run starts after the recorded 43, so that file is not applied
    // twice.
    EXPECT_EQ(ApplyFlagIncrements(&database, "C:\\OV01K7MS\\DOWNLOAD\\", 45, nullptr, nullptr), 2);
    EXPECT_EQ(LastFlagIncrementText(), "flg00045.inc");
    EXPECT_EQ(LastFlagIncrement(&database), 45);
}

TEST_F(FlagFileParserTest, NoStatisticsNoParser) {
    // Dropped while the database is open, so the failure comes from the parser's constructor and
    // not from opening the database.
    pl::dao::ExecEngineSql(database, "DROP TABLE \"Wanderlane Stats\"");
    try {
        CFlagFileParser parser(&database);
        ADD_FAILURE() << "made without its statistics";
    } catch (CUserException* e) {
        e->Delete();
    }
    // The reader is told once, and the exception then keeps a parser without statistics from being
    // used.
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0].first, "Unable to open Wanderlane Stats table.");
}

// Needs no database, hence no fixture. The number is padded to five digits in the name, and an
// empty string counts as 0, the same as "0".
TEST(FlagIncrementNames, NumberAndName) {
    EXPECT_EQ(FlagIncrementNumber("flg00043.inc"), 43);
    EXPECT_EQ(FlagIncrementNumber("0"), 0);
    EXPECT_EQ(FlagIncrementNumber(""), 0);
    EXPECT_STREQ(FlagIncrementName(7), "flg00007.inc");
}

} // namespace
} // namespace ov::testing
