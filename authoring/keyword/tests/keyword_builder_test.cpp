#include <gtest/gtest.h>

#include <string>

#include "authoring/keyword/KeywordCorpus.h"
#include "authoring/keyword/KeywordIndexBuilder.h"
#include "testing/drive_fixture.h"
#include "testing/temp_dir.h"

using namespace ov::authoring;

namespace {

TEST(KeywordIndexBuilder, PositionsAndLocationsFollowTheText) {
    KeywordIndexBuilder b;
    b.Add(KeywordDocument{7, {KeywordSection{2, {"The cat's hat. A dog", "U.S.A. in 1999."}}}});
    auto p = b.Postings();
    ASSERT_TRUE(p.count("CAT"));
    ASSERT_TRUE(p.count("USA"));
    ASSERT_TRUE(p.count("1999"));
    EXPECT_FALSE(p.count("THE")) << "a stop word is not stored";
    // "The" takes word 0, so "cat's" is word 1 of sentence 0 in paragraph 0 of sub-heading 2.
    EXPECT_EQ(p["CAT"][0].position, PackIndexPosition(1, 0, 0, 2));
    EXPECT_EQ(p["CAT"][0].location, PackTextLocation(2, 4, 5));
    EXPECT_EQ(p["DOG"][0].position, PackIndexPosition(1, 1, 0, 2));
    EXPECT_EQ(p["USA"][0].position, PackIndexPosition(0, 0, 1, 2));
    EXPECT_EQ(p["USA"][0].location, PackTextLocation(2, 20, 6)); // offsets run on across paragraphs
    EXPECT_EQ(p["1999"][0].position, PackIndexPosition(2, 0, 1, 2));
}

TEST(KeywordIndexBuilder, WritesPagedListsAndMasterIndexes) {
    ov::testing::DriveFixture drives;
    std::string dir = drives.cRoot();
    KeywordIndexBuilder b;
    for (const auto& d : GenerateKeywordCorpus({300, 2000, 3}))
        b.Add(d);
    std::string error;
    ASSERT_TRUE(b.Write("C:\\", &error)) << error;
    EXPECT_FALSE(b.Write("C:\\NOSUCH", &error)) << "a missing folder is not made";
    std::string lst = ov::testing::ReadHostFile(dir + "/KEYWORD.LST");
    std::string ndx = ov::testing::ReadHostFile(dir + "/KWMST.NDX");
    ASSERT_GT(lst.size(), 1024u * 10);
    EXPECT_EQ(lst.size() % 1024, 0u);
    EXPECT_EQ(ndx.size(), lst.size() / 1024 * 6);
    EXPECT_EQ(ndx[0], 0);
    size_t records = 0;
    for (const auto& [w, v] : b.Postings())
        records += v.size();
    // The records, then the set's stamp record.
    EXPECT_EQ(ov::testing::ReadHostFile(dir + "/OCCURENC.LST").size(), (records + 1) * 10);
    EXPECT_EQ(ov::testing::ReadHostFile(dir + "/dropword.lst").substr(0, 3), "A\r\n");
}

} // namespace
