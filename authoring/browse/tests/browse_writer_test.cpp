// The browse tables as the writer makes them: every group numbered 0 to its
// size less one, once each, -1 outside it; the pool sizes that match; the
// title list's records; and the items it refuses.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "authoring/articles/CorpusReader.h"
#include "authoring/browse/BrowseDataWriter.h"

using namespace ov::authoring;

namespace {

TEST(BrowseWriter, NumbersEveryGroupOnceAndCountsThePools) {
    std::vector<BrowseItem> items;
    const char* cats[] = {"GEO", "HIS", "LIF"};
    const char* contents[] = {"Artcl", "Pict", "Map", "Video", "TimeLine"};
    for (int i = 0; i < 47; ++i)
        items.push_back({"T" + std::to_string(i), 100 + i, cats[i % 3], contents[i % 5]});
    DbRows data, stats;
    BuildBrowseTables(items, 9, &data, &stats);
    ASSERT_EQ(data.rows.size(), items.size());
    ASSERT_EQ(data.columns.size(), 12u);
    // Group key by column: the numbers of each group are 0 .. size - 1.
    std::map<std::string, std::set<int>> groups;
    for (const auto& r : data.rows) {
        const bool media = r[3] == "Pict" || r[3] == "Map" || r[3] == "Video";
        groups["all"].insert(std::stoi(r[6]));
        groups["c" + r[2]].insert(std::stoi(r[7]));
        groups["t" + r[3]].insert(std::stoi(r[8]));
        groups["b" + r[2] + r[3]].insert(std::stoi(r[9]));
        EXPECT_EQ(r[10] == "-1", !media);
        EXPECT_EQ(r[11] == "-1", !media);
        if (media) {
            groups["media"].insert(std::stoi(r[10]));
            groups["m" + r[2]].insert(std::stoi(r[11]));
        }
    }
    for (const auto& [name, numbers] : groups) {
        EXPECT_EQ(*numbers.begin(), 0) << name;
        EXPECT_EQ(*numbers.rbegin(), static_cast<int>(numbers.size()) - 1) << name;
    }
    // The stats rows hold the same sizes.
    std::map<std::string, std::vector<std::string>> row;
    for (const auto& r : stats.rows)
        row[r[0]] = r;
    ASSERT_EQ(stats.rows.size(), 13u);
    EXPECT_EQ(row["All"][1], "47");
    EXPECT_EQ(std::stoul(row["Media"][1]), groups["media"].size());
    EXPECT_EQ(std::stoul(row["Pict"][3]), groups["bHISPict"].size()); // column HIS
    EXPECT_EQ(row["Simul"][1], "0");
    // The order is shuffled, and the seed decides it.
    DbRows again, stats2;
    BuildBrowseTables(items, 9, &again, &stats2);
    EXPECT_EQ(again.rows, data.rows);
    BuildBrowseTables(items, 10, &again, &stats2);
    EXPECT_NE(again.rows, data.rows);
}

TEST(BrowseWriter, ListRecordsAndRefusals) {
    const std::vector<ListRecord> records =
        BrowseListRecords({{"Earth", 2000475, "GEO", "Pict"}, {"Basalt", 100001, "PHY", "Artcl"}});
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(FormatListLine(ListLayout::Browse, records[0]), "Pic|2000475|GEO|Earth");
    DbRows data, stats;
    EXPECT_THROW(BuildBrowseTables({{"X", 1, "ABC", "Artcl"}}, 1, &data, &stats),
                 std::invalid_argument);
    EXPECT_THROW(BuildBrowseTables({{"X", 1, "GEO", "Book"}}, 1, &data, &stats),
                 std::invalid_argument);
    EXPECT_THROW(BuildBrowseTables({{"", 1, "GEO", "Artcl"}}, 1, &data, &stats),
                 std::invalid_argument);
    // The tab-separated text reads back as it was written.
    BuildBrowseTables({{"A\ttab", 1, "GEO", "Artcl"}}, 1, &data, &stats);
    const DbRows back = ParseTsv(TsvText(data));
    EXPECT_EQ(back.columns, data.columns);
    EXPECT_EQ(back.rows, data.rows);
}

} // namespace

// The first line a card shows under its title: the lead sentence, not a
// heading at the top of the text that only says the title again.
TEST(BrowseWriter, FirstLineIsTheLeadSentence) {
    const char* head = "rin: 100001\nedition: 2001\ndate: 01-01-01\ntitle: Earth's interior\n\n"
                       "section: Introduction\n";
    struct Case {
        const char* name;
        const char* body;
        const char* first;
    } cases[] = {
        {"plain", "The Earth has layers. Each is denser.\n", "The Earth has layers."},
        {"title again, centred and bold",
         "paragraph: centred\n*EARTH'S INTERIOR*\n\nNo borehole is deep. Waves tell.\n",
         "No borehole is deep."},
        {"title again in plain letters", "Earth's Interior\n\nThe crust is thin.\n",
         "The crust is thin."},
        {"other centred bold heading", "paragraph: centred\n*THE LAYERS*\n\nCrust first.\n",
         "Crust first."},
        {"bold word opening prose", "*Crust.* The outer skin. It is thin.\n", "Crust."},
        {"only the heading", "paragraph: centred\n*EARTH'S INTERIOR*\n", ""},
        {"a second heading is prose",
         "paragraph: centred\n*EARTH'S INTERIOR*\n\nparagraph: centred\n*THE LAYERS*\n",
         "THE LAYERS"},
        {"no full stop", "Rock without end\n", "Rock without end"},
    };
    for (const Case& c : cases) {
        const ArticleSource a = ParseCorpusArticle(std::string(head) + c.body, c.name);
        EXPECT_EQ(ArticleFirstLine(a), c.first) << c.name;
    }
    const ArticleSource pictureFirst = ParseCorpusArticle(
        std::string(head) + "sound: 0\n\nparagraph: centred\n*Earth's interior*\n\nIt is hot.\n",
        "item before heading");
    EXPECT_EQ(ArticleFirstLine(pictureFirst), "It is hot.");
}
