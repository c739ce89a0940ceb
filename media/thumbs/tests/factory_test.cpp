// The thumbnail factory: the kind made for each media type, the texts it
// reads from the main database, the record sets kept until idle time, and
// what it refuses.
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "core/app/DataFileKind.h"
#include "core/data/Rin.h"
#include "core/data/XDatabase.h"
#include "media/thumbs/AudioTextThumb.h"
#include "media/thumbs/BitmapThumb.h"
#include "media/thumbs/MiniArtThumb.h"
#include "media/thumbs/TextThumb.h"
#include "media/thumbs/ThumbnailFactory.h"
#include "testing/media_disc.h"
#include "testing/ui_desktop.h"
#include "ui/dib/Dib.h"
#include "ui/thumbs/TimelineThumb.h"

#include <memory>
#include <string>
#include <vector>

using namespace ov::authoring;

namespace {

// kBare has no row in the first-line table, and kOnline lies above kLocalRinLimit, so the factory
// treats it as not local.
constexpr long kArticle = 1000100, kBare = 1000101, kPicture = 3000500, kMap = 3000600,
               kOnline = 10000007, kTimeline = 4010010;

// Gives each test a disc with three graphic records, a main database with the three tables the
// factory reads, and a new factory whose record sets are still closed.
class Factory : public ov::testing::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        GrfSource picture;
        picture.rin = kPicture;
        picture.title = "Glacier";
        picture.thumbnail = ov::testing::TestGif(96, 72);
        disc.Add(picture);
        GrfSource map;
        map.rin = kMap;
        map.title = "Alps";
        map.thumbnail = ov::testing::TestGif(40, 30);
        disc.Add(map, '6');
        // This record gets no thumbnail data, which is what makes the decoder fail in the refusal
        // test.
        GrfSource bare;
        bare.rin = 3000501;
        bare.title = "No picture";
        disc.Add(bare);
        disc.Write();

        DbCorpus corpus;
        corpus["First Line"] = {{"Rin Code", "First Line"},
                                {{"1000100", "Moon, the Earth's satellite"},
                                 {"6000123", "A bell rings"},
                                 {"3000500", "Ice in the Alps"}},
                                {}};
        corpus["Flag File"] = {{"RIT", "Type", "URL", "Article TimeStamp", "Title", "Category",
                                "Description", "Graphics List", "Year"},
                               {{std::string(CRin(kOnline).GetCode()), "WS", "", "1", "Comets",
                                 "PHY", "Icy visitors", "", "0"}},
                               {}};
        corpus["Timelines"] = {{"RIN", "Title", "Article RIN", "Article Title"},
                               {{std::to_string(kTimeline), "Landing", "1000100", "Moon"}},
                               {}};
        WriteMainDatabase(disc.drive.programFolder() + "/ov01k7.mdb", corpus);
        disc.services.programFolder = "C:\\OV01K7MS\\";
        // The services point at the fixture's own database object, which is opened only after its
        // file has been written.
        disc.services.database = &database;
        ASSERT_TRUE(database.Open());
    }
    void TearDown() override {
        // The factory goes first because its destructor closes record sets that were opened on
        // this database.
        factory.reset();
        database.Close();
        UiTest::TearDown();
    }
    // The reference dies when this returns, so a thumbnail can be asked for its reference later
    // only because it holds a copy.
    std::unique_ptr<CThumbnail> Make(long rin, DWORD type, const char* title = "Item") {
        CReference ref(rin, title);
        // Items without a link record keep the number they were given.
        if (!ref.GetRin())
            ref.SetRin(rin);
        ref.SetMediaType(type);
        return std::unique_ptr<CThumbnail>(factory->CreateThumbnail(&ref));
    }
    ov::testing::MediaDisc disc;
    COVDatabase database;
    std::unique_ptr<CThumbnailFactory> factory = std::make_unique<CThumbnailFactory>();
};

// The sound rows try both sides of the upper limit and the number just below the lower one.
// 6999999 has no first line and still gets its card, while an article without one gets none.
TEST_F(Factory, EachMediaTypeGetsItsKind) {
    struct Case {
        long rin;
        DWORD type;
        const CRuntimeClass* kind; // NULL: no thumbnail
    } cases[] = {
        {kArticle, OV_MEDIA_ARTICLE, RUNTIME_CLASS(CTextThumb)},
        {kArticle, OV_MEDIA_TABLE, RUNTIME_CLASS(CTextThumb)},
        {kBare, OV_MEDIA_ARTICLE, nullptr}, // no first line, no card
        {kPicture, OV_MEDIA_PICTURE, RUNTIME_CLASS(CBitmapThumb)},
        {kPicture, OV_MEDIA_VIDEO, RUNTIME_CLASS(CBitmapThumb)},
        {kMap, OV_MEDIA_MAP, RUNTIME_CLASS(CBitmapThumb)},
        {6000123, OV_MEDIA_SOUND, RUNTIME_CLASS(CAudioTextThumb)},
        {6999999, OV_MEDIA_SOUND, RUNTIME_CLASS(CAudioTextThumb)},
        {5999999, OV_MEDIA_SOUND, nullptr},
        {7000000, OV_MEDIA_SOUND, nullptr},
        {kArticle, OV_MEDIA_MINI_ARTICLE, RUNTIME_CLASS(CMiniArtThumb)},
        {kTimeline, OV_MEDIA_POPUP, RUNTIME_CLASS(CTimelineThumb)},
        {kArticle, 0x4000000, nullptr},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CThumbnail> t = Make(c.rin, c.type);
        if (!c.kind) {
            EXPECT_FALSE(t) << c.rin << " " << c.type;
            continue;
        }
        ASSERT_TRUE(t) << c.rin << " " << c.type;
        // Compares the exact class. The audio thumbnail derives from the text thumbnail, so a test
        // by kind would accept either for a text card.
        EXPECT_EQ(t->GetRuntimeClass(), c.kind) << c.rin << " " << c.type;
        ASSERT_TRUE(t->GetReference());
        EXPECT_EQ(t->GetReference()->GetRin(), c.rin);
    }
}

// The reporter below is a lambda without captures, so the texts it receives are collected in a
// global.
std::vector<std::string> g_reports;

TEST_F(Factory, AFurtherReadingItemIsReportedUnsupported) {
    g_reports.clear();
    pl::afx::SetErrorReporter([](const char* text, UINT) {
        g_reports.push_back(text);
        return IDOK;
    });
    EXPECT_FALSE(Make(kArticle, OV_MEDIA_FURTHER));
    // Removed before the comparison, so that later tests get their reports as desktop messages
    // again.
    pl::afx::SetErrorReporter(nullptr);
    EXPECT_EQ(g_reports, std::vector<std::string>{"An unsupported operation was attempted."});
}

TEST_F(Factory, TextsComeFromTheDatabase) {
    auto article = Make(kArticle, OV_MEDIA_ARTICLE, "Moon");
    // The expected text has a closing bold tag between the title and the rest of the first line,
    // and the title that opens the first line is not repeated.
    EXPECT_EQ(std::string(static_cast<CTextThumb*>(article.get())->GetDisplayText()),
              "Moon </B>, the Earth's satellite");
    // An item not here yet: its title, a space and its description.
    auto online = Make(kOnline, OV_MEDIA_ARTICLE, "Comets");
    ASSERT_TRUE(online);
    EXPECT_EQ(std::string(online->GetStatusText()), "Comets Icy visitors");
    auto sound = Make(6000123, OV_MEDIA_SOUND, "Bell");
    const std::string file(static_cast<CAudioTextThumb*>(sound.get())->GetSoundFile());
    // 6000123 gives AU000123, the last six digits of the number. Only the end of the path is
    // compared, which leaves the folder open.
    EXPECT_TRUE(file.ends_with("\\AU000123.mov")) << file;
    EXPECT_EQ(std::string(sound->GetStatusText()), "A bell rings");
    auto map = Make(kMap, OV_MEDIA_MAP);
    // The map has no first line in the database; its label is the title from the graphic record.
    EXPECT_EQ(std::string(map->GetStatusText()), "Alps");
    auto picture = Make(kPicture, OV_MEDIA_PICTURE);
    // The GIF is 96 by 72, so the card adds four pixels in each direction.
    EXPECT_EQ(picture->GetWidth(), 100);
    EXPECT_EQ(picture->GetHeight(), 76);
    EXPECT_EQ(std::string(picture->GetStatusText()), "Ice in the Alps");
}

TEST_F(Factory, RecordSetsStayOpenUntilIdle) {
    CString line;
    factory->GetFirstLine(kArticle, line);
    const FirstLineSet* first = factory->GetFirstLineSet();
    ASSERT_TRUE(first);
    factory->GetFirstLine(6000123, line);
    // The same pointer shows that the second look-up requeried the open set and did not make
    // another.
    EXPECT_EQ(factory->GetFirstLineSet(), first);
    EXPECT_EQ(std::string(line), "A bell rings");
    // No row has this number. The string still holds the previous answer, so this also checks that
    // a miss empties it.
    factory->GetFirstLine(42, line);
    EXPECT_TRUE(line.IsEmpty());
    EXPECT_FALSE(factory->OnIdle(0));
    EXPECT_FALSE(factory->GetFirstLineSet());
    // After the idle call the set is gone, and this look-up has to open a new one.
    factory->GetFirstLine(kArticle, line);
    EXPECT_EQ(std::string(line), "Moon, the Earth's satellite");
}

TEST_F(Factory, RefusalsAreReportedAndMakeNothing) {
    // A kind without thumbnails: the standard report.
    EXPECT_FALSE(Make(kArticle, OV_MEDIA_FURTHER));
    EXPECT_EQ(desk.app->messages.size(), 1u);
    // A record without a small picture: the decoder's report, and no empty card.
    EXPECT_FALSE(Make(3000501, OV_MEDIA_PICTURE));
    // The count rises by just one, so the decoder's report is the only message and the factory's
    // own box about the GIF does not follow it. Asserted, because back() needs an entry.
    ASSERT_EQ(desk.app->messages.size(), 2u);
    EXPECT_EQ(desk.app->messages.back(), "GIF Signature not found");
}

} // namespace
