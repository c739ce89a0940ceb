// The writer's files pass the program's checksum check, keep their sections
// apart, and refuse values the reader would split or skip.
#include "authoring/articleupdate/ArticleUpdateWriter.h"
#include "core/app/TextFile.h"
#include "testing/drive_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace ov::authoring {
namespace {

ArticleUpdateSource Sample() {
    ArticleUpdateSource s;
    s.articles = {{"Comets", "000123", {"up000001", "up000002"}}};
    // The second update has no text, which is allowed; its line then ends in a bar.
    s.updates = {{"up000001", "Tail", "<P>A tail.<P>"}, {"up000002", "Orbit", ""}};
    return s;
}

TEST(ArticleUpdateWriter, WritesSectionsAndAChecksumTheProgramAccepts) {
    const std::string text = ArticleUpdateText(Sample());
    // Only the part before the checksum line is compared as text. The checksum itself is judged by
    // the program's own check below.
    EXPECT_EQ(text.substr(0, text.find("CHECKSUM:")),
              "Comets|000123|up000001|up000002\r\n\r\nup000001|Tail|<P>A tail.<P>\r\n"
              "up000002|Orbit|\r\n");
    testing::DriveFixture drives;
    drives.File('C', "OV01K7MS/up200101.001", text);
    EXPECT_TRUE(VerifyFileChecksum("C:\\OV01K7MS\\up200101.001"));
    std::string broken = text;
    // Changes one letter, "Comets" to "ComXts", and leaves the old checksum in place, so the check
    // must fail.
    broken[3] = 'X';
    drives.File('C', "OV01K7MS/up200101.002", broken);
    EXPECT_FALSE(VerifyFileChecksum("C:\\OV01K7MS\\up200101.002"));
}

TEST(ArticleUpdateWriter, RefusesWhatTheReaderWouldMisread) {
    const struct {
        const char* what;
        // Each case spoils one field of a fresh sample, so a throw can come only from that field.
        // The lambdas capture nothing, which lets them be stored as plain function pointers.
        void (*spoil)(ArticleUpdateSource&);
    } cases[] = {
        {"pipe in title", [](ArticleUpdateSource& s) { s.updates[0].title = "a|b"; }},
        {"line end in text", [](ArticleUpdateSource& s) { s.updates[0].text = "a\nb"; }},
        {"empty article code", [](ArticleUpdateSource& s) { s.articles[0].articleCode = ""; }},
        {"comment heading", [](ArticleUpdateSource& s) { s.articles[0].heading = ";x"; }},
        {"checksum heading", [](ArticleUpdateSource& s) { s.articles[0].heading = "Checksums"; }},
    };
    for (const auto& c : cases) {
        ArticleUpdateSource s = Sample();
        c.spoil(s);
        EXPECT_THROW(ArticleUpdateText(s), std::invalid_argument) << c.what;
    }
}

TEST(ArticleUpdateWriter, GeneratesFilesOfTheAskedSize) {
    // The size is met only roughly: article lines come on top of the shared size, and each text
    // can overrun by part of a word. The test therefore allows a tenth either way.
    const ArticleUpdateSource s = GenerateArticleUpdates(200000, 40, 100000, 1);
    const size_t size = ArticleUpdateText(s).size();
    EXPECT_GT(size, 180000u);
    EXPECT_LT(size, 220000u);
    EXPECT_EQ(s.articles.size(), 40u);
    EXPECT_EQ(ArticleUpdateFileName(2001, 7, 2), "up200107.002");
}

} // namespace
} // namespace ov::authoring
