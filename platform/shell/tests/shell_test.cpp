// WinHelp and ShellExecute hand the desktop what the call names; the headless
// screen records it.
#include "platform/base/errors.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/process.h"
#include "platform/screen/headless_screen.h"
#include "platform/shell/help.h"
#include "platform/shell/shellapi.h"
#include "platform/user/winuser.h"
#include "testing/drive_fixture.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Puts a headless screen in place that records opened documents instead of starting anything.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto s = std::make_unique<pl::HeadlessScreen>(640, 480);
        // Taken before the move, as SetScreen then owns the screen; valid while that screen stays
        // installed.
        screen = s.get();
        pl::SetScreen(std::move(s));
    }
    std::vector<std::string> Opened() { return screen->OpenedDocuments(); }
    ov::testing::DriveFixture fx;
    pl::HeadlessScreen* screen = nullptr;
};

TEST_F(ShellTest, WinHelpOpensTheNamedFileAtTheTopicAskedFor) {
    std::string host = fx.File('C', "OV01K7MS/Help Files/ov01k7ms.htm", "<p>help</p>");
    // The case differs from the file's on the host; the address expected below has the host's
    // spelling, so the path must have been matched without regard to case.
    const char* file = "C:\\ov01k7ms\\help files\\OV01K7MS.HTM";
    std::string uri = "file://" + fx.programFolder() + "/Help%20Files/ov01k7ms.htm";
    EXPECT_TRUE(WinHelp(nullptr, file, HELP_FINDER, 0));
    EXPECT_TRUE(WinHelp(nullptr, file, HELP_CONTEXT, 1234));
    // The space, & and the angle brackets are outside the unreserved set, so they come out as %20,
    // %26, %3C and %3E after the "#".
    std::string key = "Sail & <find>";
    EXPECT_TRUE(WinHelp(nullptr, file, HELP_KEY, reinterpret_cast<ULONG_PTR>(key.c_str())));
    // Answers TRUE but opens nothing, which is why four calls leave three addresses.
    EXPECT_TRUE(WinHelp(nullptr, file, HELP_QUIT, 0));
    EXPECT_EQ(Opened(),
              (std::vector<std::string>{uri, uri + "#1234", uri + "#Sail%20%26%20%3Cfind%3E"}));
    (void)host;
}

TEST_F(ShellTest, WinHelpWithAFileThatIsNotThereOpensNothing) {
    // Cleared first, so that the code read below can only come from the failed call.
    SetLastError(0);
    EXPECT_FALSE(WinHelp(nullptr, "C:\\OV01K7MS\\nohelp.hlp", HELP_FINDER, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(WinHelp(nullptr, "C:\\OV01K7MS", HELP_FINDER, 0)); // a folder
    // Without a file name the call fails the same way as with a missing file.
    EXPECT_FALSE(WinHelp(nullptr, nullptr, HELP_FINDER, 0));
    EXPECT_TRUE(Opened().empty());
}

TEST_F(ShellTest, ShellExecuteOpensDocumentsFoldersAndAddresses) {
    std::string doc = fx.File('D', "INFO_DAT/readme.txt", "read me");
    // Turns the returned handle back into the number it carries.
    auto code = [](HINSTANCE h) { return static_cast<int>(reinterpret_cast<intptr_t>(h)); };
    EXPECT_GT(code(ShellExecute(nullptr, "open", "D:\\info_dat\\README.TXT", nullptr, nullptr,
                                SW_SHOWNORMAL)),
              32);
    EXPECT_GT(code(ShellExecute(nullptr, nullptr, "https://example.org/a?b=c", nullptr, nullptr,
                                SW_SHOWNORMAL)),
              32);
    EXPECT_GT(code(ShellExecute(nullptr, "explore", "D:\\INFO_DAT", nullptr, nullptr, 0)), 32);
    // The address arrives unchanged, while Windows paths arrive as host paths in the host's
    // spelling.
    EXPECT_EQ(Opened(), (std::vector<std::string>{doc, "https://example.org/a?b=c",
                                                  fx.discRoot() + "/INFO_DAT"}));
    // From here on each call fails: a missing file, an unknown verb, and "explore" on something
    // that is no folder.
    EXPECT_EQ(code(ShellExecute(nullptr, "open", "D:\\none.txt", nullptr, nullptr, 0)), SE_ERR_FNF);
    EXPECT_EQ(code(ShellExecute(nullptr, "print", "D:\\info_dat\\readme.txt", nullptr, nullptr, 0)),
              SE_ERR_NOASSOC);
    EXPECT_EQ(
        code(ShellExecute(nullptr, "explore", "D:\\info_dat\\readme.txt", nullptr, nullptr, 0)),
        SE_ERR_NOASSOC);
    // A name that looks like an option is looked up like any other and not found, so it never
    // reaches the desktop.
    EXPECT_EQ(code(ShellExecute(nullptr, "open", "-x", nullptr, nullptr, 0)), SE_ERR_FNF);
    // Still the three from above: none of the failed calls opened anything.
    EXPECT_EQ(Opened().size(), 3u);
}

TEST_F(ShellTest, ShellExecuteStartsAProgramWithItsParameters) {
    std::string marker = fx.cRoot() + "/started";
    // The script writes its first argument to the marker, so the file shows both that it ran and
    // what it was given.
    std::string script = fx.File('C', "OV01K7MS/tool", "#!/bin/sh\necho \"$1\" > " + marker + "\n");
    ::chmod(script.c_str(), 0755);
    auto h = ShellExecute(nullptr, "open", "C:\\OV01K7MS\\tool", "hello", nullptr, SW_SHOW);
    EXPECT_GT(reinterpret_cast<intptr_t>(h), 32);
    // The program runs on its own; its mark appears when it has.
    auto marked = [&] {
        // The content is compared too, because the shell creates the file before echo has written
        // to it.
        return ov::testing::HostFileExists(marker) &&
               ov::testing::ReadHostFile(marker) == "hello\n";
    };
    // Up to 2000 waits of 5 ms, about ten seconds, and it stops as soon as the mark is there.
    for (int i = 0; i < 2000 && !marked(); ++i)
        Sleep(5);
    EXPECT_TRUE(marked());
    // A started program must not be handed to the desktop as a document as well.
    EXPECT_TRUE(Opened().empty());
}

} // namespace
