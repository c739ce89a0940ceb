// Folders, the profile, palettes, the screen class, swap files and sounds.
#include "core/app/tests/AppFixture.h"

#include "platform/gdi/wingdi.h"
#include "platform/kernel/environment.h"
#include "search/keyword/vmem.h"
#include "testing/fake_wave_player.h"
#include "testing/temp_dir.h"

namespace {

using Services = AppFixture;

TEST_F(Services, FoldersAndTheProfileBesideTheProgram) {
    EXPECT_EQ(app->GetProgramFolder(), "C:\\OV01K7MS\\");
    EXPECT_EQ(app->GetProfilePath(), "C:\\OV01K7MS\\ov01k7ms.ini");
    EXPECT_EQ(app->GetDownloadFolder(), "C:\\OV01K7MS\\download\\");
    // The folder is given without a closing backslash and must come back with one, because callers
    // append file names directly.
    ASSERT_TRUE(app->SetDownloadFolder("d:\\dl"));
    EXPECT_EQ(app->GetDownloadFolder(), "d:\\dl\\");
    EXPECT_TRUE(ov::testing::HostFileExists(drives->programFolder() + "/ov01k7ms.ini"));
    CString value;
    // Nothing has written this key, so the default is returned, both in the string and through the
    // returned pointer.
    EXPECT_EQ(*app->GetProfileString(&value, "Screen", "max", "1"), "1");
    EXPECT_FALSE(COVAppServices::IsWin32s());
    EXPECT_EQ(app->GetEditionName(), "OV01K7MS");
}

TEST_F(Services, ARefusedSecondStartWritesNothing) {
    // This object shares the program folder, and so the profile file, with the fixture's own
    // services. The refusal has to outlast SetProfilePath: the second attempt has a path to write
    // to and must still fail.
    COVAppServices second(&ui);
    second.RefuseStart(); // another copy runs; the profile was never set
    EXPECT_FALSE(second.WriteNormalExit());
    second.SetProfilePath();
    EXPECT_FALSE(second.WriteNormalExit());
    CString value;
    // Read through the first instance, to show that the refused one left no mark in the file they
    // share.
    app->GetProfileString(&value, "CLEAN UP", "NormalExit", "");
    EXPECT_EQ(value, "");

    EXPECT_TRUE(app->WriteNormalExit());
    app->GetProfileString(&value, "CLEAN UP", "NormalExit", "");
    EXPECT_EQ(value, "Y");
    // Once the profile path is restored, the exit mark can no longer be written, even by an
    // instance that was not refused.
    app->RestoreProfilePath();
    EXPECT_FALSE(app->WriteNormalExit());
}

// The cases sit on both sides of each limit: 640 is still class 0, 641 to 1023 are class 1, and
// 1024 and above are class 2. The height plays no part.
TEST(ScreenSize, ClassesByWidth) {
    const struct {
        int width, sizeClass;
        const char* library;
    } cases[] = {{640, 0, "ov_res0.dll"},  {641, 1, "ov_res1.dll"},  {800, 1, "ov_res1.dll"},
                 {1023, 1, "ov_res1.dll"}, {1024, 2, "ov_res2.dll"}, {1600, 2, "ov_res2.dll"}};
    for (const auto& c : cases) {
        EXPECT_EQ(COVAppServices::ScreenSizeClassFor(c.width), c.sizeClass) << c.width;
        EXPECT_STREQ(COVAppServices::ResolutionLibraryName(c.sizeClass), c.library);
    }
}

// Lays out a palette resource: a 16-bit count, then red, green and blue as 16-bit values for each
// entry, all low byte first. A count of -1 writes the true number; another value lets a test claim
// more entries than the data holds.
std::vector<BYTE> PaletteBlob(const std::vector<std::array<int16_t, 3>>& entries, int count = -1) {
    std::vector<BYTE> b;
    const int n = count < 0 ? static_cast<int>(entries.size()) : count;
    b.push_back(static_cast<BYTE>(n));
    b.push_back(static_cast<BYTE>(n >> 8));
    for (const auto& e : entries)
        for (int16_t v : e) {
            // Negative values are split the same way: -7 becomes F9 FF, and a reader must take the
            // two bytes as signed to get -7 back.
            b.push_back(static_cast<BYTE>(v));
            b.push_back(static_cast<BYTE>(v >> 8));
        }
    return b;
}

TEST(Palettes, SystemEntriesLiteralEntriesAndLowBytes) {
    // Entry 0 and negative reds stand for system colours; others keep their low bytes.
    const auto blob = PaletteBlob({{5, 6, 7}, {0x1FF, 0x102, 3}, {-7, 99, 99}, {-249, 0, 0}});
    // A negative red is the system colour's number with its sign changed: -7 selects entry 7 and
    // -249 entry 249, and the other two values are ignored, as the 99s show. In entry 1 the values
    // 0x1FF and 0x102 are cut to 0xFF and 2.
    std::vector<OVPaletteEntry> out;
    ASSERT_TRUE(COVAppServices::ParsePaletteResource(blob.data(), static_cast<DWORD>(blob.size()),
                                                     true, &out));
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].peRed, 128); // entry 0 takes system colour 5, dark magenta
    EXPECT_EQ(out[0].peBlue, 128);
    EXPECT_EQ(out[0].peFlags, 0);
    EXPECT_EQ(out[1].peRed, 0xFF);
    EXPECT_EQ(out[1].peGreen, 2);
    EXPECT_EQ(out[1].peFlags, 0x04); // PC_NOCOLLAPSE
    EXPECT_EQ(out[2].peRed, 192);    // system light grey
    EXPECT_EQ(out[3].peRed, 255);    // system red
    EXPECT_EQ(out[3].peBlue, 0);
    // The atlas palette has literal entries only.
    ASSERT_TRUE(COVAppServices::ParsePaletteResource(blob.data(), static_cast<DWORD>(blob.size()),
                                                     false, &out));
    // With system colours off, entry 0 is no longer special and its 5 is a plain red value.
    EXPECT_EQ(out[0].peRed, 5);
    // Counts that the data cannot hold are refused.
    const auto shortBlob = PaletteBlob({{1, 2, 3}}, 2);
    // Two entries need 2 + 2 * 6 = 14 bytes, but the data has only 8.
    EXPECT_FALSE(COVAppServices::ParsePaletteResource(
        shortBlob.data(), static_cast<DWORD>(shortBlob.size()), true, &out));
    // A count of 300 with no entries after it: 1,802 bytes would be needed and 2 are there.
    const auto huge = PaletteBlob({}, 300);
    EXPECT_FALSE(COVAppServices::ParsePaletteResource(huge.data(), static_cast<DWORD>(huge.size()),
                                                      true, &out));
}

TEST_F(Services, TheProgramsPalettesLoad) {
    ASSERT_TRUE(app->LoadPalette());
    EXPECT_EQ(app->GetPaletteEntries().size(), 74u);
    EXPECT_EQ(app->GetFullPaletteEntries().size(), 256u);
    EXPECT_EQ(app->GetAtlasPaletteEntries().size(), 58u);
    // The named colours: the copy window's lavender and the white caption text.
    const auto& p = app->GetPaletteEntries();
    EXPECT_EQ(p[56].peRed, 198);
    EXPECT_EQ(p[56].peBlue, 222);
    EXPECT_EQ(p[10].peGreen, 255);
    EXPECT_EQ(p[70].peBlue, 255); // entry 70 is system entry 252, blue
    EXPECT_EQ(p[70].peRed, 0);
    ASSERT_NE(app->GetPaletteHandle(), nullptr);
    PALETTEENTRY e[2];
    // Reads entry 56 back through the full palette's handle, so the colour is checked in the GDI
    // object and not only in the parsed list.
    ASSERT_EQ(GetPaletteEntries(app->GetFullPaletteHandle(), 56, 1, e), 1u);
    EXPECT_EQ(e[0].peRed, 198);
    EXPECT_EQ(e[0].peFlags, PC_NOCOLLAPSE);
    // Without a buffer, GetPaletteEntries returns the number of entries in the palette, which must
    // match the 58 in the list.
    EXPECT_EQ(GetPaletteEntries(app->GetAtlasPaletteHandle(), 0, 0, nullptr), 58u);
}

TEST_F(Services, SwapCleanUpLeavesFilesItDidNotMake) {
    Profile("Orvalen 2001", "TFL", "C:\\swap\\");
    // These names resemble swap files in their letters, but the clean-up must pass them over: the
    // folder is the user's choice and may hold other programs' files.
    const std::string others[] = {"VMab", "vmabcdef", "xvm1"};
    for (const auto& name : others)
        drives->File('C', "swap/" + name, "someone else's");
    // The folder has to be set first, since the clean-up takes no argument and works on the folder
    // last given.
    VM_set_folder_setting(std::string(static_cast<LPCTSTR>(app->GetSwapFolder())));
    VM_remove_stale_swap_files();
    for (const auto& name : others)
        EXPECT_TRUE(ov::testing::HostFileExists(drives->cRoot() + "/swap/" + name)) << name;
}

TEST_F(Services, SoundsGoToTheWavePlayerWhenThereIsOne) {
    // With no player attached both calls return FALSE and do nothing else, so callers need not
    // check for one.
    EXPECT_FALSE(app->PlaySound(9032, FALSE));
    EXPECT_FALSE(app->StopSound(9032));
    ov::testing::FakeWavePlayer player;
    app->SetWavePlayer(&player);
    EXPECT_TRUE(app->PlaySound(9026, TRUE));
    // Id 0 is not the sound being played, yet the call succeeds and the player records one stop.
    EXPECT_TRUE(app->StopSound(0));
    ASSERT_EQ(player.plays.size(), 1u);
    EXPECT_EQ(player.plays[0].id, 9026u);
    EXPECT_TRUE(player.plays[0].loop);
    EXPECT_EQ(player.stops, 1);
}

TEST_F(Services, SuiteMenuStartsNothingWithoutACommandAndReportsAFailure) {
    // No command line has been set, so the call returns without a message; only a command that was
    // tried and failed is reported.
    app->LaunchSuiteMenu();
    EXPECT_TRUE(ui.messages.empty());
    app->SetSuiteMenuCommandLine("C:\\nowhere\\menu.exe");
    app->LaunchSuiteMenu();
    ASSERT_EQ(ui.messages.size(), 1u);
    // Only the beginning is compared, because the text in the brackets depends on the error.
    EXPECT_EQ(ui.messages[0].rfind("Unable to launch Tomevale Menu: (", 0), 0u);
}

} // namespace

#include "core/app/FileStatus.h"

namespace {

TEST_F(Services, FileStatusOfAFileAndOfAFolder) {
    drives->File('C', "OV01K7MS/download/000123.rcv", "twelve bytes");
    CFileStatus status;
    ASSERT_TRUE(GetFileStatus("C:\\OV01K7MS\\download\\000123.rcv", status));
    // The size is the length of the text written above, 12 characters.
    EXPECT_EQ(status.m_size, 12);
    // In spite of its name the field holds just the last part of the path, for files and folders
    // alike.
    EXPECT_STREQ(status.m_szFullName, "000123.rcv");
    EXPECT_GT(status.m_mtime.GetTime(), 0);
    ASSERT_TRUE(GetFileStatus("C:\\OV01K7MS\\download", status));
    EXPECT_STREQ(status.m_szFullName, "download");
    // 0x10 is the directory attribute, which tells the folder from a file.
    EXPECT_TRUE(status.m_attribute & 0x10);
    // A missing file gives FALSE and no exception, so the call can serve as a test for existence.
    EXPECT_FALSE(GetFileStatus("C:\\OV01K7MS\\download\\none.rcv", status));
}

} // namespace
