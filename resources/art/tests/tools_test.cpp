// ov_artgen and ov_contactsheet as a user runs them: usage, errors, and output
// that appears whole or not at all.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "platform/screen/png.h"
#include "testing/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using ov::testing::ReadHostFile;
using ov::testing::TempDir;

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs a command line with its output caught in files of `dir`.
Outcome RunIn(const TempDir& dir, const std::string& command) {
    const std::string out = dir / "stdout", err = dir / "stderr";
    const int raw = std::system((command + " >" + out + " 2>" + err + " </dev/null").c_str());
    Outcome r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadHostFile(out);
    r.err = ReadHostFile(err);
    fs::remove(out);
    fs::remove(err);
    return r;
}

std::vector<std::string> Listing(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

const std::string kArtGen = OV_ARTGEN;
const std::string kSheet = OV_CONTACTSHEET;

TEST(Tools, AnswerHelpWithTheirUsageAndRefuseBadArgumentsOnStderr) {
    TempDir dir;
    for (const std::string& tool : {kArtGen, kSheet}) {
        SCOPED_TRACE(tool);
        const Outcome help = RunIn(dir, tool + " --help");
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find("usage:"), std::string::npos);
        EXPECT_TRUE(help.err.empty());
        for (const std::string& args : {std::string(), std::string(" one"),
                                        std::string(" --bogus x"), std::string(" a b c d")}) {
            const Outcome bad = RunIn(dir, tool + args);
            EXPECT_NE(bad.status, 0) << args;
            EXPECT_NE(bad.err.find("usage:"), std::string::npos) << args;
            EXPECT_TRUE(bad.out.empty()) << args;
        }
    }
}

TEST(Tools, TheGeneratorWritesNothingOnError) {
    TempDir dir;
    const std::string out = dir / "out";
    fs::create_directory(out);
    // A mistyped folder is refused, not made.
    Outcome r = RunIn(dir, kArtGen + " " OV_MANIFEST_DIR " " + (dir / "missing"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is not a folder"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "missing"));
    // A manifest that does not read leaves the folder as it was.
    r = RunIn(dir, kArtGen + " " + (dir / "nowhere") + " " + out);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("cannot read"), std::string::npos);
    EXPECT_TRUE(Listing(out).empty());

    // The manifest's world maps need the picture they are made from.
    r = RunIn(dir, kArtGen + " " OV_MANIFEST_DIR " " + out);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no world map picture"), std::string::npos);
    r = RunIn(dir, kArtGen + " " OV_MANIFEST_DIR " " + out + " " + (dir / "none.jpg"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("none.jpg"), std::string::npos);
    ov::testing::WriteHostFile(dir / "broken.jpg", "\xff\xd8\xff\xe0 not a picture");
    r = RunIn(dir, kArtGen + " " OV_MANIFEST_DIR " " + out + " " + (dir / "broken.jpg"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("broken.jpg"), std::string::npos);
    EXPECT_TRUE(Listing(out).empty());
}

// The long one of the two, on its own so that it starts first and runs beside the rest.
TEST(Tools, TheGeneratorDrawsTheSameBytesEveryRun) {
    TempDir dir;
    const std::string out = dir / "out";
    fs::create_directory(out);
    const Outcome r = RunIn(dir, kArtGen + " " OV_MANIFEST_DIR " " + out + " " OV_WORLD_MAP);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> files = {"ov_res0.dll",          "ov_res1.dll",
                                            "ov_res2.dll",          "program_resources.cpp",
                                            "program_resources.pe", "splash.bmp"};
    EXPECT_EQ(Listing(out), files);
    // The build's own run made the same bytes: builds are reproducible.
    for (const std::string& f : files)
        EXPECT_TRUE(ReadHostFile(out + "/" + f) == ReadHostFile(OV_RESOURCE_DIR "/" + f)) << f;
}

TEST(Tools, TheContactSheetShowsALibraryOrNothing) {
    TempDir dir;
    const std::string png = dir / "sheet.png";
    Outcome r = RunIn(dir, kSheet + " " OV_RESOURCE_DIR "/ov_res0.dll " + png);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto sheet = pl::LoadPng(png);
    ASSERT_TRUE(sheet);
    // The 640 by 480 start screen and 87 more pictures with their labels.
    EXPECT_GE(sheet->Width(), 656);
    EXPECT_GE(sheet->Height(), 480 + 87 / 20 * 40);
    EXPECT_EQ(Listing(dir.path()), std::vector<std::string>{"sheet.png"});

    ov::testing::WriteHostFile(dir / "junk.dll", "MZ not really");
    for (const std::string& args :
         {dir / "junk.dll" + " " + (dir / "junk.png"),
          std::string(OV_RESOURCE_DIR "/ov_res0.dll ") + (dir / "no/such/folder.png")}) {
        r = RunIn(dir, kSheet + " " + args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_FALSE(r.err.empty()) << args;
    }
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"junk.dll", "sheet.png"}));
}

} // namespace
