// Passwords and the authorisation value: kept in the user's secret store,
// never in a settings file or the log; the old scrambled form still read.
#include "connection/settings/SettingsStore.h"
#include "connection/settings/tests/settings_fixture.h"
#include "platform/cred/wincred.h"

using ov::testing::FilesHolding;
using ov::testing::ReadHostFile;
using ov::testing::SettingsTest;

namespace {

// Runs the same store, read and search sequence once per mode. Logging is started first because
// the log folder is searched as well, and a search of a missing folder comes back empty too.
TEST_F(SettingsTest, PasswordsLiveInTheSecretStoreOnlyInBothModes) {
    dlrSetLoggingType("1");
    logInitializeLogging();
    for (BOOL iniOnly : {FALSE, TRUE}) {
        dlrSetUseIniFileOnly(iniOnly);
        // A different text for each mode, so a secret left over from the registry pass cannot
        // satisfy the read in the file pass.
        const std::string secret = iniOnly ? "file-mode pass:word" : "registry-mode p@ss";
        ASSERT_EQ(dlrSetPassword("Dial-Up Networking", secret.c_str(), "Office"), 0);
        EXPECT_EQ(dlrGetPassword("Dial-Up Networking", "Office"), secret);
        EXPECT_EQ(dlrGetPassword("Dial-Up Networking", "Home"), "");
        logNetvora("Connecting %s", "Dial-Up Networking");
        // The raw read does not resolve the reference, so it shows what the setting itself holds
        // under "Password-" plus the entry name.
        char stored[128] = {};
        dlrGetISPStrData("Dial-Up Networking", "Password-Office", stored, sizeof stored);
        EXPECT_STREQ(stored, netvcmn::kSecretReference);
        // Only the private store holds it, in no form a settings file or the log has.
        EXPECT_EQ(pl::cred::LastWriteStore(), pl::cred::Store::PrivateFile);
        for (const std::string& form : {secret, netvcmn::LegacyScramble(secret)}) {
            const auto holding = FilesHolding(fx.dir().path(), form);
            // The message part runs only when the check fails, so front() is never called on an
            // empty list.
            EXPECT_TRUE(holding.empty()) << holding.front();
            EXPECT_TRUE(FilesHolding(LogFolder(), form).empty());
        }
    }
    // An emptied password leaves the store.
    ASSERT_EQ(dlrSetPassword("Dial-Up Networking", "", "Office"), 0);
    // The loop ended in file mode, so this clears that mode's password; the registry mode's one is
    // cleared separately after the switch below.
    EXPECT_EQ(dlrGetPassword("Dial-Up Networking", "Office"), "");
    dlrSetUseIniFileOnly(FALSE);
    ASSERT_EQ(dlrSetPassword("Dial-Up Networking", "", "Office"), 0);
    PCREDENTIAL c = nullptr;
    // The target name carries the ISP name without its blanks, as the registry key does.
    EXPECT_FALSE(CredRead("Netvora\\ov01k7ms\\Dial-UpNetworking\\Password-Office",
                          CRED_TYPE_GENERIC, 0, &c));
    EXPECT_EQ(dlrSetPassword("ISP", std::string(128, 'p').c_str(), "Office"),
              ERROR_INVALID_PARAMETER);
}

// The raw save functions put the scrambled text in place past the password setter. The getter must
// then both decode it and replace it.
TEST_F(SettingsTest, TheOldScrambledFormIsReadAndMovedIntoTheStore) {
    const std::string password = "s3cret";
    const std::string scrambled = netvcmn::LegacyScramble(password);
    // The scramble keeps the length and is its own inverse, so one function serves to make the old
    // form here and to undo it.
    EXPECT_NE(scrambled, password);
    EXPECT_EQ(scrambled.size(), password.size());
    EXPECT_EQ(netvcmn::LegacyScramble(scrambled), password);

    struct Case {
        const char* where;
        BOOL iniOnly;
    };
    for (const Case& c : {Case{"registry", FALSE}, Case{"ini", TRUE}}) {
        SCOPED_TRACE(c.where);
        dlrSetUseIniFileOnly(c.iniOnly);
        ASSERT_EQ(dlrSaveISPStrData("CompuServe", "Password-Main", scrambled.c_str()), 0);
        ASSERT_EQ(dlrSaveNetvoraStrData("Authorization",
                                        netvcmn::LegacyScramble("dTpw,host.example,realm").c_str()),
                  0);
        // This first read has a side effect: it swaps the scrambled text for the reference. The
        // checks on the stored text have to come after it.
        EXPECT_EQ(dlrGetPassword("CompuServe", "Main"), password);
        EXPECT_EQ(dlrGetAuthorization(), "dTpw,host.example,realm");
        // Moved: the settings hold the reference now, and it reads the same.
        char stored[128] = {};
        dlrGetISPStrData("CompuServe", "Password-Main", stored, sizeof stored);
        EXPECT_STREQ(stored, netvcmn::kSecretReference);
        EXPECT_EQ(dlrGetPassword("CompuServe", "Main"), password);
        EXPECT_EQ(dlrGetAuthorization(), "dTpw,host.example,realm");
        EXPECT_TRUE(FilesHolding(fx.dir().path(), scrambled).empty());
    }
}

// The first read finds the text in the settings and moves it out; the second has to get the same
// text back from the store.
TEST_F(SettingsTest, AuthorizationInThePlainFormIsReturnedAsItStands) {
    const std::string plain = "am9lOnB3,service.example,Orvalen_Token";
    ASSERT_EQ(dlrSaveNetvoraStrData("Authorization", plain.c_str()), 0);
    EXPECT_EQ(dlrGetAuthorization(), plain);
    EXPECT_EQ(dlrGetAuthorization(), plain);
    EXPECT_TRUE(FilesHolding(fx.dir().path(), "am9lOnB3").empty());

    // Separators alone still count as a value and come back as they are, not as an empty text.
    ASSERT_EQ(dlrSetAuthorization(",,"), 0);
    EXPECT_EQ(dlrGetAuthorization(), ",,");
}

// One file holds a plain authorisation value and a scrambled password, so a single migration has
// to handle both forms.
TEST_F(SettingsTest, MigrationMovesSecretsIntoTheStoreAndOutOfTheFile) {
    const std::string auth = "am9lOnB3,service.example,Orvalen_Token";
    WriteIni("[Netvora]\nAuthorization=" + auth +
             "\n[CompuServe]\nPassword-Main=" + netvcmn::LegacyScramble("pw") + "\n");
    dlrMigrateINItoRegistry();
    EXPECT_EQ(RegValue(Root(), "Authorization"), netvcmn::kSecretReference);
    EXPECT_EQ(dlrGetAuthorization(), auth);
    EXPECT_EQ(dlrGetPassword("CompuServe", "Main"), "pw");
    EXPECT_EQ(ReadHostFile(IniFile()).find("am9lOnB3"), std::string::npos);
    // The text has left the file by now, yet file mode must still find the secret.
    dlrSetUseIniFileOnly(TRUE);
    EXPECT_EQ(dlrGetAuthorization(), auth);
}

} // namespace
