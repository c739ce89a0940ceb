// The authorisation record: Base64, the stored form, and the field rules.
#include "connection/manager/AuthorizationInfo.h"
#include "connection/settings/netvcmn.h"
#include "testing/drive_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

class AuthorizationTest : public ::testing::Test {
protected:
    // Code that looks up the session bus in the environment finds no address there; the variable
    // stays unset for later tests in the same process.
    void SetUp() override { unsetenv("DBUS_SESSION_BUS_ADDRESS"); }
    ov::testing::DriveFixture fx;
};

// The cases cover each length of last group: "f" needs two padding signs, "fo" one and "foo" none.
// The last case has bytes above 0x7F, which would come out wrong if they were widened as signed
// characters.
TEST(Base64Test, EncodesAndDecodesWithPadding) {
    struct Case {
        const char* plain;
        const char* encoded;
    };
    for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                          Case{"foob", "Zm9vYg=="}, Case{"foobar", "Zm9vYmFy"},
                          Case{"Aladdin:open sesame", "QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
                          Case{"\xe9t\xe9:\xff", "6XTpOv8="}}) {
        EXPECT_EQ(CAuthorizationInfo::Base64Encode(c.plain), c.encoded);
        EXPECT_EQ(CAuthorizationInfo::Base64Decode(c.encoded), c.plain);
    }
    // A short last group ends the decoding; a zero byte ends the text.
    EXPECT_EQ(CAuthorizationInfo::Base64Decode("Zm9vYmE"), "foo");
    // The four characters decode to the bytes 00 61 62, so the text is empty although two letters
    // follow the zero.
    EXPECT_EQ(CAuthorizationInfo::Base64Decode("AGFi"), "");
}

TEST_F(AuthorizationTest, SavedAndLoadedAgainWithTheSameFields) {
    // The constructor takes the realm before the host, while the stored form checked below has the
    // host first.
    CAuthorizationInfo saved("joe", "pa:ss", "Orvalen_Token", "service.example");
    EXPECT_EQ(saved.GetUserIdPasswordBase64(), CAuthorizationInfo::Base64Encode("joe:pa:ss"));
    saved.Save();
    EXPECT_EQ(dlrGetAuthorization(),
              saved.GetUserIdPasswordBase64() + ",service.example,Orvalen_Token");

    // The default constructor reads the stored record, so it has to come after Save.
    CAuthorizationInfo loaded;
    EXPECT_EQ(loaded.GetUserId(), "joe");
    EXPECT_EQ(loaded.GetPassword(), "pa:ss"); // cut at the first colon only
    EXPECT_EQ(loaded.GetRealm(), "Orvalen_Token");
    EXPECT_EQ(loaded.GetHost(), "service.example");
    EXPECT_EQ(loaded.GetUserIdPasswordBase64(), saved.GetUserIdPasswordBase64());

    // Starts with other values in all four fields, so a host left uncopied by the assignment would
    // show.
    CAuthorizationInfo copy("a", "b", "c", "d");
    copy = loaded;
    EXPECT_EQ(copy.GetHost(), "service.example");
}

// The first comma ends the credentials and the second ends the host; the rest is the realm,
// further commas included. With one comma the credentials are still read but host and realm stay
// empty, and credentials without a colon give neither user nor password.
TEST_F(AuthorizationTest, MalformedStoredValuesGiveEmptyFields) {
    struct Case {
        const char* stored;
        const char* user;
        const char* password;
        const char* host;
        const char* realm;
    };
    // Kept in a named string because the case holds just a pointer into it, which must stay valid
    // through the loop.
    const std::string noColon =
        CAuthorizationInfo::Base64Encode("joe").str() + ",host.example,realm";
    for (const Case& c :
         {Case{"", "", "", "", ""}, Case{"no comma at all", "", "", "", ""},
          Case{"am9lOnB3,host.example", "joe", "pw", "", ""},
          Case{noColon.c_str(), "", "", "host.example", "realm"},
          Case{"am9lOnB3,h,realm,with,commas", "joe", "pw", "h", "realm,with,commas"}}) {
        SCOPED_TRACE(c.stored);
        ASSERT_EQ(dlrSetAuthorization(c.stored), 0);
        CAuthorizationInfo r;
        EXPECT_EQ(r.GetUserId(), c.user);
        EXPECT_EQ(r.GetPassword(), c.password);
        EXPECT_EQ(r.GetHost(), c.host);
        EXPECT_EQ(r.GetRealm(), c.realm);
    }
}

// A setter changes its field alone; Save is what builds the encoded credentials anew from user and
// password.
TEST_F(AuthorizationTest, SettersLeaveTheCredentialsUntilSave) {
    CAuthorizationInfo r("joe", "old", "realm", "host");
    const CString before = r.GetUserIdPasswordBase64();
    r.SetPassword("new");
    EXPECT_EQ(r.GetUserIdPasswordBase64(), before);
    r.Save();
    EXPECT_EQ(r.GetUserIdPasswordBase64(), CAuthorizationInfo::Base64Encode("joe:new"));
}

TEST_F(AuthorizationTest, BufferFormsAndFieldLimits) {
    CAuthorizationInfo r("joe", "pw", "realm", "host");
    char buf[300];
    // Filled with letters so that the empty string below proves a refused call wrote a terminator.
    std::memset(buf, 'x', sizeof buf);
    // The size counts characters without the terminator: "host" is refused at 3 and fits at 4, so
    // the buffer needs one byte more than the size passed.
    EXPECT_EQ(r.GetHost(buf, 3), 1);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(r.GetHost(buf, 4), 0);
    EXPECT_STREQ(buf, "host");
    EXPECT_EQ(r.GetUserId(buf, 2), 1);
    EXPECT_EQ(r.GetUserId(buf, 3), 0);
    EXPECT_STREQ(buf, "joe");
    EXPECT_EQ(r.GetUserIdPasswordBase64(buf, 255), 0);
    EXPECT_EQ(CString(buf), r.GetUserIdPasswordBase64());

    // Longer texts are cut to their fields, never written past them.
    const std::string longText(400, 'w');
    CAuthorizationInfo big(longText.c_str(), longText.c_str(), longText.c_str(), longText.c_str());
    EXPECT_EQ(big.GetUserId().GetLength(), 29);
    EXPECT_EQ(big.GetPassword().GetLength(), 29);
    EXPECT_EQ(big.GetRealm().GetLength(), 29);
    EXPECT_EQ(big.GetHost().GetLength(), 255);
    // Encoded from the cut fields, not from the 400 letters passed in: 29 + 1 + 29 = 59 bytes,
    // which make 80 characters.
    EXPECT_EQ(big.GetUserIdPasswordBase64(),
              CAuthorizationInfo::Base64Encode(
                  (std::string(29, 'w') + ":" + std::string(29, 'w')).c_str()));
    big.Save();
    // The longest record also survives storing: 80 + 1 + 255 + 1 + 29 = 366 characters.
    CAuthorizationInfo loaded;
    EXPECT_EQ(loaded.GetHost().GetLength(), 255);
    EXPECT_EQ(loaded.GetPassword().GetLength(), 29);
}

} // namespace
