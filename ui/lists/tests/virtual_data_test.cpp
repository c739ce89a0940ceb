// The in-memory list data over data files written by the authoring writer:
// its index, paging and title search against a sorted array, at 250 and at
// 100,000 records, on real place names, and with damaged or stale indexes.
#include "testing/temp_dir.h"
#include "ui/lists/ListCompare.h"
#include "ui/lists/tests/ListDataFixtures.h"

#include "platform/base/cp1252.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>

using ov::authoring::ListLayout;
using ov::authoring::ListRecord;
using ov::testing::HostFileExists;
using ov::testing::ReadHostFile;
using ov::testing::WriteHostFile;
using ovlists::CLayoutListData;

namespace {

// The records as the list must show them: sorted, titles as read (with the
// line end the reader keeps).
struct Oracle {
    std::vector<std::string> titles; // in list order, without line ends
    std::vector<long> values;
    explicit Oracle(std::vector<ListRecord> records) {
        // The sort is stable, so records with equal titles keep their given order and the values
        // stay comparable one by one.
        std::stable_sort(records.begin(), records.end(), [](const auto& a, const auto& b) {
            return OVCompareNoCase(a.title.c_str(), b.title.c_str()) < 0;
        });
        for (const auto& r : records) {
            titles.push_back(r.title);
            values.push_back(r.value);
        }
    }
    // The handle FindItem owes: the first title at or after the text, the
    // last item past all of them; trailing blanks do not count.
    long Find(std::string text) const {
        // Blanks go before the search, so a text of nothing but blanks becomes empty and finds the
        // first item.
        while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
            text.pop_back();
        // Binary search for the first title not less than the text. With Aachen, Abbey, Abbey
        // Road, Berlin, zurich and the text "Bonn", the middle is first 2 (less), then 4 (not
        // less), then 3 (less), which leaves 4 and so handle 5. For "zz" the search runs off the
        // end at 5 and the size, 5, is the last handle.
        for (size_t lo = 0, hi = titles.size();;) {
            if (lo >= hi)
                return lo < titles.size() ? static_cast<long>(lo) + 1
                                          : static_cast<long>(titles.size());
            const size_t mid = (lo + hi) / 2;
            // The line end is added because the list compares titles as read, with their line end
            // still on. "Abbey" with its line end sorts after plain "Abbey", so an exact title is
            // still the first one found.
            if (OVCompareNoCase((titles[mid] + "\n").c_str(), text.c_str()) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
    }
};

class VirtualData : public ::testing::Test {
protected:
    // Writes name.dat (and its index, unless told not to) and opens both.
    void Open(const std::vector<ListRecord>& records, bool withIndex = true,
              ListLayout layout = ListLayout::Places) {
        const std::string host = files.Host("list.dat");
        ov::authoring::WriteListData(host, layout, records);
        // WriteListData writes the index too. Removing it makes OpenIndexFile build one itself,
        // which is what several tests are about.
        if (!withIndex)
            std::remove(files.Host("list.ndx").c_str());
        data = std::make_unique<CLayoutListData>(layout);
        // The data must be open first, since the index is checked against it or built from it. A
        // failed ASSERT in this helper leaves the helper but not the test that called it.
        ASSERT_TRUE(data->OpenDataFile(ovlists::ListFiles::Win("list.dat").c_str()));
        ASSERT_TRUE(data->OpenIndexFile(ovlists::ListFiles::Win("list.ndx").c_str()));
    }
    std::string Title(long handle) {
        TV_ITEM item{};
        item.hItem = OVItemHandle(handle);
        if (!data->GetItem(&item))
            return "<none>";
        // Here cchTextMax comes back as the length of the text, line end included, and not as the
        // size of a buffer.
        std::string t(item.pszText, static_cast<size_t>(item.cchTextMax));
        EXPECT_EQ(t.back(), '\n') << "the reader keeps the line end";
        t.pop_back();
        return t;
    }
    // Makes records from titles alone, with values counting up from 100. The other fields are
    // filler that just has to parse.
    static std::vector<ListRecord> Named(const std::vector<std::string>& titles) {
        std::vector<ListRecord> out;
        for (size_t i = 0; i < titles.size(); ++i)
            out.push_back({"P", static_cast<long>(100 + i), "X", 1, 2, 3, "", "", titles[i]});
        return out;
    }
    ovlists::ListFiles files;
    // Declared after the files, so the reader is destroyed first and lets go of them before they
    // are cleaned up.
    std::unique_ptr<CLayoutListData> data;
};

TEST_F(VirtualData, TwoHundredFiftyRecordsMakeFourIndexLinesAndOneBasedHandles) {
    const auto records = ovlists::GeneratedPlaces(250);
    Open(records, false);
    const Oracle oracle(records);
    const std::string ndx = ReadHostFile(files.Host("list.ndx"));
    // Built by the list as the writer writes it.
    EXPECT_EQ(ndx, ov::authoring::ListIndexText(ReadHostFile(files.Host("list.dat"))));
    // There is one line for each block of a hundred records, starting at 0, 100 and 200. Together
    // with the count line in front that makes four lines in the file.
    ASSERT_EQ(data->GetIndexLineCount(), 3);
    EXPECT_EQ(ndx.substr(0, 5), "250\r\n");
    EXPECT_EQ(data->GetCount(), 250);
    // LoadItem takes an index from zero and returns a handle from one, so index 249 is handle 250
    // and index 250 is already past the end. Zero stays free to mean no item.
    EXPECT_EQ(data->LoadItem(249), OVItemHandle(250));
    EXPECT_EQ(data->LoadItem(250), nullptr);
    EXPECT_EQ(data->LoadItem(-1), nullptr);
    EXPECT_EQ(data->GetPrevSiblingItem(OVItemHandle(1)), nullptr);
    EXPECT_EQ(data->GetNextSiblingItem(OVItemHandle(250)), nullptr);
    // Handles 100 and 101 lie on either side of a block boundary, so stepping between them has to
    // cross from the first block into the second, and back again.
    EXPECT_EQ(data->GetNextSiblingItem(OVItemHandle(100)), OVItemHandle(101));
    EXPECT_EQ(data->GetPrevSiblingItem(OVItemHandle(101)), OVItemHandle(100));
    for (long h : {1L, 100L, 101L, 200L, 230L, 250L}) {
        EXPECT_EQ(Title(h), oracle.titles[static_cast<size_t>(h - 1)]) << h;
        EXPECT_EQ(static_cast<long>(data->GetItemData(OVItemHandle(h))),
                  oracle.values[static_cast<size_t>(h - 1)]);
    }
    TV_ITEM none{};
    none.hItem = OVItemHandle(251);
    EXPECT_FALSE(data->GetItem(&none));
    EXPECT_EQ(none.pszText, nullptr);
    // Handle 0 names no item, and the answer is 0 and not a failure code.
    EXPECT_EQ(data->GetItemData(OVItemHandle(0)), 0u);

    // Record 230 is found from the last block's start.
    VirtualDataEntry entry;
    ASSERT_NE(data->GetRecord(OVItemHandle(231), &entry), 0);
    EXPECT_EQ(data->IndexFromPosition(entry.nFilePos), 230);
    // The records passed in are not sorted, so the entry is traced back to its source by its
    // value, which counts up from 1000 in the order the records were generated.
    EXPECT_EQ(entry.nNumber3, records[static_cast<size_t>(entry.nValue - 1000)].number3);
    // A page loaded at a block's position reports where it starts and ends.
    EXPECT_EQ(data->FillCache(entry.nFilePos), 20);
    EXPECT_EQ(data->GetPageFirstIndex(), 230);
    EXPECT_TRUE(data->IsPageAtEnd());
}

TEST_F(VirtualData, FindItemPlacesATextAmongTheTitles) {
    Open(Named({"Aachen", "Abbey", "Abbey Road", "Berlin", "zurich"}));
    const struct {
        const char* text;
        long handle;
    } cases[] = {
        {"ab", 2},         // the first title at or after it
        {"Abbey", 2},      // a title itself
        {"ABBEY ROAD", 3}, // without regard to case
        {"Abbey   ", 2},   // trailing blanks go
        {"   ", 1},        // nothing left: the first item
        {"", 1},           //
        {"A", 1},          // before the first record
        {"Bonn", 5},       //
        {"zz", 5},         // beyond the last: the last item
    };
    // With five titles "Bonn" falls between "Berlin" and "zurich" and gives 5, the same handle as
    // "zz", which lies past the last title.
    for (const auto& c : cases)
        EXPECT_EQ(data->FindItem(c.text), OVItemHandle(c.handle)) << c.text;
}

TEST_F(VirtualData, KeysOfShortTitlesArePaddedAndAnUnfinishedLastLineKeepsItsLetters) {
    // Written by hand: LF line ends, a two-letter title, no line end at the end.
    WriteHostFile(files.Host("hand.dat"), "P|1|X|0|0|0|Ab\nP|2|X|0|0|0|Cdefg");
    CLayoutListData hand(ListLayout::Places);
    ASSERT_TRUE(hand.OpenDataFile("C:\\OV01K7MS\\hand.dat"));
    ASSERT_TRUE(hand.OpenIndexFile("C:\\OV01K7MS\\hand.ndx"));
    // The first line is the count; the next gives the position of the block and a key of four
    // letters, so "Ab" gets two blanks. The index has CR LF line ends although the data has bare
    // LF. Two records fit in one block, hence a single block line.
    EXPECT_EQ(ReadHostFile(files.Host("hand.ndx")), "2\r\n0 Ab  \r\n");
    EXPECT_EQ(hand.GetCount(), 2);
    EXPECT_EQ(hand.FindItem("cd"), OVItemHandle(2));
    TV_ITEM item{};
    item.hItem = OVItemHandle(2);
    ASSERT_TRUE(hand.GetItem(&item));
    // Read directly and not through Title, which insists on a line end; this last line has none,
    // and no letter may be cut off in its place.
    EXPECT_STREQ(item.pszText, "Cdefg");
}

TEST_F(VirtualData, ALineThatDoesNotParseEndsTheList) {
    auto records = ovlists::GeneratedPlaces(130);
    const std::string good = ov::authoring::ListDataText(ListLayout::Places, records);
    std::vector<std::string> lines;
    std::istringstream in(good);
    // getline takes off just the LF, so adding it again restores the line byte for byte, CR
    // included. The byte position checked below depends on that.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line + "\n");
    const std::string longLine = "P|1|X|0|0|0|" + std::string(140, 'w') + "\r\n";
    const struct {
        const char* what;
        std::string bad;
    } cases[] = {
        {"too few fields", "P|5|X|Title only\r\n"},
        {"a line longer than a line may be", longLine},
        {"an empty field", "||||||\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text;
        size_t badAt = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i == 120) {
                // The position is taken before the bad line is added, so it is the offset of that
                // line's first byte.
                badAt = text.size();
                text += c.bad;
            }
            text += lines[i];
        }
        WriteHostFile(files.Host("bad.dat"), text);
        std::remove(files.Host("bad.ndx").c_str());
        CLayoutListData bad(ListLayout::Places);
        ASSERT_TRUE(bad.OpenDataFile("C:\\OV01K7MS\\bad.dat"));
        ASSERT_TRUE(bad.OpenIndexFile("C:\\OV01K7MS\\bad.ndx"));
        // The bad line stands after 120 good ones. The ten good lines behind it do not count, so
        // the list ends at handle 120, and a search beyond the last title returns that item.
        EXPECT_EQ(bad.GetCount(), 120);
        EXPECT_EQ(bad.GetBadLinePosition(), static_cast<long>(badAt));
        EXPECT_EQ(bad.LoadItem(120), nullptr);
        EXPECT_EQ(bad.FindItem("zzzz"), OVItemHandle(120));
    }
}

TEST_F(VirtualData, AHundredThousandRecordsPageAndFindAsTheSortedArraySays) {
    const auto records = ovlists::GeneratedPlaces(100000, 11);
    Open(records, false);
    const Oracle oracle(records);
    ASSERT_EQ(data->GetCount(), 100000);
    // 100,000 records in blocks of a hundred give 1000 lines.
    ASSERT_EQ(data->GetIndexLineCount(), 1000);

    // Every item in order, page after page.
    long n = 0;
    // The walk ends on the null after the last item. Comparing the handle with the counter catches
    // a skipped or repeated record at a page change, and ASSERT stops at the first one instead of
    // reporting everything after it.
    for (HTREEITEM h = data->LoadItem(0); h; h = data->GetNextSiblingItem(h)) {
        ++n;
        ASSERT_EQ(OVItemNumber(h), n);
        TV_ITEM item{};
        item.hItem = h;
        ASSERT_TRUE(data->GetItem(&item));
        // One is taken off the length because the oracle's titles have no line end.
        ASSERT_EQ(std::string(item.pszText, static_cast<size_t>(item.cchTextMax) - 1),
                  oracle.titles[static_cast<size_t>(n - 1)]);
        ASSERT_EQ(item.lParam, oracle.values[static_cast<size_t>(n - 1)]);
    }
    EXPECT_EQ(n, 100000);

    // Random jumps, and texts of every kind: titles, their prefixes, texts
    // between two titles, before the first, beyond the last.
    std::mt19937 rng(3);
    for (int k = 0; k < 2000; ++k) {
        const long h = 1 + static_cast<long>(rng() % 100000);
        ASSERT_EQ(Title(h), oracle.titles[static_cast<size_t>(h - 1)]) << h;
    }
    std::vector<std::string> probes = {"a", "A", "zzzz", "~", "0", "ab", "Ab Ab", "kamiro"};
    for (int k = 0; k < 3000; ++k) {
        const std::string& t = oracle.titles[rng() % oracle.titles.size()];
        // The four forms take turns, 750 probes of each: a whole title, a prefix of at least one
        // letter, a title with a letter added, and a title whose last letter is replaced by "zz".
        switch (k % 4) {
        case 0:
            probes.push_back(t);
            break;
        case 1:
            probes.push_back(t.substr(0, 1 + rng() % t.size()));
            break;
        case 2:
            probes.push_back(t + "a"); // between this title and the next
            break;
        default:
            probes.push_back(t.substr(0, t.size() - 1) + "zz");
            break;
        }
    }
    // The expected handle comes from the oracle's own search over the sorted array, which uses
    // neither the index nor the pages.
    for (const std::string& p : probes)
        ASSERT_EQ(OVItemNumber(data->FindItem(p.c_str())), oracle.Find(p)) << "\"" << p << "\"";
}

TEST_F(VirtualData, RealPlaceNamesPageAndFindAsTheSortedArraySays) {
    // The subdivision names of the ISO 3166-2 list that iso-codes installs,
    // in the program's code page.
    std::ifstream json("/usr/share/iso-codes/json/iso_3166-2.json");
    if (!json)
        GTEST_SKIP() << "iso-codes is not installed (scripts/deps.d/lists.txt)";
    std::stringstream text;
    text << json.rdbuf();
    const std::string s = text.str();
    std::vector<ListRecord> records;
    // A plain text search stands in for a JSON parser. The pattern is nine characters long, so
    // stepping over it lands on the first letter of the name, which runs up to the next quote.
    for (size_t at = 0; (at = s.find("\"name\": \"", at)) != std::string::npos;) {
        at += 9;
        const size_t end = s.find('"', at);
        std::string name = pl::Utf8ToCp1252(s.substr(at, end - at));
        at = end;
        // A bar would split the title into more fields. A backslash means a JSON escape, which
        // this loop does not decode; dropping such names also covers those cut short at an escaped
        // quote.
        if (name.empty() || name.size() > ov::authoring::kMaxListTitle ||
            name.find('|') != std::string::npos || name.find('\\') != std::string::npos)
            continue;
        records.push_back({"SUB", static_cast<long>(records.size()), "R", 0, 0, 0, "", "", name});
    }
    // Guards against a changed file layout: if the pattern no longer matched, the comparisons
    // below would have little or nothing to check.
    ASSERT_GT(records.size(), 4000u);
    Open(records, false);
    const Oracle oracle(records);
    ASSERT_EQ(data->GetCount(), static_cast<int>(records.size()));
    for (size_t i = 0; i < oracle.titles.size(); i += 7)
        ASSERT_EQ(Title(static_cast<long>(i) + 1), oracle.titles[i]);
    for (size_t i = 0; i < oracle.titles.size(); i += 13) {
        const std::string& t = oracle.titles[i];
        // The three probes are the title itself, its first three characters, which several names
        // may share, and a text just after the title.
        for (const std::string& p : {t, t.substr(0, 3), t + " z"})
            ASSERT_EQ(OVItemNumber(data->FindItem(p.c_str())), oracle.Find(p)) << p;
    }
}

TEST_F(VirtualData, AStaleOrDamagedIndexIsBuiltAgain) {
    const auto records = ovlists::GeneratedPlaces(450);
    const std::string dataText = ov::authoring::ListDataText(ListLayout::Places, records);
    const std::string good = ov::authoring::ListIndexText(dataText);
    const std::string other = ov::authoring::ListIndexText(
        ov::authoring::ListDataText(ListLayout::Places, ovlists::GeneratedPlaces(450, 99)));
    // Changes the count line and leaves the block lines as they are, so the two parts contradict
    // each other.
    auto replaceFirstLine = [&](const std::string& first) {
        return first + good.substr(good.find('\n') + 1);
    };
    std::string shifted = good;
    shifted.replace(shifted.find("\n") + 1, 1, "7"); // block 0 no longer at 0
    // The last block's position one byte on.
    const size_t lastLine = good.rfind("\r\n", good.size() - 3) + 2;
    const size_t lastSpace = good.find(' ', lastLine);
    const std::string lastBlockMoved =
        good.substr(0, lastLine) +
        std::to_string(std::stol(good.substr(lastLine, lastSpace - lastLine)) + 1) +
        good.substr(lastSpace);
    // 450 records need five block lines. 449 and 460 would need five as well, so there the number
    // of lines cannot give the wrong count away, while 550 would need six. The noise is given with
    // its length because it contains a zero byte.
    const struct {
        const char* what;
        std::string index;
        bool rebuilt;
    } cases[] = {
        {"the index of this data", good, false},
        {"a count too large", replaceFirstLine("460\r\n"), true},
        {"a count too small", replaceFirstLine("449\r\n"), true},
        {"a count of another size class", replaceFirstLine("550\r\n"), true},
        {"the last line cut off", good.substr(0, good.rfind("\r\n", good.size() - 3) + 2), true},
        {"cut in the middle of a line", good.substr(0, good.size() - 4), true},
        {"not a number", replaceFirstLine("four hundred\r\n"), true},
        {"empty", "", true},
        {"the index of another file of the same size", other, true},
        {"a block that does not start a line", shifted, true},
        {"the last block moved", lastBlockMoved, true},
        {"binary noise", std::string("\x01\x02\xff\r\n\x00\x7f", 7), true},
        {"no records at all", "0\r\n", true},
    };
    const Oracle oracle(records);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both files are written anew for each case, as the case before may have replaced the
        // index.
        WriteHostFile(files.Host("list.dat"), dataText);
        WriteHostFile(files.Host("list.ndx"), c.index);
        CLayoutListData list(ListLayout::Places);
        ASSERT_TRUE(list.OpenDataFile("C:\\OV01K7MS\\list.dat"));
        ASSERT_TRUE(list.OpenIndexFile("C:\\OV01K7MS\\list.ndx"));
        EXPECT_EQ(list.WasIndexRebuilt(), c.rebuilt);
        // Holds for the good index and for the rebuilt ones alike: whatever was there before, the
        // file ends up as the writer would have made it.
        EXPECT_EQ(ReadHostFile(files.Host("list.ndx")), good);
        EXPECT_EQ(list.GetCount(), 450);
        // The first item, the start of a block, one inside a block and the last item.
        for (long h : {1L, 101L, 333L, 450L}) {
            TV_ITEM item{};
            item.hItem = OVItemHandle(h);
            ASSERT_TRUE(list.GetItem(&item)) << h;
            EXPECT_EQ(std::string(item.pszText), oracle.titles[static_cast<size_t>(h - 1)] + "\n");
        }
    }

    // Records added to the data after the index was made.
    auto more = records;
    // The new title sorts behind the others, so the old block lines still fit the data, and 451
    // records need five blocks just as 450 do. What is out of date is the count.
    more.push_back({"P", 5000, "X", 0, 0, 0, "", "", "zzz the new one"});
    WriteHostFile(files.Host("list.dat"), ov::authoring::ListDataText(ListLayout::Places, more));
    WriteHostFile(files.Host("list.ndx"), good);
    CLayoutListData grown(ListLayout::Places);
    ASSERT_TRUE(grown.OpenDataFile("C:\\OV01K7MS\\list.dat"));
    ASSERT_TRUE(grown.OpenIndexFile("C:\\OV01K7MS\\list.ndx"));
    EXPECT_TRUE(grown.WasIndexRebuilt());
    EXPECT_EQ(grown.GetCount(), 451);
    EXPECT_EQ(grown.FindItem("zzz the"), OVItemHandle(451));
}

TEST_F(VirtualData, AnIndexThatCannotBeWrittenFailsTheOpenAndTheListStillPages) {
    const auto records = ovlists::GeneratedPlaces(150);
    WriteHostFile(files.Host("list.dat"), ov::authoring::ListDataText(ListLayout::Places, records));
    CLayoutListData list(ListLayout::Places);
    ASSERT_TRUE(list.OpenDataFile("C:\\OV01K7MS\\list.dat"));
    // The folder does not exist, so the index cannot be saved and the call returns false. The
    // lines below show that the list can be used all the same, and that the folder is not created
    // on the way.
    EXPECT_FALSE(list.OpenIndexFile("C:\\OV01K7MS\\NO_SUCH_FOLDER\\list.ndx"));
    EXPECT_EQ(list.GetCount(), 150);
    EXPECT_EQ(list.LoadItem(149), OVItemHandle(150));
    EXPECT_FALSE(HostFileExists(files.Host("NO_SUCH_FOLDER")));

    // Without its data file open an index is neither trusted nor made.
    CLayoutListData alone(ListLayout::Places);
    std::remove(files.Host("alone.ndx").c_str());
    EXPECT_FALSE(alone.OpenIndexFile("C:\\OV01K7MS\\alone.ndx"));
    EXPECT_FALSE(HostFileExists(files.Host("alone.ndx")));

    CLayoutListData missing(ListLayout::Places);
    EXPECT_FALSE(missing.OpenDataFile("C:\\OV01K7MS\\none.dat"));
    EXPECT_FALSE(missing.IsDataOpen());
    // With no data open, loading a page yields zero records and asking for an item yields null, so
    // a caller may ask without checking first.
    EXPECT_EQ(missing.FillCache(0), 0);
    EXPECT_EQ(missing.LoadItem(0), nullptr);
}

TEST_F(VirtualData, LongEntriesCarryBothTextsAndTheFilesComeBackAfterADiscChange) {
    std::vector<ListRecord> records;
    // The numbers run from 1000 to 1119, all of four digits, so the order by title is the order of
    // creation and handle n belongs to record n - 1.
    for (int i = 0; i < 120; ++i)
        records.push_back({"C", 2000 + i, "D", i, i * 2, i * 3, "N" + std::to_string(i),
                           "S" + std::to_string(i), "Town " + std::to_string(1000 + i)});
    Open(records, true, ListLayout::Distances);
    VirtualDataEntryEx entry;
    // The call returns the record's value. Handle 111 is record 110, so the value is 2000 + 110
    // and the second number 110 * 2 = 220.
    ASSERT_EQ(data->GetRecordEx(OVItemHandle(111), &entry), 2110);
    EXPECT_EQ(entry.strText1, "N110");
    EXPECT_EQ(entry.strText2, "S110");
    EXPECT_EQ(entry.nNumber2, 220);
    VirtualDataEntry shortEntry;
    EXPECT_EQ(data->GetRecord(OVItemHandle(111), &shortEntry), 0) << "the list keeps long entries";

    data->CloseFiles();
    EXPECT_FALSE(data->IsDataOpen());
    // Takes no names, so the list has to remember which two files it had open. Reading and
    // searching must then work as before.
    data->ReopenFiles();
    EXPECT_TRUE(data->IsDataOpen());
    EXPECT_EQ(data->GetRecordEx(OVItemHandle(5), &entry), 2004);
    EXPECT_EQ(data->FindItem("Town 1119"), OVItemHandle(120));
}

TEST_F(VirtualData, ASearchAfterADiscChangeReadsTheTitlesOfTheDiscPutBack) {
    Open(Named({"Aachen", "Berlin", "Cairo", "Dakar"}));
    // This first search matters: it gives the list titles to remember, which would be out of date
    // once the files are exchanged.
    ASSERT_EQ(data->FindItem("Cai"), OVItemHandle(3));
    data->CloseFiles();
    // Another edition of the list, with as many records.
    ov::authoring::WriteListData(files.Host("list.dat"), ListLayout::Places,
                                 Named({"Aachen", "Bern", "Bonn", "Cairo"}));
    data->ReopenFiles();
    // The new edition also has four records, so the count does not betray the change. "Cairo" has
    // moved from third to fourth place, and an answer of 3 would come from the old titles.
    EXPECT_EQ(data->FindItem("Cai"), OVItemHandle(4));
    EXPECT_EQ(data->FindItem("Bo"), OVItemHandle(3));
}

} // namespace
