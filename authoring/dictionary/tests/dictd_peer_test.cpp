// Our look-up beside dictd serving the same database on 127.0.0.1: for
// 10,000 headwords drawn from its index, the entry we land on must be one of
// the definitions dictd gives for the word, after our style conversion. The
// misses are counted by their reason and listed.
#include <gtest/gtest.h>

#include <map>

#include "authoring/dictionary/GcideStyle.h"
#include "authoring/dictionary/tests/GcideFiles.h"
#include "dictionary/engine/DictionarySearch.h"
#include "testing/dictd_peer.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeLocator.h"
#include "testing/fakes/RecordingMessageBox.h"
#include "testing/temp_dir.h"

using namespace ov::testing;

namespace {

TEST(DictdPeer, LookUpsLandOnTheDefinitionsDictdGives) {
    const std::string dir = OV_GCIDE_DIR;
    if (!HostFileExists(dir + "/dicmain.ndx") || !HostFileExists(kDictdProgram))
        GTEST_SKIP() << "needs the converted dictionary and dictd";
    DriveFixture drives;
    drives.table().Set({'G', dir, pl::DriveKind::Fixed, "", ""});
    drives.Apply();
    FakeLocator locator("G:\\");
    RecordingMessageBox boxes;
    TempDir serverFolder;
    DictdPeer dictd(OV_GCIDE_BASE, serverFolder.path());
    ASSERT_TRUE(dictd.Ready()) << ReadWhole(serverFolder / "state/dictd.log");

    const std::string defs = ReadWhole(dir + "/DICTDEFS.ROM");
    const auto keys = MainIndexKeys(ReadWhole(dir + "/dicmain.ndx"));
    const auto all = DictdWords(std::string(OV_GCIDE_BASE) + ".index");
    const size_t want = 10000;
    ASSERT_GT(all.size(), want);
    CDictionarySearch engine;
    std::map<std::string, std::vector<std::string>> misses;
    size_t asked = 0, hits = 0;
    for (size_t i = 0; i < want; ++i) {
        const std::string& word = all[i * all.size() / want];
        ++asked;
        const DWORD offset = engine.Search(word.c_str());
        const size_t end = defs.find("\n\xCA\n", offset);
        ASSERT_NE(end, std::string::npos);
        const std::string ours = defs.substr(offset, end - offset);
        const auto theirs = dictd.Define(word);
        bool hit = false;
        for (const std::string& t : theirs)
            hit = hit || ov::authoring::StyleDictdDefinition(t, word).text == ours;
        if (hit) {
            ++hits;
            continue;
        }
        const std::string key = dict::NormalizeKey(word);
        bool exact = false;
        for (auto [it, last] = keys.equal_range(key); it != last; ++it)
            exact = exact || it->second == offset;
        const char* why = theirs.empty() ? "dictd has no definition for the word as written"
                          : key.empty()  ? "no letters or digits: our key is empty"
                          : exact ? "the word shares our key with a headword dictd tells apart"
                                  : "landed on a nearest entry";
        misses[why].push_back(word);
    }
    ASSERT_TRUE(dictd.Ready());
    std::string report;
    for (const auto& [why, words] : misses) {
        report += std::to_string(words.size()) + " x " + why + ":";
        for (size_t k = 0; k < words.size() && k < 12; ++k)
            report += " \"" + words[k] + "\"";
        report += "\n";
    }
    std::printf("%zu of %zu look-ups land on dictd's definition\n%s", hits, asked, report.c_str());
    RecordProperty("hits", static_cast<int>(hits));
    // Every miss has a reason that is not ours to mend: nothing lands on a
    // nearest entry, and at least 99% are hits.
    EXPECT_EQ(misses.count("landed on a nearest entry"), 0u) << report;
    EXPECT_GE(hits * 100, asked * 99) << report;
    EXPECT_TRUE(boxes.boxes.empty());
}

} // namespace
