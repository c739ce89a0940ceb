// Download tokens: their requests from the settings, the refusals, the
// transfer callback and the percentage.
#include "OnlineFixture.h"
#include "online/cloud/DownloadToken.h"

#include <gtest/gtest.h>

namespace ov::testing {
namespace {

// Checks that a token builds its request from the settings while it is constructed, throws when it
// cannot, and then follows its transfer. OnStatus moves the token from pending through begun to
// its end, and the percentage comes from the size given at the beginning and the bytes reported
// since. The tests call OnStatus directly, except for the failure, which goes through the static
// TransferCallback and has to find its token from the request entry.
class Tokens : public OnlineTest {};

TEST_F(Tokens, RequestsAreTheSiteAndTheScriptWithTheFileInTheDownloadFolder) {
    Profile("Download", "C:\\OV01K7MS\\dl\\");
    {
        CGetObjectToken token("up970301.rcv");
        CRequestUrl* r = token.GetRequest();
        EXPECT_STREQ(*r->m_pURL,
                     "http://online.orvalen.example/ov98-tokens/nph-get_object/up970301.rcv");
        EXPECT_STREQ(*r->m_pDestination, "C:\\OV01K7MS\\dl\\up970301.rcv");
        // Fetching an object sends no form fields, unlike the update check below, which has to
        // carry some.
        EXPECT_EQ(r->m_pPostFields, nullptr);
        EXPECT_EQ(r->m_pCallback, &CDownloadToken::TransferCallback);
    }
    // A site without its final "/" is joined as it stands.
    Profile("Site", "http://127.0.0.1:8080/tokens");
    Profile("Identify", "identify.cgi");
    CUpdateCheckToken check;
    EXPECT_STREQ(*check.GetRequest()->m_pURL, "http://127.0.0.1:8080/tokensidentify.cgi");
    // The answer goes to online.tmp and not to online.upd, so a check that breaks off does not
    // write over a list already there.
    EXPECT_STREQ(*check.GetRequest()->m_pDestination, "C:\\OV01K7MS\\dl\\online.tmp");
    ASSERT_NE(check.GetRequest()->m_pPostFields, nullptr);
    CString product;
    // Only the presence of the field is checked; its value is left open.
    EXPECT_TRUE(check.GetRequest()->m_pPostFields->Lookup("Product", product));
    EXPECT_TRUE(Texts().empty());
}

TEST_F(Tokens, AnEmptySettingOrAPathForANameIsRefusedWithItsMessage) {
    struct Case {
        // The setting to blank for this case, or nullptr when the object name itself is the cause
        // of the refusal.
        const char* key;
        const char* object; // nullptr: the update check
        const char* text;
    } cases[] = {
        {"Site", "up970301.rcv",
         "Online features not properly configured: [Online] Site entry missing."},
        {"Identify", nullptr,
         "Online features not properly configured: [Online] Identify entry missing."},
        {"Get_Object", "up970301.rcv",
         "Online features not properly configured: [Online] Get_Object entry missing"},
        {nullptr, "..\\..\\ov01k7ms.ini",
         "The online service named a file that cannot be downloaded: \"..\\..\\ov01k7ms.ini\"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        boxes.boxes.clear();
        if (c.key)
            Profile(c.key, "");
        bool refused = false;
        try {
            if (c.object)
                CGetObjectToken token(c.object);
            else
                CUpdateCheckToken token;
        } catch (CUserException* e) {
            // The constructor throws an MFC exception by pointer. Whoever catches it must release
            // it with Delete(), which knows whether it was allocated on the heap.
            refused = true;
            e->Delete();
        }
        EXPECT_TRUE(refused);
        EXPECT_EQ(Texts(), std::vector<std::string>{c.text});
        // Withdraws the blank value, so the next case is refused for its own reason and not for
        // this one.
        if (c.key)
            Profile(c.key, nullptr);
    }
}

TEST_F(Tokens, TheCallbackMovesTheFlagsAndThePercentStaysInsideItsRange) {
    CGetObjectToken token("kx12345.grf");
    token.SetPending();
    token.OnStatus(NETVORA_XFER_BEGIN, 200, 1000, "", "");
    EXPECT_TRUE(token.HasBegun());
    // Beginning does not end the wait; both flags hold until the transfer finishes.
    EXPECT_TRUE(token.IsPending());
    EXPECT_EQ(token.GetPercent(), 0u);
    // The percentage is rounded down: 995 of 1000 is 99.5 and gives 99, and 999 also gives 99, so
    // 100 appears only when every byte is in. The byte counts are running totals; if they were
    // added up, the third step would already stand at 1496.
    const std::pair<long, UINT> steps[] = {{1, 1}, {500, 50}, {995, 99}, {999, 99}, {1000, 100}};
    for (auto [bytes, percent] : steps) {
        token.OnStatus(NETVORA_XFER_PROGRESS, bytes, 0, "", "");
        EXPECT_EQ(token.GetPercent(), percent) << bytes;
    }
    // The end reports 0 bytes, which must not pull the percentage back from 100.
    token.OnStatus(NETVORA_XFER_END, 0, 0, "", "");
    EXPECT_TRUE(token.HasSucceeded());
    EXPECT_FALSE(token.IsPending());
    EXPECT_EQ(token.GetPercent(), 100u);

    // A size that is unknown or 0 divides nothing.
    for (long total : {0L, -1L}) {
        CGetObjectToken unknown("kx12345.grf");
        unknown.OnStatus(NETVORA_XFER_BEGIN, 200, total, "", "");
        unknown.OnStatus(NETVORA_XFER_PROGRESS, 4096, 0, "", "");
        // With no usable size, 4096 bytes still show as 0 percent. The 100 after the end therefore
        // comes from success and not from a calculation.
        EXPECT_EQ(unknown.GetPercent(), 0u) << total;
        unknown.OnStatus(NETVORA_XFER_END, 0, 0, "", "");
        EXPECT_EQ(unknown.GetPercent(), 100u) << total;
    }

    // A failure keeps both texts and ends the wait.
    CGetObjectToken failing("kx12345.grf");
    failing.SetPending();
    CStatus status;
    status.SetServerError(404, "Not Found", "kx12345.grf");
    CRequestUrlEntry entry(failing.GetRequest(), nullptr);
    *entry.m_pStatus = status;
    // The callback gets the address of the entry as an integer, so the entry and its status must
    // stay alive during the call.
    CDownloadToken::TransferCallback(reinterpret_cast<intptr_t>(&entry), 0);
    EXPECT_TRUE(failing.HasFailed());
    EXPECT_FALSE(failing.IsPending());
    EXPECT_EQ(failing.GetMajorCode(), NETVORA_SERVER_ERROR);
    EXPECT_EQ(failing.GetMinorCode(), 404);
    // The object's name comes back as the major text and the server's reason as the minor one,
    // beside the 404.
    EXPECT_STREQ(failing.GetMajorText(), "kx12345.grf");
    EXPECT_STREQ(failing.GetMinorText(), "Not Found");
}

} // namespace
} // namespace ov::testing
