/*
 * Checks the database writer at two levels. Some tests call ParseTsv, WriteMainDatabase and
 * GenerateCorpus directly and read a written file back through the DAO classes; others run the
 * built program and look at its exit status, its messages and the file it leaves. Throughout, they
 * hold the writer to one promise: after a failure or a kill the target is what it was before or
 * the complete new database. Files go into a temporary folder made by each test that writes.
 */
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "platform/dao/afxdao.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>

namespace ov::authoring {
namespace {

// Opens any table with one column bound as text, so a single class serves all the tables under
// test. m_column already carries its brackets, which names with a space need.
class CCountSet : public CDaoRecordset {
public:
    CCountSet(CDaoDatabase* db, const char* table, const char* column)
        : CDaoRecordset(db), m_table(table), m_column(std::string("[") + column + "]") {}
    CString GetDefaultSQL() override { return CString("[") + m_table.c_str() + "]"; }
    void DoFieldExchange(CDaoFieldExchange* pFX) override {
        pFX->SetFieldType(CDaoFieldExchange::outputColumn);
        DFX_Text(pFX, m_column.c_str(), m_value);
    }
    std::string m_table, m_column;
    CString m_value;
};

TEST(DbWriter, TsvValuesAndEscapes) {
    // The header ends in CRLF and the carriage return must not stick to "B". In C++ source "\\t"
    // is a backslash and a t, which the parser turns into a tab inside the value, while "\t"
    // separates values. The blank line yields no row, hence two rows, and the two backslashes at
    // the end come back as one.
    const DbRows rows = ParseTsv("A\tB\r\nx\\ty\tline\\none\n\nlast\t\\\\\n");
    EXPECT_EQ(rows.columns, (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0], (std::vector<std::string>{"x\ty", "line\none"}));
    EXPECT_EQ(rows.rows[1], (std::vector<std::string>{"last", "\\"}));
}

TEST(DbWriter, WritesTheCorpusIntoTheTenTables) {
    const DbCorpus corpus = ReadCorpusFolder(OV_DB_CORPUS);
    EXPECT_EQ(corpus.size(), 10u);
    EXPECT_EQ(MainDatabaseTables().size(), 10u);
    ov::testing::TempDir dir;
    WriteMainDatabase(dir / "ov01k7.mdb", corpus);
    CDaoDatabase db;
    db.OpenHostPath(dir / "ov01k7.mdb", TRUE, FALSE);
    // Walking the declared tables rather than the corpus means a table without a corpus file fails
    // too, because at() throws for it.
    for (const DbTable& t : MainDatabaseTables()) {
        SCOPED_TRACE(t.name);
        CCountSet set(&db, t.name, t.columns[0].name);
        set.Open();
        EXPECT_EQ(set.GetRecordCount(), static_cast<long>(corpus.at(t.name).rows.size()));
    }
    CCountSet title(&db, "Flag File", "Title");
    // The doubled apostrophe stands for one inside the quoted SQL text. The filter differs from
    // the stored title in case, so the single match also proves that text comparison ignores case.
    title.m_strFilter = "[Title] = 'o''connell HARBOUR'";
    title.Open();
    ASSERT_EQ(title.GetRecordCount(), 1);
    EXPECT_STREQ(title.m_value, "O'Connell harbour");
}

TEST(DbWriter, RefusesUnknownTablesColumnsAndShortRows) {
    ov::testing::TempDir dir;
    // The inner braces fill columns, rows and line numbers in that order; the line numbers stay
    // empty, as they do for generated rows.
    EXPECT_THROW(WriteMainDatabase(dir / "a.mdb", {{"No Table", {{"X"}, {{"1"}}, {}}}}),
                 std::runtime_error);
    EXPECT_THROW(WriteMainDatabase(dir / "b.mdb", {{"Flag File", {{"Nope"}, {{"1"}}, {}}}}),
                 std::runtime_error);
    // Two columns but one value: a short row is refused, not padded.
    EXPECT_THROW(
        WriteMainDatabase(dir / "c.mdb", {{"Flag File", {{"RIT", "Type"}, {{"ws000001"}}, {}}}}),
        std::runtime_error);
    EXPECT_THROW(ReadCorpusFolder(dir / "missing"), std::runtime_error);
    // Nothing is left behind by a failed write.
    EXPECT_FALSE(ov::testing::HostFileExists(dir / "c.mdb"));
    EXPECT_FALSE(ov::testing::HostFileExists(dir / "c.mdb.part"));
}

TEST(DbWriter, NumberColumnsTakeOnlyNumbersOfTheirRange) {
    struct Case {
        const char* table;
        const char* column;
        const char* value;
        const char* says; // nullptr: written
    } cases[] = {
        {"Flag File", "Year", "1999.5", nullptr},
        {"Flag File", "Year", "abc", "is not a number"},
        {"Flag File", "Year", "", "is not a number"},
        {"Flag File", "Year", "12abc", "is not a number"},
        {"Flag File", "Year", "inf", "is not a number"},
        {"Flag File", "Year", " 12", "is not a number"},
        {"Wanderlane Data", "Random", "-2147483648", nullptr},
        {"Wanderlane Data", "Random", "2147483648", "from -2147483648 to 2147483647"},
        {"Wanderlane Data", "Random", "7x", "is not a whole number"},
        {"Wanderlane Data", "Random", "1.5", "is not a whole number"},
        {"Wanderlane Data", "RandomMedia", "32767", nullptr},
        {"Wanderlane Data", "RandomMedia", "32768", "from -32768 to 32767"},
        {"Wanderlane Data", "RandomMedia", "-", "is not a whole number"},
    };
    ov::testing::TempDir dir;
    for (const Case& c : cases) {
        DbCorpus corpus;
        corpus[c.table] =
            ParseTsv(std::string("Title\t") + c.column + "\nSome title\t" + c.value + "\n");
        // All cases share this path, so later ones run against a database that an earlier case
        // wrote.
        const std::string path = dir / "out.mdb";
        if (!c.says) {
            EXPECT_NO_THROW(WriteMainDatabase(path, corpus)) << c.value;
            continue;
        }
        try {
            WriteMainDatabase(path, corpus);
            ADD_FAILURE() << c.value << " was written";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(std::string(c.table) + ".tsv line 2, column \"" + c.column + "\""),
                      std::string::npos)
                << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
    // A NUL byte in a text would cut it short without a word.
    DbCorpus corpus;
    // The explicit length of 10 keeps the NUL: five letters, a newline, a, NUL, b and a newline.
    // Built from the pointer alone, the string would stop after "a".
    corpus["Flag File"] = ParseTsv(std::string("Title\na\0b\n", 10));
    EXPECT_THROW(WriteMainDatabase(dir / "nul.mdb", corpus), std::runtime_error);
    EXPECT_FALSE(ov::testing::HostFileExists(dir / "nul.mdb"));
    EXPECT_THROW(GenerateCorpus(kMaxGeneratedRows + 1), std::invalid_argument);
    EXPECT_THROW(GenerateCorpus(-1), std::invalid_argument);
}

TEST(DbWriter, TheToolChecksItsOptionsAndWritesNothingOnAMistake) {
    ov::testing::TempDir dir;
    const std::string out = dir / "ov01k7.mdb";
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{out, "--generate", "2147483647"}, "--generate takes a whole number from 0 to 200000"},
        {{out, "--generate", "abc"}, "--generate takes"},
        {{out, "--generate", "-1"}, "--generate takes"},
        {{out, "--generate", "5", "--seed", "banana"}, "--seed takes"},
        {{out, "--generate", "5", "--seed", "4294967296"}, "--seed takes"},
        {{out, "--generate"}, "--generate needs a value"},
        {{dir / "typo/ov01k7.mdb", OV_DB_CORPUS}, "there is no folder"},
        {{out, dir / "no-corpus"}, "there is no folder"},
        {{dir.path(), OV_DB_CORPUS}, "is a folder"},
        {{out}, "the corpus folder"},
        {{out, OV_DB_CORPUS, "--seed", "3"}, "--seed goes with --generate"},
        {{out, "--bogus"}, "unknown option --bogus"},
    };
    for (const Case& c : cases) {
        const ov::testing::ProgramRun run = ov::testing::RunProgram(OVDBWRITER, c.args, dir.path());
        // Status 2 marks a mistake in the arguments, apart from the 1 expected below for bad data.
        EXPECT_EQ(run.code, 2) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty());
        EXPECT_FALSE(ov::testing::HostFileExists(out)) << c.says;
        // The folder in the mistyped output path must not be created on the way to the error.
        EXPECT_FALSE(std::filesystem::exists(dir / "typo"));
    }
    const ov::testing::ProgramRun help =
        ov::testing::RunProgram(OVDBWRITER, {"--help"}, dir.path());
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("usage: ovdbwriter", 0), 0u);

    // A corpus with a bad number: the reason on stderr, status 1, the old file kept.
    ASSERT_EQ(ov::testing::RunProgram(OVDBWRITER, {out, "--generate", "3"}, dir.path()).code, 0);
    const std::string before = ov::testing::ReadHostFile(out);
    const std::string corpus = dir / "corpus";
    std::filesystem::create_directories(corpus);
    ov::testing::WriteHostFile(corpus + "/Flag File.tsv", "RIT\tYear\nws000001\tnineteen\n");
    const ov::testing::ProgramRun bad =
        ov::testing::RunProgram(OVDBWRITER, {out, corpus}, dir.path());
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("Flag File.tsv line 2, column \"Year\": \"nineteen\" is not a number"),
              std::string::npos)
        << bad.err;
    // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files, as
    // EXPECT_EQ would.
    EXPECT_TRUE(ov::testing::ReadHostFile(out) == before);
    EXPECT_FALSE(ov::testing::HostFileExists(out + ".part"));
}

// Kills the program at random moments while it replaces a database. The bytes for seed 1 (old) and
// seed 2 (new) are recorded from undisturbed runs, so the test relies on equal arguments giving
// byte-identical files.
TEST(DbWriter, KilledAtRandomTheFileIsTheOldDatabaseOrTheNewOne) {
    ov::testing::TempDir dir;
    const std::string out = dir / "ov01k7.mdb", reference = dir / "reference.mdb";
    auto write = [&](const std::string& path, const char* seed) {
        return ov::testing::RunProgram(OVDBWRITER, {path, "--generate", "150", "--seed", seed},
                                       dir.path())
            .code;
    };
    // The time of a whole run sets the scale for the random delays below.
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(write(reference, "2"), 0);
    const auto runTime = std::chrono::steady_clock::now() - t0;
    const std::string fresh = ov::testing::ReadHostFile(reference);
    ASSERT_EQ(write(out, "1"), 0);
    const std::string old = ov::testing::ReadHostFile(out);
    // If both seeds gave the same bytes, the rounds could not tell the old database from the new.
    ASSERT_FALSE(old == fresh);
    const unsigned seed = std::random_device{}();
    // The seed appears with any failure; the same seed draws the same sequence of delay fractions
    // again, though the exact moment of the kill still depends on the machine.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < 20; ++round) {
        const pid_t pid = ov::testing::StartProgram(
            OVDBWRITER, {out, "--generate", "150", "--seed", "2"}, dir / "stdout", dir / "stderr");
        ASSERT_GT(pid, 0);
        // The delay runs from 0 to 1.099 times the measured run. For a run of 80 ms, a draw of 550
        // waits 44 ms and a draw of 1099 about 88 ms, by when the program may have finished. The
        // waitpid after the kill makes sure the process is gone before its file is read.
        std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(runTime) *
                                    static_cast<long>(rng() % 1100) / 1000);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        const std::string seen = ov::testing::ReadHostFile(out);
        if (seen == old) {
            ++sawOld;
        } else {
            EXPECT_TRUE(seen == fresh) << "round " << round << ": neither the old nor the new";
            ++sawNew;
        }
        // The next run starts from the old database again, whatever the last one left.
        ASSERT_EQ(write(out, "1"), 0);
        EXPECT_TRUE(ov::testing::ReadHostFile(out) == old);
        for (const char* left : {".part", ".part-journal"})
            EXPECT_FALSE(ov::testing::HostFileExists(out + left)) << left;
    }
    // The counts are printed and not asserted, since timing alone decides how many rounds end with
    // each database.
    std::printf("killed ovdbwriter: %d old databases, %d new ones\n", sawOld, sawNew);
}

} // namespace
} // namespace ov::authoring
