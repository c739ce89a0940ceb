// The settings store in both modes: defaults, the "none" form, ISP names with
// blanks, the fall-back to the file, the length limits and migration.
#include "connection/settings/SettingsStore.h"
#include "connection/settings/tests/settings_fixture.h"
#include "platform/profile/profile.h"

#include <functional>

using ov::testing::HostFileExists;
using ov::testing::ReadHostFile;
using ov::testing::SettingsTest;

namespace {

struct Mode {
    const char* name;
    BOOL iniOnly;
};
// The two stores that the looping tests run against; the name serves only to mark the pass in a
// failure message.
const Mode kModes[] = {{"registry", FALSE}, {"ini", TRUE}};

// With neither a registry key nor a file, each getter has to supply its own default: the ports and
// the current ISP have a text, the proxy and the password are empty, and the default browser flag
// is 1.
TEST_F(SettingsTest, NothingStoredGivesTheDefaultsInBothModes) {
    for (const Mode& m : kModes) {
        SCOPED_TRACE(m.name);
        dlrSetUseIniFileOnly(m.iniOnly);
        EXPECT_EQ(dlrGetConfiguredIsp(), "No Internet Access");
        EXPECT_EQ(dlrGetHttpProxyPort(), "80");
        EXPECT_EQ(dlrGetSocksHostPort(), "1080");
        EXPECT_EQ(dlrGetHttpProxy(), "");
        EXPECT_EQ(dlrGetFirewallType(), 0);
        EXPECT_EQ(dlrGetUseDefaultBrowser("My ISP"), 1);
        EXPECT_EQ(dlrGetBrowserInstanceFlag("My ISP"), 0);
        EXPECT_EQ(dlrGetPassword("My ISP", "Office"), "");
        EXPECT_EQ(dlrGetAuthorization(), "");
        EXPECT_FALSE(dlrIsISPConfigured("My ISP"));
    }
    // Reading made nothing.
    EXPECT_FALSE(HostFileExists(IniFile()));
    // Checked after the loop, so it covers the reads of both modes: a getter must not create a key
    // or a file as a side effect.
    EXPECT_FALSE(HostFileExists(RegistryFile()));
}

TEST_F(SettingsTest, PathsFollowTheProgram) {
    EXPECT_EQ(dlrGetNetvoraIniPath(), "C:\\OV01K7MS\\netvora.ini");
    EXPECT_EQ(dlrRegGetRootPath(), "SOFTWARE\\Tarvik\\Netvora\\ov01k7ms");
    // Every blank goes, not just the doubled one: "My  Big ISP" becomes "MyBigISP".
    EXPECT_EQ(dlrRegGetISPPath("My  Big ISP"), "SOFTWARE\\Tarvik\\Netvora\\ov01k7ms\\MyBigISP");
}

// One setter call has to create each missing level of the key path. Setter and getter shorten the
// ISP name in the same way, so callers pass the name with its blanks.
TEST_F(SettingsTest, TheFirstWriteMakesTheKeyChainAndAnIspNameLosesItsBlanks) {
    EXPECT_FALSE(RegKeyExists("SOFTWARE\\Tarvik"));
    ASSERT_EQ(dlrSetDialerDll("My ISP", "QDLGENRC.DLL"), 0);
    EXPECT_TRUE(RegKeyExists("SOFTWARE\\Tarvik"));
    EXPECT_TRUE(RegKeyExists("SOFTWARE\\Tarvik\\Netvora"));
    EXPECT_TRUE(RegKeyExists(Root()));
    EXPECT_EQ(RegValue(Root() + "\\MyISP", "Dialer DLL"), "QDLGENRC.DLL");
    EXPECT_EQ(dlrGetDialerDll("My ISP"), "QDLGENRC.DLL");
    EXPECT_TRUE(dlrIsISPConfigured("My ISP"));
    EXPECT_FALSE(HostFileExists(IniFile()));

    // The file keeps the name as given.
    dlrSetUseIniFileOnly(TRUE);
    // The value set above is in the registry only. File mode does not fall back to the registry,
    // so the answer is empty.
    EXPECT_EQ(dlrGetDialerDll("My ISP"), "");
    ASSERT_EQ(dlrSetDialerDll("My ISP", "QDLW95.DLL"), 0);
    EXPECT_NE(ReadHostFile(IniFile()).find("[My ISP]"), std::string::npos);
    EXPECT_EQ(dlrGetDialerDll("My ISP"), "QDLW95.DLL");
    EXPECT_TRUE(dlrIsISPConfigured("My ISP"));
    // In file mode the section is found by the full name, so the shortened form that serves as
    // registry key is unknown here.
    EXPECT_FALSE(dlrIsISPConfigured("MyISP"));
    // The registry still holds its own value.
    EXPECT_EQ(RegValue(Root() + "\\MyISP", "Dialer DLL"), "QDLGENRC.DLL");
}

// The registry stores an empty text as the word "none" and the getter turns it back into an empty
// text. A path is stored first, so the second call has to overwrite a real value.
TEST_F(SettingsTest, EmptyTextsRoundTripAsNoneInTheRegistryAndAsEmptyInTheFile) {
    ASSERT_EQ(dlrSetBrowser("ISP", "/usr/bin/browser"), 0);
    ASSERT_EQ(dlrSetBrowser("ISP", ""), 0);
    EXPECT_EQ(RegValue(Root() + "\\ISP", "Browser"), "none");
    EXPECT_EQ(dlrGetBrowser("ISP"), "");
    // An empty port is stored as "none", read back as empty and then replaced by the default, so
    // clearing the port means 80 again.
    ASSERT_EQ(dlrSetHttpProxyPort(""), 0);
    EXPECT_EQ(RegValue(Root(), "HttpProxyPort"), "none");
    EXPECT_EQ(dlrGetHttpProxyPort(), "80"); // the default applies

    dlrSetUseIniFileOnly(TRUE);
    ASSERT_EQ(dlrSetHttpProxyPort(""), 0);
    // The file keeps the key with nothing behind the equals sign; the word "none" belongs to the
    // registry form alone.
    EXPECT_NE(ReadHostFile(IniFile()).find("HttpProxyPort="), std::string::npos);
    EXPECT_EQ(ReadHostFile(IniFile()).find("none"), std::string::npos);
    EXPECT_EQ(dlrGetHttpProxyPort(), "80");
}

// Each row ties a setter and a getter to the key they must use. Reading the value again by that
// key catches a pair that agrees with itself but uses a wrong key.
TEST_F(SettingsTest, EveryKeyedAccessorRoundTripsUnderItsKeyInBothModes) {
    using Set = std::function<int(const char*)>;
    using Get = std::function<CString()>;
    struct Case {
        const char* key;
        // Chooses the raw reader: true for a value shared by the whole program, false for one kept
        // under the ISP.
        bool common;
        Set set;
        Get get;
        const char* value;
    };
    // The rows below capture this variable by reference, so it has to stay in scope as long as the
    // table is used.
    const char* isp = "Dial-Up Networking";
    // The user name row passes the entry name as an argument, and it becomes part of the key:
    // "Office" gives "UserName-Office". The logging row stores "0", a value that does not start
    // the log.
    const Case cases[] = {
        {"32-Bit WinSock DLL", false, [&](auto v) { return dlrSetWinSockDLL(isp, v); },
         [&] { return dlrGetWinSockDLL(isp); }, "C:\\W\\wsock32.dll"},
        {"16-Bit WinSock DLL", false, [&](auto v) { return dlrSetWinSock16DLL(isp, v); },
         [&] { return dlrGetWinSock16DLL(isp); }, "C:\\W\\winsock.dll"},
        {"Browser", false, [&](auto v) { return dlrSetBrowser(isp, v); },
         [&] { return dlrGetBrowser(isp); }, "C:\\B\\b.exe"},
        {"BrowserParams", false, [&](auto v) { return dlrSetBrowserParams(isp, v); },
         [&] { return dlrGetBrowserParams(isp); }, "-new"},
        {"EntryName", false, [&](auto v) { return dlrSetScreenName(isp, v); },
         [&] { return dlrGetScreenName(isp); }, "Office"},
        {"UserName-Office", false, [&](auto v) { return dlrSetUsername(isp, v, "Office"); },
         [&] { return dlrGetUsername(isp, "Office"); }, "joe"},
        {"PathToAOL", false, [&](auto v) { return dlrSetPath2AOL(isp, v); },
         [&] { return dlrGetPath2AOL(isp); }, "C:\\Online"},
        {"Support DLL", false, [&](auto v) { return dlrSetSupportDll(isp, v); },
         [&] { return dlrGetSupportDll(isp); }, "netvhttp.dll"},
        {"Dialer DLL", false, [&](auto v) { return dlrSetDialerDll(isp, v); },
         [&] { return dlrGetDialerDll(isp); }, "QDLW95.DLL"},
        {"Dialer", false, [&](auto v) { return dlrSetDialer(isp, v); },
         [&] { return dlrGetDialer(isp); }, "C:\\d.exe"},
        {"DialerParams", false, [&](auto v) { return dlrSetDialerParams(isp, v); },
         [&] { return dlrGetDialerParams(isp); }, "/q"},
        {"Current Isp", true, [](auto v) { return dlrSetConfiguredIsp(v); },
         [] { return dlrGetConfiguredIsp(); }, "Dial-Up Networking"},
        {"HttpProxy", true, [](auto v) { return dlrSetHttpProxy(v); },
         [] { return dlrGetHttpProxy(); }, "proxy.example"},
        {"HttpProxyPort", true, [](auto v) { return dlrSetHttpProxyPort(v); },
         [] { return dlrGetHttpProxyPort(); }, "3128"},
        {"SOCKSHost", true, [](auto v) { return dlrSetSocksHost(v); },
         [] { return dlrGetSocksHost(); }, "socks.example"},
        {"SOCKSHostPort", true, [](auto v) { return dlrSetSocksHostPort(v); },
         [] { return dlrGetSocksHostPort(); }, "1081"},
        {"NoProxyList", true, [](auto v) { return dlrSetNoProxyList(v); },
         [] { return dlrGetNoProxyList(); }, "a.example;b.example"},
        {"LoggingType", true, [](auto v) { return dlrSetLoggingType(v); },
         [] { return dlrGetLoggingType(); }, "0"},
    };
    for (const Mode& m : kModes) {
        dlrSetUseIniFileOnly(m.iniOnly);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(m.name) + " " + c.key);
            ASSERT_EQ(c.set(c.value), 0);
            EXPECT_EQ(c.get(), c.value);
            char buf[256] = {};
            const unsigned n = c.common ? dlrGetNetvoraStrData(c.key, buf, sizeof buf)
                                        : dlrGetISPStrData(isp, c.key, buf, sizeof buf);
            // The count leaves out the terminator: "joe" gives 3.
            EXPECT_EQ(n, std::strlen(c.value));
            EXPECT_STREQ(buf, c.value);
        }
        // The two browser flags are set to the opposite of their defaults, 0 against 1 and 1
        // against 0, so a getter that ignored the stored value would fail.
        ASSERT_EQ(dlrSetUseDefaultBrowser(isp, FALSE), 0);
        EXPECT_EQ(dlrGetUseDefaultBrowser(isp), 0);
        ASSERT_EQ(dlrSetBrowserInstanceFlag(isp, 1), 0);
        EXPECT_EQ(dlrGetBrowserInstanceFlag(isp), 1);
        ASSERT_EQ(dlrSetFirewallType(2), 0);
        EXPECT_EQ(dlrGetFirewallType(), 2);
    }
    // The outside software's own profile entry.
    char appPath[64] = {};
    // Setting the AOL path also writes this entry outside the settings store, so dlrSetPath2AOL
    // has two places to keep in step.
    GetProfileString("WAOL", "AppPath", "", appPath, sizeof appPath);
    EXPECT_STREQ(appPath, "C:\\Online");
}

// In registry mode the file answers only as long as the registry key is missing. The choice is
// made by the key, not by the single value.
TEST_F(SettingsTest, AnIspNotYetInTheRegistryIsReadFromTheFile) {
    WriteIni("[Netvora]\nHttpProxy=old.example\n[My ISP]\nDialer DLL=QDLGENRC.DLL\n");
    EXPECT_EQ(dlrGetDialerDll("My ISP"), "QDLGENRC.DLL");
    EXPECT_EQ(dlrGetHttpProxy(), "old.example");
    // No key, but the file's settings are there to fall back on.
    EXPECT_TRUE(dlrIsISPConfigured("Other ISP"));
    // Once the key exists, the registry answers.
    ASSERT_EQ(dlrSetBrowser("My ISP", "b"), 0);
    // The file still has the dialer line. Storing an unrelated browser value created the ISP's
    // key, and from then on a value missing there reads as empty.
    EXPECT_EQ(dlrGetDialerDll("My ISP"), "");
}

// The flag is obeyed at each access and switching it copies nothing, so the two stores can hold
// different values for one key.
TEST_F(SettingsTest, TheIniOnlyFlagSendsEveryAccessToTheFile) {
    ASSERT_EQ(dlrSetHttpProxy("registry.example"), 0);
    dlrSetUseIniFileOnly(TRUE);
    EXPECT_EQ(dlrGetHttpProxy(), "");
    ASSERT_EQ(dlrSetHttpProxy("file.example"), 0);
    EXPECT_EQ(RegValue(Root(), "HttpProxy"), "registry.example");
    dlrSetUseIniFileOnly(FALSE);
    EXPECT_EQ(dlrGetHttpProxy(), "registry.example");
}

// The size counts characters without the terminator: "abcd" fits a size of 4 and takes 5 bytes.
// The caller's buffer therefore needs one byte more than the size it passes.
TEST_F(SettingsTest, BufferFormsAnswerOneWhenTheValueDoesNotFit) {
    ASSERT_EQ(dlrSetHttpProxy("abcd"), 0);
    struct Case {
        int size;
        int result;
        const char* buffer;
    };
    for (const Case& c : {Case{3, 1, ""}, Case{4, 0, "abcd"}, Case{255, 0, "abcd"}}) {
        char buf[256];
        // Filled with a visible character, so the empty string expected after a refusal must have
        // been written by the call.
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(_dlrGetHttpProxy(buf, c.size), c.result) << c.size;
        EXPECT_STREQ(buf, c.buffer);
    }
    char buf[256];
    EXPECT_EQ(_dlrGetHttpProxyPort(buf, 255), 0);
    EXPECT_STREQ(buf, "80");
    // Defaults obey the same limit: "1080" is refused at 3 and fits at 4.
    EXPECT_EQ(_dlrGetSocksHostPort(buf, 3), 1);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(_dlrGetSocksHostPort(buf, 4), 0);
    EXPECT_STREQ(buf, "1080");
    // An empty value is a success with an empty buffer; only a value that does not fit answers 1.
    EXPECT_EQ(_dlrGetSocksHost(buf, 255), 0);
    EXPECT_STREQ(buf, "");
}

// Each limit is the longest text the matching getter can return. The save functions check it, so
// nothing can be stored that would later fail to read.
TEST_F(SettingsTest, AValueLongerThanItsGetterReadsIsRefusedNotStored) {
    struct Case {
        const char* key;
        size_t limit;
    };
    for (const Mode& m : kModes) {
        dlrSetUseIniFileOnly(m.iniOnly);
        for (const Case& c : {Case{"Browser", 127}, Case{"NoProxyList", 511},
                              Case{"LoggingType", 511}, Case{"OnlyOneBrowserFlag", 3}}) {
            SCOPED_TRACE(std::string(m.name) + " " + c.key);
            // Digits, because the flag is read as a number: three of them at its limit of 3 come
            // back as 777.
            const std::string fits(c.limit, '7'), over(c.limit + 1, '7');
            // The first letter is enough to tell the keys of this table apart: B and O belong to
            // the ISP, N and L to the common settings. A new row has to fit this test.
            const bool common = c.key[0] != 'B' && c.key[0] != 'O';
            auto save = [&](const std::string& v) {
                return common ? dlrSaveNetvoraStrData(c.key, v.c_str())
                              : dlrSaveISPStrData("ISP", c.key, v.c_str());
            };
            // The registry holds 255 characters at most.
            const bool fitsStore = !(m.iniOnly == FALSE && c.limit > 255);
            // NoProxyList shows both bounds: 511 characters are accepted by the file but refused
            // by the registry, and 512 are refused by both.
            EXPECT_EQ(save(fits), fitsStore ? 0 : ERROR_INVALID_PARAMETER);
            EXPECT_EQ(save(over), ERROR_INVALID_PARAMETER);
        }
        // The longer text was refused after the fitting one had been stored, so this also shows
        // that a refusal leaves the old value in place.
        EXPECT_EQ(dlrGetBrowser("ISP"), std::string(127, '7'));
        EXPECT_EQ(dlrGetBrowserInstanceFlag("ISP"), 777);
    }
    // One stored past the library (by hand) does not come back empty without a word.
    dlrSetUseIniFileOnly(FALSE);
    // Written straight to the registry, past the length check: 200 characters against the 127 the
    // getter can take.
    SetRegValue(Root() + "\\ISP", "Browser", std::string(200, 'b'));
    // Cleared first, so the error code checked below must come from the getter.
    SetLastError(0);
    EXPECT_EQ(dlrGetBrowser("ISP"), "");
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MORE_DATA));
    char buf[128];
    EXPECT_EQ(dlrGetISPStrData("ISP", "Browser", buf, sizeof buf), 0u);
    // A buffer size of zero is allowed and answers 0 as well.
    EXPECT_EQ(dlrGetISPStrData("ISP", "Browser", buf, 0), 0u);
}

// The file holds common values, an empty line and an ISP section with a scrambled password.
// Migration carries the section "My ISP" to the key "MyISP", and the getters then find the values
// under the full name.
TEST_F(SettingsTest, MigrationCarriesTheFileIntoTheRegistryOnce) {
    const std::string legacyPassword = netvcmn::LegacyScramble("s3cret");
    WriteIni("[Netvora]\nCurrent Isp=My ISP\nHttpProxy=proxy.example\nNoProxyList=\n"
             "[My ISP]\nDialer DLL=QDLW95.DLL\nEntryName=Office\nUserName-Office=joe\n"
             "Password-Office=" +
             legacyPassword + "\n");
    dlrMigrateINItoRegistry();
    EXPECT_EQ(RegValue(Root(), "Current Isp"), "My ISP");
    EXPECT_EQ(RegValue(Root(), "HttpProxy"), "proxy.example");
    EXPECT_EQ(RegValue(Root(), "NoProxyList"), "<missing>"); // empty lines are not carried
    // Migration writes this value itself, and its presence is what stops a later run.
    EXPECT_EQ(RegValue(Root(), "Version"), "3.01");
    EXPECT_EQ(RegValue(Root() + "\\MyISP", "Dialer DLL"), "QDLW95.DLL");
    EXPECT_EQ(RegValue(Root() + "\\MyISP", "UserName-Office"), "joe");
    EXPECT_EQ(dlrGetUsername("My ISP", "Office"), "joe");
    EXPECT_EQ(dlrGetPassword("My ISP", "Office"), "s3cret");
    // The password went to the secret store; neither file keeps it in any form.
    EXPECT_EQ(RegValue(Root() + "\\MyISP", "Password-Office"), netvcmn::kSecretReference);
    // Migration changes the file it reads from too: the scrambled password must be gone from
    // there, not just absent from the registry.
    EXPECT_EQ(ReadHostFile(IniFile()).find(legacyPassword), std::string::npos);
    EXPECT_EQ(ReadHostFile(RegistryFile()).find(legacyPassword), std::string::npos);

    // Once "Version" holds a value nothing is carried again.
    WriteIni("[Netvora]\nHttpProxy=changed.example\n");
    dlrMigrateINItoRegistry();
    // The file now says changed.example, but the second run stops at the version value and leaves
    // the registry as it was.
    EXPECT_EQ(RegValue(Root(), "HttpProxy"), "proxy.example");
}

// With the flag set, migration must not even create the registry file.
TEST_F(SettingsTest, MigrationDoesNothingWhenOnlyTheFileIsUsed) {
    WriteIni("[Netvora]\nHttpProxy=proxy.example\n");
    dlrSetUseIniFileOnly(TRUE);
    dlrMigrateINItoRegistry();
    EXPECT_FALSE(HostFileExists(RegistryFile()));
}

TEST_F(SettingsTest, UtilitiesOfTheDefaultConnection) {
    EXPECT_EQ(dlrGetOS(), 2);
    struct Case {
        const char* isp;
        BOOL connection;
    };
    // The comparison is exact and minds the case: only "No Internet Access" means no connection,
    // while the lower-case spelling and an empty name both count as one.
    for (const Case& c : {Case{"No Internet Access", FALSE}, Case{"no internet access", TRUE},
                          Case{"Dial-Up Networking", TRUE}, Case{"", TRUE}})
        EXPECT_EQ(dlrIsThisAConnection(c.isp), c.connection) << c.isp;
    dlrSetDefaultConnection();
    EXPECT_EQ(dlrGetConfiguredIsp(), "No Internet Access");
    // The name checked above is also the default when nothing is stored, so the library entries
    // are what show that the call wrote its settings.
    EXPECT_EQ(RegValue(Root() + "\\NoInternetAccess", "Support DLL"), "ISPNULL.DLL");
    EXPECT_EQ(dlrGetDialerDll("No Internet Access"), "QDLNONE.DLL");
}

} // namespace
