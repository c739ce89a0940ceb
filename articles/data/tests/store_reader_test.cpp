// The store reader over a real ov.dat and .rcv files made by the writers: the
// store-or-file rule, short files, and failures that show their message and
// fail the load without ending the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "articles/data/ArticleServices.h"
#include "articles/data/ArticleStore.h"
#include "articles/data/tests/RecordFixture.h"
#include "authoring/articles/ArticleStoreWriter.h"
#include "platform/fs/volume.h"
#include "testing/drive_fixture.h"
#include "testing/fakes/FakeLocator.h"
#include "testing/fakes/RecordingMessageBox.h"

using namespace ov::authoring;
using ov::articles::Services;

namespace {

class StoreReader : public testing::Test {
protected:
    void SetUp() override {
        ArticleSource big = FullArticle(2001);
        uint32_t x = 3; // text that does not compress, so the run spans several blocks
        for (int i = 0; i < 3000; ++i)
            big.sections[1].paragraphs[0].text +=
                static_cast<char>('a' + ((x = x * 1103515245u + 12345u) >> 16) % 26);
        record = WriteArticleRecord(big);
        ArticleSource other = FullArticle(1999);
        other.title = "Granite";
        first = store.Add(WriteArticleRecord(other));
        second = store.Add(record);
        fixture.File('D', "INFO_DAT/OV.DAT",
                     std::string(store.Bytes().begin(), store.Bytes().end()));
        locator.answer = [this](std::string& folder, int kind) {
            EXPECT_EQ(kind, 11);
            folder = "D:\\INFO_DAT\\";
            return locatorAnswers ? TRUE : FALSE;
        };
    }
    // The boxes shown, as "caption: text"; every one a system-modal stop box.
    std::vector<std::string> Messages() const {
        std::vector<std::string> out;
        for (const auto& b : box.boxes) {
            EXPECT_EQ(b.type, static_cast<UINT>(MB_ICONSTOP | MB_SYSTEMMODAL));
            out.push_back(b.caption + ": " + b.text);
        }
        return out;
    }
    void ExpectSeveralBlocks() { ASSERT_GT(second.blockCount, 2u); }

    std::unique_ptr<ArticleViewRecord> Load(const char* path, StoreRun run) {
        return LoadArticleView(path, run.firstBlock, run.blockCount, &outcome);
    }

    ov::testing::DriveFixture fixture;
    ArticleStoreWriter store;
    std::vector<uint8_t> record;
    StoreRun first, second;
    bool locatorAnswers = true;
    ov::testing::FakeLocator locator;
    ov::testing::RecordingMessageBox box;
    ArticleReadOutcome outcome = ArticleReadOutcome::Read;
};

TEST_F(StoreReader, ReadsTheRunFromTheLocatorsFolder) {
    auto view = Load("C:\\ELSEWHERE\\ov.dat", second); // the folder plays no part
    ASSERT_TRUE(view);
    EXPECT_EQ(view->tag, kArticleViewTag);
    EXPECT_EQ(view->record->tag, kArticleRecordTag);
    EXPECT_EQ(view->record->firstBlock, second.firstBlock);
    EXPECT_EQ(view->record->constant600, 600u);
    // The record keeps its own bytes, not the largest size a record may have.
    EXPECT_EQ(view->record->slot[0].size, record.size());
    EXPECT_EQ(view->record->dataLength, record.size());
    EXPECT_STREQ(view->record->title, "Basalt");
    ASSERT_TRUE(Load("D:\\INFO_DAT\\ov.dat", first));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(StoreReader, ANameThatContainsOvDatIsTheStore) {
    fixture.File('C', "OV01K7MS/DOWNLOAD/ov.dat.rcv", "not a record");
    auto view = Load("C:\\OV01K7MS\\DOWNLOAD\\ov.dat.rcv", second);
    ASSERT_TRUE(view);
    EXPECT_STREQ(view->record->title, "Basalt");
}

TEST_F(StoreReader, TheOvDatTestIsCaseSensitive) {
    auto view =
        Load("D:\\INFO_DAT\\OV.DAT", second); // so this is a single file holding compressed bytes
    EXPECT_FALSE(view);
    EXPECT_EQ(Messages(), std::vector<std::string>{"ERROR: Unable to access article data"});
}

TEST_F(StoreReader, AShortRcvFileIsReadToItsEnd) {
    fixture.File('C', "OV01K7MS/DOWNLOAD/100001.rcv", std::string(record.begin(), record.end()));
    auto view = Load("C:\\OV01K7MS\\DOWNLOAD\\100001.rcv", {999, 255});
    ASSERT_TRUE(view);
    EXPECT_EQ(view->record->dataLength, record.size());
    EXPECT_EQ(view->record->slot[0].size, record.size());
    EXPECT_STREQ(view->record->sectionTitles[1], "Uses");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(StoreReader, AMissingRcvFileShowsItsMessageAndTheProgramGoesOn) {
    auto view = Load("C:\\OV01K7MS\\DOWNLOAD\\100009.rcv", {0, 4});
    EXPECT_FALSE(view);
    EXPECT_EQ(outcome, ArticleReadOutcome::Shown);
    EXPECT_EQ(
        Messages(),
        std::vector<std::string>{
            "ERROR: Unable to access single article RCV file: C:\\OV01K7MS\\DOWNLOAD\\100009.rcv"});
}

TEST_F(StoreReader, AMissingStoreShowsItsMessage) {
    locator.answer = [](std::string& folder, int) {
        folder = "D:\\NOWHERE\\";
        return TRUE;
    };
    EXPECT_FALSE(Load("D:\\INFO_DAT\\ov.dat", first));
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "ERROR: Unable to access article file: D:\\INFO_DAT\\ov.dat"});
}

TEST_F(StoreReader, ARefusedLocatorAbandonsWithoutAMessage) {
    locatorAnswers = false;
    EXPECT_FALSE(Load("D:\\INFO_DAT\\ov.dat", first));
    EXPECT_EQ(outcome, ArticleReadOutcome::Abandoned);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(StoreReader, DamagedRunsAndRecordsFailTheLoad) {
    struct Case {
        const char* name;
        StoreRun run;
    };
    ExpectSeveralBlocks();
    // Too few blocks cut the stream short; a run in the middle of another is not a stream.
    for (Case c : {Case{"cut short", {second.firstBlock, 1}},
                   Case{"past the end", {second.firstBlock + 500, 3}},
                   Case{"huge block number", {0xFFFFFFFFu, 2}}}) {
        box.boxes.clear();
        EXPECT_FALSE(Load("D:\\INFO_DAT\\ov.dat", c.run)) << c.name;
        EXPECT_EQ(Messages(), std::vector<std::string>{"ERROR: Unable to access article data"})
            << c.name;
    }
    std::vector<uint8_t> bad = record;
    bad[40] = 250; // more sections than a record holds
    fixture.File('C', "OV01K7MS/DOWNLOAD/bad.rcv", std::string(bad.begin(), bad.end()));
    box.boxes.clear();
    EXPECT_FALSE(Load("C:\\OV01K7MS\\DOWNLOAD\\bad.rcv", {0, 255}));
    EXPECT_EQ(Messages(), std::vector<std::string>{"ERROR: Unable to access article data"});
}

// Bytes after a record's last table are not read: a record padded to any
// length parses, so the padding probes the largest size the store allows.
TEST_F(StoreReader, ARecordOfTheLargestSizeLoadsAndALargerOneIsRefused) {
    std::vector<uint8_t> largest = record, over = record;
    largest.resize(kArticleBufferSize, 0);
    over.resize(kArticleBufferSize + 1, 0);
    ArticleStoreWriter sizes;
    const StoreRun fits = sizes.Add(largest), tooBig = sizes.Add(over);
    fixture.File('D', "INFO_DAT/OV.DAT", std::string(sizes.Bytes().begin(), sizes.Bytes().end()));
    auto view = Load("D:\\INFO_DAT\\ov.dat", fits);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->record->dataLength, kArticleBufferSize);
    EXPECT_EQ(view->record->slot[0].size, kArticleBufferSize);
    EXPECT_STREQ(view->record->title, "Basalt");
    EXPECT_FALSE(Load("D:\\INFO_DAT\\ov.dat", tooBig));
    EXPECT_EQ(Messages(), std::vector<std::string>{"ERROR: Unable to access article data"});
    // A single-article file is read up to the largest size, as before.
    fixture.File('C', "OV01K7MS/DOWNLOAD/long.rcv", std::string(over.begin(), over.end()));
    view = Load("C:\\OV01K7MS\\DOWNLOAD\\long.rcv", {0, 255});
    ASSERT_TRUE(view);
    EXPECT_EQ(view->record->dataLength, 255u * 512);
}

// The store stays open between articles; what the name stands for is checked
// at each one, so another disc or a rebuilt store is read at once.
TEST_F(StoreReader, AnotherDiscOrARebuiltStoreIsReadAtTheNextArticle) {
    ArticleSource source = FullArticle(1999);
    auto storeOf = [&](const char* title) {
        source.title = title;
        ArticleStoreWriter w;
        w.Add(WriteArticleRecord(source));
        return std::string(w.Bytes().begin(), w.Bytes().end());
    };
    auto titleAt0 = [&]() -> std::string {
        auto view = Load("D:\\INFO_DAT\\ov.dat", first);
        return view ? view->record->title : "(none)";
    };
    EXPECT_EQ(titleAt0(), "Granite");

    // Rebuilt: a new file renamed over the old one.
    const std::string host = fixture.discRoot() + "/INFO_DAT/OV.DAT";
    const std::string built = fixture.File('D', "INFO_DAT/OV.NEW", storeOf("Rebuilt"));
    ASSERT_EQ(std::rename(built.c_str(), host.c_str()), 0);
    EXPECT_EQ(titleAt0(), "Rebuilt");

    // Another disc: the drive now stands for another folder with the same label.
    const std::string other = fixture.dir().path() + "/other-disc";
    pl::DriveEntry d = *fixture.table().Find('D');
    d.hostRoot = other;
    fixture.table().Set(d);
    fixture.Apply();
    fixture.File('D', "INFO_DAT/OV.DAT", storeOf("Second disc"));
    EXPECT_EQ(titleAt0(), "Second disc");

    // Taken out: the store cannot be opened and says so.
    std::remove((other + "/INFO_DAT/OV.DAT").c_str());
    EXPECT_EQ(titleAt0(), "(none)");
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "ERROR: Unable to access article file: D:\\INFO_DAT\\ov.dat"});
}

// With the program's locator the disc is checked before each article (its
// label, and so the volume in the drive): another disc in the drive is read.
TEST_F(StoreReader, AnotherDiscInTheDriveIsReadAfterTheLocatorsDiscCheck) {
    locator.answer = [](std::string& folder, int) {
        char label[32];
        if (!GetVolumeInformation("D:\\", label, sizeof label, nullptr, nullptr, nullptr, nullptr,
                                  0))
            return FALSE;
        folder = "D:\\INFO_DAT\\";
        return TRUE;
    };
    auto titleAt0 = [&]() -> std::string {
        auto view = Load("D:\\INFO_DAT\\ov.dat", first);
        return view ? view->record->title : "(none)";
    };
    EXPECT_EQ(titleAt0(), "Granite");
    EXPECT_EQ(titleAt0(), "Granite");
    const std::string root = fixture.discRoot();
    ASSERT_EQ(std::rename(root.c_str(), (root + ".first").c_str()), 0);
    ArticleSource source = FullArticle(1999);
    source.title = "Second disc";
    ArticleStoreWriter w;
    w.Add(WriteArticleRecord(source));
    fixture.File('D', "INFO_DAT/OV.DAT", std::string(w.Bytes().begin(), w.Bytes().end()));
    EXPECT_EQ(titleAt0(), "Second disc");
    EXPECT_TRUE(Messages().empty());
}

} // namespace
