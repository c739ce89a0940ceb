// Graphic records written by the authoring writer and read back: every header
// field, captions that are absent, hot-spot borders, the legend adjustment,
// the three sources of a record, the media file names, and damaged records
// refused whole with a message.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "authoring/articles/GifWriter.h"
#include "authoring/media/GrfWriter.h"
#include "core/data/HitList.h"
#include "core/data/Reference.h"
#include "core/data/ReferenceList.h"
#include "media/grf/GrfDocument.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeLocator.h"
#include "testing/fakes/RecordingMessageBox.h"
#include "ui/dib/Dib.h"

using namespace ov::authoring;

namespace {

// All pixels use palette index 1, the shade given. The tests tell the pictures apart by their
// width, so each picture of a sample needs its own.
std::vector<uint8_t> Gif(int w, int h, uint8_t shade) {
    IndexedPicture p;
    p.width = w;
    p.height = h;
    p.colours = {{0, 0, 0}, {shade, shade, shade}};
    p.pixels.assign(static_cast<size_t>(w * h), 1);
    return WriteGif(p);
}

// True when f raises one of the framework's exceptions (deleted here).
template <class F> bool Raises(F f) {
    // The framework throws its exceptions by pointer, so they are caught by pointer and released
    // with Delete. Anything else that f throws passes through and fails the test.
    try {
        f();
    } catch (CException* e) {
        e->Delete();
        return true;
    }
    return false;
}

// The record that the tests share. Many expected values below are worked out from its numbers and
// from the order of its entries, so a change here has to be followed through the tests.
GrfSource Sample() {
    GrfSource s;
    s.rin = 3001234;
    s.referenceRin = 123;
    s.title = "Lake Vostok";
    s.caption = "An \x82lake\x80 under ice\r";
    s.altCaption = "Photograph: survey";
    s.note = "Credit: expedition";
    // Entries with a number are named texts, entries with 0 are pop-up texts. The two named ones
    // take indexes 0 and 1, so the pop-ups are 2 and 3, in the order of the hot spots of type 1
    // that open them.
    s.texts = {{7, "named one"}, {9, "named two"}, {0, "first pop-up"}, {0, "second pop-up"}};
    s.hotSpots = {{10, 20, 30, 40, 555, 0},          // link
                  {50, 50, 60, 60, 0, 1},            // text pop-up
                  {70, 70, 80, 80, 0, 0},            // link without a target: never hit
                  {90, 90, 99, 99, 0, 1},            // second text pop-up
                  {100, 100, 110, 110, 6000042, 3}}; // sound
    // The overlays pick these lists by a number counted from 0: MAP_OLAY holds 0 and gets Ice and
    // Shore, GROUP holds 1 and gets Summer.
    s.lists = {{{"Ice", 3000001}, {"Shore", 3000002}}, {{"Summer", 3000003}}};
    s.overlays = {{"ZOOM_OUT", 4000100, -1, 1}, {"MAP_OLAY", 0, -1, 1}, {"GROUP", 1, -1, 1}};
    s.linkedMedia = 0;
    s.permission = 'Y';
    s.thumbnail = Gif(4, 3, 200);
    s.listPicture = Gif(2, 2, 100);
    s.picture = Gif(30, 20, 50);
    return s;
}

// The default block 3 puts the record at byte 3 * 512 = 1536 of the store. The expected picture
// and legend positions start from that sum, even when the record is loaded from memory.
std::unique_ptr<CReference> PictureRef(int disc, DWORD romBlock = 3) {
    auto ref = std::make_unique<CReference>();
    ref->SetRomLocation(3001234, romBlock, 1);
    ref->SetMediaType(OV_MEDIA_PICTURE);
    ref->SetDiscNumber(disc);
    return ref;
}

// Returns null when the record is refused, with the reason in error if the caller passed one. The
// reference is destroyed on return, so the tests question the document after its reference is
// gone.
std::unique_ptr<CGrfDocument> Load(const GrfImage& image, BOOL thumbnail, int disc = 1,
                                   CString* error = nullptr) {
    auto doc = std::make_unique<CGrfDocument>();
    auto ref = PictureRef(disc);
    std::vector<BYTE> bytes(image.bytes.begin(), image.bytes.end());
    if (!doc->LoadBytes(bytes, ref.get(), thumbnail, error))
        return nullptr;
    return doc;
}

// Gives each test a drive D with a blank store of one 512-byte block, a locator that answers with
// that folder, and a recorder in place of real message boxes.
class GrfDocumentTest : public testing::Test {
protected:
    void SetUp() override {
        // The shared store is opened by the first document; it is found here.
        fixture.File('D', "INFO_DAT/OV.DAT", std::string(512, '\0'));
        locator.everyKind = "D:\\INFO_DAT\\";
        // The store is shared by all documents, so one left open by an earlier test would hide the
        // file just written. TearDown closes it again while the fixture's drive still exists.
        CGrfDocument::CloseSharedStore();
    }
    void TearDown() override { CGrfDocument::CloseSharedStore(); }

    ov::testing::DriveFixture fixture;
    ov::testing::FakeLocator locator;
    ov::testing::RecordingMessageBox box;
};

// Thumbnail mode is used because it is the mode that yields both small pictures; the display mode
// test below gets null for each.
TEST_F(GrfDocumentTest, HeaderFieldsReadBack) {
    const GrfImage image = WriteGrfRecord(Sample());
    auto doc = Load(image, TRUE);
    ASSERT_TRUE(doc);
    CString alt, note;
    doc->GetAltCaption(&alt);
    doc->GetNoteText(&note);
    std::unique_ptr<CReference> article(doc->CreateReference());
    // Values are compared as strings so that one table can hold every type. The caption length of
    // 20 counts the two style bytes and the closing carriage return. The reference carries RIN
    // 123, the record's referenceRin, and not its own 3001234. Text index 4 is one past the four
    // texts and gives null. The picture follows the record, hence 1536 plus the record length.
    const struct {
        const char* field;
        std::string got, want;
    } cases[] = {
        {"rin", std::to_string(doc->GetRin()), "3001234"},
        {"title", static_cast<LPCTSTR>(doc->GetTitle()), "Lake Vostok"},
        {"reference", std::to_string(article->GetRin()) + static_cast<LPCTSTR>(article->GetTitle()),
         "123Lake Vostok"},
        {"caption", doc->GetCaption(), "An \x82lake\x80 under ice\r"},
        {"caption length", std::to_string(doc->GetCaptionLength()), "20"},
        {"alternate caption", static_cast<LPCTSTR>(alt), "Photograph: survey"},
        {"note", static_cast<LPCTSTR>(note), "Credit: expedition"},
        {"texts",
         std::to_string(doc->GetTextCount()) + doc->GetText(1) + "|" +
             (doc->GetText(4) ? "set" : "null"),
         "4named two|null"},
        {"linked media", std::to_string(doc->GetLinkedMediaRin()), "0"},
        {"picture position", std::to_string(doc->GetPicturePosition()),
         std::to_string(3 * 512 + image.recordLength)},
        {"locator", std::to_string(doc->GetLocatorPosition()), "0"},
        {"copy and print", std::to_string(doc->CanCopy()) + std::to_string(doc->CanPrint()), "11"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want) << c.field;

    std::unique_ptr<CDib> thumb(doc->CreateThumbnailDib());
    std::unique_ptr<CDib> list(doc->CreatePictureDib());
    ASSERT_TRUE(thumb && list);
    // Width 4 is the thumbnail and width 2 the list picture. The full picture, 30 wide, is not
    // what CreatePictureDib returns.
    EXPECT_EQ(thumb->GetWidth(), 4);
    EXPECT_EQ(list->GetWidth(), 2);

    std::unique_ptr<CReference> zoom(doc->GetZoomOutReference());
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->GetRin(), 4000100);
    // The two references are the entries of list 0, which MAP_OLAY names. ZOOM_OUT and GROUP have
    // their own accessors and add nothing here.
    std::unique_ptr<CReferenceList> overlays(doc->GetOverlayReferences());
    std::unique_ptr<CReferenceList> group(doc->GetGroupReferences());
    ASSERT_TRUE(overlays && group);
    ASSERT_EQ(overlays->GetCount(), 2);
    EXPECT_EQ(overlays->GetAt(1)->GetTitle(), "Shore");
    EXPECT_EQ(overlays->GetAt(1)->GetRin(), 3000002);
    ASSERT_EQ(group->GetCount(), 1);
    EXPECT_EQ(group->GetAt(0)->GetRin(), 3000003);
}

TEST_F(GrfDocumentTest, DisplayModeHasNoThumbnailAndPermissionsFollowTheByte) {
    // Y allows both copying and printing, N allows neither, and a blank allows printing only.
    for (char permission : {'Y', 'N', ' '}) {
        GrfSource s = Sample();
        s.permission = permission;
        auto doc = Load(WriteGrfRecord(s), FALSE);
        ASSERT_TRUE(doc);
        EXPECT_EQ(doc->CreateThumbnailDib(), nullptr);
        EXPECT_EQ(doc->CreatePictureDib(), nullptr);
        EXPECT_EQ(doc->CanCopy(), permission == 'Y') << permission;
        EXPECT_EQ(doc->CanPrint(), permission != 'N') << permission;
    }
}

TEST_F(GrfDocumentTest, AbsentCaptionsAreEmptyWhateverTheirOffset) {
    // The loop below overwrites the three length fields, low byte first, and leaves the rest of
    // the record as written. A length of 0 and one of -1, stored as four 0xFF bytes, must both
    // read as no text instead of making the record invalid.
    for (int32_t length : {0, -1}) {
        GrfImage image = WriteGrfRecord(Sample());
        for (size_t at : {size_t{68}, size_t{378}, size_t{386}})
            for (int i = 0; i < 4; ++i)
                image.bytes[at + static_cast<size_t>(i)] =
                    static_cast<uint8_t>(static_cast<uint32_t>(length) >> (8 * i));
        CString error;
        auto doc = Load(image, FALSE, 1, &error);
        ASSERT_TRUE(doc) << static_cast<LPCTSTR>(error);
        // The strings start out filled, so an accessor that merely left its argument alone would
        // fail the check.
        CString alt = "x", note = "x";
        doc->GetAltCaption(&alt);
        doc->GetNoteText(&note);
        EXPECT_STREQ(doc->GetCaption(), "");
        EXPECT_TRUE(alt.IsEmpty() && note.IsEmpty());
    }
}

TEST_F(GrfDocumentTest, HotSpotsHitInsideTheirBordersOnly) {
    auto doc = Load(WriteGrfRecord(Sample()), FALSE);
    ASSERT_TRUE(doc);
    // The first spot is written as 10, 20, 30, 40, which is top, left, bottom, right: it is hit
    // for x from 21 to 39 and y from 11 to 29. The border itself misses, as x = 20 and y = 30
    // show. Answers count from 1, with 0 for a miss, and the spot without a target at 75, 75
    // answers 0 as well.
    const struct {
        int x, y, want;
    } points[] = {
        {30, 20, 1}, {20, 20, 0}, {40, 20, 0}, {30, 10, 0},   {30, 30, 0},   {21, 11, 1},
        {55, 55, 2}, {75, 75, 0}, {95, 95, 4}, {105, 105, 5}, {500, 500, 0},
    };
    for (const auto& p : points)
        EXPECT_EQ(doc->HitTestHotSpot(p.x, p.y), p.want) << p.x << "," << p.y;

    // The reference, sound and section calls count hot spots from 1, while GetHotSpot counts from
    // 0. A spot of another kind gives null or 0, so callers can ask without checking the type
    // first.
    std::unique_ptr<CReference> link(doc->GetHotSpotReference(1));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->GetRin(), 555);
    EXPECT_EQ(doc->GetHotSpotReference(2), nullptr);
    EXPECT_EQ(doc->GetHotSpotSound(5), 6000042u);
    EXPECT_EQ(doc->GetHotSpotSound(1), 0u);
    // Two named texts come first: the pop-ups are text entries 2 and 3.
    EXPECT_EQ(doc->GetHotSpotSection(2), 225);
    // A section is 223 plus the text index: the second pop-up is text 3, so 226, and taking 223
    // off again gives the index for GetText.
    EXPECT_EQ(doc->GetHotSpotSection(4), 226);
    EXPECT_EQ(doc->GetHotSpotSection(1), 0);
    // The argument is a text index, not a section number. Text 3 belongs to the fourth hot spot,
    // GetHotSpot(3); text 1 is a named text, so no spot opens it.
    EXPECT_EQ(doc->GetHotSpotForSection(3), doc->GetHotSpot(3));
    EXPECT_EQ(doc->GetHotSpotForSection(1), nullptr);
    EXPECT_STREQ(doc->GetText(226 - 223), "second pop-up");
    EXPECT_EQ(doc->GetHotSpot(5), nullptr);
}

TEST_F(GrfDocumentTest, LegendAdjustmentMovesEveryLegendButAnswersTheFirst) {
    GrfSource s = Sample();
    s.legend = Gif(8, 8, 10);
    s.overlays.push_back({"LEGEND", 0, 40, 1});
    s.overlays.push_back({"LEGEND", 0, 90, 1});
    GrfImage image = WriteGrfRecord(s);
    // The low two bytes of the thumbnail start, least significant first; the sample record is
    // small enough for them to hold the whole offset.
    const size_t start = image.bytes[402] | image.bytes[403] << 8;
    // The stored form: the thumbnail start does not point at a picture.
    image.bytes[start] = 'X';
    auto doc = Load(image, FALSE);
    ASSERT_TRUE(doc);
    // The shift is the distance from the first legend's stored offset, 40, to the thumbnail start.
    // It is unsigned: with a start of 500 it would be 460, and 40 - 460 wraps below zero in the
    // same way on both sides of the comparison.
    const DWORD delta = static_cast<DWORD>(start) - 40;
    EXPECT_EQ(doc->GetLegendId(), 40 - delta);
    // Item 4 is the second LEGEND, after the sample's three overlays and the first one. It moves
    // by the same shift, though that was worked out from the first legend alone.
    EXPECT_EQ(doc->GetOverlayItem(4)->legend, 90 - delta);
    EXPECT_EQ(doc->GetPicturePosition(), 3 * 512 + image.recordLength - delta);
    EXPECT_EQ(doc->GetLegendPosition(), 3 * 512 + 40 - delta);

    // A picture at the start, or a record of disc 2, is left as stored.
    image.bytes[start] = 'G';
    // With the G back, the bytes at the start read as a GIF signature again, so the offsets are
    // taken as they stand.
    auto plain = Load(image, FALSE);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetLegendId(), 40u);
    image.bytes[start] = 'X';
    auto second = Load(image, FALSE, 2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetLegendId(), 40u);

    // A first legend marked absent answers 0, though a later one is present.
    s.overlays[3].present = 0;
    auto absent = Load(WriteGrfRecord(s), FALSE);
    ASSERT_TRUE(absent);
    EXPECT_EQ(absent->GetLegendId(), 0u);
    EXPECT_EQ(absent->GetLegendPosition(), 0u);
}

TEST_F(GrfDocumentTest, DamagedRecordsAreRefusedWhole) {
    using Mutate = std::function<void(std::vector<uint8_t>&)>;
    // Returns a change that writes v at the given offset, low byte first. Offset and value are
    // captured by copy because the change runs long after this call has returned.
    auto put32 = [](size_t at, uint32_t v) {
        return Mutate([at, v](std::vector<uint8_t>& b) {
            for (int i = 0; i < 4; ++i)
                b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
        });
    };
    // The cast to unsigned lets a negative count be stored as its two's complement bytes: -1
    // becomes 0xFF 0xFF.
    auto put16 = [](size_t at, int v) {
        return Mutate([at, v](std::vector<uint8_t>& b) {
            b[at] = static_cast<uint8_t>(v);
            b[at + 1] = static_cast<uint8_t>(static_cast<unsigned>(v) >> 8);
        });
    };
    const GrfImage good = WriteGrfRecord(Sample());
    // Each row makes one kind of damage and says in which mode to load it. The rows on the
    // thumbnail's end use thumbnail mode; the last of them cuts the file one byte before the
    // stored end. The overlay row stores list number 10 where the sample has two lists.
    const struct {
        const char* name;
        Mutate mutate;
        BOOL thumbnail;
    } cases[] = {
        {"signature", [](std::vector<uint8_t>& b) { b[1] = 'X'; }, FALSE},
        {"title past the end", put32(36, 0x7FFFFFF0), FALSE},
        {"title without its end",
         [](std::vector<uint8_t>& b) {
             // The title offset is set to 0x01B0 = 432, inside a run of letters that starts at 428
             // and goes on to the new end of the record. No zero byte follows the title, so a
             // reader that looks for one without a limit would leave the buffer. The record has to
             // be resized before the fill, or the run would stop short of the end.
             const size_t end = b[402] | b[403] << 8;
             b.resize(end + 3);
             std::fill(b.begin() + 428, b.end(), 'a');
             for (int i = 0; i < 4; ++i)
                 b[36 + static_cast<size_t>(i)] = i == 0 ? 0xB0 : i == 1 ? 0x01 : 0;
         },
         FALSE},
        {"hot spots past the end", put16(52, 30000), FALSE},
        {"negative hot-spot count", put16(52, -1), FALSE},
        {"overlay table past the end", put32(54, 0xFFFFFF00), FALSE},
        {"overlay list number out of range",
         put32(good.bytes[54] + (good.bytes[55] << 8) + 72 + 2, 10), FALSE},
        {"list longer than the record", put16(274 + 8, 500), FALSE},
        {"caption past the end", put32(68, 100000), FALSE},
        {"note past the end", put32(382, 0xFFFFFFFF), FALSE},
        {"too many texts", put16(72, 21), FALSE},
        {"thumbnail end before start", put32(410, 430), TRUE},
        {"thumbnail start past the end", put32(402, 0x00FFFFFF), FALSE},
        {"header cut short", [](std::vector<uint8_t>& b) { b.resize(300); }, FALSE},
        {"thumbnail past the file",
         [](std::vector<uint8_t>& b) { b.resize((b[410] | b[411] << 8) - 1); }, TRUE},
    };
    for (const auto& c : cases) {
        // Each change works on its own copy, so the damage of one row cannot make a later row
        // fail.
        std::vector<uint8_t> bytes = good.bytes;
        c.mutate(bytes);
        GrfImage bad;
        bad.bytes = bytes;
        CString error;
        EXPECT_FALSE(Load(bad, c.thumbnail, 1, &error)) << c.name;
        EXPECT_FALSE(error.IsEmpty()) << c.name;
    }
    // The untouched record loads in both modes, which shows that the refusals above come from the
    // damage.
    EXPECT_TRUE(Load(good, TRUE));
    EXPECT_TRUE(Load(good, FALSE));
}

TEST_F(GrfDocumentTest, RecordsComeFromTheStoreARecordFileOrADownload) {
    const GrfImage image = WriteGrfRecord(Sample());
    const std::string record(image.bytes.begin(), image.bytes.end());
    // Three blocks of zeros put the record at block 3, the block that every reference in the table
    // below names.
    std::string store(3 * 512, '\0');
    store += record;
    fixture.File('D', "INFO_DAT/OV.DAT", store);
    GrfSource other = Sample();
    other.title = "From the record file";
    other.linkedMedia = 777;
    const GrfImage second = WriteGrfRecord(other);
    fixture.File('D', "INFO_DAT/03001234.grf",
                 std::string(second.bytes.begin(), second.bytes.end()));
    other.title = "Downloaded";
    const GrfImage online = WriteGrfRecord(other);
    fixture.File('D', "INFO_DAT/ov.dat.online",
                 std::string(online.bytes.begin(), online.bytes.end()));

    // A reference that supplies its own file name stands for a download; it is used with disc
    // number 0.
    struct OnlineRef : CReference {
        CString GetFileName() override { return "D:\\INFO_DAT\\ov.dat.online"; }
    };
    // The title shows which file was read, as each has its own. On disc 2 the linked number is 1
    // even though the record file holds 777, while the online record's own 777 is used.
    const struct {
        const char* name;
        int disc;
        BOOL thumbnail;
        const char* title;
        long linked;
    } cases[] = {
        {"disc 1", 1, FALSE, "Lake Vostok", 0},
        {"disc 1 thumbnail", 1, TRUE, "Lake Vostok", 0},
        {"disc 2 thumbnail from the store", 2, TRUE, "Lake Vostok", 1},
        {"disc 2 display from its record file", 2, FALSE, "From the record file", 1},
        {"online", 0, FALSE, "Downloaded", 777},
    };
    for (const auto& c : cases) {
        std::unique_ptr<CReference> ref;
        if (c.disc == 0)
            ref = std::make_unique<OnlineRef>();
        else
            ref = PictureRef(c.disc);
        ref->SetRomLocation(3001234, 3, 1);
        ref->SetMediaType(OV_MEDIA_PICTURE);
        ref->SetDiscNumber(c.disc);
        ref->SetHasLinkedMedia(TRUE);
        CGrfDocument doc;
        ASSERT_TRUE(doc.Open(ref.get(), c.thumbnail)) << c.name;
        EXPECT_EQ(doc.GetTitle(), c.title) << c.name;
        EXPECT_EQ(doc.GetLinkedMediaRin(), c.linked) << c.name;
        // A linked number that is found is also written back to the reference passed to Open.
        if (c.linked != 0) {
            EXPECT_EQ(ref->GetLinkedMediaRin(), c.linked) << c.name;
        }
        EXPECT_EQ(doc.IsThumbnailMode(), c.thumbnail) << c.name;
    }
    // No box may have appeared so far, because the check at the end compares the whole list of
    // messages.
    EXPECT_TRUE(box.boxes.empty());

    // A record file that is not there, and a store block that holds no record.
    auto missing = PictureRef(3);
    missing->SetRin(3009999);
    CGrfDocument doc;
    EXPECT_FALSE(doc.Open(missing.get(), FALSE));
    // Block 0 lies in the zeros before the record, so there is no signature to find. The missing
    // record file fails earlier, on its name, which is the RIN padded to eight digits.
    auto empty = PictureRef(1, 0);
    CGrfDocument blank;
    EXPECT_FALSE(blank.Open(empty.get(), FALSE));
    EXPECT_EQ(box.Texts(), (std::vector<std::string>{
                               "Can't open GRF file, 03009999.grf",
                               "Error: Article CReference passed to CGrfDocument::Create()"}));
}

TEST_F(GrfDocumentTest, TheStoreIsOpenedAgainOnceTheDiscIsBack) {
    locator.refuse = true;
    // A locator that refuses makes the constructor throw, whereas a folder without the store,
    // tried next, only brings up a message and leaves a document behind.
    EXPECT_TRUE(Raises([] { CGrfDocument first; })) << "no disc: the user exception";
    locator.refuse = false;
    locator.everyKind = "D:\\NOWHERE\\";
    { CGrfDocument second; }
    ASSERT_EQ(box.boxes.size(), 1u);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // beginning of the text and leaves the rest open.
    EXPECT_EQ(
        box.boxes[0].text.rfind("CGrfDocument::CGrfDocument() Can't open D:\\NOWHERE\\OV.DAT", 0),
        0u);
    // The disc comes back: the next record read finds the store.
    const GrfImage image = WriteGrfRecord(Sample());
    fixture.File('D', "INFO_DAT/OV.DAT",
                 std::string(3 * 512, '\0') + std::string(image.bytes.begin(), image.bytes.end()));
    locator.everyKind = "D:\\INFO_DAT\\";
    // The two failures before this must not be remembered: this document has to ask the locator
    // again and open the store in the new folder.
    CGrfDocument third;
    auto ref = PictureRef(1);
    ASSERT_TRUE(third.Open(ref.get(), FALSE));
    EXPECT_EQ(third.GetTitle(), "Lake Vostok");
}

// The general rule keeps the last four digits of the RIN and pads them to six, so 1234567 gives
// 004567. SoundFileName keeps the last six, so sound 6123456 is AU003456 by the first rule and
// AU123456 by the second.
TEST(GrfMediaFileNames, ByTypeAndTheSoundsOwnRule) {
    const struct {
        DWORD type;
        long rin;
        const char* want;
    } cases[] = {
        {OV_MEDIA_VIDEO, 1234567, "VD004567.mov"},
        {OV_MEDIA_ANIMATION, 2000042, "AM000042.mov"},
        {OV_MEDIA_VR, 7009999, "QR009999.mov"},
        {OV_MEDIA_SOUND, 6123456, "AU003456.mov"},
        {OV_MEDIA_SIMULATION, 5000101, "si000101.dll"},
        {OV_MEDIA_BUBBLE, 9010001, "Bu000001.bub"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CGrfDocument::MediaFileNameFor(c.type, c.rin), c.want);
    // Pictures have no media file name, and asking for one raises an exception instead of
    // returning an empty name.
    EXPECT_TRUE(Raises([] { CGrfDocument::MediaFileNameFor(OV_MEDIA_PICTURE, 1); }));
    EXPECT_EQ(CGrfDocument::SoundFileName(6123456), "AU123456.mov");
    EXPECT_EQ(CGrfDocument::SoundFileName(6009999), "AU009999.mov");
}

} // namespace
