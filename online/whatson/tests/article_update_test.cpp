// The article-update files of the download folder: revisions and case, bad
// checksums, hostile lines, the two lists made of them, and the cache that
// spares re-reading files that did not change.
#include "authoring/articleupdate/ArticleUpdateWriter.h"
#include "authoring/flagfile/FlagFileWriter.h"
#include "core/data/Rin.h"
#include "online/whatson/ArticleUpdateLists.h"
#include "testing/drive_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ov::testing {
namespace {

using authoring::ArticleUpdateSource;
using authoring::ArticleUpdateText;

// The folder Put writes to, as a program path; the two spellings must stay in step.
const char* const kFolder = "C:\\OV01K7MS\\download\\";

class ArticleUpdates : public ::testing::Test {
protected:
    // Replaces a file of the same name, which is how the tests change a file between two scans.
    void Put(const std::string& name, const std::string& bytes) {
        drives.File('C', "OV01K7MS/download/" + name, bytes);
    }
    void Put(const std::string& name, const ArticleUpdateSource& s) {
        Put(name, ArticleUpdateText(s));
    }
    // Looks at the host's disk instead of asking the folder object, so a deletion is checked by
    // its real effect.
    bool Exists(const std::string& name) {
        return HostFileExists(drives.programFolder() + "/download/" + name);
    }
    std::vector<std::string> Titles(long rin) { return Titles(folder, rin); }
    // Flattens each item to "title=text", so one comparison covers order, titles and texts. It
    // takes the folder as a parameter because the shared-cache test compares two readers.
    static std::vector<std::string> Titles(const CArticleUpdateFolder& from, long rin) {
        std::vector<ArticleUpdateItem> items;
        CollectArticleUpdates(from, rin, items);
        std::vector<std::string> out;
        for (const ArticleUpdateItem& i : items)
            out.push_back(std::string(i.title) + "=" + std::string(i.text));
        return out;
    }
    // Headings come out bare and updates with a leading tab, so the nesting of the list shows in
    // plain strings.
    std::vector<std::string> List() {
        std::vector<ArticleUpdateListLine> lines;
        BuildArticleUpdateList(folder, lines);
        std::vector<std::string> out;
        for (const ArticleUpdateListLine& l : lines)
            out.push_back(std::string(l.text));
        return out;
    }

    DriveFixture drives;
    CArticleUpdateFolder folder;
};

// Builds one article that names every given code, with one update for each. Title and text both
// carry the code: title "old" and code up000001 give "old up000001" and "text of up000001", which
// shows both the file and the update an item came from.
ArticleUpdateSource One(const char* heading, const char* code, std::vector<std::string> updates,
                        const char* title) {
    ArticleUpdateSource s;
    s.articles = {{heading, code, updates}};
    for (const std::string& u : updates)
        s.updates.push_back({u, title + std::string(" ") + u, "text of " + u});
    return s;
}

TEST_F(ArticleUpdates, OnlyTheGreatestRevisionOfAKeyIsReadInKeyOrder) {
    // With no update files in the folder yet, Scan reports FALSE.
    EXPECT_FALSE(folder.Scan(kFolder));
    Put("UP200007.001", One("Comets", "000123", {"up000001"}, "old"));
    Put("up200007.002", One("Comets", "000123", {"up000002"}, "new"));
    Put("Up200006.001", One("Comets", "000123", {"up000003"}, "june"));
    ASSERT_TRUE(folder.Scan(kFolder));
    // Three files make two keys: 200007 has revisions 001 and 002 in different case, and only 002
    // counts. Names keep the case they have on disk.
    ASSERT_EQ(folder.GetNames().size(), 2u);
    EXPECT_STREQ(folder.GetNames()[0], "Up200006.001");
    EXPECT_STREQ(folder.GetNames()[1], "up200007.002");
    EXPECT_EQ(Titles(123), (std::vector<std::string>{"june up000003=text of up000003",
                                                     "new up000002=text of up000002"}));
    // Superseded revisions stay in the folder; the update process removes them.
    EXPECT_TRUE(Exists("UP200007.001"));
}

TEST_F(ArticleUpdates, AFileWhoseChecksumFailsIsDeleted) {
    std::string text = ArticleUpdateText(One("Comets", "000123", {"up000001"}, "t"));
    Put("up200101.001", text);
    // The checksum was computed before this byte changed, so the stored sum no longer fits the
    // text.
    text[0] = 'K';
    Put("up200102.001", text);
    // This file has no checksum line at all, which counts as a failure too.
    Put("up200103.001", "Comets|000123|up000001\r\n\r\nup000001|t|x\r\n");
    ASSERT_TRUE(folder.Scan(kFolder));
    EXPECT_EQ(folder.GetNames().size(), 1u);
    EXPECT_TRUE(Exists("up200101.001"));
    EXPECT_FALSE(Exists("up200102.001"));
    EXPECT_FALSE(Exists("up200103.001"));
}

TEST_F(ArticleUpdates, TheTabTakesTheUpdatesItsArticleLinesName) {
    // Comments, two lines for the article, codes in other case, lines with
    // too few fields, and the checksum line ending the updates.
    Put("up200101.001", authoring::WithChecksum(";note\r\n"
                                                "Comets|000123|up000002\r\n"
                                                "Other|000999|up000001\r\n"
                                                "Short\r\n"
                                                "Comets again|000123|UP000003\r\n"
                                                "\r\n"
                                                "up000001|Not ours|a\r\n"
                                                ";up000003|Comment|z\r\n"
                                                "up000003|Third|c\r\n"
                                                "UP000002|Second|b\r\n"
                                                "up000004|Unnamed|d\r\n"));
    // Bare line feeds end lines as well. The update line has a code but no title or text, and
    // still yields an item, seen below as "=".
    Put("up200102.001", authoring::WithChecksum("Comets|000123|up000005\n\nup000005\n"));
    ASSERT_TRUE(folder.Scan(kFolder));
    // Items follow the update lines, not the article lines: Third comes before Second although the
    // article names up000002 first. The commented line and up000004, which no article line names,
    // are left out.
    EXPECT_EQ(Titles(123), (std::vector<std::string>{"Third=c", "Second=b", "="}));
    EXPECT_EQ(Titles(999), (std::vector<std::string>{"Not ours=a"}));
    EXPECT_TRUE(Titles(124).empty());
}

TEST_F(ArticleUpdates, ACodeThatNamesNoClassStopsAtItsFile) {
    Put("up200101.001", One("Comets", "000123", {"up000001"}, "first"));
    // The bad code stands before a valid line for article 123, so nothing of this file may reach
    // the list.
    Put("up200102.001", authoring::WithChecksum("Bad|12x|up000002\r\nComets|000123|up000002\r\n"
                                                "\r\nup000002|second|x\r\n"));
    ASSERT_TRUE(folder.Scan(kFolder));
    // Titles() would lose its vector when the exception passes through, so the call is made
    // directly and the partial result stays readable.
    std::vector<ArticleUpdateItem> items;
    bool raised = false;
    try {
        CollectArticleUpdates(folder, 123, items);
    } catch (CRinException* e) {
        // An MFC exception caught by pointer belongs to the catcher and must be deleted.
        e->Delete();
        raised = true;
    }
    EXPECT_TRUE(raised);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_STREQ(items[0].title, "first up000001");
}

TEST_F(ArticleUpdates, TheListGroupsArticlesByCodeInHeadingOrder) {
    // The file lists beta before Alpha, so the sorted result cannot come from file order. Code
    // up000009 has no update line.
    Put("up200101.001",
        ArticleUpdateText(
            {{},
             {{"beta", "000200", {"up000001"}}, {"Alpha", "000100", {"up000002", "up000009"}}},
             {{"up000001", "B one", ""}, {"up000002", "A two", ""}}}));
    // The same article under another heading: one heading, codes of both.
    Put("up200102.001",
        ArticleUpdateText({{},
                           {{"Beta renamed", "000200", {"up000003"}}},
                           {{"up000003", "B three", ""}, {"UP000001", "B one again", ""}}}));
    ASSERT_TRUE(folder.Scan(kFolder));
    // The lone tab is up000009, kept with an empty title. For article 200 the first heading stays,
    // while the later file's title for up000001 replaces the earlier one, even though its code is
    // in upper case.
    EXPECT_EQ(List(), (std::vector<std::string>{"Alpha", "\tA two", "\t", "beta", "\tB one again",
                                                "\tB three"}));
    std::vector<ArticleUpdateListLine> lines;
    BuildArticleUpdateList(folder, lines);
    // A heading carries the article's number, 100 from "000100"; an update line carries the online
    // number made from its code.
    EXPECT_EQ(lines[0].nData, 100);
    EXPECT_EQ(lines[1].nData, CRin("up000002", TRUE).GetNumber());
    EXPECT_TRUE(CRin(lines[1].nData).IsOnline());
}

TEST_F(ArticleUpdates, UnchangedFilesAreNotReadAgain) {
    Put("up200101.001", One("Comets", "000123", {"up000001"}, "one"));
    Put("up200102.001", One("Comets", "000123", {"up000002"}, "two"));
    ASSERT_TRUE(folder.Scan(kFolder));
    EXPECT_EQ(folder.GetFilesRead(), 4); // each checked, then read
    ASSERT_TRUE(folder.Scan(kFolder));
    EXPECT_EQ(folder.GetFilesRead(), 0);
    EXPECT_EQ(Titles(123).size(), 2u);

    // A new revision, a changed file and a removed one.
    Put("up200102.002", One("Comets", "000123", {"up000003"}, "three"));
    Put("up200101.001", One("Comets", "000123", {"up000001", "up000004"}, "changed"));
    ASSERT_TRUE(folder.Scan(kFolder));
    // Two files are new to the cache, 002 and the changed 001 of the other key, at two reads each.
    // The count covers the last scan only.
    EXPECT_EQ(folder.GetFilesRead(), 4);
    EXPECT_EQ(Titles(123), (std::vector<std::string>{"changed up000001=text of up000001",
                                                     "changed up000004=text of up000004",
                                                     "three up000003=text of up000003"}));
    RemoveTree(drives.programFolder() + "/download/up200102.002");
    ASSERT_TRUE(folder.Scan(kFolder));
    // Superseded revisions therefore have to stay in the cache: with 002 gone, 001 is the greatest
    // again and costs no read.
    EXPECT_EQ(folder.GetFilesRead(), 0); // the older revision was read before
    EXPECT_EQ(Titles(123).back(), "two up000002=text of up000002");

    // Without the cache every scan reads again.
    CArticleUpdateFolder uncached(FALSE);
    ASSERT_TRUE(uncached.Scan(kFolder));
    ASSERT_TRUE(uncached.Scan(kFolder));
    // Two files at two reads each; a running total over both scans would be 8.
    EXPECT_EQ(uncached.GetFilesRead(), 4);
}

TEST_F(ArticleUpdates, ReadersSharingACacheReadEachFileOnce) {
    Put("up200101.001", One("Comets", "000123", {"up000001"}, "one"));
    Put("up200102.001", One("Comets", "000123", {"up000002"}, "two"));
    auto shared = std::make_shared<CArticleUpdateCache>();
    // Both readers hold the same cache, but each keeps its own result of its last scan.
    CArticleUpdateFolder tab(TRUE, shared), pane(TRUE, shared);
    ASSERT_TRUE(tab.Scan(kFolder));
    EXPECT_EQ(tab.GetFilesRead(), 4);
    // However the other reader spells the folder.
    ASSERT_TRUE(pane.Scan("c:\\ov01k7ms\\DOWNLOAD\\"));
    EXPECT_EQ(pane.GetFilesRead(), 0);

    // A changed file is read by whichever reader comes first.
    Put("up200102.001", One("Comets", "000123", {"up000002"}, "changed"));
    ASSERT_TRUE(pane.Scan(kFolder));
    // One changed file, checked and then read; the other still comes from the cache.
    EXPECT_EQ(pane.GetFilesRead(), 2);
    ASSERT_TRUE(tab.Scan(kFolder));
    // The tab still needs its own scan to see the change, but finds the file already read by the
    // pane.
    EXPECT_EQ(tab.GetFilesRead(), 0);
    EXPECT_EQ(Titles(tab, 123), (std::vector<std::string>{"one up000001=text of up000001",
                                                          "changed up000002=text of up000002"}));

    // A file gone for one reader stays whole for the other until it scans.
    RemoveTree(drives.programFolder() + "/download/up200101.001");
    ASSERT_TRUE(pane.Scan(kFolder));
    EXPECT_EQ(Titles(pane, 123).size(), 1u);
    // The pane's scan must not free data the tab still holds.
    EXPECT_EQ(Titles(tab, 123).size(), 2u);
    ASSERT_TRUE(tab.Scan(kFolder));
    EXPECT_EQ(Titles(tab, 123), Titles(pane, 123));
}

} // namespace
} // namespace ov::testing
