/*
 * Tests what the drive and volume calls report for the drives in a fixture's table: their letters
 * and types, labels taken from the table or from an ISO image, generation numbers and free space.
 * Each test sets up its own DriveFixture, changes drives or files, then asks again. Label is the
 * shared probe, and the generation test also depends on its side effect: the GetVolumeInformation
 * call inside it is what makes VolumeGeneration notice the volume now in the drive.
 */
#include "platform/fs/path.h"
#include "platform/fs/volume.h"
#include "testing/drive_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using ov::testing::DriveFixture;

// Returns an empty string on failure, so a caller that must tell this from an empty label passes
// ok. The buffer starts as "untouched" so that a call which succeeds without writing a name shows
// up in the comparison.
static std::string Label(const char* root, BOOL* ok = nullptr) {
    char name[32] = "untouched";
    BOOL r = GetVolumeInformation(root, name, sizeof name, nullptr, nullptr, nullptr, nullptr, 0);
    if (ok)
        *ok = r;
    return r ? name : "";
}

TEST(VolumeTest, DrivesComeFromTheTable) {
    DriveFixture fx;
    fx.AddDrive('N', pl::DriveKind::Remote);
    char buf[256];
    DWORD n = GetLogicalDriveStrings(sizeof buf, buf);
    // On success the count leaves out the final null: three roots of 4 characters give 12, and n +
    // 1 takes in the closing null. The explicit length 13 keeps the string from ending at its
    // first embedded null.
    EXPECT_EQ(std::string(buf, n + 1), std::string("C:\\\0D:\\\0N:\\\0", 13));
    EXPECT_EQ(GetLogicalDriveStrings(5, buf), 13u); // too small: the size needed
    // Bit 0 stands for A, so C, D and N are bits 2, 3 and 13.
    EXPECT_EQ(GetLogicalDrives(), (1u << 2) | (1u << 3) | (1u << 13));

    EXPECT_EQ(GetDriveType("c:\\"), static_cast<UINT>(DRIVE_FIXED));
    EXPECT_EQ(GetDriveType("D:"), static_cast<UINT>(DRIVE_CDROM));
    EXPECT_EQ(GetDriveType("n:/"), static_cast<UINT>(DRIVE_REMOTE));
    EXPECT_EQ(GetDriveType("q:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
    EXPECT_EQ(GetDriveType(nullptr), static_cast<UINT>(DRIVE_FIXED)); // the current drive, C:

    EXPECT_EQ(Label("d:\\"), "OV01K7MS");
    BOOL ok = TRUE;
    Label("q:\\", &ok);
    EXPECT_FALSE(ok);
}

// The volume in a drive as GetVolumeInformation finds it: the same number
// while the same folder and label stand behind the drive, another one when
// another disc does, or none.
TEST(VolumeTest, AnotherVolumeInTheDriveGetsAnotherGeneration) {
    DriveFixture fx;
    EXPECT_EQ(pl::VolumeGeneration('D'), 0u); // not looked at under this table
    ASSERT_EQ(Label("D:\\"), "OV01K7MS");
    const unsigned long long first = pl::VolumeGeneration('d');
    EXPECT_NE(first, 0u);
    fx.File('D', "INFO_DAT/OV.DAT", "a file of the disc");
    // Called only to have the drive looked at again; the new file inside the folder must not count
    // as another volume.
    Label("D:\\");
    EXPECT_EQ(pl::VolumeGeneration('D'), first);

    // Another folder put in the place of the disc's.
    const std::string root = fx.discRoot();
    ASSERT_EQ(std::rename(root.c_str(), (root + ".old").c_str()), 0);
    Label("D:\\"); // no disc
    const unsigned long long none = pl::VolumeGeneration('D');
    EXPECT_NE(none, first);
    fx.File('D', "INFO_DAT/OV.DAT", "another disc");
    Label("D:\\");
    const unsigned long long second = pl::VolumeGeneration('D');
    EXPECT_NE(second, first);
    EXPECT_NE(second, none);

    // Another label, in another table: nothing is known until it is looked at.
    pl::DriveEntry d = *fx.table().Find('D');
    // d is a copy of the table's entry, so the new label has no effect on the table until Set puts
    // it back.
    d.label = "SAMPLE02";
    fx.table().Set(d);
    fx.Apply();
    EXPECT_EQ(pl::VolumeGeneration('D'), 0u);
    EXPECT_EQ(Label("D:\\"), "SAMPLE02");
    EXPECT_NE(pl::VolumeGeneration('D'), second);
    EXPECT_EQ(pl::VolumeGeneration('Q'), 0u);
}

TEST(VolumeTest, LabelFromAnIsoImage) {
    DriveFixture fx;
    fx.File('D', "INFO_DAT/OV.DAT", "x");
    auto iso = fx.AddIsoDrive('E', "OV01K7MS");
    if (!iso)
        GTEST_SKIP() << "xorriso is not installed";
    // The files are read from the folder, the label from the image.
    EXPECT_TRUE(pl::ToHostPath("e:\\info_dat\\ov.dat").has_value());

    EXPECT_EQ(Label("e:\\"), "OV01K7MS");
    // Four bytes cannot hold the 8 characters of the label and its null, so the call must fail
    // rather than cut the label short.
    char small[4];
    EXPECT_FALSE(
        GetVolumeInformation("e:\\", small, sizeof small, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    char fsName[8];
    DWORD serial = 0, flags = 0;
    // A null name with size 0 means the label is not wanted; the other values are still filled in.
    EXPECT_TRUE(
        GetVolumeInformation("e:\\", nullptr, 0, &serial, nullptr, &flags, fsName, sizeof fsName));
    EXPECT_STREQ(fsName, "CDFS");
    EXPECT_TRUE(flags & FILE_READ_ONLY_VOLUME);
}

TEST(VolumeTest, ImageWithoutDescriptorIsAnUnrecognisedVolume) {
    DriveFixture fx;
    // The first image is long enough to reach sector 16, where an ISO 9660 descriptor starts (16 *
    // 2048 = 32768), but has only zeros there. The second has the signature text at offset 0 and
    // ends long before that sector.
    std::string junk = fx.File('C', "junk.iso", std::string(40 * 2048, '\0'));
    std::string shortFile = fx.File('C', "short.iso", "CD001");
    DWORD err = 0;
    EXPECT_FALSE(pl::ReadIsoVolumeLabel(junk, &err));
    EXPECT_EQ(err, static_cast<DWORD>(ERROR_UNRECOGNIZED_VOLUME));
    EXPECT_FALSE(pl::ReadIsoVolumeLabel(shortFile, &err));
    EXPECT_EQ(err, static_cast<DWORD>(ERROR_UNRECOGNIZED_VOLUME));

    fx.AddDrive('E', pl::DriveKind::CdRom, "", junk);
    BOOL ok = TRUE;
    Label("e:\\", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_UNRECOGNIZED_VOLUME));

    // An image that is not there is a drive without a disc.
    fx.AddDrive('F', pl::DriveKind::CdRom, "", fx.dir() / "absent.iso");
    // ok is still FALSE from drive E, but Label sets it on each call, so the check below sees this
    // result.
    Label("f:\\", &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_READY));
}

TEST(VolumeTest, HandMadeDescriptorLabelIsTrimmed) {
    DriveFixture fx;
    std::string image(18 * 2048, '\0');
    // Builds the least a label reader needs in sector 16: type 1 for a primary descriptor, "CD001"
    // from byte 1, and the 32-byte volume name at byte 40, padded with spaces that must not come
    // back in the label.
    image[16 * 2048] = 1;
    image.replace(16 * 2048 + 1, 5, "CD001");
    image.replace(16 * 2048 + 40, 32, "MY DISC                         ");
    std::string path = fx.File('C', "hand.iso", image);
    EXPECT_EQ(pl::ReadIsoVolumeLabel(path), "MY DISC");
}

TEST(VolumeTest, FreeSpaceStaysWithin32BitProducts) {
    DriveFixture fx;
    DWORD spc = 0, bps = 0, freeC = 0, total = 0;
    ASSERT_TRUE(GetDiskFreeSpace("c:\\", &spc, &bps, &freeC, &total));
    // Programs may multiply these three in signed 32-bit arithmetic, so the product has to stay
    // below 2 GiB. The cast makes this multiplication 64-bit; in DWORDs, 8 * 512 * 1048576 would
    // wrap to 0 and pass.
    EXPECT_LE(static_cast<uint64_t>(spc) * bps * freeC, 0x7FFFFFFFull);
    ULARGE_INTEGER avail{}, all{}, free{};
    ASSERT_TRUE(GetDiskFreeSpaceEx("c:\\ov01k7ms\\", &avail, &all, &free));
    EXPECT_GT(all.QuadPart, 0u);
    EXPECT_FALSE(GetDiskFreeSpace("q:\\", &spc, &bps, &freeC, &total));
}
