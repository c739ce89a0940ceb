// The screen-size library: the other classes' files go, the missing one is
// copied from the disc with a temporary name, a damaged one is not trusted.
#include "core/app/tests/AppFixture.h"
#include "core/app/tests/FailingCopyWriter.h"

#include "platform/fs/find.h"
#include "platform/res/resource.h"
#include "resources/pe/PeResourceWriter.h"
#include "testing/temp_dir.h"

#include <sys/stat.h>

namespace {

// Builds a resource library image holding one resource of type 2, the number behind RT_BITMAP,
// under the given id. The filler is no real bitmap, which is enough because the tests only look
// the resource up. The padding sets the size, so a test can make the file larger than a failing
// writer's limit.
std::string Library(int id, size_t padding) {
    ovres::PeResourceWriter w;
    w.Add(2, static_cast<uint16_t>(id), std::vector<uint8_t>(padding, 0x5A));
    const auto bytes = w.Build();
    return std::string(bytes.begin(), bytes.end());
}

class ResolutionLibrary : public AppFixture {
protected:
    // Gives the host path of a file that the services see as C:\OV01K7MS\name, so tests can check
    // the disk without going through the services.
    std::string InProgram(const std::string& name) { return drives->programFolder() + "/" + name; }
    void OnDisc(const std::string& name, const std::string& bytes) {
        drives->File('D', "INFO_DAT/RESOURCE/" + name, bytes);
    }
};

TEST_F(ResolutionLibrary, KeepsOnlyTheCurrentClassAndLoadsItWithoutCopying) {
    for (int k = 0; k < 3; ++k)
        ov::testing::WriteHostFile(InProgram("ov_res" + std::to_string(k) + ".dll"),
                                   Library(8000 + k, 64));
    ::chmod(InProgram("ov_res2.dll").c_str(), 0444); // read-only is no protection
    // A width of 800 falls in class 1, so ov_res1.dll must stay while 0 and 2 go. Its bitmap id is
    // 8000 + 1, which the lookup at the end uses to show that the right file was loaded.
    app->SetScreenSize(800, 600);
    ASSERT_TRUE(app->LoadResolutionLibrary());
    EXPECT_FALSE(ov::testing::HostFileExists(InProgram("ov_res0.dll")));
    EXPECT_FALSE(ov::testing::HostFileExists(InProgram("ov_res2.dll")));
    EXPECT_TRUE(ui.copies.empty());
    EXPECT_NE(FindResource(app->GetResolutionLibrary(), MAKEINTRESOURCE(8001), RT_BITMAP), nullptr);
}

TEST_F(ResolutionLibrary, AnEmptyOrMissingLibraryIsCopiedFromTheDisc) {
    // The file exists but has no bytes, and that must count as missing; otherwise no copy would be
    // made.
    ov::testing::WriteHostFile(InProgram("ov_res2.dll"), "");
    OnDisc("OV_RES2.DLL", Library(8048, 5000));
    app->SetScreenSize(1024, 768);
    ASSERT_TRUE(app->LoadResolutionLibrary());
    ASSERT_EQ(ui.copies.size(), 1u);
    // The fake joins name, source and destination with bars. The source is the disc's Resource
    // folder as the locator spells it, although the file was stored there in capitals.
    EXPECT_EQ(ui.copies[0],
              "ov_res2.dll|D:\\info_dat\\Resource\\ov_res2.dll|C:\\OV01K7MS\\ov_res2.dll");
    EXPECT_EQ(ov::testing::ReadHostFile(InProgram("ov_res2.dll")), Library(8048, 5000));
    // After a successful copy the temporary name must be gone, leaving only the final one.
    EXPECT_FALSE(ov::testing::HostFileExists(InProgram("ov_res2.tmp")));
    EXPECT_NE(FindResource(app->GetResolutionLibrary(), MAKEINTRESOURCE(8048), RT_BITMAP), nullptr);
}

TEST_F(ResolutionLibrary, ACopyThatFailsHalfwayLeavesTheEarlierFileAndSaysItFailed) {
    const std::string before = "an earlier, empty-looking file";
    ov::testing::WriteHostFile(InProgram("ov_res1.dll"), "");
    OnDisc("OV_RES1.DLL", Library(7947, 200000));
    // The library is over 200,000 bytes and the writer stops after 100,000, so the failure comes
    // in the middle of the data and not at the first write.
    FailingCopyWriter fullDisk(100000);
    app->SetCopyWriter(&fullDisk);
    app->SetScreenSize(800, 600);
    EXPECT_FALSE(app->LoadResolutionLibrary());
    // The old file is still there with its old, empty content: the partial data never reached the
    // final name, and the temporary file was removed as well.
    EXPECT_EQ(ov::testing::ReadHostFile(InProgram("ov_res1.dll")), "");
    EXPECT_FALSE(ov::testing::HostFileExists(InProgram("ov_res1.tmp")));
    // Two messages are expected because two parties report: the first comes from the fake copy
    // window, the second from the services once the window has returned false.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0], "Copy file failed:  D:\\info_dat\\Resource\\ov_res1.dll");
    EXPECT_EQ(ui.messages[1],
              "Copying resource .DLL: D:\\info_dat\\Resource\\ov_res1.dll failed.\n");

    // Directly: a destination that holds a good library keeps it.
    ov::testing::WriteHostFile(InProgram("ov_res1.dll"), before);
    // This call bypasses the copy window and the check for an empty file. The writer has used up
    // its allowance by now, so it fails at once, and the text at the destination must survive.
    EXPECT_FALSE(app->CopyResourceLibrary("D:\\info_dat\\Resource\\ov_res1.dll",
                                          "C:\\OV01K7MS\\ov_res1.dll"));
    EXPECT_EQ(ov::testing::ReadHostFile(InProgram("ov_res1.dll")), before);
    // Passing null puts the ordinary writer back. The same call then succeeds and replaces the
    // destination, so the earlier refusal was due to the writer alone.
    app->SetCopyWriter(nullptr);
    EXPECT_TRUE(app->CopyResourceLibrary("D:\\info_dat\\Resource\\ov_res1.dll",
                                         "C:\\OV01K7MS\\ov_res1.dll"));
    EXPECT_EQ(ov::testing::ReadHostFile(InProgram("ov_res1.dll")), Library(7947, 200000));
}

TEST_F(ResolutionLibrary, WithoutAUserInterfaceTheLibraryIsCopiedUnseen) {
    // The disc is found at once, so nothing would ask the user anything.
    app->SetUserInterface(nullptr);
    OnDisc("OV_RES1.DLL", Library(7947, 3000));
    app->SetScreenSize(800, 600);
    ASSERT_TRUE(app->LoadResolutionLibrary());
    EXPECT_EQ(ov::testing::ReadHostFile(InProgram("ov_res1.dll")), Library(7947, 3000));
    EXPECT_NE(FindResource(app->GetResolutionLibrary(), MAKEINTRESOURCE(7947), RT_BITMAP), nullptr);

    // A copy that fails says nothing, having no one to say it to.
    app->FreeResolutionLibrary();
    // Emptying the file forces another copy, this time with a writer that stops after 1,000 bytes
    // of a library of more than 3,000.
    ov::testing::WriteHostFile(InProgram("ov_res1.dll"), "");
    FailingCopyWriter fullDisk(1000);
    app->SetCopyWriter(&fullDisk);
    EXPECT_FALSE(app->LoadResolutionLibrary());
    EXPECT_EQ(ov::testing::ReadHostFile(InProgram("ov_res1.dll")), "");
    // The fake still exists but is detached, so a message here would mean that the services had
    // kept using it.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(ResolutionLibrary, NoDiscAndOptionsCancelledEndsIt) {
    // Without its label drive D: no longer counts as the disc. The unscripted prompt is answered
    // Cancel, the options dialog runs once and, having no hook, returns false, which ends the
    // search before any copy is tried.
    Label('D', "");
    app->SetScreenSize(640, 480);
    EXPECT_FALSE(app->LoadResolutionLibrary());
    EXPECT_EQ(ui.optionsRuns, 1);
    EXPECT_EQ(ui.prompts, std::vector<std::string>{"Please insert Disc 1."});
    EXPECT_TRUE(ui.copies.empty());
}

TEST_F(ResolutionLibrary, ALibraryThatDoesNotLoadIsNotBlamedOnMemoryAndGoes) {
    // The file is not empty, so it is not copied afresh but loaded as it stands, and the load
    // fails. It must then be deleted, since a missing library is fetched from the disc while a
    // broken one would fail each time.
    ov::testing::WriteHostFile(InProgram("ov_res0.dll"), "MZ but nothing more");
    app->SetScreenSize(640, 480);
    EXPECT_FALSE(app->LoadResolutionLibrary());
    ASSERT_EQ(ui.messages.size(), 1u);
    // Searching from position 0 and expecting 0 is a test for the beginning of the text; what
    // follows the first line is left open.
    EXPECT_EQ(ui.messages[0].rfind("Unable to load:  C:\\OV01K7MS\\ov_res0.dll.\n", 0), 0u);
    EXPECT_EQ(ui.messages[0].find("RAM"), std::string::npos);
    EXPECT_FALSE(ov::testing::HostFileExists(InProgram("ov_res0.dll")));
}

} // namespace
