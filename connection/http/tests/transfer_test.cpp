// Transfers against a scripted server of our own on loopback: the exact
// request bytes, hostile and broken responses, time-outs and cancels.
#include "connection/http/tests/transfer_fixture.h"
#include "connection/manager/AuthorizationInfo.h"
#include "testing/loopback_server.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace ov::testing {

namespace {

void WriteFile(const std::string& path, const std::string& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before a transfer starts.
    std::ofstream(path, std::ios::binary) << bytes;
}
// The host can be changed while the port stays, so one server can be reached under two names.
std::string Url(const LoopbackServer& s, const std::string& object,
                const char* host = "127.0.0.1") {
    return "http://" + std::string(host) + ":" + std::to_string(s.port()) + "/" + object;
}

class RawServerTest : public TransferTest {};

TEST_F(RawServerTest, GetSendsTheRequestAndFilesTheBody) {
    // Declared before the server, so it is destroyed after the server whose handler writes to it.
    std::string request;
    LoopbackServer server([&](LoopbackConnection& c) {
        request = c.ReadRequest();
        c.Write("HTTP/1.0 200 OK\r\nContent-Length: 11\r\n\r\nhello world");
    });
    auto t = Make(Url(server, "dir/file.upd"), Dest("file.upd"));
    EXPECT_EQ(Fetch(*t), (Report{NETVORA_XFER_END, 0}));
    const std::string port = std::to_string(server.port());
    EXPECT_EQ(request, "GET /dir/file.upd HTTP/1.0\r\nHost: 127.0.0.1:" + port +
                           "\r\nAccept: text/html, text/plain, application/x-orvalen-binary, "
                           "*/*\r\n\r\n");
    EXPECT_EQ(ReadFile(HostDest("file.upd")), "hello world");
    // A begin, at least one progress and the end; the index `size() - 2` below relies on it.
    ASSERT_GE(t->reports.size(), 3u);
    // The begin report carries the HTTP status as its minor code, while a progress report carries
    // the bytes so far, here the 11 of "hello world".
    EXPECT_EQ(t->reports.front(), (Report{NETVORA_XFER_BEGIN, 200}));
    EXPECT_EQ(t->reports[t->reports.size() - 2], (Report{NETVORA_XFER_PROGRESS, 11}));
    EXPECT_EQ(t->FinalCount(), 1);
    EXPECT_EQ(t->entry->m_lTotalBytes, 11);
    EXPECT_EQ(t->entry->m_lBytesSoFar, 11);
    EXPECT_EQ(TempFiles(), 0);
    // The ended job is released, not kept until the library ends.
    EXPECT_EQ(CIspWinsockApp::Get().JobCount(), 0u);
}

TEST_F(RawServerTest, PostCarriesTheEncodedFieldsAndTheirLength) {
    // With the log on: neither the form body nor the credentials may reach it.
    dlrSetLoggingType("1");
    logInitializeLogging();
    // Saved for the host that `Url` uses by default, so this request does carry the Authorization
    // header whose text the log is searched for.
    CAuthorizationInfo("user", "secret", "Orvalen_Token", "http://127.0.0.1").Save();
    std::string request;
    LoopbackServer server([&](LoopbackConnection& c) {
        request = c.ReadRequest();
        c.Write("HTTP/1.0 200 OK\r\n\r\nok");
    });
    auto t = Make(Url(server, "ov98-tokens/nph-identify"), Dest("online.tmp"));
    // The space becomes %20 and the pair ends with an ampersand: "B=x%20y&" is 8 bytes, the
    // Content-length expected below. The length counts the encoded form, not the 3 characters of
    // the value.
    t->fields.SetAt("B", "x y");
    t->request.m_pPostFields = &t->fields;
    EXPECT_EQ(Fetch(*t), (Report{NETVORA_XFER_END, 0}));
    EXPECT_EQ(request.substr(0, request.find("\r\n")), "POST /ov98-tokens/nph-identify HTTP/1.0");
    EXPECT_NE(request.find("\r\nContent-length: 8\r\n"), std::string::npos) << request;
    EXPECT_EQ(request.substr(request.find("\r\n\r\n") + 4), "B=x%20y&");
    EXPECT_NE(request.find("Authorization: Basic"), std::string::npos);
    // Logging ends before the log file is read back.
    logTerminateLogging();
    const std::string log = ReadFile(LogFile());
    // Shows that the log was really written; without it the two searches below would also pass on
    // an empty file.
    EXPECT_NE(log.find("Doing a POST"), std::string::npos);
    EXPECT_EQ(log.find("x%20y"), std::string::npos);
    EXPECT_EQ(log.find("dXNlcjpzZWNyZXQ="), std::string::npos);
    dlrSetLoggingType("0");
    // No Content-Length: the total stays unknown and the close ends the body.
    for (long total : t->totals)
        EXPECT_EQ(total, -1);
}

TEST_F(RawServerTest, CredentialsGoOnlyToTheHostTheyAreFor) {
    // Saved without a port, yet it applies to a request that names the server's port: the host
    // decides.
    CAuthorizationInfo("user", "secret", "Orvalen_Token", "http://127.0.0.1").Save();
    std::vector<std::string> requests;
    LoopbackServer server([&](LoopbackConnection& c) {
        requests.push_back(c.ReadRequest());
        c.Write("HTTP/1.0 200 OK\r\n\r\n");
    });
    auto mine = Make(Url(server, "a"), Dest("a"));
    EXPECT_EQ(Fetch(*mine), (Report{NETVORA_XFER_END, 0}));
    // The same server and port under another name. The credentials go by the name in the URL, not
    // by the address it leads to, so this request must carry none.
    auto other = Make(Url(server, "b", "localhost"), Dest("b"));
    EXPECT_EQ(Fetch(*other), (Report{NETVORA_XFER_END, 0}));
    // Stops the test here if a request is lacking, since both entries are indexed below.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].find("\r\nAuthorization: Basic dXNlcjpzZWNyZXQ=\r\n"), std::string::npos)
        << requests[0];
    EXPECT_EQ(requests[1].find("Authorization"), std::string::npos) << requests[1];
}

// Responses a server may send, and the one final report each must give.
struct Hostile {
    const char* name;
    std::vector<std::string> pieces; // written with a pause between them
    bool reset;                      // close with a reset after the pieces
    Report final;
    const char* body; // the destination afterwards; null: left as it was
};

// Each row of the table runs as a test of its own, with a new desktop, program folder and library,
// so no job or file carries over from one response to the next.
class HostileResponseTest : public TransferTest, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileResponseTest, EndsWithOneReportAndKeepsTheDestinationOnFailure) {
    const Hostile& h = GetParam();
    LoopbackServer server([&](LoopbackConnection& c) {
        c.ReadRequest();
        for (size_t i = 0; i < h.pieces.size(); ++i) {
            // The pause lets a piece arrive before the next is written, so that the client tends
            // to receive them separately. There is none before the first piece.
            if (i)
                c.Pause(30);
            c.Write(h.pieces[i]);
        }
        // The pause gives the client time to receive the pieces, as a reset may discard data not
        // yet read. Without a reset the handler just returns and the connection closes in the
        // ordinary way.
        if (h.reset) {
            c.Pause(30);
            c.Reset();
        }
    });
    // With old content in place, a failed transfer that empties or deletes the destination shows
    // up as well as one that overwrites it.
    WriteFile(HostDest("dest.bin"), "old");
    auto t = Make(Url(server, "x"), Dest("dest.bin"));
    EXPECT_EQ(Fetch(*t), h.final);
    EXPECT_EQ(t->FinalCount(), 1);
    EXPECT_EQ(ReadFile(HostDest("dest.bin")), h.body ? h.body : "old");
    EXPECT_EQ(TempFiles(), 0);
    // The library may report a begin only once the status is accepted, so for a 404 or 302 the
    // final report is also the first.
    if (h.final.major == NETVORA_SERVER_ERROR) {
        EXPECT_EQ(t->reports.size(), 1u) << "a failed status is no begin";
    }
}

// How a close is judged depends on what came before it. With no Content-Length it ends the body
// and the transfer succeeds; after 60 of 100 bytes it is REMOTE_CLOSED; before a complete head it
// is NO_HEADER, as is an answer that is not HTTP. A reset has its own code. A status of 100 is
// taken as a success and what follows its head is the body, while 302 fails and its Location is
// not followed.
const Hostile kHostile[] = {
    {"NotFound",
     {"HTTP/1.0 404 Not Found\r\nContent-Length: 9\r\n\r\nnot found"},
     false,
     {NETVORA_SERVER_ERROR, 404},
     nullptr},
    {"Redirect",
     {"HTTP/1.0 302 Found\r\nLocation: http://elsewhere/\r\n\r\n"},
     false,
     {NETVORA_SERVER_ERROR, 302},
     nullptr},
    {"Informational", {"HTTP/1.0 100 Continue\r\n\r\nabc"}, false, {NETVORA_XFER_END, 0}, "abc"},
    {"NoContentLength",
     {"HTTP/1.0 200 OK\r\n\r\n", "part one,", " part two"},
     false,
     {NETVORA_XFER_END, 0},
     "part one, part two"},
    {"ShortBody",
     {"HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string(60, 'b')},
     false,
     {NETVORA_REMOTE_ERROR, NETVORA_REMOTE_CLOSED},
     nullptr},
    {"LfOnlyHead",
     {"HTTP/1.0 200 OK\nContent-Length: 4\n\nbody"},
     false,
     {NETVORA_XFER_END, 0},
     "body"},
    {"CrLfSplitAcrossReads",
     {"HTTP/1.0 200 OK\r", "\nContent-Length: 5\r\n\r", "\nhello"},
     false,
     {NETVORA_XFER_END, 0},
     "hello"},
    {"CloseBeforeHead", {}, false, {NETVORA_REMOTE_ERROR, NETVORA_REMOTE_NO_HEADER}, nullptr},
    {"CloseInsideHead",
     {"HTTP/1.0 200 OK\r\nContent-"},
     false,
     {NETVORA_REMOTE_ERROR, NETVORA_REMOTE_NO_HEADER},
     nullptr},
    {"NotHttp",
     {"SSH-2.0-OpenSSH\r\n\r\n"},
     false,
     {NETVORA_REMOTE_ERROR, NETVORA_REMOTE_NO_HEADER},
     nullptr},
    {"ResetMidBody",
     {"HTTP/1.0 200 OK\r\nContent-Length: 100000\r\n\r\n" + std::string(5000, 'r')},
     true,
     {NETVORA_REMOTE_ERROR, NETVORA_REMOTE_RESET},
     nullptr},
};

// The row's name becomes part of the test's name, so it must be unique and hold only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Responses, HostileResponseTest, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RawServerTest, LastModifiedDatesTheFileInEachForm) {
    // The first three are the date forms HTTP allows, all naming the same second; the last cannot
    // be parsed and must not fail the transfer.
    const char* const forms[] = {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT",
                                 "Sun Nov  6 08:49:37 1994", "a date nobody wrote"};
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        LoopbackServer server([&](LoopbackConnection& c) {
            c.ReadRequest();
            c.Write(std::string("HTTP/1.0 200 OK\r\nLast-Modified: ") + form + "\r\n\r\ndated");
        });
        auto t = Make(Url(server, "d"), Dest("dated.bin"));
        EXPECT_EQ(Fetch(*t), (Report{NETVORA_XFER_END, 0}));
        struct stat st {};
        ASSERT_EQ(::stat(HostDest("dated.bin").c_str(), &st), 0);
        const bool kept = std::string(form).find("nobody") != std::string::npos;
        // Both sides are truth values. For a readable date the time must equal 784111777, so true
        // equals true; for the unreadable one it must differ, so false equals false.
        EXPECT_EQ(st.st_mtime == 784111777, !kept) << st.st_mtime;
    }
}

// A server that goes silent: the time-out ends the transfer, never a hang.
TEST_F(RawServerTest, StallsEndOnTheReceiveTimeOut) {
    // Settings are stored as text. It is set before the transfers start and is far shorter than
    // the server's wait below.
    dlrSaveNetvoraStrData("ReceiveTimeout", "300");
    for (bool midBody : {false, true}) {
        SCOPED_TRACE(midBody ? "mid-body" : "before the head");
        LoopbackServer server([&](LoopbackConnection& c) {
            c.ReadRequest();
            if (midBody)
                c.Write("HTTP/1.0 200 OK\r\nContent-Length: 50\r\n\r\nonly some");
            // Holds the connection open well past the time-out, so the end must come from the
            // client and not from a close, which would give another code.
            c.WaitForClose(3000);
        });
        auto t = Make(Url(server, "s"), Dest("stalled.bin"));
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Fetch(*t, 5000), (Report{NETVORA_REMOTE_ERROR, NETVORA_TIMEOUT}));
        // Less than the server's wait, which shows that the time-out ended the transfer.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        // Nothing was there before, so the 9 of 50 bytes received must not appear under the
        // destination's name.
        EXPECT_FALSE(std::filesystem::exists(HostDest("stalled.bin")));
        EXPECT_EQ(TempFiles(), 0);
    }
}

// A SOCKS server of our own: the request's bytes, a reply in pieces, and a
// server that goes before its whole reply.
TEST_F(RawServerTest, SocksReplyIsReadAsItComesAndACloseBeforeItFails) {
    for (bool whole : {true, false}) {
        SCOPED_TRACE(whole ? "reply in pieces" : "closed inside the reply");
        std::string socksRequest, httpRequest;
        LoopbackServer socks([&](LoopbackConnection& c) {
            // A SOCKS4 connect request: version 4, command 1, port, address, then a zero that ends
            // an empty user id. The port bytes 1f 90 are 31 * 256 + 144 = 8080 and 7f 00 00 01 is
            // 127.0.0.1.
            socksRequest = c.ReadBytes(9);
            // The first 2 bytes of the reply, with 5a for granted. The length is given because the
            // text starts with a zero byte, which would otherwise end it at once.
            c.Write(std::string("\0\x5a", 2));
            c.Pause(50);
            if (!whole)
                return; // closes after 2 of the 8 bytes
            // The other 6 of the 8 bytes. From here the connection is the tunnel, and this server
            // plays the web server at its far end too.
            c.Write(std::string(6, '\0'));
            httpRequest = c.ReadRequest();
            c.Write("HTTP/1.0 200 OK\r\n\r\ntunnelled");
        });
        // Type 2 selects the SOCKS server, as type 1 selects the HTTP proxy in `UseProxy`.
        dlrSetFirewallType(2);
        dlrSetSocksHost("127.0.0.1");
        dlrSetSocksHostPort(std::to_string(socks.port()).c_str());
        auto t = Make("http://127.0.0.1:8080/t", Dest("t.bin"));
        const Report r = Fetch(*t, 5000);
        EXPECT_EQ(socksRequest, std::string("\x04\x01\x1f\x90\x7f\0\0\x01\0", 9));
        if (whole) {
            EXPECT_EQ(r, (Report{NETVORA_XFER_END, 0}));
            EXPECT_EQ(httpRequest.substr(0, httpRequest.find("\r\n")), "GET /t HTTP/1.0");
            EXPECT_EQ(ReadFile(HostDest("t.bin")), "tunnelled");
        } else {
            // The granted code had already arrived, but a reply cut short counts as no access: the
            // client must wait for all 8 bytes before it sends its request.
            EXPECT_EQ(r, (Report{NETVORA_REMOTE_ERROR, NETVORA_REMOTE_NO_ACCESS}));
            EXPECT_EQ(t->FinalCount(), 1);
        }
    }
}

TEST_F(RawServerTest, RefusedConnectionIsARemoteError) {
    auto t = Make("http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/x", Dest("r"));
    EXPECT_EQ(Fetch(*t), (Report{NETVORA_REMOTE_ERROR, NETVORA_REMOTE_NO_ACCESS}));
    // The ending .invalid is reserved and never resolves. Only the major code is checked here.
    auto unknown = Make("http://no-such-host.invalid/x", Dest("r"));
    EXPECT_EQ(Fetch(*unknown).major, NETVORA_REMOTE_ERROR);
}

TEST_F(RawServerTest, DestinationWithoutFolderIsRefusedAtOnce) {
    auto t = Make("http://127.0.0.1:1/x", "C:\\OV01K7MS\\missing\\file");
    // The missing folder is found before a job is made, so the return value is the only answer: no
    // callback comes and nothing is left to release.
    EXPECT_EQ(Start(*t), NETVORA_DESTINATION_ERROR);
    EXPECT_TRUE(t->reports.empty());
    EXPECT_EQ(CIspWinsockApp::Get().JobCount(), 0u);
}

// Cancels from inside the job's own callback and from another window while
// the callback pumps messages: one 16470, nothing after it, and ASan sees no
// use of the job after it is gone.
TEST_F(RawServerTest, CancelInsideACallbackEndsOnceAndLeavesNoFile) {
    const std::string body(200000, 'c');
    // Sends 20000 of the 200000 bytes announced and then waits, so the transfer cannot finish by
    // itself before the cancel.
    LoopbackServer server([&](LoopbackConnection& c) {
        c.ReadRequest();
        c.Write("HTTP/1.0 200 OK\r\nContent-Length: 200000\r\n\r\n" + body.substr(0, 20000));
        c.WaitForClose(3000);
    });
    WriteFile(HostDest("keep.bin"), "old");
    for (bool fromWindow : {false, true}) {
        SCOPED_TRACE(fromWindow ? "from another window" : "from the callback");
        auto t = Make(Url(server, "big"), Dest("keep.bin"));
        HWND other =
            CreateWindow("STATIC", "stop", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        t->onCallback = [&](Transfer& me) {
            // Acts once, on the second report, the first progress after the begin. The cancel's
            // own report comes through this callback as well; without the test on the count and
            // the code it would start another cancel.
            if (me.reports.back().major != NETVORA_XFER_PROGRESS || me.reports.size() != 2)
                return;
            if (!fromWindow) {
                EXPECT_EQ(ispCancel(&me.request), NETVORA_SUCCESS);
                return;
            }
            // A stop button's timer, handled while the callback pumps.
            SetTimer(other, 7, 10, [](HWND h, UINT, UINT_PTR id, DWORD) {
                KillTimer(h, id);
                auto* req = reinterpret_cast<CRequestUrl*>(GetWindowLongPtr(h, GWLP_USERDATA));
                ispCancel(req);
            });
            // Must be set before the loop below runs, since that loop is what delivers the timer
            // and its procedure reads this value.
            SetWindowLongPtr(other, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&me.request));
            // A message loop nested in the callback: the job is cancelled and reports its end
            // while its own progress callback is still on the stack.
            RunUntil([&] { return me.Ended(); }, 3000);
        };
        EXPECT_EQ(Fetch(*t), (Report{NETVORA_XFER_CANCEL, 0}));
        // Gives late socket events and the release of the job time to run; a second final report
        // would show up here.
        Settle(200);
        EXPECT_EQ(t->FinalCount(), 1);
        EXPECT_EQ(t->reports.back(), (Report{NETVORA_XFER_CANCEL, 0}));
        EXPECT_EQ(ReadFile(HostDest("keep.bin")), "old");
        EXPECT_EQ(TempFiles(), 0);
        EXPECT_EQ(CIspWinsockApp::Get().JobCount(), 0u);
        // Checked apart from the job count: the cancelled job must be gone from the list and must
        // no longer count as a running transfer.
        EXPECT_EQ(CIspWinsockApp::Get().ActiveCount(), 0);
        DestroyWindow(other);
    }
}

TEST_F(RawServerTest, CancelOfAnEndedRequestChangesNothing) {
    LoopbackServer server([&](LoopbackConnection& c) {
        c.ReadRequest();
        c.Write("HTTP/1.0 200 OK\r\n\r\ndone");
    });
    auto t = Make(Url(server, "e"), Dest("e"));
    EXPECT_EQ(Fetch(*t), (Report{NETVORA_XFER_END, 0}));
    // The job is already released, yet the request and its entry still exist. The cancel finds
    // nothing to stop, returns success and adds no report; a null request is answered the same
    // way.
    EXPECT_EQ(ispCancel(&t->request), NETVORA_SUCCESS);
    EXPECT_EQ(ispCancel(nullptr), NETVORA_SUCCESS);
    EXPECT_EQ(t->FinalCount(), 1);
}

TEST_F(RawServerTest, HostTestAnswersForTheHostOrTheProxy) {
    // Never writes a byte: a completed connect is enough for the host to count as available.
    LoopbackServer server([](LoopbackConnection& c) { c.WaitForClose(2000); });
    EXPECT_EQ(ispIsHostAvailable("127.0.0.1", server.port()), NETVORA_CONNECTED);
    EXPECT_EQ(ispIsHostAvailable("127.0.0.1", UnusedLoopbackPort()), NETVORA_NOT_CONNECTED);
    // An empty or null name is answered with a code of its own, distinct from a host that cannot
    // be reached.
    EXPECT_EQ(ispIsHostAvailable("", 80), NETVORA_HOSTNAME_REQUIRED);
    EXPECT_EQ(ispIsHostAvailable(nullptr, 80), NETVORA_HOSTNAME_REQUIRED);
    // Behind a proxy only the proxy is asked, whatever the host.
    UseProxy(server.port());
    EXPECT_EQ(ispIsHostAvailable("no-such-host.invalid", 80), NETVORA_CONNECTED);
}

TEST_F(RawServerTest, HostTestGivesUpOnAHostThatNeverAnswers) {
    dlrSaveNetvoraStrData("ConnectTimeout", "200");
    // A port where a connect neither succeeds nor is refused, so that only the time-out can end
    // it.
    StalledListener stalled;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ispIsHostAvailable("127.0.0.1", stalled.port()), NETVORA_NOT_CONNECTED);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // A transfer's connect is bounded the same way.
    auto t = Make("http://127.0.0.1:" + std::to_string(stalled.port()) + "/x", Dest("x"));
    // A connect that runs out of time is reported as TIMEOUT, while a refused one gives NO_ACCESS.
    EXPECT_EQ(Fetch(*t, 5000), (Report{NETVORA_REMOTE_ERROR, NETVORA_TIMEOUT}));
}

TEST_F(RawServerTest, HostTestAnswersAtOnceWhileATransferRuns) {
    // Reads the request and never answers, which keeps the transfer running during the host test.
    LoopbackServer server([](LoopbackConnection& c) {
        c.ReadRequest();
        c.WaitForClose(3000);
    });
    auto t = Make(Url(server, "slow"), Dest("slow"));
    ASSERT_EQ(Start(*t), NETVORA_SUCCESS);
    // This name cannot resolve, so the answer can only come from the running transfer, which is
    // taken as proof of a connection.
    EXPECT_EQ(ispIsHostAvailable("no-such-host.invalid", 80), NETVORA_CONNECTED);
    EXPECT_EQ(ispCancel(&t->request), NETVORA_SUCCESS);
    // No message loop runs between the cancel and this check, so the cancel must deliver its
    // report before it returns.
    EXPECT_EQ(t->Final(), (Report{NETVORA_XFER_CANCEL, 0}));
    // Cancelled, it no longer counts: the host is tested again.
    EXPECT_EQ(ispIsHostAvailable("127.0.0.1", UnusedLoopbackPort()), NETVORA_NOT_CONNECTED);
}

} // namespace
} // namespace ov::testing
