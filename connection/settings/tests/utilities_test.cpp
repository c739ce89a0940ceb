// The file utilities the dialers share.
#include "connection/settings/tests/settings_fixture.h"
#include "platform/fs/fileapi.h"

#include <cstdlib>

using ov::testing::ReadHostFile;
using ov::testing::SettingsTest;
using ov::testing::WriteHostFile;

namespace {

// Names match without regard to case, as on Windows, and an existing folder does not count as a
// file.
TEST_F(SettingsTest, FileExistsForFilesOnly) {
    WriteHostFile(fx.programFolder() + "/held.dat", "x");
    EXPECT_TRUE(dlrFileExist("C:\\OV01K7MS\\held.dat"));
    EXPECT_TRUE(dlrFileExist("c:\\ov01k7ms\\HELD.DAT"));
    EXPECT_FALSE(dlrFileExist("C:\\OV01K7MS\\missing.dat"));
    EXPECT_FALSE(dlrFileExist("C:\\OV01K7MS"));
}

TEST_F(SettingsTest, SearchForFileFindsTheFirstMatchBelowAFolder) {
    WriteHostFile(fx.cRoot() + "/Apps/one/readme.txt", "x");
    WriteHostFile(fx.cRoot() + "/Apps/two/deeper/iexplore.exe", "x");
    WriteHostFile(fx.cRoot() + "/Apps/three/iexplore.exe", "x");
    WriteHostFile(fx.cRoot() + "/Apps/three/wsock32.thk", "x");
    // The current folder is noted here and compared after all the searches, the failed one
    // included: a search must leave it as it was.
    char before[MAX_PATH];
    GetCurrentDirectory(sizeof before, before);

    CString folder = "C:\\Apps";
    CString name = "iexplore.exe";
    // The result is allocated for the caller, who releases it with free; nullptr means no match
    // and leaves nothing to release.
    char* found = dlrSearchForFile(name, folder, nullptr);
    ASSERT_NE(found, nullptr);
    const std::string path = found;
    std::free(found);
    // Two folders hold the file and the order of the walk is not fixed, so either path is right.
    EXPECT_TRUE(path == "C:\\Apps\\two\\deeper\\iexplore.exe" ||
                path == "C:\\Apps\\three\\iexplore.exe")
        << path;

    // With a companion only the folder that holds both counts.
    found = dlrSearchForFile(name, folder, "wsock32.thk");
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found, "C:\\Apps\\three\\iexplore.exe");
    std::free(found);

    CString wild = "*.TXT";
    // The name may be a pattern and ignores case: "*.TXT" finds readme.txt, and the path comes
    // back with the spelling on disk.
    found = dlrSearchForFile(wild, folder, nullptr);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found, "C:\\Apps\\one\\readme.txt");
    std::free(found);

    CString none = "netscape.exe";
    EXPECT_EQ(dlrSearchForFile(none, folder, nullptr), nullptr);
    char after[MAX_PATH];
    GetCurrentDirectory(sizeof after, after);
    EXPECT_STREQ(after, before);
}

// Whatever the two switches say, the call answers 16401 and must leave the library files alone.
TEST_F(SettingsTest, SocketSetUpTouchesNoFiles) {
    // Library files in the program folder, and one named by the settings.
    for (const char* f : {"winsock.dll", "wsock32.dll", "wsa32srv.dll", "wsock32.thk"})
        WriteHostFile(fx.programFolder() + "/" + f, "keep");
    WriteHostFile(fx.cRoot() + "/other/vendor.dll", "lib");
    ASSERT_EQ(dlrSetWinSockDLL("America Online", "C:\\other\\vendor.dll"), 0);
    // With the program folder as current folder, a bare file name would reach the files prepared
    // above.
    ASSERT_TRUE(SetCurrentDirectory("C:\\OV01K7MS"));
    for (int install : {0, 1})
        for (int thunks : {0, 1})
            EXPECT_EQ(_dlrSetupWinsock("America Online", install, thunks), 16401);
    // Contents are compared, so a replaced file would show as well as a deleted one.
    for (const char* f : {"winsock.dll", "wsock32.dll", "wsa32srv.dll", "wsock32.thk"})
        EXPECT_EQ(ReadHostFile(fx.programFolder() + "/" + f), "keep") << f;
    EXPECT_FALSE(ov::testing::HostFileExists(fx.programFolder() + "/vendor.dll"));
}

// The program part runs up to and including ".exe" in either case, so blanks inside the path do no
// harm. Without a folder, or with another extension such as ".bat", the answer is empty.
TEST_F(SettingsTest, FileAndPathTakesTheProgramPartOfACommandLine) {
    struct Case {
        const char* line;
        const char* program;
    };
    for (const Case& c : {
             Case{"C:\\Program Files\\Web\\browser.exe -new http://x.example",
                  "C:\\Program Files\\Web\\browser.exe"},
             Case{"C:\\B\\B.EXE", "C:\\B\\B.EXE"},
             Case{"browser.exe -new", ""},
             Case{"C:\\B\\run.bat", ""},
             Case{"", ""},
         })
        EXPECT_EQ(dlrFileAndPath(c.line), c.program) << c.line;
}

TEST_F(SettingsTest, TheDefaultBrowserIsTheDesktopsHandlerAndADialogWithoutTemplateHasNoHeight) {
    const CString browser = dlrFindDefaultBrowser();
    // The answer depends on the machine running the test: the desktop's opener or, failing that,
    // an empty text.
    EXPECT_TRUE(browser == "xdg-open" || browser.IsEmpty()) << browser.str();
    EXPECT_EQ(dlrGetDialogHeight(54321), 0);
}

} // namespace
