/*
 * Runs Windows file calls and C runtime calls against host folders that stand for drives C and D,
 * then checks both sides: the result and error the caller sees, and the bytes, names and
 * permission bits on the host. Every case that touches files starts with its own DriveFixture,
 * because the Windows paths resolve through the drives it sets up. C is writable and D behaves as
 * a CD-ROM. Steps within a case depend on order, since files made, moved or deleted early decide
 * the later answers.
 */
#include "platform/fs/crt_io.h"
#include "platform/fs/fileapi.h"
#include "platform/fs/path.h"
#include "testing/compare.h"
#include "testing/drive_fixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

using ov::testing::DriveFixture;
using ov::testing::ReadHostFile;

TEST(FileApiTest, AttributesAndDeleteOfReadOnlyFiles) {
    DriveFixture fx;
    std::string host = fx.File('C', "OV01K7MS/ov01k7.mdb", "db");
    EXPECT_EQ(GetFileAttributes("c:\\ov01k7ms\\OV01K7.MDB"),
              static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_TRUE(SetFileAttributes("c:\\ov01k7ms\\ov01k7.mdb", FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(GetFileAttributes("c:\\ov01k7ms\\ov01k7.mdb") & FILE_ATTRIBUTE_READONLY);

    // A POSIX host decides a delete by the permissions of the folder, not of the file, so the
    // refusal has to come from the layer itself. Setting FILE_ATTRIBUTE_NORMAL below clears the
    // read-only state, and the same delete then succeeds.
    EXPECT_FALSE(DeleteFile("c:\\ov01k7ms\\ov01k7.mdb"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(SetFileAttributes("c:\\ov01k7ms\\ov01k7.mdb", FILE_ATTRIBUTE_NORMAL));
    EXPECT_TRUE(DeleteFile("c:\\ov01k7ms\\ov01k7.mdb"));

    // Two errors are told apart: a missing last name in an existing folder is "file not found", a
    // missing folder on the way is "path not found".
    EXPECT_EQ(GetFileAttributes("c:\\ov01k7ms\\ov01k7.mdb"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetFileAttributes("c:\\nofolder\\x"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(GetFileAttributes("c:\\ov01k7ms"), static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

TEST(FileApiTest, CdRomDrivesAreReadOnly) {
    DriveFixture fx;
    fx.File('D', "INFO_DAT/OV.DAT", "x");
    EXPECT_TRUE(GetFileAttributes("d:\\info_dat\\ov.dat") & FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(DeleteFile("d:\\info_dat\\ov.dat"));
    EXPECT_FALSE(CreateDirectory("d:\\new", nullptr));
    EXPECT_EQ(_open("d:\\info_dat\\ov.dat", _O_RDWR | _O_BINARY), -1);
    // Read access is still granted; the open above fails because it also asks to write.
    int fd = _open("d:\\INFO_DAT\\ov.dat", _O_RDONLY | _O_BINARY);
    EXPECT_GE(fd, 0);
    _close(fd);
}

TEST(FileApiTest, CopyMoveAndFolders) {
    DriveFixture fx;
    fx.File('D', "INFO_DAT/RESOURCE/OV_RES1.DLL", "library bytes");
    const char* dst = "c:\\ov01k7ms\\ov_res1.dll";
    ASSERT_TRUE(CopyFile("d:\\info_dat\\Resource\\ov_res1.dll", dst, FALSE));
    EXPECT_BYTES_EQ("library bytes", ReadHostFile(fx.programFolder() + "/ov_res1.dll"));
    // The last argument TRUE means fail if the target exists; with FALSE an existing target may be
    // overwritten.
    EXPECT_FALSE(CopyFile("d:\\info_dat\\Resource\\ov_res1.dll", dst, TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_FALSE(CopyFile("d:\\missing.dll", dst, FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // A missing source must fail before the target is opened for writing, or the earlier copy
    // would be lost.
    EXPECT_BYTES_EQ("library bytes", ReadHostFile(fx.programFolder() + "/ov_res1.dll"));

    EXPECT_TRUE(CreateDirectory("c:\\ov01k7ms\\Notes", nullptr));
    // Differs from Notes only in case, so it counts as the same folder even where the host would
    // allow both.
    EXPECT_FALSE(CreateDirectory("c:\\ov01k7ms\\notes", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Only the last component is created; the missing parent "a" is an error.
    EXPECT_FALSE(CreateDirectory("c:\\ov01k7ms\\a\\b", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    EXPECT_TRUE(MoveFile(dst, "c:\\ov01k7ms\\notes\\moved.dll"));
    EXPECT_EQ(GetFileAttributes(dst), INVALID_FILE_ATTRIBUTES);
    fx.File('C', "OV01K7MS/other.dll", "other");
    EXPECT_FALSE(MoveFile("c:\\ov01k7ms\\other.dll", "c:\\ov01k7ms\\NOTES\\MOVED.DLL"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(MoveFileEx("c:\\ov01k7ms\\other.dll", "c:\\ov01k7ms\\NOTES\\MOVED.DLL",
                           MOVEFILE_REPLACE_EXISTING));
    // The replaced file keeps the host spelling it had, Notes/moved.dll, although the call asked
    // for NOTES\MOVED.DLL.
    EXPECT_BYTES_EQ("other", ReadHostFile(fx.programFolder() + "/Notes/moved.dll"));

    EXPECT_FALSE(RemoveDirectory("c:\\ov01k7ms\\notes"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    EXPECT_TRUE(DeleteFile("c:\\ov01k7ms\\notes\\moved.dll"));
    EXPECT_TRUE(RemoveDirectory("c:\\ov01k7ms\\notes"));
}

TEST(FileApiTest, NamesOfTheProgramAndItsFolders) {
    DriveFixture fx;
    char buf[MAX_PATH];
    // The count leaves out the terminator: 12 characters for "C:\OV01K7MS\" and 12 for the file
    // name.
    ASSERT_EQ(GetModuleFileName(nullptr, buf, sizeof buf), 24u);
    EXPECT_STREQ(buf, "C:\\OV01K7MS\\ov01k7ms.exe");
    // Five bytes hold four characters and the terminator. The return value equals the buffer size,
    // which is how a caller can tell that the name was cut.
    EXPECT_EQ(GetModuleFileName(nullptr, buf, 5), 5u); // cut, as Windows does
    EXPECT_STREQ(buf, "C:\\O");
    EXPECT_EQ(GetModuleFileName(MakeHandle<HMODULE>(0x1234), buf, sizeof buf), 0u);

    EXPECT_EQ(GetCurrentDirectory(sizeof buf, buf), 11u);
    EXPECT_STREQ(buf, "C:\\OV01K7MS");
    EXPECT_FALSE(SetCurrentDirectory("c:\\missing"));
    EXPECT_TRUE(SetCurrentDirectory("d:\\"));
    GetCurrentDirectory(sizeof buf, buf);
    EXPECT_STREQ(buf, "D:\\");
    // When the buffer is too small the result is the size needed with the terminator, 3 + 1 for
    // "D:\"; on success it is the length without it.
    EXPECT_EQ(GetCurrentDirectory(2, buf), 4u);

    LPSTR part = nullptr;
    // Resolved against D:\, made current above. The part pointer leads into buf, at the last
    // component.
    EXPECT_EQ(GetFullPathName("info_dat\\ov.dat", sizeof buf, buf, &part), 18u);
    EXPECT_STREQ(buf, "D:\\info_dat\\ov.dat");
    EXPECT_STREQ(part, "ov.dat");
    EXPECT_EQ(GetFullPathName("info_dat\\ov.dat", 4, buf, &part), 19u);

    EXPECT_EQ(GetTempPath(sizeof buf, buf), 17u);
    EXPECT_STREQ(buf, "C:\\OV01K7MS\\TEMP\\");
}

TEST(FileApiTest, SearchPathFindsProgramsInTheProgramFolderFirst) {
    DriveFixture fx;
    fx.File('C', "OV01K7MS/NOTEPAD.EXE", "elf");
    fx.File('D', "tools/notepad.exe", "elf");
    char buf[MAX_PATH];
    LPSTR part = nullptr;
    // A name without an extension gets ".exe" added. The result carries the name as asked for, not
    // the host's NOTEPAD.EXE.
    ASSERT_GT(SearchPath(nullptr, "notepad", ".exe", sizeof buf, buf, &part), 0u);
    EXPECT_STREQ(buf, "C:\\OV01K7MS\\notepad.exe");
    EXPECT_STREQ(part, "notepad.exe");
    // The missing folder d:\none is passed over, and ".com" is not added because the name already
    // has an extension.
    ASSERT_GT(SearchPath("d:\\none;d:\\tools", "notepad.exe", ".com", sizeof buf, buf, nullptr),
              0u);
    EXPECT_STREQ(buf, "D:\\tools\\notepad.exe");
    EXPECT_EQ(SearchPath(nullptr, "absent", ".exe", sizeof buf, buf, nullptr), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(FileApiTest, TempFilesAreCreatedExclusivelyForTheUserOnly) {
    DriveFixture fx;
    char name[MAX_PATH];
    // Number 0 asks for a free number to be picked and the file to be created, so the host file
    // can be examined right away.
    UINT a = GetTempFileName("c:\\ov01k7ms\\temp", "ovx", 0, name);
    ASSERT_NE(a, 0u);
    auto host = pl::ToHostPath(name);
    ASSERT_TRUE(host);
    struct stat st {};
    ASSERT_EQ(::stat(host->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    char second[MAX_PATH];
    EXPECT_NE(GetTempFileName("c:\\ov01k7ms\\temp", "ovx", 0, second), a);
    // A number other than 0 is used as given, written in hexadecimal, and only three characters of
    // the prefix count: "ovxyz" and 0x1AB give ovx1AB.TMP.
    EXPECT_EQ(GetTempFileName("c:\\ov01k7ms\\temp", "ovxyz", 0x1AB, second), 0x1ABu);
    EXPECT_STREQ(second, "c:\\ov01k7ms\\temp\\ovx1AB.TMP");
    EXPECT_EQ(GetTempFileName("c:\\nofolder", "ovx", 0, second), 0u);

    // Must be a writable array: the call puts the chosen name in place of the X characters.
    char templ[] = "c:\\ov01k7ms\\temp\\vmXXXXXX";
    int fd = ov_mkstemp(templ);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(std::string(templ).find("XXXXXX"), std::string::npos);
    EXPECT_EQ(_write(fd, "swap", 4), 4);
    // The write left the position at 4, so without this the read would find the end of the file.
    EXPECT_EQ(_lseek(fd, 0, SEEK_SET), 0);
    char back[4];
    EXPECT_EQ(_read(fd, back, 4), 4);
    EXPECT_EQ(_filelength(fd), 4);
    _close(fd);
    host = pl::ToHostPath(templ);
    ASSERT_EQ(::stat(host->c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // Creating an existing name exclusively is refused.
    EXPECT_EQ(_open(templ, _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY), -1);
    EXPECT_EQ(_unlink(templ), 0);
    EXPECT_EQ(_access(templ, 0), -1);
}

TEST(CrtPathTest, SplitAndMakePaths) {
    struct Case {
        const char *path, *drive, *dir, *fname, *ext;
    } cases[] = {
        {"d:\\info_dat\\KWMST.NDX", "d:", "\\info_dat\\", "KWMST", ".NDX"},
        {"c:/a.b/name", "c:", "/a.b/", "name", ""},
        {"file.tar.gz", "", "", "file.tar", ".gz"},
        {"\\folder\\", "", "\\folder\\", "", ""},
    };
    // The folder keeps its closing separator and the extension its dot, so the four pieces joined
    // give the path again. Only a dot in the last component starts an extension: "c:/a.b/name" has
    // none.
    for (const Case& c : cases) {
        char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
        _splitpath(c.path, drive, dir, fname, ext);
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(fname, c.fname) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
    char out[_MAX_PATH];
    // The colon, separator and dot are added where missing; the second call shows they are not
    // doubled.
    _makepath(out, "d", "\\info_dat", "REVKWMST", "NDX");
    EXPECT_STREQ(out, "d:\\info_dat\\REVKWMST.NDX");
    _makepath(out, "d:", "\\info_dat\\", "KWMST", ".NDX");
    EXPECT_STREQ(out, "d:\\info_dat\\KWMST.NDX");
}

TEST(CrtIoTest, StdioOnWindowsPaths) {
    DriveFixture fx;
    FILE* f = ov_fopen("c:\\ov01k7ms\\log.txt", "wt");
    ASSERT_NE(f, nullptr);
    std::fputs("line\n", f);
    std::fclose(f);
    EXPECT_BYTES_EQ("line\n", ReadHostFile(fx.programFolder() + "/log.txt"));
    EXPECT_EQ(ov_fopen("d:\\x.txt", "w"), nullptr);
    fx.File('C', "OV01K7MS/other.txt", "");
    // POSIX rename would silently replace other.txt; here an existing target makes the call fail.
    EXPECT_EQ(ov_rename("c:\\ov01k7ms\\LOG.TXT", "c:\\ov01k7ms\\other.txt"), -1);
    EXPECT_EQ(ov_rename("c:\\ov01k7ms\\LOG.TXT", "c:\\ov01k7ms\\log2.txt"), 0);
    EXPECT_EQ(ov_remove("c:\\ov01k7ms\\log2.txt"), 0);
    // With a null buffer the result is allocated, and the caller releases it with free.
    char* full = _fullpath(nullptr, "x\\..\\y.txt", 0);
    ASSERT_NE(full, nullptr);
    EXPECT_STREQ(full, "C:\\OV01K7MS\\y.txt");
    std::free(full);
    char tiny[4];
    // The full path needs 18 bytes with its terminator; a short buffer yields null, not a cut
    // path.
    EXPECT_EQ(_fullpath(tiny, "y.txt", sizeof tiny), nullptr);
}

TEST(CrtIoTest, PositionedTransfersFoldersAndPrivateFolders) {
    DriveFixture fx;
    int fd = _open("c:\\ov01k7ms\\index.bin", _O_RDWR | _O_CREAT | _O_BINARY);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(ov_pwrite(fd, "0123456789", 10, 0), 10);
    EXPECT_EQ(ov_pwrite(fd, "AB", 2, 12), 2); // past the end: a gap of zeros
    char buf[16] = {};
    EXPECT_EQ(ov_pread(fd, buf, 4, 3), 4);
    EXPECT_EQ(std::string(buf, 4), "3456");
    // The file is 14 bytes long, so only offsets 10 to 13 are left to read.
    EXPECT_EQ(ov_pread(fd, buf, 16, 10), 4) << "fewer at the end of the file";
    EXPECT_EQ(std::string(buf, 4), std::string("\0\0AB", 4));
    EXPECT_EQ(ov_pread(fd, buf, 4, 20), 0);
    EXPECT_EQ(ov_pread(fd, buf, 4, -1), -1);
    EXPECT_EQ(_lseek(fd, 0, SEEK_CUR), 0) << "the file position does not move";
    const OvPiece pieces[] = {{"xy", 2}, {"", 0}, {"zzz", 3}, {"w", 1}};
    // The pieces fill offsets 11 to 16 and overwrite "AB", making the file 17 bytes. The read from
    // 9 therefore returns 8: the "9", the one zero left of the gap, and the six bytes written.
    EXPECT_EQ(ov_pwrite_pieces(fd, pieces, 4, 11), 6) << "end to end, an empty piece skipped";
    EXPECT_EQ(ov_pread(fd, buf, 16, 9), 8);
    EXPECT_EQ(std::string(buf, 8), std::string("9\0xyzzzw", 8));
    EXPECT_EQ(ov_pwrite_pieces(fd, pieces, 4, -1), -1);
    _close(fd);

    // Cleared so that the EACCES below can only come from this open. A POSIX host would open a
    // folder for reading, so the layer has to refuse it.
    errno = 0;
    EXPECT_EQ(_open("c:\\ov01k7ms", _O_RDONLY | _O_BINARY), -1) << "a folder is not a file";
    EXPECT_EQ(errno, EACCES);

    EXPECT_EQ(ov_mkdir_private("c:\\ov01k7ms\\mine"), 0);
    struct stat st {};
    ASSERT_EQ(::stat((fx.programFolder() + "/mine").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Opens the folder to others, so the next call has to tighten an existing folder, not just
    // accept it.
    ASSERT_EQ(::chmod((fx.programFolder() + "/mine").c_str(), 0755), 0);
    EXPECT_EQ(ov_mkdir_private("c:\\ov01k7ms\\mine"), 0) << "an existing one is taken and closed";
    ASSERT_EQ(::stat((fx.programFolder() + "/mine").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // The link leads to a folder that would pass by itself, so the refusal is due to the link
    // alone.
    ASSERT_EQ(
        ::symlink((fx.programFolder() + "/mine").c_str(), (fx.programFolder() + "/link").c_str()),
        0);
    EXPECT_EQ(ov_mkdir_private("c:\\ov01k7ms\\link"), -1) << "a link is not followed";
    EXPECT_EQ(ov_mkdir_private("d:\\mine"), -1) << "nothing is made on a CD-ROM";
}
