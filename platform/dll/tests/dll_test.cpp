/*
 * Drives the library calls end to end against real files: resource-only PE images written on the
 * spot, and two builds of a small sample library. The tests follow a handle from loading through
 * resource and function lookups to its last FreeLibrary, and check that loads and frees balance.
 * Later tests put two libraries with equally named tables side by side, and let a library opened
 * outside the module table join it through an address. Module table and program resources are
 * shared by the whole process, so each test gives back what it loaded or registered.
 */
#include "platform/dll/dll.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>

#include "platform/afx/win/afx_extension.h"
#include "platform/fs/fileapi.h"
#include "platform/res/module_table.h"
#include "platform/res/resource.h"
#include "resources/pe/PeResourceWriter.h"
#include "testing/drive_fixture.h"

namespace {

// Gives each test a folder of its own; the test's name in the path keeps the tests of one run
// apart.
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
    // Type 2 is the number behind RT_BITMAP, under which the entry is looked up below.
    w.Add(2, 8048, std::vector<uint8_t>(100, 9));
    const std::string path = (dir / "ov_res1.dll").string();
    ASSERT_TRUE(w.WriteFile(path));

    HINSTANCE h = pl::dll::LoadLibraryFromHostPath(path);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(pl::dll::LoadLibraryFromHostPath(path), h); // a second reference
    HRSRC r = FindResource(h, MAKEINTRESOURCE(8048), RT_BITMAP);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(SizeofResource(h, r), 100u);
    // A null module does not reach into loaded libraries, so the bitmap is found through its own
    // handle only.
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(8048), RT_BITMAP), nullptr);
    EXPECT_EQ(GetProcAddress(h, "Anything"), nullptr);

    EXPECT_TRUE(FreeLibrary(h));
    // Two loads mean two references: the first free leaves r usable, the second removes the
    // module.
    EXPECT_NE(LockResource(LoadResource(h, r)), nullptr); // still one reference
    EXPECT_TRUE(FreeLibrary(h));
    // The old HRSRC must be refused now; otherwise it would lead into an image that no longer
    // exists.
    EXPECT_EQ(LockResource(LoadResource(h, r)), nullptr); // gone with its module
    EXPECT_FALSE(FreeLibrary(h));
}

// The damaged file begins with MZ on purpose. That sends it to the PE reader, which has to reject
// it; without those letters it would go to the system loader.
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
    // The file on disc is in capitals and the request in small letters, so this load also relies
    // on a lookup without regard to case.
    HMODULE h = LoadLibrary("d:\\ov_res1.dll");
    ASSERT_NE(h, nullptr);
    char name[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileName(h, name, sizeof name), 0u);
    // The remembered name keeps the spelling of the request, apart from the drive letter, which
    // becomes a capital.
    EXPECT_STREQ(name, "D:\\ov_res1.dll");
    EXPECT_NE(FindResource(h, MAKEINTRESOURCE(7556), RT_BITMAP), nullptr);
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_EQ(LoadLibrary("q:\\nothing.dll"), nullptr);
}

TEST(CodeLibrary, ProcsByNameAndByOrdinal) {
    HINSTANCE h = pl::dll::LoadLibraryFromHostPath(SAMPLE_LIBRARY);
    ASSERT_NE(h, nullptr);
    // The cast passes through void (*)(), which GCC's check of function casts accepts as matching
    // any function type.
    auto answer = reinterpret_cast<int (*)()>(
        reinterpret_cast<void (*)()>(GetProcAddress(h, "SampleAnswer")));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    auto twice = reinterpret_cast<int (*)(int)>(
        reinterpret_cast<void (*)()>(GetProcAddress(h, MAKEINTRESOURCE(7))));
    ASSERT_NE(twice, nullptr);
    // In the first build number 7 is SampleTwice, so 21 gives 42.
    EXPECT_EQ(twice(21), 42);
    // Number 3 is not in the table, so the search runs to the entry with the null name and finds
    // nothing.
    EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(3)), nullptr);
    EXPECT_EQ(GetProcAddress(h, "NoSuchFunction"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
    // The sample carries no image. That is no error when loading, it just leaves the module
    // without resources.
    EXPECT_EQ(FindResource(h, MAKEINTRESOURCE(1), RT_BITMAP), nullptr);
    EXPECT_TRUE(FreeLibrary(h));
}

// Each library's table is its own, also beside another of the same name that
// the system loader put in the process's global scope first (as the
// simulation library is, when a dialer is loaded); the sanitizer's check of
// globals defined twice stays quiet.
TEST(CodeLibrary, TwoLibrariesKeepTheirOwnOrdinalTables) {
    void* first = dlopen(SAMPLE_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
    ASSERT_NE(first, nullptr);
    HINSTANCE h = pl::dll::LoadLibraryFromHostPath(SAMPLE_SECOND_LIBRARY);
    ASSERT_NE(h, nullptr);
    HINSTANCE g = pl::dll::LoadLibraryFromHostPath(SAMPLE_LIBRARY);
    ASSERT_NE(g, nullptr);
    // Each number leads to that library's own function of its table's name.
    const struct {
        HINSTANCE lib;
        int ordinal;
        const char* name;
    } kCases[] = {{h, 1, "SampleTwice"},
                  {h, 7, "SampleAnswer"},
                  {g, 1, "SampleAnswer"},
                  {g, 7, "SampleTwice"}};
    for (const auto& c : kCases) {
        FARPROC byNumber = GetProcAddress(c.lib, MAKEINTRESOURCE(c.ordinal));
        ASSERT_NE(byNumber, nullptr) << c.ordinal;
        // Both libraries export the same two function names, so comparing addresses within one
        // library shows a mix-up that a comparison of names would miss.
        EXPECT_EQ(byNumber, GetProcAddress(c.lib, c.name)) << c.ordinal;
    }
    EXPECT_TRUE(FreeLibrary(h));
    EXPECT_TRUE(FreeLibrary(g));
    dlclose(first);
}

// A library the system loader opened (as it opens the simulation library
// with the program) is found by an address in it, hands over its resources
// and, started as an extension library, is searched after the program.
TEST(CodeLibrary, AnAddressNamesItsLibraryWhoseResourcesJoinTheChain) {
    // Opened past the module table on purpose, so that GetModuleHandleEx has to create the entry
    // itself.
    void* native = dlopen(SAMPLE_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(native, nullptr);
    void* inside = dlsym(native, "SampleAnswer");
    const auto from =
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
    HMODULE h = nullptr, again = nullptr, program = nullptr;
    ASSERT_TRUE(GetModuleHandleEx(from, static_cast<LPCSTR>(inside), &h));
    // The second request must find the entry made by the first and not add another.
    ASSERT_TRUE(GetModuleHandleEx(from, static_cast<LPCSTR>(inside), &again));
    EXPECT_EQ(again, h);
    // A static variable lies in the program's own image, where dladdr can place it; a local on the
    // stack belongs to no module.
    static int here = 0;
    ASSERT_TRUE(GetModuleHandleEx(from, reinterpret_cast<LPCSTR>(&here), &program));
    EXPECT_EQ(program, pl::res::ProgramInstance());
    EXPECT_NE(h, program);
    EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(h, "SampleAnswer")), inside);

    ovres::PeResourceWriter lib;
    lib.Add(2, 129, std::vector<uint8_t>(20, 1));
    lib.Add(5, 133, std::vector<uint8_t>(30, 2));
    const std::vector<uint8_t> image = lib.Build();
    const PL_RESOURCE_IMAGE carried{image.data(), image.size()};
    // Three bytes cannot be parsed. The refusal must leave the module without resources, or the
    // valid image on the next line would be turned down.
    EXPECT_FALSE(pl::dll::SetLibraryResources(h, PL_RESOURCE_IMAGE{image.data(), 3}));
    ASSERT_TRUE(pl::dll::SetLibraryResources(h, carried));
    EXPECT_FALSE(pl::dll::SetLibraryResources(h, carried)); // once

    ovres::PeResourceWriter own;
    own.Add(5, 133, std::vector<uint8_t>(40, 3));
    const std::vector<uint8_t> ownImage = own.Build();
    ASSERT_TRUE(pl::res::RegisterProgramResources(ownImage.data(), ownImage.size()));

    // Expected handle for each resource without the extension library (before) and with it in the
    // search chain (during). Dialog 133 exists in both images, which is what proves the order.
    const struct {
        LPCSTR type;
        UINT id;
        HMODULE before, during;
    } cases[] = {
        {RT_BITMAP, 129, program, h},       // the library's own
        {RT_DIALOG, 133, program, program}, // the program's comes first
        {RT_DIALOG, 134, program, program}, // nobody's: the resource handle
    };
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(129), RT_BITMAP), program);
    AFX_EXTENSION_MODULE module;
    EXPECT_FALSE(AfxInitExtensionModule(module, nullptr));
    ASSERT_TRUE(AfxInitExtensionModule(module, h));
    // Constructing the object puts the library into the search chain. AfxTermExtensionModule takes
    // it out again, as the second loop checks.
    new CDynLinkLibrary(module);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(c.id), c.type), c.during);
    }
    // The chain has to let go of the library before FreeLibrary drops the module.
    AfxTermExtensionModule(module);
    for (const auto& c : cases)
        EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(c.id), c.type), c.before);

    pl::res::ResetProgramResources();
    EXPECT_TRUE(FreeLibrary(h));
    // The test's own dlopen reference is separate from the one held by the module table and needs
    // its own close.
    dlclose(native);
}

} // namespace
