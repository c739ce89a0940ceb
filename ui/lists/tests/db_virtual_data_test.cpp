// The database list data over a record set of [Wanderlane Data] written by
// the database writer: pages of 100 rows, icons by content code, and FindItem
// by the record set's prefix search, against a sorted array of the titles.
#include "authoring/dbwriter/MainDatabaseWriter.h"
#include "core/data/OVRecordset.h"
#include "core/data/XDatabase.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeDataServices.h"
#include "testing/temp_dir.h"
#include "ui/lists/OVDBVirtualData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

namespace {

// The browse feature's title set in small: title, number and content code.
class CTitleSet : public COVRecordset {
public:
    // m_nFields has to equal the number of DFX calls in DoFieldExchange, and those name the same
    // three columns as the SELECT. A column added to one belongs in all three places.
    explicit CTitleSet(CXDatabase* db) : COVRecordset(db) {
        m_nFields = 3;
        SetSQL("SELECT [Title], [Rin Code], [Content] FROM [Wanderlane Data] ORDER BY [Title]");
    }
    void DoFieldExchange(CDaoFieldExchange* pFX) override {
        pFX->SetFieldType(CDaoFieldExchange::outputColumn);
        DFX_Text(pFX, "[Title]", m_Title);
        DFX_Text(pFX, "[Rin Code]", m_RinCode);
        DFX_Text(pFX, "[Content]", m_Content);
    }
    // The row count is taken once, on opening, and GetRecordCount answers from the kept number
    // afterwards. An empty set is recognised by IsEOF and counts as 0 without asking DAO.
    BOOL Open(LPCTSTR lpszSQL, BOOL bReadOnly) override {
        CXRecordset::Open(lpszSQL, bReadOnly);
        m_nRecordCount = IsEOF() ? 0 : CDaoRecordset::GetRecordCount();
        return TRUE;
    }
    CString GetKeyText() override { return m_Title; }
    BOOL CopyFields(COVRecordset*) override { return FALSE; }
    long GetRin() override { return std::atol(m_RinCode); }
    long GetRecordCount() override { return m_nRecordCount; }
    CString m_Title, m_RinCode, m_Content;
};

class CTitleListData : public COVDBVirtualData {
public:
    // The set is opened before the base gets its pointer. It is a member, so it lives inside the
    // list and needs the database open for as long as the list exists.
    explicit CTitleListData(CXDatabase* db) : m_set(db) {
        m_set.Open(nullptr, TRUE);
        m_pRecordset = &m_set;
    }
    CTitleSet m_set;

protected:
    // Answers for the row the set stands on at the time of the call, so the base has to position
    // the set first.
    CString GetContentCode() override { return m_set.m_Content; }
};

// Folds ASCII letters only and ignores the locale: 'Q' (81) becomes 'q' (113), other bytes stay.
// Both the expected order and the prefix comparisons rest on it.
std::string Fold(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
    return s;
}

struct Row {
    std::string title, rin, content;
};

const char* const kCodes[] = {"Artcl", "Pict",   "Map",   "PicSnd", "Animt",
                              "Video", "VirRel", "Simul", "pict",   "OnLine"};
// Runs parallel to kCodes: the icon at an index belongs to the code at that index, as "Pict" at 1
// and 4032 at 1. The lower-case "pict" at 8 expects 0, so a search that ignored case would show
// up.
const int kIcons[] = {0, 4032, 143, 187, 4030, 4031, 4035, 4033, 0, 0};

// The fixed seed makes every run use the same rows. A title is 3 to 14 letters, a space and the
// row's index; the index alone keeps titles distinct, also after folding, so the sorted order has
// no ties. Codes go round in tens, which gives each of them 25 rows out of 250.
std::vector<Row> MakeRows(int n) {
    std::mt19937 rng(5);
    std::vector<Row> rows;
    for (int i = 0; i < n; ++i) {
        std::string title;
        const int len = 3 + static_cast<int>(rng() % 12);
        for (int k = 0; k < len; ++k)
            title += static_cast<char>((k == 0 && rng() % 2 ? 'A' : 'a') + rng() % 26);
        title += " " + std::to_string(i); // distinct
        rows.push_back({title, std::to_string(2000000 + i), kCodes[i % 10]});
    }
    return rows;
}

// One database per row count, written once for the test program.
class DbListData : public ::testing::Test {
protected:
    // Writes the rows in the order they were made and sorts the array only afterwards, so the
    // database has to do its own ordering and the array is an independent answer to compare with.
    // List rows count from 1 and the array from 0: row 240 is rows[239].
    void Use(int nRows) {
        rows = MakeRows(nRows);
        ov::authoring::DbCorpus corpus;
        auto& wander = corpus["Wanderlane Data"];
        wander.columns = {"Title", "Rin Code", "Content"};
        for (const Row& r : rows)
            wander.rows.push_back({r.title, r.rin, r.content});
        ov::authoring::WriteMainDatabase(drives.programFolder() + "/ov01k7.mdb", corpus);
        ASSERT_TRUE(database.Open());
        std::sort(rows.begin(), rows.end(),
                  [](const Row& a, const Row& b) { return Fold(a.title) < Fold(b.title); });
        list = std::make_unique<CTitleListData>(&database);
    }
    // The list goes first because its record set is open on this database.
    void TearDown() override {
        list.reset();
        database.Close();
    }
    std::string Title(long row) {
        TV_ITEM item{};
        item.hItem = OVItemHandle(row);
        if (!list->GetItem(&item))
            return "<none>";
        // The text is taken by the length in cchTextMax, not up to a terminator.
        return std::string(item.pszText, static_cast<size_t>(item.cchTextMax));
    }
    ov::testing::DriveFixture drives;
    ov::testing::FakeDataServices services;
    COVDatabase database;
    std::vector<Row> rows;
    std::unique_ptr<CTitleListData> list;
};

TEST_F(DbListData, TwoHundredFiftyRowsPageFromTheEnd) {
    Use(250);
    ASSERT_EQ(list->GetCount(), 250);
    EXPECT_EQ(list->LoadItem(240), OVItemHandle(240));
    // A page that would run past the last row is moved back to stay full: the end is exclusive, so
    // 251 - 100 = 151 is the first row of the last page.
    EXPECT_EQ(list->GetPageFirst(), 151);
    EXPECT_EQ(list->GetPageEnd(), 251);
    EXPECT_EQ(Title(240), rows[239].title);
    // Row 0 is answered with the first row, while 251 and -1, outside the set on either side, give
    // null.
    EXPECT_EQ(list->LoadItem(0), OVItemHandle(1));
    EXPECT_EQ(list->GetPageFirst(), 1);
    EXPECT_EQ(list->LoadItem(251), nullptr);
    EXPECT_EQ(list->LoadItem(-1), nullptr);
    EXPECT_EQ(list->GetNextSiblingItem(OVItemHandle(250)), nullptr);
    EXPECT_EQ(list->GetPrevSiblingItem(OVItemHandle(1)), nullptr);
    // With pages of 100 starting at row 1, this step leaves the loaded page.
    EXPECT_EQ(list->GetNextSiblingItem(OVItemHandle(100)), OVItemHandle(101));
    // A search text of blanks only lands on the first row.
    EXPECT_EQ(list->FindItem("   "), OVItemHandle(1));
    EXPECT_EQ(list->GetPageFirst(), 1);
    TV_ITEM none{};
    none.hItem = OVItemHandle(251);
    EXPECT_FALSE(list->GetItem(&none));
    EXPECT_EQ(list->GetItemData(OVItemHandle(251)), 0u);
}

TEST_F(DbListData, IconsAndNumbersByRow) {
    Use(250);
    // Steps of 7 share no factor with the ten codes, so the sampled rows are not tied to one part
    // of the code cycle.
    for (long row = 1; row <= 250; row += 7) {
        TV_ITEM item{};
        item.hItem = OVItemHandle(row);
        ASSERT_TRUE(list->GetItem(&item));
        const Row& r = rows[static_cast<size_t>(row - 1)];
        const auto code = std::find(std::begin(kCodes), std::end(kCodes), r.content);
        EXPECT_EQ(item.iImage, kIcons[code - std::begin(kCodes)]) << r.content;
        EXPECT_EQ(item.lParam, std::atol(r.rin.c_str()));
        EXPECT_EQ(list->GetItemData(OVItemHandle(row)), static_cast<DWORD>(item.lParam));
    }
    EXPECT_EQ(COVDBVirtualData::IconForContentCode("Pict"), 4032);
    EXPECT_EQ(COVDBVirtualData::IconForContentCode("pict"), 0) << "codes match with case";
    EXPECT_EQ(COVDBVirtualData::MediaTypeForContentCode("VirRel"), 0x100000u);
}

TEST_F(DbListData, ThirtyThousandRowsPageAndFindAsTheSortedArraySays) {
    Use(30000);
    ASSERT_EQ(list->GetCount(), 30000);
    std::mt19937 rng(9);
    for (int k = 0; k < 3000; ++k) {
        // Random rows make the list jump between distant pages, where the walks below move to
        // neighbouring rows only.
        const long row = 1 + static_cast<long>(rng() % 30000);
        ASSERT_EQ(Title(row), rows[static_cast<size_t>(row - 1)].title) << row;
    }
    // A walk over a few pages in both directions.
    for (HTREEITEM h = list->LoadItem(29750); h; h = list->GetNextSiblingItem(h))
        ASSERT_EQ(Title(OVItemNumber(h)), rows[static_cast<size_t>(OVItemNumber(h) - 1)].title);
    for (HTREEITEM h = list->LoadItem(260); h; h = list->GetPrevSiblingItem(h))
        ASSERT_EQ(Title(OVItemNumber(h)), rows[static_cast<size_t>(OVItemNumber(h) - 1)].title);

    std::vector<std::string> keys;
    for (const Row& r : rows)
        keys.push_back(Fold(r.title));
    for (int k = 0; k < 1500; ++k) {
        const std::string& t = rows[rng() % rows.size()].title;
        // The shortest title has five characters ("abc 7"), so the length is bounded by the title
        // as well as by 6. A prefix can therefore reach into the blank and the number.
        const std::string prefix = t.substr(0, 1 + rng() % std::min<size_t>(t.size(), 6));
        const long got = OVItemNumber(list->FindItem(prefix.c_str()));
        // The first key not below the prefix is the expected hit. The prefix was cut from an
        // existing title, so that key surely starts with it. Index 0 is row 1, hence the + 1.
        const auto at = std::lower_bound(keys.begin(), keys.end(), Fold(prefix));
        ASSERT_EQ(got, at - keys.begin() + 1) << prefix;
        // The found row's page comes with the next request.
        ASSERT_EQ(Fold(Title(got)).substr(0, prefix.size()), Fold(prefix));
    }
}

TEST_F(DbListData, AnEmptySetHasNoItems) {
    Use(0);
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->LoadItem(0), nullptr);
    EXPECT_EQ(list->FillCache(1), 0);
    TV_ITEM item{};
    item.hItem = OVItemHandle(1);
    EXPECT_FALSE(list->GetItem(&item));
    // An empty search text gives handle 1 even here, though GetItem has just refused that same
    // handle. A found handle is therefore no proof that the row exists.
    EXPECT_EQ(list->FindItem(""), OVItemHandle(1));
}

} // namespace
