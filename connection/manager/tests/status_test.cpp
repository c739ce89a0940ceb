// The status codes' texts, the status record and its descriptions.
#include "connection/manager/NetvoraStatus.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Codes and texts are written out as literals instead of using the header's names, so a shifted
// number or a changed word fails here.
TEST(StatusTest, EveryCodeHasItsTextAndTheGapsHaveNone) {
    struct Row {
        int code;
        const char* text;
    };
    // A text does not identify its code: 16391 and 16483 share one, and so do 16429 and 16487.
    const Row rows[] = {
        {16385, "Netvora has not been configured."},
        {16386, "Netvora has not been initialized."},
        {16387, "A file error has occurred."},
        {16388, "A remote error has occurred."},
        {16389, "A memory error has occurred."},
        {16390, "A server error has occurred."},
        {16391, "An unknown error has occurred."},
        {16401, "The operation was completed successfully."},
        {16402, "The configuration has been changed."},
        {16403, "The configuration was unchanged."},
        {16404, "A DLL was not defined."},
        {16405, "A DLL could not be loaded."},
        {16406, "Could not load  RequestUrl's entry point from a DLL."},
        {16407, "Could not load dlrConnect()'s entry point from a DLL."},
        {16408, "Could not load dlrDisconnect()'s entry point from a DLL."},
        {16409, "Could not load dlrIsConnected()'s entry point from a DLL."},
        {16410, "Could not load ispInitialize()'s entry point from a DLL."},
        {16411, "The support DLL could not intialize."},
        {16412, "Could not load dlrLaunchBrowser()'s entry point from a DLL."},
        {16413, "Could not load dlrSetupWinsock()'s entry point from a DLL."},
        {16414, "Could not load ispIsHostAvailable()'s entry point from a DLL."},
        {16415, "Could not load ispCancel()'s entry point from a DLL."},
        {16416, "Could not load dlrSetConnectionTypel() entry point from a DLL."},
        {16421, "A manual connection from the user is required."},
        {16422, "The user's ISP is connected."},
        {16423, "The user's ISP is not connected."},
        {16424, "The connection is established."},
        {16425, "The connection is not established."},
        {16426, "The connection is always established."},
        {16427, "The operation is not supported."},
        {16428, "A destination file error has occurred."},
        {16429, "The specified file was not found."},
        {16430, "The specified path was not found."},
        {16431, "The specified executable was invalid."},
        {16454, "An internet URL parse error has occurred."},
        {16455, "An internet unsupported service has occurred."},
        {16456, "An internet unknown service has occurred."},
        {16464, "The URL transfer is pending."},
        {16465, "The URL transfer is requesting attachment."},
        {16466, "The URL transfer attachment has been received."},
        {16467, "The URL transfer has begun."},
        {16468, "The URL transfer is in process."},
        {16469, "The URL transfer has ended."},
        {16470, "The URL transfer has been cancelled."},
        {16483, "An unknown error has occurred."},
        {16484, "The request was completed successfully."},
        {16485, "Winsock has failed to load."},
        {16487, "The specified file was not found."},
        {16488, "A timeout has occurred on this connection."},
        {16490, "The connection to host has been lost."},
        {16491, "The host has broken connection without a valid HTTP response header."},
        {16492, "The remote operation was successful."},
        {16493, "General failure occurred with remote connection."},
        {16494, "No route to host."},
        {16495, "Remote connection was reset."},
        {16496, "Transfer aborted by local system."},
        {16497, "Not enough resources for remote connection."},
        {16498, "Remote connection was closed."},
        {16499, "Remote connection has no access."},
        {16500, "Remote connection to host was not found."},
        {16501, "Hostname is required"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(GetErrorDescrip(r.code), r.text) << r.code;
    // Numbers of the range without a row, and numbers outside it.
    for (int code : {16384, 16392, 16400, 16417, 16432, 16471, 16486, 16489})
        EXPECT_EQ(GetErrorDescrip(code), "") << code;
    // Just outside the range at either end. 16384 is inside and gives an empty text, while 16383
    // gives a sentence with the number in it; callers can thus meet an empty description only for
    // a gap.
    EXPECT_EQ(GetErrorDescrip(16383), "Unknown error 16383 occurred.");
    EXPECT_EQ(GetErrorDescrip(16502), "Unknown error 16502 occurred.");
    EXPECT_EQ(GetErrorDescrip(-1), "Unknown error -1 occurred.");
}

// A server error builds its description from the number and text it was given. The other kinds
// look up the text of their code, as GetErrorDescrip does.
TEST(StatusTest, ARecordDescribesItselfByItsMajorCode) {
    // A new record has code 0, which lies outside the table's range, so it describes itself as an
    // unknown error and not as a success.
    CStatus fresh;
    EXPECT_EQ(fresh.GetMajorCode(), 0);
    EXPECT_EQ(fresh.GetErrorDescription(), "Unknown error 0 occurred.");

    // The description is put together from the first two arguments. The third is kept apart and
    // comes back from GetMajorDesc.
    CStatus server;
    server.SetServerError(404, "Not Found", "Server error");
    EXPECT_EQ(server.GetErrorDescription(), "Server Error: (404) Not Found\n");
    EXPECT_EQ(server.GetMajorDesc(), "Server error");

    // Three ways to a minor text: an empty one is replaced by a general sentence, 16490 has a
    // fixed sentence that overrides whatever was passed, and otherwise the caller's text is kept.
    CStatus remote;
    remote.SetRemoteError(16494, "", "Remote error");
    EXPECT_EQ(remote.GetErrorDescription(), "No route to host.");
    EXPECT_EQ(remote.GetMinorDesc(), "Unknown error with remote server");
    remote.SetRemoteError(16490, "ignored", "Remote error");
    EXPECT_EQ(remote.GetMinorDesc(), "Lost connection with remote server");
    remote.SetRemoteError(16495, "reset by peer", "Remote error");
    EXPECT_EQ(remote.GetMinorDesc(), "reset by peer");

    // The file's name does not appear in the description. Code 5 is outside the table and gets the
    // general sentence with its number, while 16428 has a text of its own.
    CStatus file;
    file.SetFileError("C:\\OV01K7MS\\online.upd", 5);
    EXPECT_EQ(file.GetErrorDescription(), "Unknown error 5 occurred.");
    file.SetFileError("x", 16428);
    EXPECT_EQ(file.GetErrorDescription(), "A destination file error has occurred.");

    // Neither "detail" nor "Unexpected error" shows in the description, which comes from the code
    // alone.
    CStatus unknown;
    unknown.SetUnknownError(16485, "detail", "Unexpected error");
    EXPECT_EQ(unknown.GetErrorDescription(), "Winsock has failed to load.");

    CStatus state;
    // The byte count travels as the minor code, while the description stays that of the state,
    // 16468.
    state.SetXferProgress(1234);
    EXPECT_EQ(state.GetErrorDescription(), "The URL transfer is in process.");
    EXPECT_EQ(state.GetMinorCode(), 1234);
}

// Moving from an error to a transfer state must not carry the error's texts along. The raw status
// code is the exception and survives every setter used here.
TEST(StatusTest, StateSettersClearTheTextsAndTextsAreCutTo255) {
    CStatus s;
    s.SetServerError(500, "Internal", "Server error");
    s.SetRawStatusCode(10054);
    struct Case {
        // A pointer to member lets one set of checks run over all the setters that take no
        // argument.
        void (CStatus::*set)();
        long major;
    };
    for (const Case& c :
         {Case{&CStatus::SetPending, 16464}, Case{&CStatus::SetRequestAttach, 16465},
          Case{&CStatus::SetAttachReceived, 16466}, Case{&CStatus::SetXferEnd, 16469},
          Case{&CStatus::SetXferCancel, 16470}}) {
        // Filled again in each round, so that the zero and the empty texts checked below are the
        // work of the setter under test and not of the round before.
        s.SetServerError(500, "Internal", "Server error");
        (s.*c.set)();
        EXPECT_EQ(s.GetMajorCode(), c.major);
        EXPECT_EQ(s.GetMinorCode(), 0);
        EXPECT_EQ(s.GetMajorDesc(), "");
        EXPECT_EQ(s.GetMinorDesc(), "");
    }
    // Unlike the setters in the loop, this one takes a number and keeps it as the minor code.
    s.SetXferBegin(200);
    EXPECT_EQ(s.GetMajorCode(), 16467);
    EXPECT_EQ(s.GetMinorCode(), 200);
    EXPECT_EQ(s.GetRawStatusCode(), 10054); // only its own setter changes it

    const std::string longName(300, 'n');
    // For a file error the name is stored as the major text, so a long path is what gets cut: 300
    // characters go in and the first 255 come back.
    s.SetFileError(longName.c_str(), 2);
    EXPECT_EQ(s.GetMajorDesc(), longName.substr(0, 255));
    s.SetServerError(1, longName.c_str(), longName.c_str());
    EXPECT_EQ(s.GetMinorDesc().GetLength(), 255);

    // Assigns to an existing record, so this runs the assignment and not the copy constructor. The
    // cut text and the raw code must both come across.
    CStatus copy;
    copy = s;
    EXPECT_EQ(copy.GetMajorCode(), s.GetMajorCode());
    EXPECT_EQ(copy.GetMinorDesc(), s.GetMinorDesc());
    EXPECT_EQ(copy.GetRawStatusCode(), 10054);
}

} // namespace
