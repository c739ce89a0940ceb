// The online manager's start, its connection state and its broadcast, and
// connecting, disconnecting and configuring against scripted answers.
#include "OnlineFixture.h"
#include "online/cloud/OnlineMessages.h"
#include "platform/cred/wincred.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace ov::testing {
namespace {

// Compared with the shown text character for character, as are the two below, so the double spaces
// between some sentences matter.
constexpr const char kM2[] =
    "Your Internet Service Provider is not connected. To connect, exit Orvalen and start your "
    "Internet Service Provider. Open Orvalen, and retry this operation.";
constexpr const char kM3[] =
    "The Internet Service Provider that you are configured for cannot be disconnected by "
    "Orvalen.  To disconnect you must use software provided by your Internet Service Provider.";
// Expected for two different codes, NETVORA_UNKNOWN_ERROR and 16483. Unlike the text for a DLL
// that is not loaded, it carries no code number.
constexpr const char kM4[] =
    "A problem has occurred initializing your Internet service provider.  Online services will "
    "be disabled until Windows is restarted.";

class CloudState : public OnlineTest {};

// Three managers in turn fail to start, each with result 2: one disabled in the profile, one with
// an empty Realm, one without a link. Only the empty Realm puts up a message.
TEST_F(CloudState, InitializeRefusesQuietlyWhenDisabledAndAloudWhenCorrupted) {
    Profile("Disable", "1");
    MakeCloud();
    EXPECT_EQ(initResult, 2);
    EXPECT_FALSE(cloud->IsAvailable());
    EXPECT_FALSE(cloud->IsOnline());
    EXPECT_FALSE(cloud->Connect());
    EXPECT_TRUE(Texts().empty());
    EXPECT_EQ(cloud->GetState(), CCloud::stateOffline);

    Profile("Disable", "0");
    Profile("Realm", "");
    MakeCloud();
    EXPECT_EQ(initResult, 2);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Online configuration has been corrupted.  Online "
                                                "services will not be available."});

    // No connection manager in the program at all: unavailable, nothing shown.
    boxes.boxes.clear();
    // Writing null deletes the entry instead of leaving it empty, so the corrupted-configuration
    // message can't come from the profile for the next manager.
    Profile("Realm", nullptr);
    // Built directly, because MakeCloud always supplies a fake link.
    CCloud none(nullptr, &host);
    EXPECT_EQ(none.Initialize(), 2);
    EXPECT_FALSE(none.IsAvailable());
    EXPECT_TRUE(Texts().empty());
}

// Available and configured are separate answers: NETVORA_NOT_CONFIGURED still gives result 1 and
// an available manager, so that Connect can offer the configuration later, while IsConfigured
// stays FALSE.
TEST_F(CloudState, InitializeAnswersByTheConnectionManagersCode) {
    struct Case {
        long code;
        int result;
        BOOL configured;
        const char* text; // nullptr: none
    } cases[] = {
        {NETVORA_SUCCESS, 1, TRUE, nullptr},
        {NETVORA_NOT_CONFIGURED, 1, FALSE, nullptr},
        {NETVORA_UNKNOWN_ERROR, 2, FALSE, kM4},
        {16483, 2, FALSE, kM4},
        {NETVORA_DLL_NOT_LOADED, 2, FALSE,
         "Online initialization failure (16405): A required DLL could not be loaded."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        boxes.boxes.clear();
        // Created without starting, since the fake needs its answer before Initialize asks for it.
        MakeCloud(false);
        net->initialize = {c.code};
        EXPECT_EQ(cloud->Initialize(), c.result);
        EXPECT_EQ(cloud->IsAvailable(), c.result == 1);
        EXPECT_EQ(cloud->IsConfigured(), c.configured);
        EXPECT_EQ(Texts(), c.text ? std::vector<std::string>{c.text} : std::vector<std::string>{});
    }
}

// Host and User go into the profile and the password only into the credential store, so each value
// that reaches the link shows which source it was read from.
TEST_F(CloudState, ThePasswordComesFromTheSecretStoreAndNeverTheProfile) {
    // The test's own private store, never the desktop's keyring.
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string secret = "s3cret";
    CREDENTIAL cred = {};
    cred.Type = CRED_TYPE_GENERIC;
    cred.TargetName = const_cast<LPSTR>("Orvalen 2001\\Online Service");
    cred.CredentialBlob = reinterpret_cast<LPBYTE>(const_cast<char*>(secret.data()));
    // Counts the 6 characters of the secret and no terminating zero, so the reading side has to go
    // by the size.
    cred.CredentialBlobSize = static_cast<DWORD>(secret.size());
    cred.Persist = CRED_PERSIST_LOCAL_MACHINE;
    ASSERT_TRUE(::CredWrite(&cred, 0));
    Profile("Host", "127.0.0.1");
    Profile("User", "reader42");
    // The credential is needed only while Initialize runs. It is deleted straight afterwards,
    // before the checks.
    MakeCloud();
    ::CredDelete("Orvalen 2001\\Online Service", CRED_TYPE_GENERIC, 0);
    EXPECT_EQ(initResult, 1);
    EXPECT_STREQ(net->user, "reader42");
    EXPECT_STREQ(net->password, "s3cret");
    EXPECT_STREQ(net->realm, "Orvalen_Token");
    EXPECT_STREQ(net->host, "127.0.0.1");
}

TEST_F(CloudState, ChangesArePostedToTheWindowsThatStillExist) {
    MakeCloud();
    StateWindow first, second;
    ASSERT_TRUE(first.Make(&desk.frame));
    ASSERT_TRUE(second.Make(&desk.frame));
    // Registering returns the current state, so a window knows where it starts without waiting for
    // a message.
    EXPECT_EQ(cloud->RegisterStateWindow(&first), CCloud::stateOffline);
    cloud->RegisterStateWindow(&second);
    // Only the window goes; the CWnd object and its registration remain. The manager therefore has
    // to cope with a registered object that no longer has a window.
    second.DestroyWindow();
    EXPECT_TRUE(cloud->Connect());
    cloud->SetState(CCloud::stateOnline); // the same state again: nothing
    // The changes are posted, not sent, so the windows record nothing until the message queue has
    // run.
    desk.Run();
    EXPECT_EQ(first.states, std::vector<WPARAM>{CCloud::stateOnline});
    EXPECT_TRUE(second.states.empty());
    cloud->Disconnect();
    desk.Run();
    EXPECT_EQ(first.states, (std::vector<WPARAM>{CCloud::stateOnline, CCloud::stateOffline}));
    EXPECT_TRUE(Texts().empty());
}

// Uses one manager and changes only what the link answers about its connection, so each part also
// shows that the manager asks again instead of relying on the earlier answer.
TEST_F(CloudState, ConnectionsOfTheIspsOwnSoftwareAreLeftToIt) {
    MakeCloud();
    // Always connected: online, and never ours to drop.
    net->isConnected = NETVORA_ALWAYS_CONNECTED;
    EXPECT_EQ(cloud->UpdateState(), CCloud::stateOnline);
    EXPECT_TRUE(cloud->IsConnectionNotOurs());
    cloud->Disconnect();
    EXPECT_EQ(net->Count("Disconnect"), 0);
    // Configuring is still passed on to the link, although disconnecting was not.
    cloud->Configure();
    EXPECT_EQ(net->Count("Configure"), 1);

    // The ISP's software is not running: M2 and not online.
    net->isConnected = NETVORA_ISP_NOT_CONNECTED;
    boxes.boxes.clear();
    EXPECT_FALSE(cloud->Connect());
    EXPECT_EQ(Texts(), std::vector<std::string>{kM2});
    EXPECT_TRUE(cloud->IsIspNotConnected());

    // Its software is connected: online, yet Connect and Disconnect say so.
    net->isConnected = NETVORA_ISP_CONNECTED;
    boxes.boxes.clear();
    EXPECT_TRUE(cloud->Connect());
    cloud->Disconnect();
    // The boxes were cleared just before, so both texts belong to these two calls: kM2 to Connect
    // and kM3 to Disconnect. Neither call reaches the link, as the counts below show.
    EXPECT_EQ(Texts(), (std::vector<std::string>{kM2, kM3}));
    EXPECT_EQ(net->Count("Connect"), 0);
    EXPECT_EQ(net->Count("Disconnect"), 0);
}

// Covers four outcomes of Connect, each on a fresh manager whose fake is scripted with the answers
// it gives in order.
TEST_F(CloudState, ConnectOffersTheConfigurationAndStopsWhereTheReaderDoes) {
    const std::string ask = "Your Internet Service Provider is not configured.  Do you want to "
                            "configure it now?";
    const std::string cancelled =
        "Online system configuration cancelled.  Online services will not be available.";
    MakeCloud(false);
    net->initialize = {NETVORA_NOT_CONFIGURED};
    ASSERT_EQ(cloud->Initialize(), 1);
    EXPECT_FALSE(cloud->IsConfigured());
    // Configured only now, at the reader's OK: then online.
    net->connect = {NETVORA_NOT_CONFIGURED, NETVORA_SUCCESS};
    net->initialize = {NETVORA_SUCCESS};
    // No answers are queued, so the box is answered with IDOK. The first connect answer leads to
    // the question, the configuration and a new Initialize; the second connect answer then
    // succeeds.
    EXPECT_TRUE(cloud->Connect());
    EXPECT_EQ(Texts(), std::vector<std::string>{ask});
    EXPECT_TRUE(cloud->IsConfigured());
    EXPECT_EQ(cloud->GetState(), CCloud::stateOnline);

    // The configuration dialog cancelled: FALSE, and still not configured.
    MakeCloud(false);
    net->initialize = {NETVORA_NOT_CONFIGURED};
    cloud->Initialize();
    // Cleared only after the new manager is in place: replacing the previous one destroys it while
    // it is connected, and that shows the question about disconnecting.
    boxes.boxes.clear();
    net->connect = {NETVORA_NOT_CONFIGURED};
    // An unchanged configuration is how the link reports that the reader cancelled its dialog.
    net->configure = {NETVORA_CONFIG_UNCHANGED};
    EXPECT_FALSE(cloud->Connect());
    EXPECT_EQ(Texts(), (std::vector<std::string>{ask, cancelled}));
    EXPECT_FALSE(cloud->IsConfigured());

    // Retry on a failed initialisation, then Cancel.
    MakeCloud();
    boxes.boxes.clear();
    net->connect = {NETVORA_NOT_INITIALIZED};
    net->initialize = {NETVORA_DLL_NOT_LOADED};
    answers = {IDRETRY, IDCANCEL};
    EXPECT_FALSE(cloud->Connect());
    EXPECT_EQ(Texts().size(), 2u);
    // One call from MakeCloud, one when Connect finds the link not initialized, and one more after
    // Retry. The second box is answered with Cancel, which ends the attempts.
    EXPECT_EQ(net->Count("Initialize"), 3);
    EXPECT_TRUE(boxes.boxes[0].type & MB_RETRYCANCEL);

    // Any other failure shows its code once.
    MakeCloud();
    boxes.boxes.clear();
    net->connect = {NETVORA_NOT_CONNECTED};
    EXPECT_FALSE(cloud->Connect());
    // The number is the code of NETVORA_NOT_CONNECTED, and the words after the colon are the ones
    // GetStatusCodeText has for 16425.
    EXPECT_EQ(Texts(), std::vector<std::string>{"Online connection failure (16425): The "
                                                "connection is not established."});
}

TEST_F(CloudState, ShutdownAsksBeforeDroppingOurOwnConnection) {
    MakeCloud();
    StateWindow w;
    ASSERT_TRUE(w.Make(&desk.frame));
    cloud->RegisterStateWindow(&w);
    ASSERT_TRUE(cloud->Connect());
    FakeNetvora* fake = net;
    answers = {IDNO};
    bool disconnected = false;
    // Replaces the fixture's handler to note whether Disconnect has already been called at the
    // moment the question appears. The count is taken here because the fake belongs to the manager
    // and is gone once the reset below returns.
    boxes.onShown = [&](const RecordingMessageBox::Box&) {
        disconnected = fake->Count("Disconnect") > 0;
        boxes.answer = IDYES;
    };
    cloud.reset();
    EXPECT_EQ(Texts(), std::vector<std::string>{
                           "You are currently connected online.  Do you want to disconnect now?"});
    EXPECT_FALSE(disconnected);
    // The offline message was posted during the shutdown and is delivered here, after the manager
    // has been destroyed.
    desk.Run();
    EXPECT_EQ(w.states, (std::vector<WPARAM>{CCloud::stateOnline, CCloud::stateOffline}));
}

} // namespace
} // namespace ov::testing
