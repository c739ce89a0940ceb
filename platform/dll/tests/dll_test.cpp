#include "platform/dll/dll.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/fs/fileapi.h"
#include "platform/res/module_table.h"
#include "platform/res/resource.h"
#include "resources/pe/PeResourceWriter.h"
#include "testing/drive_fixture.h"

namespace {

class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("pl_dll_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
};

using ResourceLibrary = TempDir;

TEST_F(ResourceLibrary, LoadsFindsAndFrees) {
    ovres::PeResourceWriter w;
    w.Add(2, 8048, std::vector<uint8_t>(100, 9));
    const std::string path = (dir / "ov_res1.dll").string();
    ASSERT_TRUE(w.WriteFile(path));

    HINSTANCE h = pl::dll::LoadLibraryFromHostPath(path);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(pl::dll::LoadLibraryFromHostPath(path), h); // a second reference
    HRSRC r = FindResource(h, MAKEINTRESOURCE(8048), RT_BITMAP);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(SizeofResource(h, r), 100u);
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(8048), RT_BITMAP), nullptr);
    EXPECT_EQ(GetProcAddress(h, "Anything"), nullptr);

    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_NE(LockResource(LoadResource(h, r)), nullptr); // still one reference
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_EQ(LockResource(LoadResource(h, r)), nullptr); // gone with its module
    EXPECT_FALSE(FreeLibrary(h));
}

TEST_F(ResourceLibrary, RefusesMissingAndDamagedFiles) {
    EXPECT_EQ(pl::dll::LoadLibraryFromHostPath((dir / "none.dll").string()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    const std::string bad = (dir / "bad.dll").string();
    FILE* f = std::fopen(bad.c_str(), "wb");
    std::fputs("MZ and then nothing useful", f);
    std::fclose(f);
    EXPECT_EQ(pl::dll::LoadLibraryFromHostPath(bad), nullptr);
}

TEST(WindowsPath, LoadsThroughTheDriveTableAndNamesTheModule) {
    ov::testing::DriveFixture drives;
    ovres::PeResourceWriter w;
    w.Add(2, 7556, std::vector<uint8_t>(10, 1));
    ASSERT_TRUE(w.WriteFile(drives.discRoot() + "/OV_RES1.DLL"));
    HMODULE h = LoadLibrary("d:\\ov_res1.dll");
    ASSERT_NE(h, nullptr);
    char name[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileName(h, name, sizeof name), 0u);
    EXPECT_STREQ(name, "D:\\ov_res1.dll");
    EXPECT_NE(FindResource(h, MAKEINTRESOURCE(7556), RT_BITMAP), nullptr);
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_EQ(LoadLibrary("q:\\nothing.dll"), nullptr);
}

TEST(CodeLibrary, ProcsByNameAndByOrdinal) {
    HINSTANCE h = pl::dll::LoadLibraryFromHostPath(SAMPLE_LIBRARY);
    ASSERT_NE(h, nullptr);
    auto answer = reinterpret_cast<int (*)()>(
        reinterpret_cast<void (*)()>(GetProcAddress(h, "SampleAnswer")));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    auto twice = reinterpret_cast<int (*)(int)>(
        reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCE(7))));
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice(21), 42);
    EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(3)), nullptr);
    EXPECT_EQ(GetProcAddress(h, "NoSuchFunction"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(FindResource(h, MAKEINTRESOURCE(1), RT_BITMAP), nullptr);
    EXPECT_TRUE(FreeLibrary(h));
}

} // namespace
