// The store without a secret service: the user's private file.
#include "platform/cred/tests/cred_calls.h"
#include "platform/cred/wincred.h"
#include "testing/drive_fixture.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

using ov::testing::DriveFixture;

namespace {

// Takes the bus address out of the environment, so the store finds no offered bus, the service
// functions return at once and the calls end up at the file in the fixture's program folder.
class CredFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        // The test program's runtime folder is private and holds no bus.
    }
    DriveFixture fx;
};

TEST_F(CredFileTest, SecretsRoundTripInAFileOnlyTheUserMayRead) {
    // The 11 counts ten characters and the literal's closing zero. The blob thus has a zero inside
    // and at its end, and a byte above 127, which text handling would lose.
    const std::string withNul("pa\0ss:w\xe9rd", 11);
    ASSERT_TRUE(Write("Netvora\\ov01k7ms\\Password-Office", withNul));
    ASSERT_TRUE(Write("Netvora\\ov01k7ms\\Authorization", "abc,host,realm"));
    EXPECT_EQ(pl::cred::LastWriteStore(), pl::cred::Store::PrivateFile);
    EXPECT_EQ(Read("Netvora\\ov01k7ms\\Password-Office"), withNul);
    EXPECT_EQ(Read("Netvora\\ov01k7ms\\Authorization"), "abc,host,realm");
    // 1168 is ERROR_NOT_FOUND.
    EXPECT_EQ(Read("Netvora\\ov01k7ms\\Other"), "<error 1168>");

    const std::string path = pl::cred::PrivateFilePath();
    EXPECT_EQ(path, fx.programFolder() + "/credentials.dat");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // Overwriting keeps one entry; deleting the last removes the file.
    ASSERT_TRUE(Write("Netvora\\ov01k7ms\\Authorization", ""));
    // An empty secret is still a stored one, so reading it is no error.
    EXPECT_EQ(Read("Netvora\\ov01k7ms\\Authorization"), "");
    EXPECT_TRUE(CredDelete("Netvora\\ov01k7ms\\Authorization", CRED_TYPE_GENERIC, 0));
    EXPECT_FALSE(CredDelete("Netvora\\ov01k7ms\\Authorization", CRED_TYPE_GENERIC, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_FOUND));
    // This empties the set, and WriteFile then removes the file instead of writing an empty one.
    EXPECT_TRUE(CredDelete("Netvora\\ov01k7ms\\Password-Office", CRED_TYPE_GENERIC, 0));
    EXPECT_FALSE(ov::testing::HostFileExists(path));
}

TEST_F(CredFileTest, AFileOpenToOthersIsClosedUpAndALinkIsRefused) {
    ASSERT_TRUE(Write("t", "secret"));
    const std::string path = pl::cred::PrivateFilePath();
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    // Reading is enough to close the file up: ReadFile takes away the others' rights as it opens
    // it.
    EXPECT_EQ(Read("t"), "secret");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // A link planted in the file's place is neither followed nor replaced.
    ov::testing::TempDir other;
    const std::string victim = other / "victim";
    ov::testing::WriteHostFile(victim, "keep");
    ASSERT_EQ(::unlink(path.c_str()), 0);
    ASSERT_EQ(::symlink(victim.c_str(), path.c_str()), 0);
    // ReadFile refuses the link, so CredWrite gives up before WriteFile could rename a new file
    // over it.
    EXPECT_FALSE(Write("t", "secret"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_SUCH_LOGON_SESSION));
    // For reading, a refused file is the same as one without the secret.
    EXPECT_EQ(Read("t"), "<error 1168>");
    EXPECT_EQ(ov::testing::ReadHostFile(victim), "keep");
}

TEST_F(CredFileTest, BadRequestsAreRefused) {
    CREDENTIAL c{};
    c.Type = 2; // a domain password: not kept here
    c.TargetName = const_cast<LPSTR>("t");
    EXPECT_FALSE(CredWrite(&c, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    c.Type = CRED_TYPE_GENERIC;
    c.CredentialBlobSize = CRED_MAX_CREDENTIAL_BLOB_SIZE + 1;
    // Real memory of the stated size, so that the size, one over the limit, is the only thing
    // wrong.
    std::string big(c.CredentialBlobSize, 'x');
    c.CredentialBlob = reinterpret_cast<LPBYTE>(big.data());
    EXPECT_FALSE(CredWrite(&c, 0));
    // Size and pointer are valid again, which leaves the empty target as the sole reason to
    // refuse.
    c.CredentialBlobSize = 1;
    c.TargetName = const_cast<LPSTR>("");
    EXPECT_FALSE(CredWrite(&c, 0));
    EXPECT_FALSE(CredWrite(nullptr, 0));
    PCREDENTIAL out = nullptr;
    EXPECT_FALSE(CredRead(nullptr, CRED_TYPE_GENERIC, 0, &out));
    EXPECT_FALSE(CredRead("t", 2, 0, &out));
}

} // namespace
