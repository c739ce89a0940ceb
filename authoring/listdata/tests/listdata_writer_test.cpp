// The list data writer: the record lines of the three layouts, what it
// refuses to write, the index, and the tool.
#include "authoring/listdata/ListDataWriter.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ov::authoring;

namespace {

TEST(ListDataWriter, WritesTheThreeLayouts) {
    const ListRecord r{"US", 4012345, "CA", 12, -7, 3, "Los Angeles", "PST", "Golden Gate"};
    EXPECT_EQ(FormatListLine(ListLayout::Places, r), "US|4012345|CA|12|-7|3|Golden Gate");
    EXPECT_EQ(FormatListLine(ListLayout::Distances, r),
              "US|4012345|CA|12|-7|3|Los Angeles|PST|Golden Gate");
    EXPECT_EQ(FormatListLine(ListLayout::Browse, r), "US|4012345|CA|Golden Gate");
}

TEST(ListDataWriter, RefusesFieldsTheReaderWouldMisread) {
    const struct {
        const char* what;
        ListRecord record;
    } cases[] = {
        {"empty code", {"", 1, "X", 0, 0, 0, "", "", "t"}},
        {"code of four", {"ABCD", 1, "X", 0, 0, 0, "", "", "t"}},
        {"bar in a code", {"A|", 1, "X", 0, 0, 0, "", "", "t"}},
        {"bar in the title", {"A", 1, "X", 0, 0, 0, "", "", "a|b"}},
        {"line end in the title", {"A", 1, "X", 0, 0, 0, "", "", "a\nb"}},
        {"empty title", {"A", 1, "X", 0, 0, 0, "", "", ""}},
        {"title of 100", {"A", 1, "X", 0, 0, 0, "", "", std::string(100, 't')}},
    };
    for (const auto& c : cases)
        EXPECT_THROW(FormatListLine(ListLayout::Places, c.record), std::invalid_argument) << c.what;
    // The distances' texts, and a line that would be too long for the reader.
    const ListRecord longTexts{"A",
                               1,
                               "B",
                               1234567890,
                               1234567890,
                               1234567890,
                               std::string(32, 'x'),
                               std::string(32, 'y'),
                               std::string(40, 't')};
    EXPECT_THROW(FormatListLine(ListLayout::Distances, longTexts), std::invalid_argument);
    EXPECT_NO_THROW(FormatListLine(ListLayout::Places, longTexts));
}

TEST(ListDataWriter, SortsWithoutRegardToCaseAndIndexesEveryHundredth) {
    std::vector<ListRecord> records;
    for (int i = 249; i >= 0; --i)
        records.push_back(
            {"P", i, "X", 0, 0, 0, "", "", (i % 2 ? "t" : "T") + std::to_string(1000 + i)});
    const std::string data = ListDataText(ListLayout::Places, records);
    EXPECT_EQ(data.substr(0, 22), "P|0|X|0|0|0|T1000\r\nP|1");
    const std::string index = ListIndexText(data);
    const size_t line100 = data.find("|T1100\r\n");
    const size_t line200 = data.find("|T1200\r\n");
    ASSERT_NE(line100, std::string::npos);
    const size_t start100 = data.rfind('\n', line100) + 1, start200 = data.rfind('\n', line200) + 1;
    EXPECT_EQ(index, "250\r\n0 T100\r\n" + std::to_string(start100) + " T110\r\n" +
                         std::to_string(start200) + " T120\r\n");
    EXPECT_EQ(ListIndexText(""), "0\r\n");
}

TEST(ListDataWriter, TheToolWritesBothFilesOrSaysWhy) {
    ov::testing::TempDir dir;
    ov::testing::WriteHostFile(dir / "in.tsv", "W\t3000001\tP\tzebra\nW\t3000002\tP\tApe\n");
    const std::string tool = OVLISTDATA;
    EXPECT_EQ(std::system((tool + " --help > /dev/null").c_str()), 0);
    EXPECT_EQ(std::system(
                  (tool + " --layout browse " + dir / "in.tsv" + " " + dir / "Wlshow.dat").c_str()),
              0);
    EXPECT_EQ(ov::testing::ReadHostFile(dir / "Wlshow.dat"),
              "W|3000002|P|Ape\r\nW|3000001|P|zebra\r\n");
    EXPECT_EQ(ov::testing::ReadHostFile(dir / "Wlshow.ndx"), "2\r\n0 Ape \r\n");
    ov::testing::WriteHostFile(dir / "bad.tsv", "W\t30x\tP\tzebra\n");
    EXPECT_NE(
        std::system(
            (tool + " --layout browse " + dir / "bad.tsv " + dir / "bad.dat 2>/dev/null").c_str()),
        0);
    EXPECT_FALSE(ov::testing::HostFileExists(dir / "bad.dat"));
}

} // namespace
