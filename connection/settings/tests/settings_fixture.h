/*
 * Gives each settings test its own drive and state folders and a way to look at stored data
 * without going through the library. GoogleTest builds a new fixture object per test, and SetUp
 * points the environment at the new state folder before the test body runs. A test usually writes
 * through the dlr functions and then checks with the registry helpers, ReadHostFile or
 * FilesHolding, so a mistake shared by a setter and its getter still shows. The mode flag and the
 * environment belong to the process, not to the fixture object, so SetUp has to set them each
 * time.
 */
#pragma once
// A program folder of its own for each test, no secret service (secrets go
// to the private file), registry mode, and helpers that look at the stores
// past the library.
#include "connection/settings/netvcmn.h"
#include "platform/profile/registry.h"
#include "testing/drive_fixture.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace ov::testing {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        setenv("XDG_STATE_HOME", m_state.path().c_str(), 1);
        dlrSetUseIniFileOnly(FALSE);
    }
    // The flag outlives the fixture object, so a test that ends in file mode must not pass that
    // on.
    void TearDown() override { dlrSetUseIniFileOnly(FALSE); }

    std::string IniFile() const { return fx.programFolder() + "/netvora.ini"; }
    std::string RegistryFile() const { return fx.programFolder() + "/registry.ini"; }
    std::string LogFolder() const { return m_state / "ov01k7ms"; }
    void WriteIni(const std::string& text) { WriteHostFile(IniFile(), text); }

    // A value as the registry holds it, "<missing>" when there is none.
    static std::string RegValue(const std::string& subKey, const char* name) {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return "<missing>";
        char buf[1024] = {};
        // One byte is held back from the zeroed buffer, so a value stored without a terminator
        // still ends in one. A value over 1023 bytes makes the query fail and reads as
        // "<missing>".
        DWORD type = 0, size = sizeof buf - 1;
        const LONG r =
            RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
        RegCloseKey(key);
        return r == ERROR_SUCCESS ? std::string(buf) : "<missing>";
    }
    static bool RegKeyExists(const std::string& subKey) {
        HKEY key = nullptr;
        if (RegOpenKeyEx(HKEY_CURRENT_USER, subKey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }
    static void SetRegValue(const std::string& subKey, const char* name, const std::string& v) {
        HKEY key = nullptr;
        DWORD disposition = 0;
        // An ASSERT leaves only this helper, not the calling test, and needs a function that
        // returns void.
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, subKey.c_str(), 0, nullptr,
                                 REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                                 &disposition),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(v.c_str()),
                                static_cast<DWORD>(v.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    static std::string Root() { return "SOFTWARE\\Tarvik\\Netvora\\ov01k7ms"; }

    DriveFixture fx;

private:
    TempDir m_state;
};

// Every file under a host folder that holds the text.
inline std::vector<std::string> FilesHolding(const std::string& folder, const std::string& text) {
    std::vector<std::string> found;
    std::error_code ec;
    // The error code forms end the walk instead of throwing, so a folder that cannot be opened
    // gives an empty list.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file() &&
            ReadHostFile(it->path().string()).find(text) != std::string::npos)
            found.push_back(it->path().string());
    }
    return found;
}

} // namespace ov::testing
