// The ovkeyword tool as a user runs it: its options, its errors, the disc's
// own articles, and a run killed at random moments.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "authoring/articles/ArticleDisc.h"
#include "authoring/articles/CorpusReader.h"
#include "authoring/keyword/DiscArticles.h"
#include "authoring/keyword/KeywordCorpus.h"
#include "authoring/keyword/KeywordIndexSet.h"
#include "authoring/title/TitleLinkWriter.h"
#include "authoring/title/TitledCorpus.h"
#include "search/keyword/tests/kw_fixture.h"
#include "testing/fakes/FakeLocator.h"

using namespace ov::authoring;
namespace fs = std::filesystem;

namespace {

// The order matters to the tests below: the byte lists pair up by index, and the last test takes
// the first few names as the files already moved.
const char* const kSetFiles[] = {"KEYWORD.LST",  "KEYWORD.REV",  "KWMST.NDX",
                                 "REVKWMST.NDX", "OCCURENC.LST", "dropword.lst"};

// The code stays -1 unless the tool exits by itself, so a run ended by a signal can't pass for
// success.
struct Outcome {
    int code = -1;
    std::string out, err;
};

// Starts the tool and returns at once, so that the caller can kill it while it works. The caller
// has to wait for the returned pid. The child sends its output to the two files and leaves with
// 127 if it can't open them or can't run the tool.
pid_t Spawn(const std::vector<std::string>& args, const std::string& outFile,
            const std::string& errFile) {
    pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(OVKEYWORD));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execv finds the end of the arguments by this null pointer.
        argv.push_back(nullptr);
        // The child leaves by _exit, which skips the exit handlers and the flushing of stdio
        // buffers that it copied from the test process.
        if (!std::freopen(outFile.c_str(), "w", stdout) ||
            !std::freopen(errFile.c_str(), "w", stderr))
            ::_exit(127);
        ::execv(OVKEYWORD, argv.data());
        ::_exit(127);
    }
    return pid;
}

// Each run overwrites the same two files in the folder, so the output is read into the Outcome
// before another run can start.
Outcome RunTool(const ov::testing::TempDir& dir, const std::vector<std::string>& args) {
    pid_t pid = Spawn(args, dir / "stdout", dir / "stderr");
    int status = 0;
    ::waitpid(pid, &status, 0);
    Outcome o;
    o.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    o.out = ov::testing::ReadHostFile(dir / "stdout");
    o.err = ov::testing::ReadHostFile(dir / "stderr");
    return o;
}

// Every case must fail with a message on stderr that holds the given words, and print nothing on
// stdout. The out folder is made first, so that cases naming it aren't refused for a missing
// folder, and it is checked to be still empty after all of them.
TEST(OvKeyword, OptionsAreCheckedAndNothingIsMadeOnAnError) {
    ov::testing::TempDir dir;
    std::string out = dir / "out";
    fs::create_directories(out);
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--out", out, "--generate", "10", "--vocabulary", "-5"}, "--vocabulary takes"},
        {{"--out", out, "--generate", "10", "--vocabulary", "2000000000"}, "1 to 1000000"},
        {{"--out", out, "--generate", "abc"}, "--generate takes"},
        {{"--out", out, "--generate", "0"}, "1 to 65535"},
        {{"--out", out, "--generate", "65536"}, "1 to 65535"},
        {{"--out", out, "--generate", "5", "--seed", "banana"}, "--seed takes"},
        {{"--out", out, "--generate", "5", "--seed", "4294967296"}, "--seed takes"},
        {{"--out", out, "--generate"}, "--generate needs a value"},
        {{"--out", dir / "oot", "--generate", "5"}, "there is no folder"},
        {{"--disc", dir / "nodisc"}, "there is no folder"},
        {{"--disc", out, "--generate", "5"}, "--disc indexes the disc's own articles"},
        {{"--out", out}, "either --articles CORPUS or --generate N"},
        {{"--out", out, "--articles", dir / "missing.txt"}, "cannot open"},
        {{"--out", out, "--generate", "5", "--stopwords", dir / "none"}, "cannot open"},
        {{"--seed", "3"}, "either --disc DISC or --out DIR"},
        {{"--bogus"}, "unknown option --bogus"},
    };
    for (const Case& c : cases) {
        Outcome o = RunTool(dir, c.args);
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        EXPECT_NE(o.code, 0) << line;
        EXPECT_NE(o.err.find(c.says), std::string::npos) << line << "\n" << o.err;
        EXPECT_TRUE(o.out.empty()) << line;
    }
    EXPECT_FALSE(fs::exists(dir / "oot")) << "a mistyped folder is not made";
    EXPECT_TRUE(fs::is_empty(out)) << "nothing was written";

    Outcome help = RunTool(dir, {"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage: ovkeyword"), std::string::npos);
    EXPECT_TRUE(help.err.empty());

    // 4294967295 is the largest value that fits 32 bits and is accepted as a seed; one more is
    // refused in the cases above.
    Outcome ok = RunTool(dir, {"--out", out, "--generate", "50", "--seed", "4294967295"});
    EXPECT_EQ(ok.code, 0) << ok.err;
    for (const char* f : kSetFiles)
        EXPECT_TRUE(fs::exists(out + "/" + f)) << f;
}

// A disc made from a corpus of its own: the index holds its articles' words,
// as the store reader reads them back, and none of the built-in corpus.
TEST(OvKeyword, DiscIndexesTheArticlesOfItsOwnStore) {
    auto articles = ReadCorpus(OV_ARTICLE_CORPUS);
    ASSERT_GT(articles.size(), 3u);
    // Only the first three articles go on the disc, and the second gets a new first paragraph, so
    // its words can have come only from this disc's store and not from the corpus file.
    std::vector<ArticleSource> mine(articles.begin(), articles.begin() + 3);
    mine[1].sections[0].paragraphs[0].text = "Quokkas are small marsupials of Rottnest.";

    ov::testing::TempDir dir;
    WriteArticleDisc(mine, dir / "disc/INFO_DAT");
    Outcome o = RunTool(dir, {"--disc", dir / "disc"});
    ASSERT_EQ(o.code, 0) << o.err;
    // The documents are numbered by the title table that goes with them: an
    // article, then each of its tables.
    TitleLinkLayout layout;
    // The same layout is worked out here from the sources; the tool's document count and the
    // TITLELNK.DAT it writes must agree with it.
    ASSERT_TRUE(LayOutTitleLinks(TitledDocumentsFromArticles(mine), layout, nullptr));
    EXPECT_NE(o.out.find(std::to_string(layout.documents.size()) + " documents"), std::string::npos)
        << o.out;
    EXPECT_EQ(ov::testing::ReadHostFile(dir / "disc/INFO_DAT/TITLELNK.DAT"), layout.bytes);
    // Each document has 16 bytes in the table, starting at its number times 16. For document 4
    // that is byte 64: bytes 64 to 67 are compared with the article's rin, and 68 and 69 must be
    // zero, which tells the article from its tables. Zero means that no document matched.
    uint16_t second = 0; // the document of the second article
    for (const KeywordDocument& d : layout.documents)
        if (layout.bytes.compare(d.number * 16u, 4, reinterpret_cast<const char*>(&mine[1].rin),
                                 4) == 0 &&
            layout.bytes[d.number * 16u + 4] == 0 && layout.bytes[d.number * 16u + 5] == 0)
            second = d.number;
    ASSERT_NE(second, 0);

    // The index files are copied to where the fixture's engine looks for them, so the search below
    // reads what the tool wrote.
    KwFixture f;
    fs::create_directories(f.IndexHostFolder());
    for (const char* name : kSetFiles)
        fs::copy_file(dir / ("disc/INFO_DAT/" + std::string(name)),
                      f.IndexHostFolder() + "/" + name);
    ASSERT_TRUE(f.Start());
    KwTerm* t = kw_search("quokkas");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(kw_records(t)[0].doc, second);
    // A word of the built-in corpus that none of the three holds is not found.
    KeywordIndexBuilder all, three;
    // The first three articles go into one builder and the rest into the other, so "all" holds
    // just the articles that are not on the disc.
    for (size_t i = 0; i < articles.size(); ++i)
        (i < 3 ? three : all).Add(KeywordDocumentFromArticle(articles[i], uint16_t(i + 1)));
    auto held = three.Postings();
    int absent = 0;
    for (const auto& [word, list] : all.Postings()) {
        // Takes up to five words of more than six letters that the first three articles don't
        // have. These are the unedited articles, so a word that the edit above took out is passed
        // over as well.
        if (held.count(word) || word.size() <= 6 || absent == 5)
            continue;
        EXPECT_EQ(kw_search(word.c_str()), nullptr) << word;
        ++absent;
    }
    EXPECT_EQ(absent, 5);
}

// What the store reader gives back is what the article writer was given.
TEST(OvKeyword, RecordsReadBackGiveTheDocumentsOfTheirSources) {
    auto articles = ReadCorpus(OV_ARTICLE_CORPUS);
    ov::testing::DriveFixture drives;
    // Written through the host's path and read back below as drive D:, so the reader goes through
    // the drive mapping.
    WriteArticleDisc(articles, drives.discRoot() + "/INFO_DAT");
    std::vector<KeywordDocument> docs;
    std::string error;
    ASSERT_TRUE(ReadDiscDocuments("D:\\INFO_DAT\\", docs, &error)) << error;
    // Here a table stays a section of its article, numbered from 200, so there is one document for
    // each article; the title table in the test above gives tables documents of their own.
    ASSERT_EQ(docs.size(), articles.size());
    int tables = 0;
    for (size_t i = 0; i < docs.size(); ++i) {
        KeywordDocument want = KeywordDocumentFromArticle(articles[i], uint16_t(i + 1));
        ASSERT_EQ(docs[i].number, want.number);
        ASSERT_EQ(docs[i].sections.size(), want.sections.size()) << i;
        for (size_t s = 0; s < want.sections.size(); ++s) {
            EXPECT_EQ(docs[i].sections[s].section, want.sections[s].section) << i;
            EXPECT_EQ(docs[i].sections[s].paragraphs, want.sections[s].paragraphs) << i << "/" << s;
            tables += want.sections[s].section >= 200;
        }
    }
    // Makes sure that the comparison covered table text and not just ordinary sections.
    EXPECT_GT(tables, 0);
}

// Killed at random moments while it replaces one set with another: the
// folder holds the old set or the new one, whole; a kill while the files
// were being moved in leaves a committed set that the engine finishes before
// it reads, so it starts on the new set.
TEST(OvKeyword, KilledAtRandomTheFolderHoldsOneWholeSet) {
    ov::testing::TempDir dir;
    std::string oldSet = dir / "old", newSet = dir / "new", out = dir / "out";
    for (const std::string& d : {oldSet, newSet, out})
        fs::create_directories(d);
    const std::vector<std::string> makeOld = {"--generate", "800", "--seed", "1"};
    const std::vector<std::string> makeNew = {"--generate", "800", "--seed", "2"};
    // Takes the arguments by value, so putting the folder in front leaves makeOld and makeNew as
    // they are for the next use.
    auto with = [](std::string folder, std::vector<std::string> args) {
        args.insert(args.begin(), {"--out", folder});
        return args;
    };
    ASSERT_EQ(RunTool(dir, with(oldSet, makeOld)).code, 0);
    // The time of one undisturbed run sets the scale for the moments of the kills below.
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(RunTool(dir, with(newSet, makeNew)).code, 0);
    auto whole = std::chrono::steady_clock::now() - t0;
    auto bytesOf = [](const std::string& folder) {
        std::vector<std::string> b;
        for (const char* f : kSetFiles)
            b.push_back(ov::testing::ReadHostFile(folder + "/" + f));
        return b;
    };
    const auto oldBytes = bytesOf(oldSet), newBytes = bytesOf(newSet);

    // The fixed seed repeats the same fractions in every test run; where a kill lands still
    // depends on the speed of the machine.
    std::mt19937 rng(20010);
    int sawOld = 0, sawNew = 0, sawMixed = 0;
    for (int round = 0; round < 8; ++round) {
        // Each round ends with the new set in the folder, so the old one has to be put back first.
        for (size_t i = 0; i < oldBytes.size(); ++i)
            ov::testing::WriteHostFile(out + "/" + kSetFiles[i], oldBytes[i]);
        // Waits between 0.2 and 1.1 of a whole run: if that took 100 ms, the kill comes after 20
        // to 110 ms. Beyond 1.0 the tool may already have finished, which must leave the new set.
        auto wait = std::chrono::duration_cast<std::chrono::microseconds>(whole) *
                    std::uniform_real_distribution<double>(0.2, 1.1)(rng);
        pid_t pid = Spawn(with(out, makeNew), dir / "kill.out", dir / "kill.err");
        ::usleep(static_cast<useconds_t>(wait.count()));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);

        auto now = bytesOf(out);
        // (Both sets have the same stop words.)
        int asOld = 0, asNew = 0, either = 0;
        // A file equal in both sets counts for both. If KEYWORD.LST alone has been moved in and
        // only the stop words are the same, asOld is 5, asNew is 2 and either is 6.
        for (size_t i = 0; i < now.size(); ++i) {
            asOld += now[i] == oldBytes[i];
            asNew += now[i] == newBytes[i];
            either += now[i] == oldBytes[i] || now[i] == newBytes[i];
        }
        std::string stage = out + "/" + kIndexStagingFolder;
        // Goes by the files in the folder alone, so a run stopped after the commit mark but before
        // the first move counts as old too.
        if (asOld == 6) {
            ++sawOld;
        } else if (asNew == 6) {
            ++sawNew;
        } else {
            // Caught while moving in: every file is one or the other, and the commit mark is set.
            EXPECT_EQ(either, 6) << round;
            EXPECT_TRUE(fs::exists(stage + "/COMMIT")) << round;
            KwFixture f;
            // Makes the output folder drive O: and points the engine there, so that it starts on
            // the very folder the killed run left.
            f.Drives().table().Set({'O', out, pl::DriveKind::Fixed, "", ""});
            f.Drives().Apply();
            ov::testing::FakeLocator locator("O:\\");
            EXPECT_TRUE(f.Start()) << round;
            EXPECT_TRUE(f.messages.empty()) << round << ": " << f.messages.front();
            kw_end();
            // Starting the engine must have moved in the remaining files and removed the staging
            // folder.
            EXPECT_EQ(bytesOf(out), newBytes) << round;
            EXPECT_FALSE(fs::exists(stage)) << round;
            // With the set already finished, a further call has nothing to do and must still
            // report success.
            IndexSetFiles runtime;
            std::string error;
            EXPECT_TRUE(FinishIndexSet("O:\\", runtime, &error)) << error << " (nothing left)";
            ++sawMixed;
        }
        // The next run clears what a stopped one left.
        ASSERT_EQ(RunTool(dir, with(out, makeNew)).code, 0);
        // Whatever state the kill left, an ordinary run afterwards must end with the complete new
        // set and no staging folder.
        EXPECT_EQ(bytesOf(out), newBytes);
        EXPECT_FALSE(fs::exists(stage)) << round;
    }
    // How the rounds divide among the three states depends on timing, so only their sum is
    // checked.
    EXPECT_EQ(sawOld + sawNew + sawMixed, 8);
}

// The state a kill while moving in leaves, however far it had come: the
// commit mark set and some of the new files already over the old ones. The
// engine finishes the set before it reads and starts on the new one.
TEST(OvKeyword, ASetStoppedWhileMovingInIsFinishedByTheEngine) {
    ov::testing::TempDir dir;
    const std::string oldSet = dir / "old", newSet = dir / "new";
    for (const std::string& d : {oldSet, newSet})
        fs::create_directories(d);
    ASSERT_EQ(RunTool(dir, {"--out", oldSet, "--generate", "200", "--seed", "1"}).code, 0);
    ASSERT_EQ(RunTool(dir, {"--out", newSet, "--generate", "200", "--seed", "2"}).code, 0);
    // No file moved yet, half of them, and all but the last.
    for (size_t moved : {size_t(0), size_t(3), std::size(kSetFiles) - 1}) {
        SCOPED_TRACE(moved);
        const std::string out = dir / ("out" + std::to_string(moved));
        const std::string stage = out + "/" + kIndexStagingFolder;
        fs::create_directories(stage);
        std::string mark;
        for (size_t i = 0; i < std::size(kSetFiles); ++i) {
            const std::string name = kSetFiles[i];
            fs::copy_file(oldSet + "/" + name, out + "/" + name);
            // The new file goes over the old one if it counts as moved, otherwise into the staging
            // folder. With moved at 3, the first three names are new in the output folder and the
            // last three wait in staging. Overwriting is needed because the old file was copied
            // there just before.
            fs::copy_file(newSet + "/" + name, i < moved ? out + "/" + name : stage + "/" + name,
                          fs::copy_options::overwrite_existing);
            // The mark names all six files, one to a line, including those no longer in staging,
            // so finishing has to accept that a listed file has already been moved.
            mark += name + "\n";
        }
        ov::testing::WriteHostFile(stage + "/COMMIT", mark);
        KwFixture f;
        f.Drives().table().Set({'O', out, pl::DriveKind::Fixed, "", ""});
        f.Drives().Apply();
        ov::testing::FakeLocator locator("O:\\");
        EXPECT_TRUE(f.Start());
        EXPECT_TRUE(f.messages.empty()) << f.messages.front();
        kw_end();
        // Every file must now be the new one, both those moved beforehand and those the engine had
        // to move.
        for (const char* name : kSetFiles)
            EXPECT_EQ(ov::testing::ReadHostFile(out + "/" + name),
                      ov::testing::ReadHostFile(newSet + "/" + name))
                << name;
        EXPECT_FALSE(fs::exists(stage));
    }
}

} // namespace
