// The data-file locator: folders by kind, the disc at a fixed place or in a
// drive, the drive cache and the prompts.
#include "core/app/tests/AppFixture.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

using Locator = AppFixture;

const char* const kSubFolders[15] = {"",        "",        "",           "Movies\\",  "Movies\\",
                                     "Photo\\", "Sound\\", "Resource\\", "Wizards\\", "OvZenith\\",
                                     "Sims\\",  "",        "",           "",          ""};

TEST_F(Locator, EveryKindOnTheDiscAndWithAHardDiskFolder) {
    for (int kind = 0; kind <= 14; ++kind) {
        const std::string expected =
            kind == 0 ? "D:\\" : std::string("D:\\info_dat\\") + kSubFolders[kind];
        EXPECT_EQ(Locate(kind), expected) << "kind " << kind;
    }
    Profile("Files", "DataDir", "C:\\ov");
    for (int kind = 0; kind <= 14; ++kind) {
        // The disc's root never comes from the hard disk.
        const std::string expected =
            kind == 0 ? "D:\\" : std::string("C:\\ov\\") + kSubFolders[kind];
        EXPECT_EQ(Locate(kind), expected) << "kind " << kind;
    }
    Profile("Files", "Wizards", "C:\\wizards");
    Profile("Files", "Millennium", "E:\\zenith\\");
    EXPECT_EQ(Locate(kindWizards), "C:\\wizards\\");
    EXPECT_EQ(Locate(kindMillennium), "E:\\zenith\\"); // its own folder, even off any disc
    EXPECT_EQ(Locate(kindSimulations), "C:\\ov\\Sims\\");
    EXPECT_TRUE(ui.prompts.empty());
}

TEST_F(Locator, SettingsChangedOutsideTheProgramAreSeenAtTheNextLookup) {
    EXPECT_EQ(Locate(kindArticleStore), "D:\\info_dat\\");
    const std::string ini = drives->programFolder() + "/ov01k7ms.ini";
    ov::testing::WriteHostFile(ini, "[Files]\r\nDataDir=C:\\copy\r\n");
    EXPECT_EQ(Locate(kindArticleStore), "C:\\copy\\");
    ov::testing::WriteHostFile(ini, "[Files]\r\nDataDir=C:\\next\r\n"); // same size, in place
    EXPECT_EQ(Locate(kindArticleStore), "C:\\next\\");
    Profile("Files", "DataDir", nullptr);
    EXPECT_EQ(Locate(kindArticleStore), "D:\\info_dat\\");
    ov::testing::WriteHostFile(ini, "[Files]\r\nCD1Label=ELSEWHERE\r\n");
    EXPECT_EQ(Locate(kindArticleStore), "(none)");
}

// The same once the settings file has settled (the profile then trusts its
// copy while the file's times and size stand): an edit by another program
// right after a lookup is seen by the next one.
TEST_F(Locator, AnEditOfSettledSettingsIsSeenAtTheNextLookup) {
    const std::string ini = drives->programFolder() + "/ov01k7ms.ini";
    ov::testing::WriteHostFile(ini, "[Files]\r\nDataDir=C:\\copy\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(Locate(kindArticleStore), "C:\\copy\\");
    EXPECT_EQ(Locate(kindArticleStore), "C:\\copy\\");
    ov::testing::WriteHostFile(ini, "[Files]\r\nDataDir=C:\\next\r\n");
    EXPECT_EQ(Locate(kindArticleStore), "C:\\next\\");
}

TEST_F(Locator, WizardsAndMillenniumWithoutADataFolderStillNeedNoDisc) {
    Label('D', "SOMETHING");
    Profile("Files", "Wizards", "C:\\wizards");
    EXPECT_EQ(Locate(kindWizards), "C:\\wizards\\");
    EXPECT_EQ(Locate(kindMillennium), "(none)");
}

TEST_F(Locator, LabelComparesWithoutCaseAndTheProfileCanNameAnother) {
    Label('D', "ov01k7ms");
    EXPECT_EQ(Locate(kindDataFolder), "D:\\info_dat\\");
    Profile("Files", "CD1Label", "SAMPLE01");
    EXPECT_EQ(Locate(kindDataFolder), "(none)");
    Label('D', "Sample01");
    EXPECT_EQ(Locate(kindDataFolder), "D:\\info_dat\\");
}

TEST_F(Locator, NoDiscWithoutPromptingIsQuiet) {
    Label('D', "OTHER");
    ui.featureWindow = true;
    CString path = "left over";
    EXPECT_FALSE(app->LocateDataFile(path, kindDataFolder, 1, FALSE));
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_TRUE(ui.prompts.empty());
    EXPECT_TRUE(ui.notices.empty());
}

TEST_F(Locator, TheCacheFollowsTheDiscFromDriveToDrive) {
    drives->AddDrive('E', pl::DriveKind::CdRom, "OV01K7MS");
    Label('D', "AUDIO_CD");
    app->BuildDriveList();
    ASSERT_EQ(app->GetDriveList().GetSize(), 2);
    EXPECT_EQ(Locate(kindSounds), "E:\\info_dat\\Sound\\");
    EXPECT_EQ(app->GetCachedDrive(1), 1);
    EXPECT_EQ(Locate(kindSounds), "E:\\info_dat\\Sound\\");
    EXPECT_EQ(app->GetCachedDrive(1), 1);
    // Moved to the first drive: the stale entry goes and the scan finds drive 0.
    Label('E', "");
    Label('D', "OV01K7MS");
    EXPECT_EQ(Locate(kindSounds), "D:\\info_dat\\Sound\\");
    EXPECT_EQ(app->GetCachedDrive(1), 0);
    // Gone from every drive: no entry is left behind.
    Label('D', "");
    EXPECT_EQ(Locate(kindSounds), "(none)");
    EXPECT_EQ(app->GetCachedDrive(1), -1);
}

// An answer kept from one lookup to the next still follows the disc: taken
// out of the drive's folder, put back, or another settings file put in place.
TEST_F(Locator, AKeptAnswerFollowsTheDiscAndTheSettings) {
    const std::string root = drives->discRoot();
    Profile("Screen", "max", "0"); // a settings file to keep the answer by
    EXPECT_EQ(Locate(kindArticleStore), "D:\\info_dat\\");
    EXPECT_EQ(Locate(kindArticleStore), "D:\\info_dat\\");
    ASSERT_EQ(std::rename(root.c_str(), (root + ".out").c_str()), 0);
    EXPECT_EQ(Locate(kindArticleStore), "(none)");
    ASSERT_EQ(std::rename((root + ".out").c_str(), root.c_str()), 0);
    EXPECT_EQ(Locate(kindArticleStore), "D:\\info_dat\\");
    const std::string ini = drives->programFolder() + "/ov01k7ms.ini";
    ov::testing::WriteHostFile(ini + ".new", "[Files]\r\nDataDir=C:\\copy\r\n");
    ASSERT_EQ(std::rename((ini + ".new").c_str(), ini.c_str()), 0);
    EXPECT_EQ(Locate(kindArticleStore), "C:\\copy\\");
    EXPECT_TRUE(ui.prompts.empty());
}

TEST_F(Locator, DiscTwoIsRefusedBeforeAnythingElse) {
    CString path = "x";
    bool thrown = false;
    try {
        app->LocateDataFile(path, kindDataFolder, 2, TRUE);
    } catch (CNotSupportedException* e) {
        thrown = true;
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    EXPECT_TRUE(ui.prompts.empty());
    EXPECT_TRUE(ui.reports.empty());
}

TEST_F(Locator, DiscZeroAndUnknownKindsAreReportedAndFail) {
    CString path;
    EXPECT_FALSE(app->LocateDataFile(path, kindDataFolder, 0, TRUE));
    EXPECT_EQ(ui.reports, std::vector<std::string>{"not supported"});
    EXPECT_FALSE(app->LocateDataFile(path, 15, 1, FALSE));
    EXPECT_EQ(ui.messages, std::vector<std::string>{"Unknown DataDirType."});
    EXPECT_EQ(ui.reports.size(), 2u);
    EXPECT_TRUE(path.IsEmpty());
}

TEST_F(Locator, FixedLocationIsFoundAndItsOldKeyIsRead) {
    drives->AddDrive('E', pl::DriveKind::CdRom, "OTHER");
    app->BuildDriveList();
    Label('D', "OTHER");
    Label('E', "OV01K7MS");
    // What an older Options dialog stored: a drive in the edition section.
    Profile("Orvalen 2001", "CD1", "E:");
    EXPECT_EQ(app->GetDiscLocation(), "E:\\");
    EXPECT_EQ(Locate(kindDataFolder), "E:\\info_dat\\");
    EXPECT_EQ(Locate(kindDiscRoot), "E:\\");
    // The one key, in the locator's form; the old one goes.
    ASSERT_TRUE(app->SetDiscLocation("e:"));
    CString stored;
    app->GetProfileString(&stored, "File Locations", "CD1", "");
    EXPECT_EQ(stored, "e:\\");
    app->GetProfileString(&stored, "Orvalen 2001", "CD1", "(gone)");
    EXPECT_EQ(stored, "(gone)");
    EXPECT_EQ(Locate(kindVideos), "e:\\info_dat\\Movies\\");
    ASSERT_TRUE(app->SetDiscLocation(""));
    EXPECT_EQ(app->GetDiscLocation(), "");
    EXPECT_EQ(app->GetCachedDrive(1), -1); // the fixed place never fills the cache
}

TEST_F(Locator, NetworkLocationGetsItsBackslashAndItsOwnPrompt) {
    Profile("File Locations", "CD1", "\\\\server\\ovdisc");
    ui.featureWindow = true;
    EXPECT_EQ(app->GetDiscLocation(), "\\\\server\\ovdisc\\");
    ui.answers = {FakeAppUI::answerCancel};
    EXPECT_EQ(Locate(kindDataFolder, TRUE), "(none)");
    ASSERT_EQ(ui.prompts.size(), 1u);
    EXPECT_EQ(ui.prompts[0], "Please insert disc 1 into network drive \\\\server\\ovdisc\\");
    EXPECT_EQ(ui.notices, (std::vector<FakeAppUI::Notice>{{1, 0}}));
}

TEST_F(Locator, FixedDrivePromptAnsweredOkWaitsForTheDisc) {
    Profile("File Locations", "CD1", "D:\\");
    Label('D', "");
    // The reader inserts the disc, presses OK; it is seen within the 8 seconds.
    ui.onPrompt = [this](int n) {
        if (n == 2)
            Label('D', "OV01K7MS");
    };
    ui.answers = {FakeAppUI::answerOk, FakeAppUI::answerOk};
    ui.featureWindow = false; // before the frame exists nobody is told
    const uint64_t start = pl::clock::NowMs();
    EXPECT_EQ(Locate(kindDictionary, TRUE), "D:\\info_dat\\");
    EXPECT_EQ(ui.prompts, (std::vector<std::string>{"Please insert disc 1 into drive D:",
                                                    "Please insert disc 1 into drive D:"}));
    // The first OK polled every 200 ms for 8 seconds before asking again.
    EXPECT_GE(pl::clock::NowMs() - start, 8000u);
    EXPECT_LT(pl::clock::NowMs() - start, 8400u);
    EXPECT_TRUE(ui.notices.empty());
}

TEST_F(Locator, DriveScanPromptOkThenCancel) {
    Label('D', "");
    ui.featureWindow = true;
    ui.onPrompt = [this](int n) {
        if (n == 1)
            Label('D', "OV01K7MS");
    };
    ui.answers = {FakeAppUI::answerOk};
    EXPECT_EQ(Locate(kindArticleStore, TRUE), "D:\\info_dat\\");
    EXPECT_EQ(ui.prompts, std::vector<std::string>{"Please insert Disc 1."});
    EXPECT_EQ(ui.notices, (std::vector<FakeAppUI::Notice>{{1, 0}, {1, 1}}));
    EXPECT_EQ(ui.updates, 1);

    ui = FakeAppUI();
    ui.featureWindow = true;
    Label('D', "");
    ui.answers = {FakeAppUI::answerCancel};
    EXPECT_EQ(Locate(kindArticleStore, TRUE), "(none)");
    EXPECT_EQ(ui.notices, (std::vector<FakeAppUI::Notice>{{1, 0}, {1, 0}}));
}

TEST_F(Locator, DataDirectoryCheckOpensOptionsUntilCancel) {
    Label('D', "");
    int runs = 0;
    ui.onOptions = [&] {
        // The first time the reader sets a data folder and presses OK.
        if (++runs == 1) {
            Label('D', "OV01K7MS");
            return true;
        }
        return false;
    };
    EXPECT_TRUE(app->LocateDataDirectory());
    EXPECT_EQ(ui.optionsRuns, 1);
    Label('D', "");
    EXPECT_FALSE(app->LocateDataDirectory());
    EXPECT_EQ(ui.optionsRuns, 2);
    bool refused = false;
    try {
        app->GetDiscDataFolder(1);
    } catch (CUserException* e) {
        refused = true;
        e->Delete();
    }
    EXPECT_TRUE(refused);
    Profile("Files", "DataDir", "C:\\ov");
    EXPECT_TRUE(app->LocateDataDirectory());
    EXPECT_EQ(ui.optionsRuns, 2);
    EXPECT_EQ(app->GetDiscDataFolder(1), "C:\\ov\\");
}

} // namespace
