// The engine and the document on the whole collaborative dictionary as the
// build converted it: sampled index words land on an entry of their own key,
// a look-up reads at most three ranges, and the entries read back whole.
#include <gtest/gtest.h>

#include <cctype>

#include "authoring/dictionary/tests/GcideFiles.h"
#include "dictionary/engine/DictionaryDoc.h"
#include "dictionary/engine/DictionarySearch.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeLocator.h"
#include "testing/fakes/RecordingMessageBox.h"
#include "testing/temp_dir.h"

using namespace ov::testing;

namespace {

// Presents the converted dictionary's folder as drive G:, where the locator points, so the engine
// opens the real files by their usual names.
class GcideTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Skipping in SetUp also keeps the test body from running, so the bodies can count on the
        // files.
        if (!HostFileExists(std::string(OV_GCIDE_DIR) + "/dicmain.ndx"))
            GTEST_SKIP() << "no converted dictionary (dict-gcide not installed)";
        drives.table().Set({'G', OV_GCIDE_DIR, pl::DriveKind::Fixed, "", ""});
        drives.Apply();
    }
    DriveFixture drives;
    FakeLocator locator{"G:\\"};
    RecordingMessageBox boxes;
};

TEST_F(GcideTest, SampledWordsLandOnAnEntryOfTheirOwnKey) {
    const std::string dir = OV_GCIDE_DIR;
    const auto keys = MainIndexKeys(ReadWhole(dir + "/dicmain.ndx"));
    const std::string defs = ReadWhole(dir + "/DICTDEFS.ROM");
    const auto words = DictdWords(std::string(OV_GCIDE_BASE) + ".index");
    ASSERT_GT(words.size(), 100000u);
    CDictionarySearch engine;
    size_t checked = 0, maxRead = 0;
    // A step of 97 spreads the sample over the whole index without looking up each word.
    for (size_t i = 0; i < words.size(); i += 97) {
        const std::string key = dict::NormalizeKey(words[i]);
        // A word without letters or digits has an empty key, so no entry can be its own.
        if (key.empty())
            continue;
        const DWORD offset = engine.Search(words[i].c_str());
        ASSERT_LT(offset, defs.size());
        ASSERT_EQ(static_cast<unsigned char>(defs[offset]), dict::kEntryMark) << words[i];
        // Several entries may share one key, and the search may land on whichever it likes of
        // them.
        bool ofKey = false;
        for (auto [it, end] = keys.equal_range(key); it != end; ++it)
            ofKey = ofKey || it->second == offset;
        EXPECT_TRUE(ofKey) << words[i];
        maxRead = std::max<size_t>(maxRead, engine.GetTrace().bytesRead);
        ++checked;
    }
    // Guards against passing on too small a sample: 2001 checks at this step need more than 194000
    // words.
    EXPECT_GT(checked, 2000u);
    // Three ranges of at most 65500 bytes make 196500, the most a single look-up may read.
    EXPECT_LE(maxRead, 3u * 65500u);
    EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(GcideTest, EntriesReadBackAndTheWordListRunsInOrder) {
    CDictionarySearch engine;
    CDictionaryDoc doc;
    doc.PositionAt(static_cast<long>(engine.Search("cat")));
    CDictionaryWordLine* lines = doc.ReadDefinitionLines(FALSE);
    ASSERT_GE(lines->m_lastEntry.GetSize(), 2);
    // The headword found is kept by the class, not by doc, and the next Find call replaces it, so
    // it is read straight afterwards.
    CDictionaryDoc::FindDefinitionHeadword({lines->m_lastEntry[0]}, 0);
    EXPECT_EQ(dict::NormalizeKey(std::string(CDictionaryDoc::GetTopHeadword())), "CAT");
    // Twenty headwords on from "walk", in key order.
    doc.PositionAt(static_cast<long>(engine.Search("walk")));
    std::string previous;
    // Each call reads one headword and moves on, so repeating it walks the list.
    for (int i = 0; i < 20; ++i) {
        CDictionaryWordListLine* l = doc.ReadWordListLine(FALSE);
        ASSERT_EQ(l->m_lines.GetSize(), 1);
        CDictionaryDoc::FindWordListHeadword({l->m_lines[0]}, 0);
        const std::string key = dict::NormalizeKey(std::string(CDictionaryDoc::GetTopHeadword()));
        // Equal keys are allowed, as neighbouring entries can have the same headword.
        EXPECT_LE(previous, key);
        previous = key;
    }
    // The thumb at the bottom finds an entry near the end; "z-zero" a Z word.
    doc.SeekProportional(20, 20);
    EXPECT_FALSE(CDictionaryDoc::GetTopHeadword().IsEmpty());
    doc.PositionAt(static_cast<long>(engine.Search("z-zero")));
    lines = doc.ReadDefinitionLines(FALSE);
    CDictionaryDoc::FindDefinitionHeadword({lines->m_lastEntry[0]}, 0);
    // Only the first letter is checked, since "z-zero" need not be a headword itself: the search
    // then lands on a near one.
    EXPECT_EQ(std::toupper(static_cast<unsigned char>(CDictionaryDoc::GetTopHeadword()[0])), 'Z');
}

} // namespace
