// The settings' secrets under a session with a secret service: a keyring
// daemon of the test's own on a bus of its own.
#include "connection/settings/SettingsStore.h"
#include "connection/settings/tests/settings_fixture.h"
#include "platform/cred/wincred.h"
#include "testing/secret_session.h"

#include <memory>

// The GLib type system and D-Bus connection stay for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libglib-2.0\nleak:libgobject-2.0\nleak:libgio-2.0\nleak:libsecret-1\n";
}

using ov::testing::FilesHolding;
using ov::testing::HostFileExists;

namespace {

class KeyringSettingsTest : public ov::testing::SettingsTest {
protected:
    static void SetUpTestSuite() {
        s_session = std::make_unique<ov::testing::SecretSession>();
        if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            s_address = a;
    }
    static void TearDownTestSuite() { s_session.reset(); }
    void SetUp() override {
        SettingsTest::SetUp();
        if (!s_session->started())
            GTEST_SKIP() << "no secret service here: " << s_session->why();
        // SettingsTest leaves the session's bus out; this test wants it.
        setenv("DBUS_SESSION_BUS_ADDRESS", s_address.c_str(), 1);
        const bool ready = s_session->WaitFor([] {
            return dlrSetPassword("probe", "x", "x") == 0 &&
                   pl::cred::LastWriteStore() == pl::cred::Store::SecretService;
        });
        if (!ready)
            GTEST_SKIP() << "the keyring daemon could not be unlocked without a desktop: "
                         << s_session->KeyringLog();
        dlrSetPassword("probe", "", "x");
    }
    static std::unique_ptr<ov::testing::SecretSession> s_session;
    static std::string s_address;
};
std::unique_ptr<ov::testing::SecretSession> KeyringSettingsTest::s_session;
std::string KeyringSettingsTest::s_address;

TEST_F(KeyringSettingsTest, SecretsGoToTheKeyringAndNoFileHoldsThem) {
    dlrSetLoggingType("1");
    logInitializeLogging();
    ASSERT_EQ(dlrSetPassword("Dial-Up Networking", "keyring pass", "Office"), 0);
    EXPECT_EQ(pl::cred::LastWriteStore(), pl::cred::Store::SecretService);
    ASSERT_EQ(dlrSetAuthorization("am9lOnB3,service.example,realm"), 0);
    logNetvora("saved");
    EXPECT_EQ(dlrGetPassword("Dial-Up Networking", "Office"), "keyring pass");
    EXPECT_EQ(dlrGetAuthorization(), "am9lOnB3,service.example,realm");
    EXPECT_FALSE(HostFileExists(pl::cred::PrivateFilePath()));
    for (const char* form : {"keyring pass", "am9lOnB3"}) {
        EXPECT_TRUE(FilesHolding(fx.dir().path(), form).empty()) << form;
        EXPECT_TRUE(FilesHolding(LogFolder(), form).empty()) << form;
    }

    // The old scrambled form met in the settings moves into the keyring.
    ASSERT_EQ(dlrSaveISPStrData("CompuServe", "Password-Main",
                                netvcmn::LegacyScramble("old one").c_str()),
              0);
    EXPECT_EQ(dlrGetPassword("CompuServe", "Main"), "old one");
    EXPECT_EQ(pl::cred::LastWriteStore(), pl::cred::Store::SecretService);
    char stored[128] = {};
    dlrGetISPStrData("CompuServe", "Password-Main", stored, sizeof stored);
    EXPECT_STREQ(stored, netvcmn::kSecretReference);
    logTerminateLogging();
}

} // namespace
