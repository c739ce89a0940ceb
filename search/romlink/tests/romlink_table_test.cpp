/*
 * Checks the resource link table in three stages: turning text into sorted records, answering
 * lookups, and loading ROM_LINK.DAT through the data-file locator. The parse tests feed strings
 * straight to the static Parse, so they need no table object. The lookup tests share a fixture
 * that hands ready-made records to SetRecords, which also fills the defaults the missing numbers
 * fall back on. The load tests lay files on a fixture drive and point the fake locator at their
 * folder, then read back what the user was told.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "search/romlink/RomLinkTable.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeDataServices.h"

namespace {

// Builds one table line in the field order Parse expects: RIN, four single digits, block, count.
// Line(20, "1001", 1, 2) gives "20|1|0|0|1|1|2" and CR LF. digits must hold at least four
// characters, since four are read unchecked.
std::string Line(long rin, const char* digits, long block, int count) {
    return std::to_string(rin) + "|" + digits[0] + "|" + digits[1] + "|" + digits[2] + "|" +
           digits[3] + "|" + std::to_string(block) + "|" + std::to_string(count) + "\r\n";
}

// Parse both returns the count and fills the vector, so the two are compared on the way through.
std::vector<RomLinkRecord> Parsed(const std::string& text) {
    std::vector<RomLinkRecord> out;
    const size_t n = CRomLinkTable::Parse(text.data(), text.size(), out);
    EXPECT_EQ(n, out.size());
    return out;
}

TEST(RomLinkParse, SevenFieldsMakeARecordWhateverSeparatesThem) {
    const std::string lines = Line(100001, "1001", 7, 3) + Line(2000461, "1301", 0x123456, 255);
    const std::string oneLine = "100001|1|0|0|1|7|3|2000461|1|3|0|1|1193046|255";
    // Doubled, leading and trailing separators must not make empty fields: Parse skips a whole run
    // before it starts a token. An empty field would shift all the later ones by a place.
    const std::string runs = "\r\n100001||1|0|0|1\n\n7|3\r\r2000461|1|3|0|1|1193046|255|\n";
    for (const std::string& text : {lines, oneLine, runs}) {
        auto r = Parsed(text);
        ASSERT_EQ(r.size(), 2u) << text;
        EXPECT_EQ(r[0].nRin, 100001);
        EXPECT_EQ(std::string(&r[0].chDisc, 4), "1001");
        // Location and count share one DWORD, the block in the low 24 bits and the count in the
        // top byte, so 7 and 3 pack to 0x03000007.
        EXPECT_EQ(r[0].dwLocation, 7u | 3u << 24);
        EXPECT_EQ(r[1].nRin, 2000461);
        EXPECT_EQ(std::string(&r[1].chDisc, 4), "1301");
        EXPECT_EQ(r[1].dwLocation, 0x123456u | 255u << 24);
    }
}

TEST(RomLinkParse, LocationAndCountKeepTheirLowBits) {
    // Both numbers are one past what their bits hold: 16777217 is 0x1000001 and keeps 1 in 24
    // bits, 257 is 0x101 and keeps 1 in 8. Without the masks the location would spill into the
    // count.
    auto r = Parsed("5|1|0|0|1|16777217|257");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].dwLocation, 1u | 1u << 24);
}

TEST(RomLinkParse, ARecordCutShortByTheEndKeepsZeroBytes) {
    // The second record ends after three fields. Parse still stores it, and because it starts each
    // record zeroed, the fields not reached are the byte 0, not the character '0'.
    auto r = Parsed("100001|1|0|0|1|7|3\r\n100002|1|0");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].nRin, 100002);
    EXPECT_EQ(r[1].chDisc, '1');
    EXPECT_EQ(r[1].chMediaType, '0');
    EXPECT_EQ(r[1].chLinked, 0);
    EXPECT_EQ(r[1].chDiscNumber, 0);
    EXPECT_EQ(r[1].dwLocation, 0u);
}

TEST(RomLinkParse, ATableOutOfOrderIsPutInOrder) {
    auto r = Parsed(Line(300, "1001", 3, 1) + Line(100, "1001", 1, 1) + Line(200, "1001", 2, 1));
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].nRin, 100);
    EXPECT_EQ(r[1].nRin, 200);
    EXPECT_EQ(r[2].nRin, 300);
}

// A token that is no clean number reads as the C runtime reads it, so one bad
// field costs its record that field and the program still starts.
TEST(RomLinkParse, AFieldThatIsNoCleanNumberReadsItsLeadingDigits) {
    struct Case {
        const char* text;
        INT32 rin;
        char media;
        DWORD location;
    };
    // In order: "12x" stops at the x and gives 12; "A" has no digits and gives '0'; 10 is added to
    // '0' unchecked and gives the character ':'; "x" gives RIN 0; a RIN beyond 32 bits is held at
    // INT32_MAX.
    for (const Case& c : {Case{"100001|1|0|0|1|12x|3", 100001, '0', 3u << 24 | 12},
                          Case{"100001|1|A|0|1|7|3", 100001, '0', 3u << 24 | 7},
                          Case{"100001|1|10|0|1|7|3", 100001, '0' + 10, 3u << 24 | 7},
                          Case{"x|1|2|0|1|7|3", 0, '2', 3u << 24 | 7},
                          Case{"99999999999|1|0|0|1|7|3", INT32_MAX, '0', 3u << 24 | 7}}) {
        auto r = Parsed(c.text);
        ASSERT_EQ(r.size(), 1u) << c.text;
        EXPECT_EQ(r[0].nRin, c.rin) << c.text;
        EXPECT_EQ(r[0].chMediaType, c.media) << c.text;
        EXPECT_EQ(r[0].dwLocation, c.location) << c.text;
    }
}

TEST(RomLinkParse, ThirtyThousandRecordsLoadAndOneMoreStops) {
    ov::testing::FakeDataServices app;
    std::string text;
    for (int i = 1; i <= 30000; ++i)
        text += Line(i, "1001", i, 1);
    EXPECT_EQ(Parsed(text).size(), 30000u);
    EXPECT_TRUE(app.messages.empty());
    // The limit is tested at the first token of a record while 30,000 are already stored, so a
    // full table passes and the next RIN alone sets off the message and the exception.
    text += Line(30001, "1001", 1, 1);
    std::vector<RomLinkRecord> out;
    bool thrown = false;
    try {
        CRomLinkTable::Parse(text.data(), text.size(), out);
    } catch (CUserException* e) {
        // MFC exceptions are thrown as pointers, and the handler that ends one must delete it.
        e->Delete();
        thrown = true;
    }
    EXPECT_TRUE(thrown);
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].first, "Romlink.dat exceeds MAX_ROMRECORDS.");
    EXPECT_EQ(app.messages[0].second, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
}

// Makes a record without going through Parse. The copy writes four bytes from chDisc on, so it
// relies on the four character fields lying next to each other, as Parse does too. The count is
// always 1.
RomLinkRecord Record(long rin, const char* digits, DWORD block) {
    RomLinkRecord r = {};
    r.nRin = static_cast<INT32>(rin);
    std::memcpy(&r.chDisc, digits, 4);
    r.dwLocation = block | 1u << 24;
    return r;
}

class RomLinkLookup : public ::testing::Test {
protected:
    void SetUp() override {
        // Holds all six default RINs, so no default is left zeroed, plus two ordinary records.
        // Block numbers differ from record to record, so a wrong answer shows in dwLocation as
        // well.
        table.SetRecords({Record(20, "1001", 20), Record(100001, "1001", 1),
                          Record(2000461, "1301", 2), Record(3000258, "1601", 3),
                          Record(4010010, "1101", 4), Record(4020019, "1201", 5),
                          Record(4040006, "1701", 6), Record(4999999, "1201", 9)});
    }
    // Lookup returns TRUE even for a missing number, so the RIN that comes back is what tells a
    // hit from a default.
    long Rin(long asked) {
        RomLinkRecord r = {};
        EXPECT_TRUE(table.Lookup(asked, &r));
        return r.nRin;
    }
    CRomLinkTable table;
};

TEST_F(RomLinkLookup, FindsTheFirstAndTheLastRecord) {
    EXPECT_EQ(Rin(20), 20);
    EXPECT_EQ(Rin(4999999), 4999999);
}

TEST_F(RomLinkLookup, AMissingNumberTakesTheDefaultItemOfItsRange) {
    // Pairs sit on both sides of the range limits. Numbers from 4020000 up take 4020019 except the
    // 4040000 to 4049999 band, which is why 4039999 and 4050000 get the same answer.
    const std::pair<long, long> cases[] = {
        {-5, 20},           {999999, 20},       {1000000, 2000461}, {2999999, 2000461},
        {3000000, 3000258}, {4009999, 3000258}, {4010000, 4010010}, {4019999, 4010010},
        {4020000, 4020019}, {4030001, 4020019}, {4039999, 4020019}, {4040000, 4040006},
        {4049999, 4040006}, {4050000, 4020019}, {5000000, 4020019}, {10100001, 4020019},
    };
    for (auto [asked, answered] : cases)
        EXPECT_EQ(Rin(asked), answered) << asked;
}

TEST_F(RomLinkLookup, ALookupFromTheLastPlaceAnswersAsTheWholeSearch) {
    // Rising, repeated, falling, missing and out-of-range numbers, in one run.
    const long asked[] = {20,      20,      100001,  2000461, 2000462, 4040006, 4999999,
                          5000000, 4999999, 100001,  -5,      4010010, 3000258, 3000258,
                          4020019, 4040005, 4040007, 20,      4999998, 4999999};
    // A place equal to the record count means there is no last place yet, so the first lookup
    // searches everything.
    size_t place = table.GetRecords().size();
    for (long rin : asked) {
        RomLinkRecord near = {}, whole = {};
        table.Lookup(rin, &near, place);
        table.Lookup(rin, &whole);
        EXPECT_EQ(near.nRin, whole.nRin) << rin;
        EXPECT_EQ(near.dwLocation, whole.dwLocation) << rin;
        // The place may equal the count, after a number above the last record, but must not pass
        // it.
        EXPECT_LE(place, table.GetRecords().size());
    }
}

TEST_F(RomLinkLookup, TheDefaultRecordIsCopiedWhole) {
    RomLinkRecord r = {};
    table.Lookup(4045555, &r);
    EXPECT_EQ(std::string(&r.chDisc, 4), "1701");
    EXPECT_EQ(r.dwLocation & 0xFFFFFF, 6u);
}

TEST(RomLinkLoad, ReadsTheTableFromTheArticleStoreFolder) {
    ov::testing::DriveFixture drives;
    ov::testing::FakeDataServices app;
    app.folders[11] = "D:\\INFO_DAT\\";
    drives.File('D', "INFO_DAT/ROM_LINK.DAT", Line(20, "1001", 1, 2) + Line(100001, "1001", 3, 4));
    CRomLinkTable table;
    // The test puts no OV.DAT beside the table; Load compares the two only when it can get that
    // file's status.
    ASSERT_TRUE(table.Load());
    EXPECT_TRUE(table.IsLoaded());
    EXPECT_EQ(table.GetSize(), 24u);
    // The defaults are filled as part of a successful Load, with no further call.
    EXPECT_EQ(table.GetDefaultRecord(0).nRin, 20);
    EXPECT_EQ(table.GetDefaultRecord(1).nRin, 0); // 2000461 is not listed
}

TEST(RomLinkLoad, ATableThatReachesPastItsStoreIsRefused) {
    // Written apart: the table of one write beside the store of another.
    ov::testing::DriveFixture drives;
    ov::testing::FakeDataServices app;
    app.folders[11] = "D:\\INFO_DAT\\";
    drives.File('D', "INFO_DAT/ROM_LINK.DAT", Line(20, "1001", 1, 2) + Line(100001, "1001", 3, 4));
    // The last record starts at block 3 and runs for 4, so the store must reach 7 blocks of 512
    // bytes. 3584 bytes just hold it; 3072 are one block short.
    for (const auto& [bytes, fits] : {std::pair{7 * 512, true}, std::pair{6 * 512, false}}) {
        drives.File('D', "INFO_DAT/OV.DAT", std::string(static_cast<size_t>(bytes), '\0'));
        // The fake outlives both passes, so its messages are cleared to count those of this pass
        // alone.
        app.messages.clear();
        CRomLinkTable table;
        EXPECT_EQ(table.Load() != FALSE, fits) << bytes;
        // A refused pair returns before SetRecords, so the table stays unloaded.
        EXPECT_EQ(table.IsLoaded() != FALSE, fits);
        if (!fits) {
            ASSERT_EQ(app.messages.size(), 1u);
            EXPECT_NE(app.messages[0].first.find("OV.DAT"), std::string::npos);
        }
    }
}

TEST(RomLinkLoad, AMissingFileIsReportedAndFails) {
    ov::testing::DriveFixture drives;
    ov::testing::FakeDataServices app;
    app.folders[11] = "D:\\INFO_DAT\\";
    CRomLinkTable table;
    EXPECT_FALSE(table.Load());
    EXPECT_FALSE(table.IsLoaded());
    // A failed open is told through the exception's ReportError, not DisplayErrorMessage, so it is
    // looked for among the reports.
    ASSERT_EQ(ov::testing::FakeDataServices::Reports().size(), 1u);
    EXPECT_NE(ov::testing::FakeDataServices::Reports()[0].find("ROM_LINK.DAT"), std::string::npos)
        << ov::testing::FakeDataServices::Reports()[0];
}

TEST(RomLinkLoad, OneBadTokenLoadsAndATableWithoutRecordsIsRefused) {
    ov::testing::DriveFixture drives;
    ov::testing::FakeDataServices app;
    app.folders[11] = "D:\\INFO_DAT\\";
    // The x costs the first record its location, which reads as 0, and the fields after it stay in
    // step, so the record for 30 comes out whole.
    drives.File('D', "INFO_DAT/ROM_LINK.DAT", "20|1|0|0|1|x|2\r\n30|1|0|0|1|5|2");
    CRomLinkTable table;
    EXPECT_TRUE(table.Load());
    EXPECT_TRUE(app.messages.empty());
    RomLinkRecord rec;
    ASSERT_TRUE(table.Lookup(30, &rec));
    EXPECT_EQ(rec.dwLocation, 2u << 24 | 5);
    // Separators alone yield no token and so no record, which Load treats as damage.
    drives.File('D', "INFO_DAT/ROM_LINK.DAT", "|\r\n|");
    CRomLinkTable empty;
    EXPECT_FALSE(empty.Load());
    ASSERT_EQ(app.messages.size(), 1u);
    EXPECT_EQ(app.messages[0].first, "ROM_LINK.DAT is damaged: it holds no record");
}

TEST(RomLinkLoad, NoDiscIsTheUserException) {
    ov::testing::DriveFixture drives;
    ov::testing::FakeDataServices app;
    // The folder is set as in the other tests, so the refusal alone makes the locator fail. Load
    // then throws before it opens a file, rather than returning FALSE.
    app.refuseDisc = true;
    app.folders[11] = "D:\\INFO_DAT\\";
    CRomLinkTable table;
    bool thrown = false;
    try {
        table.Load();
    } catch (CUserException* e) {
        e->Delete();
        thrown = true;
    }
    EXPECT_TRUE(thrown);
}

} // namespace
