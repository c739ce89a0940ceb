// ovarticles as a user runs it: its options, a full disk, and a run killed at
// random moments, after which the disc holds the old pair of OV.DAT and
// ROM_LINK.DAT, the new pair, or (for a moment between the two renames) a
// pair that a loader refuses.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "core/data/RomLinkRecord.h"
#include "testing/run_program.h"
#include "testing/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// ROM_LINK.DAT's records, as a loader would read them.
std::vector<RomLinkRecord> ParseLinks(const std::string& text) {
    std::vector<RomLinkRecord> out;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(from, end - from);
        from = end + 1;
        std::vector<long> f;
        for (size_t a = 0; a <= line.size();) {
            const size_t bar = line.find('|', a);
            f.push_back(std::strtol(line.substr(a, bar - a).c_str(), nullptr, 10));
            if (bar == std::string::npos)
                break;
            a = bar + 1;
        }
        if (f.size() != 7)
            continue;
        RomLinkRecord r{};
        r.nRin = static_cast<INT32>(f[0]);
        r.chDisc = static_cast<char>('0' + f[1]);
        r.chMediaType = static_cast<char>('0' + f[2]);
        r.chLinked = static_cast<char>('0' + f[3]);
        r.chDiscNumber = static_cast<char>('0' + f[4]);
        r.dwLocation = static_cast<DWORD>(f[5]) | static_cast<DWORD>(f[6]) << 24;
        out.push_back(r);
    }
    return out;
}

bool Fits(const std::string& links, const std::string& store) {
    const auto records = ParseLinks(links);
    return !records.empty() && RomLinksFitStore(records.data(), records.size(), store.size());
}

struct Pair {
    std::string store, links;
    bool operator==(const Pair& o) const { return store == o.store && links == o.links; }
};

Pair PairIn(const std::string& folder) {
    return {ov::testing::ReadHostFile(folder + "/OV.DAT"),
            ov::testing::ReadHostFile(folder + "/ROM_LINK.DAT")};
}

// A corpus of the first n articles of the repository's, one title changed
// (keeping its length) when `variant` is set.
std::string Corpus(const ov::testing::TempDir& dir, const std::string& name, int n, bool variant) {
    const std::string folder = dir / name;
    fs::create_directories(folder);
    int k = 0;
    for (const auto& e : fs::directory_iterator(OV_ARTICLE_CORPUS)) {
        if (e.path().extension() != ".art" || k++ >= n)
            continue;
        std::string text = ov::testing::ReadHostFile(e.path().string());
        if (variant && k == 1)
            text.replace(text.find("title: ") + 7, 1, "Z");
        ov::testing::WriteHostFile(folder + "/" + e.path().filename().string(), text);
    }
    fs::copy(std::string(OV_ARTICLE_CORPUS) + "/pictures", folder + "/pictures");
    return folder;
}

ov::testing::ProgramRun Tool(const ov::testing::TempDir& dir, const std::vector<std::string>& args,
                             long long fullDiskAfter = -1) {
    return ov::testing::RunProgram(OVARTICLES, args, dir.path(), fullDiskAfter);
}

TEST(OvArticles, OptionsAreCheckedAndNothingIsWrittenOnAMistake) {
    ov::testing::TempDir dir;
    const std::string disc = dir / "disc";
    fs::create_directories(disc);
    ov::testing::WriteHostFile(dir / "bad/a.art",
                               "rin: 5\nedition: 10000\ntitle: T\nsection: S\nText.\n");
    fs::create_directories(dir / "empty");
    struct Case {
        std::vector<std::string> args;
        int code;
        const char* says;
    } cases[] = {
        {{"--disc", dir / "dsic"}, 2, "there is no folder"},
        {{"--out", dir / "typo/out"}, 2, "there is no folder"},
        {{"--rcv", dir / "typo/rcv"}, 2, "there is no folder"},
        {{"--corpus", dir / "none", "--disc", disc}, 2, "there is no folder"},
        {{"--disc", disc, "--out", disc}, 2, "give one of"},
        {{}, 2, "give one of"},
        {{"--disc"}, 2, "--disc needs a value"},
        {{"--disc", disc, "--fast"}, 2, "unknown argument --fast"},
        {{"--corpus", dir / "bad", "--disc", disc}, 1, "a.art:2: the edition must be"},
        {{"--corpus", dir / "empty", "--disc", disc}, 1, "holds no article"},
    };
    for (const Case& c : cases) {
        const auto run = Tool(dir, c.args);
        EXPECT_EQ(run.code, c.code) << c.says;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_FALSE(fs::exists(dir / "dsic"));
        EXPECT_FALSE(fs::exists(dir / "typo"));
        EXPECT_FALSE(fs::exists(disc + "/INFO_DAT/OV.DAT")) << c.says;
    }
    // Seed folders are made, once; their parent must exist.
    EXPECT_EQ(Tool(dir, {"--seeds", dir / "typo/r", dir / "typo/s"}).code, 2);
    EXPECT_FALSE(fs::exists(dir / "typo"));
    for (int twice = 0; twice < 2; ++twice)
        EXPECT_EQ(Tool(dir, {"--seeds", dir / "records", dir / "stores"}).code, 0) << twice;
    EXPECT_FALSE(fs::is_empty(dir / "records"));
    const auto help = Tool(dir, {"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out.rfind("usage: ovarticles", 0), 0u);
}

TEST(OvArticles, AFullDiskLeavesTheOldPair) {
    ov::testing::TempDir dir;
    const std::string out = dir / "out";
    fs::create_directories(out);
    ASSERT_EQ(Tool(dir, {"--corpus", Corpus(dir, "a", 4, false), "--out", out}).code, 0);
    const Pair old = PairIn(out);
    const auto full = Tool(dir, {"--out", out}, 2000); // the whole corpus: some 24 KB
    EXPECT_EQ(full.code, 1);
    EXPECT_NE(full.err.find("cannot write " + out + "/OV.DAT"), std::string::npos) << full.err;
    EXPECT_TRUE(PairIn(out) == old);
    for (const auto& e : fs::directory_iterator(out))
        EXPECT_TRUE(e.path().filename() == "OV.DAT" || e.path().filename() == "ROM_LINK.DAT")
            << e.path();
}

TEST(OvArticles, TheHalfwayPairOfEveryKindOfChangeIsRefused) {
    // Between the two renames one file is new, one old: whichever the order
    // leaves there must not pass for a pair.
    ov::testing::TempDir dir;
    const std::string base = Corpus(dir, "base", 6, false), same = Corpus(dir, "same", 6, true),
                      bigger = Corpus(dir, "bigger", 9, false),
                      smaller = Corpus(dir, "smaller", 3, false);
    for (const std::string& next : {same, bigger, smaller, base}) {
        const std::string out = dir / ("out-" + fs::path(next).filename().string());
        fs::create_directories(out);
        ASSERT_EQ(Tool(dir, {"--corpus", base, "--out", out}).code, 0);
        const Pair old = PairIn(out);
        ASSERT_EQ(Tool(dir, {"--corpus", next, "--out", out}).code, 0);
        const Pair now = PairIn(out);
        EXPECT_TRUE(Fits(old.links, old.store));
        EXPECT_TRUE(Fits(now.links, now.store));
        EXPECT_NE(now.store.size(), old.store.size()) << next; // the same size is made to differ
        // A bigger store goes in after its table, a smaller one before it.
        const bool grows = now.store.size() > old.store.size();
        EXPECT_FALSE(grows ? Fits(now.links, old.store) : Fits(old.links, now.store)) << next;
    }
}

TEST(OvArticles, KilledAtRandomTheDiscHoldsOneWholePairOrARefusedOne) {
    ov::testing::TempDir dir;
    const std::vector<std::string> corpora = {
        Corpus(dir, "base", 24, false), Corpus(dir, "same", 24, true),
        Corpus(dir, "bigger", 32, false), Corpus(dir, "smaller", 16, false)};
    const std::string out = dir / "out";
    fs::create_directories(out);
    // How long a whole run takes, to kill within it.
    const auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(Tool(dir, {"--corpus", corpora[0], "--out", out}).code, 0);
    const auto runTime = std::chrono::steady_clock::now() - t0;
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    int sawOld = 0, sawNew = 0, sawRefused = 0;
    for (int round = 0; round < 30; ++round) {
        const std::string& from = corpora[static_cast<size_t>(round) % corpora.size()];
        const std::string& to =
            corpora[(static_cast<size_t>(round) + 1 + rng() % 3) % corpora.size()];
        ASSERT_EQ(Tool(dir, {"--corpus", from, "--out", out}).code, 0);
        const Pair old = PairIn(out);
        const pid_t pid = ov::testing::StartProgram(OVARTICLES, {"--corpus", to, "--out", out},
                                                    dir / "stdout", dir / "stderr");
        ASSERT_GT(pid, 0);
        const auto delay = std::chrono::duration_cast<std::chrono::microseconds>(runTime) *
                           static_cast<long>(rng() % 1200) / 1000;
        std::this_thread::sleep_for(delay);
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        const Pair seen = PairIn(out);
        if (seen == old) {
            ++sawOld;
        } else if (Fits(seen.links, seen.store)) {
            // Not the old pair and accepted: it must be the new one, whole.
            const std::string check = dir / "check";
            fs::create_directories(check);
            ASSERT_EQ(Tool(dir, {"--corpus", to, "--out", check}).code, 0);
            // The new pair may carry the blank block in front that the old size asked for.
            const Pair fresh = PairIn(check);
            EXPECT_TRUE(seen.store.size() == fresh.store.size() ||
                        seen.store.size() == fresh.store.size() + 512)
                << round;
            EXPECT_EQ(seen.store.substr(seen.store.size() - fresh.store.size()), fresh.store)
                << round;
            fs::remove_all(check);
            ++sawNew;
        } else {
            // Caught between the renames: one file new, one old, and refused.
            EXPECT_TRUE(seen.store == old.store || seen.links == old.links) << round;
            ++sawRefused;
        }
        // The next whole run puts a good pair in place and leaves nothing behind.
        ASSERT_EQ(Tool(dir, {"--corpus", to, "--out", out}).code, 0);
        const Pair after = PairIn(out);
        EXPECT_TRUE(Fits(after.links, after.store));
        for (const auto& e : fs::directory_iterator(out))
            EXPECT_EQ(e.path().filename().string().find(".~"), std::string::npos) << e.path();
    }
    EXPECT_EQ(sawOld + sawNew + sawRefused, 30);
    std::printf("killed ovarticles: %d old pairs, %d new pairs, %d refused halfway pairs\n", sawOld,
                sawNew, sawRefused);
}

} // namespace
