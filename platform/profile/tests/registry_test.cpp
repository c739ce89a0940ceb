/*
 * Checks the registry calls by creating keys and values through handles, reading them back, and
 * comparing what ends up in registry.ini in the fixture's program folder. Each test builds a
 * DriveFixture before its first registry call, because the keys live in a file under that
 * fixture's folder. Values go in through SetString or RegSetValueEx and come back through
 * QueryString or RegQueryValueEx, usually with the name or its case varied. Three tests also go
 * round the calls to the file itself, to compare its text or to put damaged contents in its place.
 */
#include "platform/fs/src/host_file.h"
#include "platform/profile/registry.h"
#include "testing/compare.h"
#include "testing/drive_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using ov::testing::DriveFixture;

namespace {
// A failed query comes back as its code in angle brackets, so a mismatch shows the reason:
// ERROR_FILE_NOT_FOUND, which is 2, gives "<2>". The buffer holds 63 characters and the null, so
// longer values do not suit this helper.
std::string QueryString(HKEY key, const char* name, LONG* result = nullptr) {
    char buf[64] = {};
    DWORD type = 0, size = sizeof buf;
    LONG r = RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    if (result)
        *result = r;
    if (r != ERROR_SUCCESS)
        return "<" + std::to_string(r) + ">";
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    // The reported size counts the terminating null: "4.0" gives 4.
    EXPECT_EQ(size, std::strlen(buf) + 1);
    return buf;
}

// Passes the length with its null, which is what QueryString's size check relies on. The name may
// be null, for the default value, but the value may not, since strlen reads it.
LONG SetString(HKEY key, const char* name, const char* value) {
    return RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                         static_cast<DWORD>(std::strlen(value) + 1));
}
} // namespace

TEST(RegistryTest, CreateChainSetAndQueryValues) {
    DriveFixture fx;
    HKEY key = nullptr;
    // Shows that the fixture starts without the key; otherwise REG_CREATED_NEW_KEY below would
    // prove little.
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Tarvik\\Netvora\\ov01k7ms", 0,
                           KEY_ALL_ACCESS, &key),
              ERROR_FILE_NOT_FOUND);
    DWORD disposition = 0;
    // One call makes the whole chain, including the parents that are opened on their own further
    // down.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\Tarvik\\Netvora\\ov01k7ms", 0, nullptr,
                             REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    EXPECT_EQ(SetString(key, "Version", "4.0"), ERROR_SUCCESS);
    // A null name sets the key's default value, read back below under the name "". The outer
    // blanks, the equals sign and the quotes would be lost or misread if the file stored them
    // without care.
    EXPECT_EQ(SetString(key, nullptr, " default with = and \"quotes\" "), ERROR_SUCCESS);
    DWORD flags = 0x12345678;
    EXPECT_EQ(RegSetValueEx(key, "Flags", 0, REG_DWORD, reinterpret_cast<BYTE*>(&flags), 4),
              ERROR_SUCCESS);
    // A zero byte, a byte above 127, an equals sign and a line break must all survive being kept
    // in a text file.
    const BYTE blob[] = {0, 1, 0xFF, '=', '\n'};
    EXPECT_EQ(RegSetValueEx(key, "Blob", 0, REG_BINARY, blob, sizeof blob), ERROR_SUCCESS);
    // A REG_DWORD must be four bytes long, so two bytes are refused.
    EXPECT_EQ(RegSetValueEx(key, "Bad", 0, REG_DWORD, blob, 2), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

    // The parents exist now; names match without regard to case.
    HKEY parent = nullptr;
    // Both this handle and the next are opened with KEY_READ, yet the deletions below are expected
    // to succeed through them.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "software\\tarvik", 0, KEY_READ, &parent),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOpenKeyEx(parent, "NETVORA\\OV01K7MS", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(QueryString(key, "version"), "4.0");
    EXPECT_EQ(QueryString(key, ""), " default with = and \"quotes\" ");
    DWORD d = 0, type = 0, size = sizeof d;
    EXPECT_EQ(RegQueryValueEx(key, "FLAGS", nullptr, &type, reinterpret_cast<BYTE*>(&d), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(d, 0x12345678u);
    BYTE back[8];
    // With room for two bytes the call fails but raises size to 5, the length a caller must
    // provide for the next try.
    size = 2;
    EXPECT_EQ(RegQueryValueEx(key, "Blob", nullptr, &type, back, &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 5u);
    // The size is both input and output, so it has to be set again before the next query.
    size = sizeof back;
    EXPECT_EQ(RegQueryValueEx(key, "Blob", nullptr, &type, back, &size), ERROR_SUCCESS);
    EXPECT_EQ(std::memcmp(back, blob, 5), 0);
    LONG r;
    QueryString(key, "Absent", &r);
    EXPECT_EQ(r, ERROR_FILE_NOT_FOUND);

    EXPECT_EQ(RegDeleteValue(key, "version"), ERROR_SUCCESS);
    // The second deletion shows that the first really removed the value, although it was named in
    // another case.
    EXPECT_EQ(RegDeleteValue(key, "version"), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegDeleteKey(parent, "Netvora"), ERROR_ACCESS_DENIED); // it has a sub-key
    EXPECT_EQ(RegDeleteKey(parent, "Netvora\\ov01k7ms"), ERROR_SUCCESS);
    // The handle outlives its key: a write through it must fail and not bring the key back, but
    // the handle still has to be closed.
    EXPECT_EQ(SetString(key, "x", "y"), ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
    RegCloseKey(parent);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
    // Deleting the grandchild left this parent in place, so creating it in another case opens the
    // existing key.
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "software\\TARVIK", 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &key, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
    RegCloseKey(key);
}

TEST(RegistryTest, WritesAreAtomicAndABadFileIsNotOverwritten) {
    DriveFixture fx;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\America Online\\AOL\\CurrentVersion", 0,
                             nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, "AppPath", "c:\\aol"), ERROR_SUCCESS);
    std::string file = fx.programFolder() + "/registry.ini";
    std::string before = ov::testing::ReadHostFile(file);
    // Arms a failure for the next file replacement, so it must come after the write that has to
    // succeed and directly before the one that has to fail.
    pl::host::FailNextReplaceAt(pl::host::ReplaceStep::Rename);
    EXPECT_NE(SetString(key, "AppPath", "c:\\other"), ERROR_SUCCESS);
    EXPECT_BYTES_EQ(before, ov::testing::ReadHostFile(file));
    // The old value must also be what a query sees, not just what the file holds; a new value kept
    // in memory after the failed write would show here.
    EXPECT_EQ(QueryString(key, "AppPath"), "c:\\aol");
    RegCloseKey(key);

    // A registry file that cannot be read is reported and left alone.
    ov::testing::RemoveTree(file);
    // Writing a file beneath this path makes registry.ini a folder, which cannot be read as a
    // file.
    ov::testing::WriteHostFile(file + "/inside", "");
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\America Online", 0, KEY_READ, &key),
              ERROR_BADDB);
    // Creating must fail as well as opening; taking the unreadable registry for an empty one would
    // lead to writing over it.
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\X", 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &key, nullptr),
              ERROR_BADDB);
    EXPECT_TRUE(ov::testing::HostFileExists(file + "/inside"));
}

TEST(RegistryTest, TheFileIsReadable) {
    DriveFixture fx;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\A]B", 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(SetString(key, "Path", "c:\\x"), ERROR_SUCCESS);
    DWORD one = 1;
    ASSERT_EQ(RegSetValueEx(key, "On", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4),
              ERROR_SUCCESS);
    RegCloseKey(key);
    // The parent made on the way gets a heading of its own even without values. A closing bracket
    // in a key name is written as \x5d, since a bare one would end the heading early, and a
    // backslash in a value as \x5c.
    EXPECT_TEXT_EQ("[HKEY_CURRENT_USER\\Software]\r\n"
                   "[HKEY_CURRENT_USER\\Software\\A\\x5dB]\r\n"
                   "\"Path\"=sz:\"c:\\x5cx\"\r\n"
                   "\"On\"=dword:00000001\r\n",
                   ov::testing::ReadHostFile(fx.programFolder() + "/registry.ini"));
}

TEST(RegistryTest, KeyNamesKeepTheirBlanks) {
    DriveFixture fx;
    HKEY plain = nullptr, blank = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\ISP", 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &plain, nullptr),
              ERROR_SUCCESS);
    DWORD disposition = 0;
    // The trailing blank makes this a different key from the one above, so it must be reported as
    // new.
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\ISP ", 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &blank, &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, static_cast<DWORD>(REG_CREATED_NEW_KEY));
    ASSERT_EQ(SetString(plain, "Name", "plain"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(blank, "Name", "blank"), ERROR_SUCCESS);
    ASSERT_EQ(SetString(plain, "Name ", "spaced value name"), ERROR_SUCCESS);
    EXPECT_EQ(QueryString(plain, "Name"), "plain");
    EXPECT_EQ(QueryString(blank, "Name"), "blank");
    EXPECT_EQ(QueryString(plain, "Name "), "spaced value name");
    EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\ISP "), ERROR_SUCCESS);
    // Deleting the key with the blank must leave its near namesake and that key's values alone.
    EXPECT_EQ(QueryString(plain, "Name"), "plain");
    RegCloseKey(plain);
    RegCloseKey(blank);
}

TEST(RegistryTest, LongBinaryDataReadsBackWholeAndDamagedDataIsRefused) {
    // Read in time proportional to its length: four megabytes take moments.
    DriveFixture fx;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Blob", 0, nullptr, 0, KEY_ALL_ACCESS,
                             nullptr, &key, nullptr),
              ERROR_SUCCESS);
    std::string data(4 << 20, '\0');
    // The added i >> 9 shifts the pattern by one every 512 bytes, so neighbouring blocks differ
    // and a lost or doubled block shows: byte 0 is 0, while byte 512 is 512 * 131 + 1, which is 1
    // in its low eight bits.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 131 + (i >> 9));
    ASSERT_EQ(RegSetValueEx(key, "Big", 0, REG_BINARY, reinterpret_cast<const BYTE*>(data.data()),
                            static_cast<DWORD>(data.size())),
              ERROR_SUCCESS);
    std::string back(data.size(), '\0');
    DWORD type = 0, size = static_cast<DWORD>(back.size());
    ASSERT_EQ(
        RegQueryValueEx(key, "Big", nullptr, &type, reinterpret_cast<BYTE*>(back.data()), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(size, data.size());
    // Compared as a plain truth value, so that a mismatch does not print both four-megabyte
    // strings.
    EXPECT_TRUE(back == data);
    RegCloseKey(key);

    // A damaged hex value is refused, not read as something else.
    ov::testing::WriteHostFile(fx.programFolder() + "/registry.ini",
                               "[HKEY_CURRENT_USER\\Software\\Blob]\r\n"
                               "\"Bad\"=hex(3):01,zz\r\n"
                               "\"Type\"=hex(99999999999):01\r\n");
    // The key still opens: damage in a value is reported when that value is queried, not for the
    // whole file.
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Blob", 0, KEY_READ, &key), ERROR_SUCCESS);
    size = static_cast<DWORD>(back.size());
    EXPECT_EQ(
        RegQueryValueEx(key, "Bad", nullptr, &type, reinterpret_cast<BYTE*>(back.data()), &size),
        ERROR_BADDB);
    size = static_cast<DWORD>(back.size());
    // The type number is larger than 4294967295, the most a DWORD holds, and must be refused
    // rather than cut down to some other type.
    EXPECT_EQ(
        RegQueryValueEx(key, "Type", nullptr, &type, reinterpret_cast<BYTE*>(back.data()), &size),
        ERROR_BADDB);
    RegCloseKey(key);
}
