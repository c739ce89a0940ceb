// The dial-up networking dialer against a scripted phone book and modem:
// entries as connection types, credentials stored or asked for, dial
// answers, a line another program made, hang-up and its failure.
#include "connection/dialers/common/SettingsDialog.h"
#include "connection/dialers/tests/dialer_fixture.h"
#include "platform/ras/ras.h"
#include "testing/input_script.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace ov::testing {
namespace {

// Each test starts with two phone book entries, Office with saved credentials and Home without.
// Office is both the current type and the stored entry to dial.
class DialupTest : public DialerTest {
protected:
    void SetUp() override {
        // The base class comes first, because it puts the settings in the test's own place before
        // anything is saved.
        DialerTest::SetUp();
        ras = UseScriptedRas({{"Office", "saved-user", "saved-pw", ""}, {"Home", "", "", ""}});
        Load(QDLW95_LIBRARY);
        ASSERT_EQ(SetType("Office"), NETVORA_SUCCESS);
        // SetType only sets the current name. dlrConnect reads its entry from this setting, so
        // both are needed.
        dlrSaveISPStrData("Dial-Up Networking", "EntryName", "Office");
    }
    // The entry's name is passed as both the first and the last argument, just as the settings
    // dialog saves them.
    static void Store(const char* entry, const char* user, const char* password) {
        dlrSetUsername(entry, user, entry);
        dlrSetPassword(entry, password, entry);
    }
    // Not owned: the RAS layer holds the backend until TearDown puts the previous one back, so
    // tests may change its script at any time.
    pl::ras::ScriptedBackend* ras = nullptr;
};

// The names and kinds of the listed types.
std::vector<std::pair<std::string, int>> Types(DLR_INFORMATION information, int slots) {
    std::vector<std::pair<std::string, int>> out;
    for (const Listed& l : ListTypes(information, slots))
        out.push_back({l.name, l.kind});
    return out;
}

TEST_F(DialupTest, PhoneBookEntriesAreTheConnectionTypes) {
    using T = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(Types(information, 100), (T{{"Dial-Up Networking", DIALER_KIND_GROUP},
                                          {"Office", DIALER_KIND_CHILD},
                                          {"Home", DIALER_KIND_CHILD}}));
    // Two slots take the heading and Office, and Home is left out.
    EXPECT_EQ(Types(information, 2).size(), 2u) << "the slots given, no more";
    // The phone book is read anew on each information call, so the plug-in need not be loaded
    // again. Without entries the heading's kind changes from group to plain heading.
    ras->entries.clear();
    EXPECT_EQ(Types(information, 100), (T{{"Dial-Up Networking", DIALER_KIND_HEADING}}));
}

TEST_F(DialupTest, DialsTheEntryWithStoredCredentialsAndHangsUpItsOwnLine) {
    Store("Office", "reader", "secret");
    EXPECT_EQ(isConnected(), NETVORA_NOT_CONNECTED);
    EXPECT_EQ(connect(), NETVORA_SUCCESS);
    // The entry comes from the saved setting, and the stored credentials win over the saved-user
    // and saved-pw of the phone book.
    ASSERT_EQ(ras->dialled, std::vector<std::string>{"Office"});
    EXPECT_STREQ(ras->dialParams[0].szUserName, "reader");
    EXPECT_STREQ(ras->dialParams[0].szPassword, "secret");
    EXPECT_STREQ(ras->dialParams[0].szPhoneNumber, "") << "the phone book's own number";
    EXPECT_EQ(isConnected(), NETVORA_CONNECTED);
    EXPECT_EQ(connect(), NETVORA_SUCCESS);
    EXPECT_EQ(ras->dialled.size(), 1u) << "already up: not dialled again";
    EXPECT_EQ(disconnect(), NETVORA_SUCCESS);
    EXPECT_EQ(ras->UpCount(), 0u);
    EXPECT_EQ(isConnected(), NETVORA_NOT_CONNECTED);
    // dlrDisconnect sees that no line is up and returns before it tries to hang up.
    EXPECT_EQ(disconnect(), NETVORA_SUCCESS) << "nothing to hang up";
}

TEST_F(DialupTest, FailedDialsFreeThePartialLine) {
    Store("Office", "reader", "secret");
    for (DWORD code : {DWORD(ERROR_LINE_BUSY), DWORD(ERROR_NO_ANSWER), DWORD(ERROR_NO_CARRIER),
                       DWORD(ERROR_AUTHENTICATION_FAILURE)}) {
        SCOPED_TRACE(code);
        // The script is set again for every code, and the hang-up record is cleared, so the count
        // of one below belongs to this round alone.
        ras->dialAnswers = {code};
        ras->hungUp.clear();
        EXPECT_EQ(connect(), NETVORA_NOT_CONNECTED);
        // A dial that fails can still leave a connection handle behind, and RAS keeps the port
        // busy until that handle is hung up.
        EXPECT_EQ(ras->hungUp.size(), 1u);
        EXPECT_EQ(ras->UpCount(), 0u);
        EXPECT_EQ(isConnected(), NETVORA_NOT_CONNECTED);
    }
    // An entry the phone book does not hold.
    dlrSaveISPStrData("Dial-Up Networking", "EntryName", "Gone");
    // With credentials stored no prompt opens, so the failure comes from the unknown entry and the
    // test does not wait for a click.
    Store("Gone", "reader", "secret");
    EXPECT_EQ(connect(), NETVORA_NOT_CONNECTED);
}

TEST_F(DialupTest, MissingCredentialsAreAskedForAndNotStored) {
    // An empty stored password counts as missing, although the phone book has one saved for
    // Office.
    Store("Office", "reader", "");
    // Cancel: nothing is dialled.
    RunStepsWhileWaiting({[&] { PostClick(FindWindow(nullptr, "Dialup Connection"), IDCANCEL); }});
    EXPECT_EQ(connect(), NETVORA_NOT_CONNECTED);
    EXPECT_TRUE(ras->dialled.empty());

    BOOL okAtFirst = TRUE;
    // The steps are handed over before connect(), because the prompt runs its modal loop inside
    // that call and returns only when a button ends it.
    RunStepsWhileWaiting({[&] {
        HWND prompt = FindWindow(nullptr, "Dialup Connection");
        char user[64] = {};
        GetDlgItemText(prompt, 1002, user, sizeof user);
        EXPECT_STREQ(user, "reader");
        // Read before the password is typed: the user name is filled in but the password is still
        // empty, so OK must be off.
        okAtFirst = IsWindowEnabled(GetDlgItem(prompt, IDOK));
        SetDlgItemText(prompt, 1004, "typed");
        PostClick(prompt, IDOK);
    }});
    EXPECT_EQ(connect(), NETVORA_SUCCESS);
    EXPECT_FALSE(okAtFirst) << "OK waits for both fields";
    // One dial over both halves of the test, since the cancelled prompt added none.
    ASSERT_EQ(ras->dialParams.size(), 1u);
    EXPECT_STREQ(ras->dialParams[0].szPassword, "typed");
    // The typed password serves this dial only, and the store still holds the empty one.
    EXPECT_EQ(dlrGetPassword("Office", "Office"), "");
}

TEST_F(DialupTest, ALineAnotherProgramMadeIsWatchedButNotHungUp) {
    // The foreign line goes to Home while Office is the entry to dial, so a line to another entry
    // is adopted too. Its state is reported with a different code from that of a line the dialer
    // made itself.
    const unsigned foreign = ras->AddForeignConnection("Home");
    EXPECT_EQ(isConnected(), NETVORA_ISP_CONNECTED);
    EXPECT_EQ(connect(), NETVORA_SUCCESS);
    EXPECT_TRUE(ras->dialled.empty()) << "adopted, not dialled";
    EXPECT_EQ(disconnect(), NETVORA_NOT_SUPPORTED);
    EXPECT_TRUE(ras->hungUp.empty());
    EXPECT_EQ(ras->UpCount(), 1u);
    // The line ends from outside, and the next state call has to notice it without any
    // disconnect().
    ras->Drop(foreign);
    EXPECT_EQ(isConnected(), NETVORA_NOT_CONNECTED);
}

TEST_F(DialupTest, AFailingHangUpIsReported) {
    Store("Office", "reader", "secret");
    ASSERT_EQ(connect(), NETVORA_SUCCESS);
    // Every hang-up fails with this code until it is set back to 0. The session must keep the line
    // meanwhile, or the second disconnect() would have nothing to hang up.
    ras->hangUpAnswer = ERROR_INVALID_PORT_HANDLE;
    EXPECT_EQ(disconnect(), NETVORA_UNKNOWN_ERROR);
    EXPECT_EQ(isConnected(), NETVORA_CONNECTED) << "the line is still held";
    ras->hangUpAnswer = 0;
    EXPECT_EQ(disconnect(), NETVORA_SUCCESS);
    EXPECT_EQ(ras->UpCount(), 0u);
}

TEST_F(DialupTest, SettingsSaveTheSessionAndItsCredentials) {
    BOOL saveEnabled = FALSE;
    std::string shownUser;
    RunStepsWhileWaiting({[&] {
        HWND dialog = FindWindow(nullptr, "Dial-Up Networking Settings");
        saveEnabled = IsWindowEnabled(GetDlgItem(dialog, IDOK));
        char user[64] = {};
        GetDlgItemText(dialog, 1002, user, sizeof user);
        shownUser = user;
        // Only the password is changed. The user name stays as the dialog filled it in, so saving
        // copies it from the phone book into the dialer's own settings.
        SetDlgItemText(dialog, 1003, "new-secret");
        PostClick(dialog, IDOK);
    }});
    // Nothing is configured for Office yet, so the default-browser box starts checked and OK
    // passes without a browser program.
    EXPECT_EQ(configure(), NETVORA_CONFIG_CHANGED);
    EXPECT_TRUE(saveEnabled);
    EXPECT_EQ(shownUser, "saved-user") << "the phone book's saved user name";
    char entry[64] = {};
    dlrGetISPStrData("Dial-Up Networking", "EntryName", entry, sizeof entry);
    EXPECT_STREQ(entry, "Office");
    EXPECT_EQ(dlrGetUsername("Office", "Office"), "saved-user");
    EXPECT_EQ(dlrGetPassword("Office", "Office"), "new-secret");
    // Saved under the entry's name, so the next dlrConfigure no longer treats Office as a first
    // configuration.
    EXPECT_EQ(dlrGetDialerDll("Office"), "QDLW95.DLL");

    // Without entries there is nothing to save.
    ras->entries.clear();
    // saveEnabled is still TRUE from the first dialog, so the FALSE expected below also shows that
    // this step ran.
    RunStepsWhileWaiting({[&] {
        HWND dialog = FindWindow(nullptr, "Dial-Up Networking Settings");
        saveEnabled = IsWindowEnabled(GetDlgItem(dialog, IDOK));
        PostClick(dialog, IDCANCEL);
    }});
    EXPECT_EQ(configure(), NETVORA_CONFIG_UNCHANGED);
    EXPECT_FALSE(saveEnabled);
}

// Runs against the machine's real backend, without the fixture, so it checks only what holds for
// whatever connections exist.
TEST(SystemDialUp, NetworkManagerConnectionsAreThePhoneBook) {
    auto system = pl::ras::SystemBackend();
    if (access("/run/dbus/system_bus_socket", F_OK) != 0)
        GTEST_SKIP() << "no system bus here, so no NetworkManager to ask";
    // Whatever the machine holds, every active connection is one of its entries.
    const auto entries = system->Entries();
    for (const auto& c : system->Connections())
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(), [&](const pl::ras::Entry& e) {
            return e.name == c.entry;
        })) << c.entry;
    unsigned id = 0;
    RASDIALPARAMS params{};
    // RAS structures carry their own size, which has to be set before the call.
    params.dwSize = sizeof params;
    // A name no phone book should hold, so that the test does not bring up a real line.
    strcpy(params.szEntryName, "no such connection here");
    EXPECT_EQ(system->Dial(params, &id), static_cast<DWORD>(ERROR_CANNOT_FIND_PHONEBOOK_ENTRY));
}

} // namespace
} // namespace ov::testing
