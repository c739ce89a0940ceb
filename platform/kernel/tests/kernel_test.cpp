/*
 * Calls the version, environment, global memory, command-line and MulDiv functions the way a
 * Windows program would and compares what comes back with the Win32 results. The tests do not
 * depend on one another, but the steps inside one do: GetLastError is read straight after the call
 * it belongs to, and the movable block test relies on the lock count its earlier lines left. The
 * last two tests run tables of inputs with the wanted result beside each.
 */
#include "platform/kernel/command_line.h"
#include "platform/kernel/environment.h"
#include "platform/kernel/global_memory.h"
#include "platform/kernel/muldiv.h"
#include "platform/kernel/version.h"
#include "testing/drive_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

TEST(VersionTest, ReportsWindowsNt4) {
    DWORD v = GetVersion();
    EXPECT_EQ(LOBYTE(LOWORD(v)), 4);
    EXPECT_EQ(v & 0x80000000u, 0u); // the NT flag: top bit clear
    OSVERSIONINFO info{};
    EXPECT_FALSE(GetVersionEx(&info)); // size not set
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionEx(&info));
    EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    EXPECT_EQ(info.dwMajorVersion, 4u);
    EXPECT_EQ(info.dwBuildNumber, 1381u);
}

TEST(EnvironmentTest, TempIsTheProgramsOwnFolderAndChangesReachChildren) {
    ov::testing::DriveFixture fx;
    char buf[64];
    // A call that fits returns the length without the terminator: C:\OV01K7MS\TEMP is 16
    // characters. The too-small call below returns 17, which counts the terminator.
    ASSERT_EQ(GetEnvironmentVariable("TEMP", buf, sizeof buf), 16u);
    EXPECT_STREQ(buf, "C:\\OV01K7MS\\TEMP");
    EXPECT_EQ(GetEnvironmentVariable("temp", buf, 4), 17u); // too small: the size needed

    EXPECT_EQ(GetEnvironmentVariable("OV_TEST_UNSET_VAR", buf, sizeof buf), 0u);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));
    // Set under one spelling and read under another, so names ignore case; 7 is the length of
    // c:\swap.
    ASSERT_TRUE(SetEnvironmentVariable("VmPath", "c:\\swap"));
    EXPECT_EQ(GetEnvironmentVariable("VMPATH", buf, sizeof buf), 7u);
    auto env = pl::ChildEnvironment();
    // The child's entry carries the name in upper case, although it was set as VmPath.
    EXPECT_NE(std::find(env.begin(), env.end(), "VMPATH=c:\\swap"), env.end());
    // A null value removes the variable.
    ASSERT_TRUE(SetEnvironmentVariable("VMPATH", nullptr));
    EXPECT_EQ(GetEnvironmentVariable("VMPATH", buf, sizeof buf), 0u);
    // An equals sign cannot be part of a name, since it ends the name in a NAME=value entry.
    EXPECT_FALSE(SetEnvironmentVariable("A=B", "x"));
}

TEST(GlobalMemoryTest, MovableBlocksLockAndUnlock) {
    HGLOBAL h = GlobalAlloc(GHND, 307200);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalSize(h), 307200u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    ASSERT_NE(p, nullptr);
    // The OR is 0 only when both the first and the last byte are.
    EXPECT_EQ(p[0] | p[307199], 0); // zero-filled
    // This second lock returns the same address and raises the count to 2, so two unlocks are due
    // below.
    EXPECT_EQ(GlobalLock(h), p);
    EXPECT_EQ(GlobalHandle(p), h);
    EXPECT_TRUE(GlobalUnlock(h)); // still locked once
    // FALSE has two meanings here: with NO_ERROR the count has just reached zero, with
    // ERROR_NOT_LOCKED it was zero already.
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(NO_ERROR));
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_LOCKED));

    // Growing keeps the handle and the bytes, and clears what is added.
    std::memset(GlobalLock(h), 0xAB, 16);
    GlobalUnlock(h);
    // The block is unlocked first, so it is free to move.
    ASSERT_EQ(GlobalReAlloc(h, 400000, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    p = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_EQ(p[15], 0xAB);
    // Byte 399999 lies in the added part, which starts at 307200.
    EXPECT_EQ(p[399999], 0);
    // A locked block cannot move unless the caller allows it.
    EXPECT_EQ(GlobalReAlloc(h, 800000, 0), nullptr);
    EXPECT_EQ(GlobalSize(h), 400000u);
    GlobalUnlock(h);

    // GlobalFree returns null on success and the handle itself on failure, as the second free
    // below shows.
    EXPECT_EQ(GlobalFree(h), nullptr);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GlobalSize(h), 0u);
}

TEST(GlobalMemoryTest, FixedBlocksAreTheirAddress) {
    HGLOBAL h = GlobalAlloc(GPTR, 10);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(GlobalLock(h), static_cast<void*>(h));
    EXPECT_EQ(static_cast<char*>(h)[9], 0);
    // GMEM_MOVEABLE lets a fixed block change its address, and with it its handle, so only the
    // returned handle is used from here on.
    HGLOBAL moved = GlobalReAlloc(h, 100000, GMEM_MOVEABLE);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(GlobalSize(moved), 100000u);
    EXPECT_EQ(GlobalFree(moved), nullptr);
}

TEST(CommandLineTest, SplitsAsWindowsPrograms) {
    using V = std::vector<std::string>;
    struct Case {
        const char* line;
        V args;
    } cases[] = {
        {"notepad.exe c:\\a b.txt", V{"notepad.exe", "c:\\a", "b.txt"}},
        {"\"C:\\Program Files\\x.exe\" \"a b\" c", V{"C:\\Program Files\\x.exe", "a b", "c"}},
        {"C:\\dir\\\"x.exe a", V{"C:\\dir\\\"x.exe", "a"}}, // the name knows no escapes
        {"p a\\\\\\\"b", V{"p", "a\\\"b"}},                 // 2n+1 backslashes: a literal quote
        {"p \"a\\\\\" b", V{"p", "a\\", "b"}},              // 2n backslashes: a grouping quote
        {"p a\\b\\\\c", V{"p", "a\\b\\\\c"}},               // other backslashes stay
        {"p \"say \"\"hi\"\"\"", V{"p", "say \"hi\""}},
        {"  p   \t x  ", V{"p", "x"}},
        {"p \"\"", V{"p", ""}},
        {"Eraglass.exe   1 2 3 4 text", V{"Eraglass.exe", "1", "2", "3", "4", "text"}},
        {"", V{}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pl::SplitCommandLine(c.line), c.args) << c.line;
}

TEST(MulDivTest, RoundsHalfAwayFromZeroAndRefusesWhatCannotBe) {
    struct Case {
        // A wanted -1 in the last two rows is the failure value, for a result over 32 bits and for
        // a zero divisor. Among the others, 8*96/72 is 10.67 and gives 11, and 9*1/2 is 4.5 and
        // gives 5.
        int a, b, c, want;
    } cases[] = {
        {10, 3, 4, 8},   // 7.5 rounds up
        {-10, 3, 4, -8}, // and away from zero below it
        {10, -3, 4, -8},
        {-10, -3, -4, -8},
        {9, 1, 2, 5},
        {8, 96, 72, 11},                // 8 points at 96 dpi
        {0x7fffffff, 2, 2, 0x7fffffff}, // the product needs 64 bits
        {0x7fffffff, 2, 1, -1},         // the result does not fit
        {5, 5, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.want) << c.a << "*" << c.b << "/" << c.c;
}
