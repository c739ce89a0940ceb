/*
 * Checks the title table byte by byte and the document numbers that follow from it. Doc builds
 * small inputs, and U32 reads a key back from the bytes. The offsets in the checks come from the
 * record's form: a unit of 16 bytes, the key at 0, the parent at 4 and the title at 6. Further
 * tests cover the cut of long titles, running out of numbers and a large generated corpus.
 */
#include <gtest/gtest.h>

#include "authoring/title/TitleLinkWriter.h"
#include "authoring/title/TitledCorpus.h"

using namespace ov::authoring;

namespace {

// The tables argument gives titles by table index and may be shorter than the list of table
// sections.
TitledDocument Doc(uint32_t rin, const std::string& title, std::vector<int> sections,
                   std::vector<std::string> tables = {}) {
    TitledDocument d;
    d.rin = rin;
    d.title = title;
    d.tableTitles = std::move(tables);
    for (int s : sections)
        d.document.sections.push_back({s, {"text"}});
    return d;
}

// Low byte first; the casts to unsigned keep bytes above 127 from spreading into the higher ones.
uint32_t U32(const std::string& s, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}

TEST(TitleLinks, DocumentsAreNumberedByTheirRecords) {
    TitleLinkLayout out;
    std::string error;
    ASSERT_TRUE(LayOutTitleLinks({Doc(100001, "Basalt", {0, 1, 200, 201}, {"Values", ""}),
                                  Doc(100002, "A title of some thirty letters", {0})},
                                 out, &error))
        << error;
    // Unit 0 is no document; Basalt 1, its tables 2 and 3, then the long title at 4.
    ASSERT_EQ(out.documents.size(), 4u);
    EXPECT_EQ(out.documents[0].number, 1);
    // Sections 0 and 1 stay with the article; 200 and 201 become documents of their own.
    EXPECT_EQ(out.documents[0].sections.size(), 2u);
    EXPECT_EQ(out.documents[1].number, 2);
    ASSERT_EQ(out.documents[1].sections.size(), 1u);
    EXPECT_EQ(out.documents[1].sections[0].section, 200);
    EXPECT_EQ(out.documents[2].number, 3);
    EXPECT_EQ(out.documents[3].number, 4);
    // One empty unit, three records of one unit each, then 6 + 30 + 2 = 38 bytes padded to 48,
    // three units: seven in all.
    ASSERT_EQ(out.bytes.size(), 16u * 7);
    EXPECT_EQ(U32(out.bytes, 16), 100001u);
    // The title of unit 1 starts at 16 + 6 = 22; in the same way 38, 54 and 70 belong to units 2,
    // 3 and 4.
    EXPECT_EQ(out.bytes.substr(22, 8), "Basalt\r\n");
    EXPECT_EQ(U32(out.bytes, 32), 100001u);
    EXPECT_EQ(static_cast<unsigned char>(out.bytes[36]), 1); // parent: Basalt's document
    EXPECT_EQ(out.bytes.substr(38, 6), "Values");
    EXPECT_EQ(out.bytes.substr(54, 6), "Basalt"); // a table without a title takes the article's
    EXPECT_EQ(U32(out.bytes, 64), 100002u);
    EXPECT_EQ(out.bytes.substr(70, 32), "A title of some thirty letters\r\n");
}

TEST(TitleLinks, TitlesAreOneLineOfAtMost255Characters) {
    TitleLinkLayout out;
    ASSERT_TRUE(LayOutTitleLinks({Doc(1, std::string(300, 'x') + "\r\ny", {0})}, out, nullptr));
    // The line end comes straight after the 255th character, at byte 277.
    EXPECT_EQ(out.bytes.substr(16 + 6 + 255, 2), "\r\n");
    EXPECT_EQ(out.bytes.size() % 16, 0u);
}

TEST(TitleLinks, RefusesMoreDocumentsThanNumbers) {
    // Each record takes 6 + 19 + 2 = 27 bytes, so two units. 40,000 documents would fit the
    // numbers by count, but the 32,768th would start at unit 65,535, one past the highest number.
    std::vector<TitledDocument> docs(40000, Doc(1, "A title of twenty!!", {0}));
    TitleLinkLayout out;
    std::string error;
    EXPECT_FALSE(LayOutTitleLinks(docs, out, &error));
    EXPECT_NE(error.find("65534"), std::string::npos) << error;
    // A refused layout is left empty, without the documents placed before the failure.
    EXPECT_TRUE(out.documents.empty());
}

TEST(TitleLinks, TwentyThousandGeneratedDocumentsFit) {
    auto docs = GenerateTitledCorpus({20000, 8000, 42});
    TitleLinkLayout out;
    std::string error;
    ASSERT_TRUE(LayOutTitleLinks(docs, out, &error)) << error;
    // Tables count as documents too, so there may be more than 20,000.
    EXPECT_GE(out.documents.size(), 20000u);
}

} // namespace
