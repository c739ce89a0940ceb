#include "platform/fs/crt_io.h"
#include "platform/fs/fileapi.h"
#include "platform/fs/path.h"
#include "testing/drive_fixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using ov::testing::DriveFixture;

TEST(PathTest, MixedCaseNamesFindUpperCaseDiscFiles) {
    DriveFixture fx;
    std::string store = fx.File('D', "INFO_DAT/OV.DAT", "x");
    fx.File('D', "INFO_DAT/Movies/AM000001.MOV", "m");

    EXPECT_EQ(pl::ToHostPath("d:\\info_dat\\ov.dat"), store);
    EXPECT_EQ(pl::ToHostPath("D:/Info_Dat/Ov.Dat"), store);
    EXPECT_EQ(pl::ToHostPath("d:\\INFO_DAT\\movies\\am000001.mov"),
              fx.discRoot() + "/INFO_DAT/Movies/AM000001.MOV");
}

TEST(PathTest, MissingComponentsAreKeptAsGiven) {
    DriveFixture fx;
    fx.File('C', "OV01K7MS/Notes/a.txt", "");
    // The existing part is matched, the new part keeps the program's case.
    EXPECT_EQ(pl::ToHostPath("c:\\ov01k7ms\\notes\\New Folder\\Sticky.NTS"),
              fx.programFolder() + "/Notes/New Folder/Sticky.NTS");
}

TEST(PathTest, RelativeNamesUseTheCurrentFolder) {
    DriveFixture fx;
    struct Case {
        const char* in;
        const char* full;
    } cases[] = {
        {"ov01k7ms.ini", "C:\\OV01K7MS\\ov01k7ms.ini"},
        {".\\download\\", "C:\\OV01K7MS\\download\\"},
        {"..\\x\\..\\y", "C:\\y"},
        {"\\temp", "C:\\temp"},
        {"d:info_dat", "D:\\info_dat"},
        {"c:\\a\\..\\..\\..\\b", "C:\\b"},
        {"c:/a//b/./c", "C:\\a\\b\\c"},
        {"C:\\name.", "C:\\name"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pl::FullWindowsPath(c.in), c.full) << c.in;
}

TEST(PathTest, PathsOutsideTheViewHaveNoHostPath) {
    DriveFixture fx;
    for (const char* bad :
         {"q:\\x", "\\\\server\\share\\x", "c:\\a|b", "c:\\a<b", "", "c:\\x\\*.*"})
        EXPECT_FALSE(pl::ToHostPath(bad).has_value()) << bad;
}

TEST(PathTest, NamesAreWindows1252OnTheProgramsSideAndUtf8OnTheHost) {
    DriveFixture fx;
    std::string host = fx.File('D', "INFO_DAT/CAF\xC3\x89.TXT", "x"); // "CAFÉ.TXT" in UTF-8
    EXPECT_EQ(pl::ToHostPath("d:\\info_dat\\caf\xE9.txt"), host);     // "café.txt" in cp1252
}

// Names kept from earlier lookups must not hide what another program did to
// the folder since: each step changes the disc folder on the host directly
// and looks up at once, in the folder's own case and in others.
TEST(PathTest, HostChangesAfterALookupAreSeenByTheNext) {
    DriveFixture fx;
    std::string folder = fx.discRoot() + "/INFO_DAT";
    std::string store = fx.File('D', "INFO_DAT/OV.DAT", "x");
    for (bool settled : {false, true}) {
        SCOPED_TRACE(settled ? "folder settled before the first lookup" : "folder just made");
        if (settled)
            std::this_thread::sleep_for(std::chrono::milliseconds(60)); // old enough to be kept
        auto touch = [&](const char* name) {
            int fd = ::open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ASSERT_GE(fd, 0) << name;
            ::close(fd);
        };
        EXPECT_EQ(pl::ToHostPath("d:\\info_dat\\ov.dat"), store);
        EXPECT_EQ(pl::ToHostPath("D:\\Info_Dat\\ab.txt"), folder + "/ab.txt");
        touch("AB.TXT");
        EXPECT_EQ(pl::ToHostPath("D:\\Info_Dat\\ab.txt"), folder + "/AB.TXT");
        ASSERT_EQ(::rename((folder + "/AB.TXT").c_str(), (folder + "/Cd.Txt").c_str()), 0);
        EXPECT_EQ(pl::ToHostPath("d:\\info_dat\\AB.txt"), folder + "/AB.txt");
        EXPECT_EQ(pl::ToHostPath("d:\\info_dat\\CD.TXT"), folder + "/Cd.Txt");
        touch("cd.txt"); // of two that differ only in case, the first in byte order
        EXPECT_EQ(pl::ToHostPath("d:\\info_dat\\cD.tXT"), folder + "/Cd.Txt");
        EXPECT_EQ(pl::ToHostPath("d:\\info_dat\\cd.txt"), folder + "/cd.txt");
        ASSERT_EQ(::unlink((folder + "/Cd.Txt").c_str()), 0);
        EXPECT_EQ(pl::ToHostPath("d:\\info_dat\\CD.TXT"), folder + "/cd.txt");
        ASSERT_EQ(::unlink((folder + "/cd.txt").c_str()), 0);
        EXPECT_EQ(pl::ToHostPath("d:\\info_dat\\CD.TXT"), folder + "/CD.TXT");
        // A folder replaced by another of the same name.
        ASSERT_EQ(::rename(folder.c_str(), (fx.discRoot() + "/OLD").c_str()), 0);
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        EXPECT_EQ(pl::ToHostPath("d:\\info_dat\\ov.dat"), folder + "/ov.dat");
        EXPECT_EQ(pl::ToHostPath("d:\\old\\ov.dat"), fx.discRoot() + "/OLD/OV.DAT");
        ASSERT_EQ(::rmdir(folder.c_str()), 0);
        ASSERT_EQ(::rename((fx.discRoot() + "/OLD").c_str(), folder.c_str()), 0);
        EXPECT_EQ(pl::ToHostPath("d:\\Info_Dat\\Ov.Dat"), store);
    }
}

// Lookups from several threads while the folder changes under them: the names
// they ask for stay, so every answer is the same.
TEST(PathTest, LookupsFromSeveralThreadsWhileTheFolderChanges) {
    DriveFixture fx;
    std::string a = fx.File('D', "INFO_DAT/OV.DAT", "x");
    std::string b = fx.File('D', "INFO_DAT/Movies/AM000001.MOV", "m");
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            for (int i = 0; i < 300; ++i) {
                if (pl::ToHostPath("d:\\info_dat\\ov.dat") != a)
                    ++wrong;
                if (pl::ToHostPath("D:\\INFO_DAT\\MOVIES\\am000001.mov") != b)
                    ++wrong;
            }
        });
    std::string other = fx.discRoot() + "/INFO_DAT/Movies/TEMP.TMP";
    for (int i = 0; i < 100; ++i) {
        int fd = ::open(other.c_str(), O_WRONLY | O_CREAT, 0644);
        if (fd >= 0)
            ::close(fd);
        ::unlink(other.c_str());
        if (i % 10 == 0)
            pl::ForgetHostFolderNames();
    }
    for (std::thread& r : readers)
        r.join();
    EXPECT_EQ(wrong.load(), 0);
}

// The layer's own creates, renames and deletes keep the names kept for a
// folder current, so the next lookup matches without regard to case at once;
// a change made by another program afterwards is still seen.
TEST(PathTest, TheLayersOwnChangesKeepTheFolderNamesCurrent) {
    DriveFixture fx;
    std::string saves = fx.cRoot() + "/Saves";
    fx.File('C', "Saves/Old.txt", "x");
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(pl::ToHostPath("c:\\saves\\OLD.TXT"), saves + "/Old.txt");

    int fd = _open("c:\\saves\\New.Txt", _O_WRONLY | _O_CREAT | _O_BINARY);
    ASSERT_GE(fd, 0);
    _close(fd);
    EXPECT_EQ(pl::ToHostPath("C:\\SAVES\\NEW.TXT"), saves + "/New.Txt");
    ASSERT_EQ(ov_rename("c:\\saves\\new.txt", "c:\\saves\\Renamed.txt"), 0);
    EXPECT_EQ(pl::ToHostPath("c:\\saves\\RENAMED.TXT"), saves + "/Renamed.txt");
    EXPECT_EQ(pl::ToHostPath("c:\\saves\\NEW.TXT"), saves + "/NEW.TXT") << "gone: kept as given";
    ASSERT_EQ(_unlink("c:\\saves\\renamed.txt"), 0);
    EXPECT_EQ(pl::ToHostPath("c:\\saves\\RENAMED.TXT"), saves + "/RENAMED.TXT");

    ASSERT_EQ(_mkdir("c:\\saves\\Sub"), 0);
    fd = _open("c:\\saves\\sub\\A.txt", _O_WRONLY | _O_CREAT | _O_BINARY);
    ASSERT_GE(fd, 0);
    _close(fd);
    EXPECT_EQ(pl::ToHostPath("C:\\SAVES\\SUB\\a.TXT"), saves + "/Sub/A.txt");
    ASSERT_TRUE(MoveFileEx("c:\\saves\\sub\\a.txt", "c:\\saves\\B.txt", 0));
    EXPECT_EQ(pl::ToHostPath("C:\\SAVES\\b.TXT"), saves + "/B.txt");
    ASSERT_TRUE(DeleteFile("c:\\saves\\b.txt"));
    EXPECT_EQ(_rmdir("c:\\saves\\sub"), 0);
    EXPECT_EQ(pl::ToHostPath("C:\\SAVES\\SUB\\a.TXT"), saves + "/SUB/a.TXT");
    EXPECT_EQ(pl::ToHostPath("C:\\SAVES\\OLD.TXT"), saves + "/Old.txt");

    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    fx.File('C', "Saves/Other.TXT", "y"); // not through the layer
    EXPECT_EQ(pl::ToHostPath("c:\\saves\\other.txt"), saves + "/Other.TXT");
}
