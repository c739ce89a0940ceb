// The status texts and the object names the service may use.
#include "online/cloud/ObjectName.h"
#include "online/cloud/StatusMessages.h"

#include <gtest/gtest.h>

namespace {

// Pins the wording of two lookups from code to text, and the filter that decides which object
// names may be used. Both lookups are checked from tables of this type, and each failure prints
// its code. GetOnlineErrorText has its own wording for some codes and otherwise gives the same
// text as GetStatusCodeText.
struct TextCase {
    int code;
    const char* text;
};

// Codes just outside the known ones are included: 16421 gets the default while 16422 has a text,
// and 16484 gets it while 16483 does not. "An unknown error has occurred." is the wording of
// particular codes and differs from the default.
TEST(StatusTexts, EachCodeHasItsOwnWordingAndTheRestTheDefault) {
    const char* unknown = "An unknown or undocumented error has occurred.";
    const TextCase cases[] = {
        {16385, "Netvora is not configured."},
        {16386, "Netvora is not initialized"},
        {16403, "The configuration has not been changed"},
        {16422, "The user's ISP is connected."},
        {16423, "The user's ISP is not connected."},
        {16391, "An unknown error has occurred."},
        {16483, "An unknown error has occurred."},
        {16501, "A Hostname is required"},
        {16400, unknown},
        {16416, unknown},
        {16421, unknown},
        {16484, unknown},
        {16502, unknown},
        {0, unknown},
        {-16401, unknown},
    };
    for (const TextCase& c : cases)
        EXPECT_STREQ(GetStatusCodeText(c.code), c.text) << c.code;
}

TEST(StatusTexts, RefusedRequestsGetFriendlierTextsOrFallBack) {
    // Four codes share this one text, so a change to it has to hold for all of them.
    const char* files =
        "An error occurred attempting to load the Orvalen Online program files. Files may have "
        "been corrupted. Please re-configure and try again. If the problem persists, you may need "
        "to re-install Orvalen.";
    // The last two rows show the fallback: 16386 has no friendlier text and keeps its plain one,
    // and 16421 is unknown to both lookups and ends at the default.
    const TextCase cases[] = {
        {1, "An error occurred requesting information from the Orvalen Online site. Please try "
            "again. If the problem persists, you may need to re-install Orvalen."},
        {16385, "You have not configured Orvalen online connection by selecting an Internet "
                "Service Provider."},
        {16404, "An error occurred attempting to load the Orvalen Online configuration files. "
                "Please re-configure and try again."},
        {16405, files},
        {16406, files},
        {16410, files},
        {16411, files},
        {16386, "Netvora is not initialized"},
        {16421, "An unknown or undocumented error has occurred."},
    };
    for (const TextCase& c : cases)
        EXPECT_STREQ(GetOnlineErrorText(c.code), c.text) << c.code;
}

TEST(ObjectNames, OnlyPlainFileNamesAreTaken) {
    for (const char* good : {"up970301.rcv", "mb970301.gif", "flg00012.inc", "kx12345.grf",
                             "md_sound-1.dll", "online.upd"})
        EXPECT_TRUE(IsPlainObjectName(good)) << good;
    // Some of these hold no path separator and are still refused. "c:x.rcv" names a drive,
    // "con.rcv" and "NUL" are Windows device names with or without an extension, and "a%2fb" hides
    // an encoded slash. The last name has no forbidden character; its length sets it apart.
    for (const char* bad :
         {"", "..\\..\\ov01k7ms.ini", "../x.rcv", "a\\b.rcv", "a/b.rcv", "c:x.rcv", "..", ".hidden",
          "name.", "a..b", "up 1.rcv", "con.rcv", "NUL", "a%2fb", "x?.rcv",
          "a2345678901234567890123456789012345678901234567890123456789012345"})
        EXPECT_FALSE(IsPlainObjectName(bad)) << bad;
}

} // namespace
