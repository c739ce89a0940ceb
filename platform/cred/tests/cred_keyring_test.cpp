// The store under a session with a secret service: a keyring daemon of the
// test's own on a bus of its own.
#include "platform/cred/tests/cred_calls.h"
#include "platform/cred/wincred.h"
#include "testing/drive_fixture.h"
#include "testing/secret_session.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <cstdlib>
#include <memory>
#include <string>

// The GLib type system and D-Bus connection stay for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its C name and reads one pattern per line; a leak whose
    // stack passes through a matching library is not reported.
    return "leak:libglib-2.0\nleak:libgobject-2.0\nleak:libgio-2.0\nleak:libsecret-1\n";
}

using ov::testing::DriveFixture;

namespace {

// What the service itself holds for a target, read past our layer.
std::string ServiceHolds(const std::string& target) {
    // Value-initialising the schema leaves an empty entry after "target", which ends the attribute
    // list. With SECRET_SCHEMA_DONT_MATCH_NAME the lookup goes by the target attribute and not by
    // the schema's name.
    SecretSchema schema{};
    schema.name = "org.ov01k7ms.Credential";
    schema.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
    schema.attributes[0].name = "target";
    schema.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
    GError* error = nullptr;
    SecretValue* v = secret_password_lookup_binary_sync(&schema, nullptr, &error, "target",
                                                        target.c_str(), nullptr);
    if (error)
        g_error_free(error);
    if (!v)
        return "<none>";
    gsize n = 0;
    // The bytes belong to v, so they are copied before the unref, and by length, so a NUL inside
    // the secret survives.
    const gchar* d = secret_value_get(v, &n);
    std::string s(d, n);
    secret_value_unref(v);
    return s;
}

// One session is started for the whole suite and shared by its tests, so a test has to delete the
// targets it writes. Where no service can be had, SetUp skips the test instead of failing it.
class CredKeyringTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_session = std::make_unique<ov::testing::SecretSession>(); }
    static void TearDownTestSuite() { s_session.reset(); }
    void SetUp() override {
        if (!s_session->started())
            GTEST_SKIP() << "no secret service here: " << s_session->why();
        // A write that succeeded by falling back to the private file does not count as ready: the
        // store must also report the service.
        const bool ready = s_session->WaitFor([] {
            return Write("probe", "x") &&
                   pl::cred::LastWriteStore() == pl::cred::Store::SecretService;
        });
        if (!ready)
            GTEST_SKIP() << "the keyring daemon could not be unlocked without a desktop: "
                         << s_session->KeyringLog();
        CredDelete("probe", CRED_TYPE_GENERIC, 0);
    }
    static std::unique_ptr<ov::testing::SecretSession> s_session;
    DriveFixture fx;
};
std::unique_ptr<ov::testing::SecretSession> CredKeyringTest::s_session;

TEST_F(CredKeyringTest, SecretsGoToTheServiceAndNeverToTheFile) {
    // Eight bytes: six letters, a NUL and "2". The literal is split because "\02" would be read as
    // one octal escape, and the length is given because the NUL would otherwise end the string.
    const std::string blob("hunter\0"
                           "2",
                           8);
    ASSERT_TRUE(Write("Netvora\\ov01k7ms\\Password-Office", blob));
    EXPECT_EQ(pl::cred::LastWriteStore(), pl::cred::Store::SecretService);
    EXPECT_EQ(ServiceHolds("Netvora\\ov01k7ms\\Password-Office"), blob);
    EXPECT_EQ(Read("Netvora\\ov01k7ms\\Password-Office"), blob);
    EXPECT_FALSE(ov::testing::HostFileExists(pl::cred::PrivateFilePath()));

    EXPECT_TRUE(CredDelete("Netvora\\ov01k7ms\\Password-Office", CRED_TYPE_GENERIC, 0));
    EXPECT_EQ(ServiceHolds("Netvora\\ov01k7ms\\Password-Office"), "<none>");
    EXPECT_EQ(Read("Netvora\\ov01k7ms\\Password-Office"), "<error 1168>");
}

TEST_F(CredKeyringTest, ASecretKeptInTheFileMovesToTheServiceWhenWrittenAgain) {
    // Written while the session had no bus.
    const std::string address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_TRUE(Write("Netvora\\ov01k7ms\\Authorization", "old"));
    EXPECT_EQ(pl::cred::LastWriteStore(), pl::cred::Store::PrivateFile);
    setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

    // The bus is back but the service has no such target, so this value can only come from the
    // file.
    EXPECT_EQ(Read("Netvora\\ov01k7ms\\Authorization"), "old");
    ASSERT_TRUE(Write("Netvora\\ov01k7ms\\Authorization", "new"));
    EXPECT_EQ(ServiceHolds("Netvora\\ov01k7ms\\Authorization"), "new");
    EXPECT_FALSE(ov::testing::HostFileExists(pl::cred::PrivateFilePath()));
    EXPECT_TRUE(CredDelete("Netvora\\ov01k7ms\\Authorization", CRED_TYPE_GENERIC, 0));
}

} // namespace
