// The article document over records made by the writers: loading through a
// reference, media fetched before opening, the accessors' edge cases, the
// identifier map, and the plain-text export with its failures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "articles/data/ArticleServices.h"
#include "articles/document/ArticleDocument.h"
#include "authoring/articles/ArticleDisc.h"
#include "authoring/articles/ArticleRecordWriter.h"
#include "authoring/articles/CorpusReader.h"
#include "authoring/articles/SampleArticle.h"
#include "core/data/Reference.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeLocator.h"
#include "testing/fakes/RecordingMessageBox.h"

using namespace ov::authoring;
using ov::articles::Services;

namespace {

// A reference whose file and availability the test decides.
class TestReference : public CReference {
public:
    // The resource number is fixed, since these tests tell references apart by path and
    // availability only.
    TestReference(CString path, DWORD location, DWORD blocks, BOOL available = TRUE)
        : m_path(path), m_available(available) {
        SetRomLocation(100001, location, blocks);
    }
    CString GetFileName() override { return m_path; }
    BOOL IsAvailable() override { return m_available; }

private:
    CString m_path;
    BOOL m_available;
};

// Binary mode keeps CR LF as written, so the comparisons see the exact bytes of the export.
std::string ReadAll(const std::string& hostPath) {
    std::ifstream in(hostPath, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ArticleDocumentTest : public testing::Test {
protected:
    // Both service objects are shared by the whole program. The functions set here capture this
    // fixture, so TearDown has to clear them before the fixture is gone.
    void SetUp() override {
        Services().log = [](const std::string&) {};
        // Notes each number that Load asks for, in order, and makes just the one in missingMedia
        // unavailable. The document owns the returned reference while it checks it.
        DocumentServices().createReference = [this](long rin) {
            created.push_back(rin);
            return new TestReference("", 0, 0, rin != missingMedia);
        };
        DocumentServices().downloadReference = [this](CReference&) { return downloadWorks; };
    }
    void TearDown() override {
        Services() = {};
        DocumentServices() = {};
    }

    // Writes the article as a .rcv file and loads it.
    BOOL LoadRcv(CArticleDocument& doc, const ArticleSource& source, DWORD blocks = 255) {
        // Goes through the real writer and a file on the made-up C drive, so Load reads it as it
        // would a downloaded article. Each call writes the same file again, and the new reference
        // passes to the document even when the load fails.
        const std::vector<uint8_t> bytes = WriteArticleRecord(source);
        fixture.File('C', "OV01K7MS/DOWNLOAD/article.rcv", std::string(bytes.begin(), bytes.end()));
        return doc.Load(new TestReference("C:\\OV01K7MS\\DOWNLOAD\\article.rcv", 0, blocks));
    }

    ov::testing::DriveFixture fixture;
    ov::testing::FakeLocator locator{"D:\\INFO_DAT\\"};
    ov::testing::RecordingMessageBox box;
    std::vector<long> created;
    // Matches no medium used in these tests, so by default every medium is on hand and the failing
    // download is never asked for.
    long missingMedia = -1;
    BOOL downloadWorks = FALSE;
};

// Takes one article from the corpus through the disc writer, the loader and the export, and
// compares the result byte for byte with a stored text.
TEST_F(ArticleDocumentTest, GoldenTextOfACorpusArticle) {
    std::vector<ArticleSource> corpus = ReadCorpus(OV_ARTICLE_CORPUS);
    ArticleDiscResult disc = WriteArticleDisc(corpus, fixture.discRoot() + "/INFO_DAT");
    size_t obsidian = 0;
    // The loop has no end test, so the corpus must contain this number. The disc links are then
    // read at the same index as the articles.
    while (corpus[obsidian].rin != 100003)
        ++obsidian;
    CArticleDocument doc;
    ASSERT_TRUE(
        doc.Load(new TestReference("D:\\INFO_DAT\\ov.dat", (DWORD)disc.links[obsidian].location,
                                   (DWORD)disc.links[obsidian].blockCount)));
    EXPECT_STREQ(doc.GetReference()->GetTitle(), "Obsidian");
    EXPECT_EQ(doc.GetYear(), 1999);
    EXPECT_EQ(doc.GetDate(), 991120);
    ASSERT_TRUE(doc.SaveAsText("C:\\OV01K7MS\\article.txt"));
    EXPECT_EQ(ReadAll(fixture.programFolder() + "/article.txt"),
              ReadAll(std::string(OV_ARTICLE_GOLDEN) + "/100003.txt"));
    EXPECT_TRUE(box.Texts().empty());
}

// The picture between the texts must leave no trace: neither bytes nor an extra pair of line
// breaks.
TEST_F(ArticleDocumentTest, TwoSectionsGiveTwoTextsEachEndedByTwoLineBreaks) {
    ArticleSource a;
    a.title = "Pair";
    ParagraphSource first, picture, second;
    first.text = "First text.";
    picture.type = 3;
    second.text = "Second text.";
    a.sections = {{"One", {first, picture}, {}, {}}, {"Two", {second}, {}, {}}};
    CArticleDocument doc;
    ASSERT_TRUE(LoadRcv(doc, a));
    ASSERT_TRUE(doc.SaveAsText("C:\\OV01K7MS\\pair.txt"));
    EXPECT_EQ(ReadAll(fixture.programFolder() + "/pair.txt"),
              "First text.\r\n\r\nSecond text.\r\n\r\n");
}

// Covers three ways out of SaveAsText: no loaded record, a file that does not open, and a write
// that throws after the open has worked.
TEST_F(ArticleDocumentTest, SaveFailuresReturnFalseAndNothingEscapes) {
    CArticleDocument empty;
    EXPECT_FALSE(empty.SaveAsText("C:\\OV01K7MS\\none.txt")); // no record loaded
    CArticleDocument doc;
    ASSERT_TRUE(LoadRcv(doc, SampleArticle(2001)));
    EXPECT_FALSE(doc.SaveAsText("C:\\NO\\SUCH\\FOLDER\\a.txt")); // cannot open
    // A device that takes the open but refuses every write.
    struct stat st;
    // The device is not present on every system, so this part runs only where it exists. Drive F
    // is mapped to its folder, which makes F:\full the device itself.
    if (stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode)) {
        fixture.table().Set({'F', "/dev", pl::DriveKind::Fixed, "", ""});
        fixture.Apply();
        EXPECT_FALSE(doc.SaveAsText("F:\\full"));
    }
}

// If the 0 were taken literally or as a single block, the record would come out short; the equal
// length shows that all of it was read.
TEST_F(ArticleDocumentTest, ABlockCountOfZeroReads255Blocks) {
    ArticleSource a = SampleArticle(2001);
    a.sections[0].paragraphs[0].text = std::string(2000, 'x'); // longer than one block
    CArticleDocument doc;
    ASSERT_TRUE(LoadRcv(doc, a, 0));
    EXPECT_EQ(doc.GetRecord()->dataLength, WriteArticleRecord(a).size());
}

// The section comes from the first entry and not from the lowest one: 3 is expected although
// section 1 is also in the list. An empty list puts it back to 0, so nothing remains from the
// reference before.
TEST_F(ArticleDocumentTest, FirstSectionComesFromThePositionList) {
    CArticleDocument doc;
    ASSERT_TRUE(LoadRcv(doc, SampleArticle(2001)));
    EXPECT_EQ(doc.GetFirstSection(), 0);
    auto* ref = new TestReference("", 0, 0);
    auto* positions = new CHitList;
    positions->Add(CTextLocation(3, 17, 0));
    positions->Add(CTextLocation(1, 2, 0));
    ref->SetPositionList(positions);
    // The document takes the reference over and deletes the one it held, so the test frees
    // neither.
    doc.SetReference(ref);
    EXPECT_EQ(doc.GetFirstSection(), 3);
    EXPECT_EQ(doc.GetPositionList(), positions);
    ref = new TestReference("", 0, 0);
    ref->SetPositionList(new CHitList);
    doc.SetReference(ref);
    EXPECT_EQ(doc.GetFirstSection(), 0);
}

// Slots below 200 of the map stand for sections, and those from 200 on for tables. The values are
// chosen so that each way through the mapping is taken once.
TEST_F(ArticleDocumentTest, TableEntriesAndIdentifiersMapUnsigned) {
    ArticleSource a = SampleArticle(2001);
    a.tables.push_back({"Third", 9, 4, {7}});
    a.idMap[200] = 7;
    a.idMap[201] = 1;
    a.idMap[202] = 9;
    a.idMap[1] = 200; // a section identifier of 128 or more
    a.idMap[203] = 150;
    a.idMap[205] = 2; // names a table this article does not have
    CArticleDocument doc;
    ASSERT_TRUE(LoadRcv(doc, a));
    EXPECT_EQ(doc.GetTableEntry(5, TRUE), nullptr); // the count test comes first
    EXPECT_EQ(doc.GetTableEntry(1, TRUE), doc.GetRecord()->TableEntry(1));
    EXPECT_EQ(doc.GetCurrentTable(), 1);
    // Identifier 2 sits in slot 205 and so maps to table 5, which is refused. The next line passes
    // the same number without mapping, and it is then a plain index that exists.
    EXPECT_EQ(doc.GetTableEntry(2, TRUE), nullptr);
    EXPECT_EQ(doc.GetTableEntry(2, FALSE), doc.GetRecord()->TableEntry(2));
    // Held in a signed byte, 200 would read as -56 and would never match.
    EXPECT_EQ(doc.MapSectionId(200), 1);
    EXPECT_EQ(doc.MapSectionId(0), 0);
    // No slot holds 77, so the number comes back unchanged.
    EXPECT_EQ(doc.MapSectionId(77), 77);
    // The mapping alone does not ask whether the article has the table; only GetTableEntry does.
    EXPECT_EQ(doc.MapTableId(150), 3);
    EXPECT_EQ(doc.MapTableId(9), 2);
}

// Starts with a document that has never loaded anything, where counts are 0 and pointers null, and
// then tries the last valid index and the first one beyond it.
TEST_F(ArticleDocumentTest, AccessorsStayInsideTheirLists) {
    CArticleDocument doc;
    EXPECT_EQ(doc.GetSectionCount(), 0);
    EXPECT_EQ(doc.GetTitle(), nullptr);
    EXPECT_EQ(doc.GetSection(0), nullptr);
    ASSERT_TRUE(LoadRcv(doc, SampleArticle(1999)));
    EXPECT_EQ(doc.GetMediaEntry(3), nullptr);
    // As a 16-bit index -1 is 65535, far above the count.
    EXPECT_EQ(doc.GetMediaEntry(-1), nullptr);
    EXPECT_EQ(doc.GetMediaRin(1), 6000001);
    EXPECT_EQ(doc.GetMediaRin(9), 0);
    EXPECT_STREQ(doc.GetMediaCaption(2), "An eruption");
    EXPECT_EQ(doc.GetMediaCaption(3), nullptr);
    EXPECT_STREQ(doc.GetPopupTitle(1), "Map of flows");
    EXPECT_EQ(doc.GetPopupTitle(2), nullptr);
    ASSERT_NE(doc.GetRelatedEntry(2), nullptr);
    EXPECT_EQ(doc.GetCurrentRelated(), 2);
    EXPECT_EQ(doc.GetRelatedEntry(3), nullptr);
    std::unique_ptr<CStringArray> links(doc.GetRelatedLinkTexts());
    ASSERT_EQ(links->GetSize(), 2);
    EXPECT_EQ((*links)[1], CString("ov://100003"));
    std::unique_ptr<CStringArray> tables(doc.GetTableTitles());
    EXPECT_EQ(tables->GetSize(), 2);
    // The remaining strings are given only for records before 1998, and this one is from 1999.
    EXPECT_EQ(doc.GetRemainingStrings(), nullptr);
    EXPECT_EQ(doc.GetTablesDataStart()[0], 1);
    EXPECT_EQ(doc.GetSection(2), nullptr);
}

// Five entries halve to 5 / 2 = 2, so the odd one is dropped. The same 2 has to limit both the
// media that are checked and the captions.
TEST_F(ArticleDocumentTest, OldRecordHalvesItsMediaAndFetchesTwo) {
    ArticleSource a = SampleArticle(1997);
    a.media = {{501, 'P', 0}, {0, 0, 0}, {502, 'S', 0}, {0, 0, 0}, {503, 'P', 0}};
    a.mediaCaptions = {"one", "two", "three"};
    CArticleDocument doc;
    ASSERT_TRUE(LoadRcv(doc, a));
    // The first two entries are asked for in order, including the one whose number is 0; the loop
    // does not step over every second entry.
    EXPECT_EQ(created, (std::vector<long>{501, 0}));
    std::unique_ptr<CStringArray> captions(doc.GetMediaCaptions());
    EXPECT_EQ(captions->GetSize(), 2);
    std::unique_ptr<CStringArray> rest(doc.GetRemainingStrings());
    ASSERT_EQ(rest->GetSize(), 1);
    EXPECT_EQ((*rest)[0], CString("PICTURE2000461"));
    EXPECT_EQ(doc.GetPopupCount(), 0);
    // The year alone decides this; the paragraphs of the record are not looked at.
    EXPECT_EQ(doc.GetPopupInsertPosition(), 1);
}

// The same document is loaded twice: first with a medium that is neither on hand nor to be
// fetched, then with a download that works. The second load shows that a failure does not block a
// later success.
TEST_F(ArticleDocumentTest, MediaThatCannotBeFetchedFailTheLoad) {
    missingMedia = 6000001;
    CArticleDocument doc;
    EXPECT_FALSE(LoadRcv(doc, SampleArticle(2001)));
    EXPECT_FALSE(doc.IsLoaded());
    downloadWorks = TRUE;
    EXPECT_TRUE(LoadRcv(doc, SampleArticle(2001)));
    EXPECT_TRUE(doc.IsLoaded());
}

// Two documents are used because each holds its own record. The failure in one shows a single
// message and must not change the other.
TEST_F(ArticleDocumentTest, AnUnreadableArticleFailsWithItsMessageAndTheProgramGoesOn) {
    CArticleDocument shown;
    ASSERT_TRUE(LoadRcv(shown, SampleArticle(2001)));
    CArticleDocument next;
    EXPECT_FALSE(next.Load(new TestReference("C:\\OV01K7MS\\DOWNLOAD\\gone.rcv", 0, 3)));
    EXPECT_EQ(box.Texts(),
              std::vector<std::string>{
                  "Unable to access single article RCV file: C:\\OV01K7MS\\DOWNLOAD\\gone.rcv"});
    EXPECT_FALSE(next.IsLoaded());
    EXPECT_TRUE(shown.IsLoaded()); // the article on screen is untouched
    EXPECT_STREQ(shown.GetTitle(), "Basalt");
}

// Load can be abandoned in two places: by itself when the reference has no file name, and through
// the reader when the locator refuses. Both must arrive as the same exception and without a
// message box.
TEST_F(ArticleDocumentTest, ARefusedLocatorAbandonsTheLoad) {
    auto abandoned = [](CArticleDocument& doc, CReference* ref) {
        try {
            doc.Load(ref);
        } catch (CUserException* e) {
            // An MFC exception caught by pointer has to be deleted by the handler.
            e->Delete();
            return true;
        }
        return false;
    };
    CArticleDocument doc;
    EXPECT_TRUE(abandoned(doc, new TestReference("", 0, 1))); // the reference found no folder
    // Set only after the first check, so that the empty file name alone accounts for the first
    // exception.
    locator.refuse = true;
    EXPECT_TRUE(abandoned(doc, new TestReference("D:\\INFO_DAT\\ov.dat", 0, 1)));
    EXPECT_FALSE(doc.IsLoaded());
    EXPECT_TRUE(box.Texts().empty());
}

// The two lists run side by side: entry i of each describes paragraph i, so they must have the
// same length.
struct InsertCase {
    const char* name;
    std::vector<int> types; // paragraph types of section 0
    std::vector<int> thumbnails;
    int expected;
};

class PopupInsertPosition : public ArticleDocumentTest,
                            public testing::WithParamInterface<InsertCase> {};

TEST_P(PopupInsertPosition, FollowsTheOpeningParagraphs) {
    ArticleSource a = SampleArticle(2001);
    // The sample's own paragraphs are removed first, because only the opening ones of section 0
    // decide the position.
    a.sections[0].paragraphs.clear();
    for (size_t i = 0; i < GetParam().types.size(); ++i) {
        ParagraphSource p;
        p.type = GetParam().types[i];
        p.thumbnailCount = GetParam().thumbnails[i];
        // Type 3 is a picture and is written without text.
        if (p.type != 3)
            p.text = "t";
        a.sections[0].paragraphs.push_back(p);
    }
    CArticleDocument doc;
    ASSERT_TRUE(LoadRcv(doc, a));
    EXPECT_EQ(doc.GetPopupInsertPosition(), GetParam().expected);
}

// A picture followed by three thumbnails gives 1 + 3 = 4, and a picture alone gives 1 because
// there is no second paragraph to count. The names become part of the test names, so they must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, PopupInsertPosition,
    testing::Values(InsertCase{"PictureThenThreeThumbnails", {3, 1}, {0, 3}, 4},
                    InsertCase{"TwoThumbnailsThenSound", {1, 4}, {2, 0}, 4},
                    InsertCase{"SinglePicture", {3}, {0}, 1}),
    [](const testing::TestParamInfo<InsertCase>& info) { return info.param.name; });

} // namespace
