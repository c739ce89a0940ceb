// Sockets against a loopback peer of the test's own: the events arrive as
// Winsock says them, through the message loop.
#include "platform/kernel/clock.h"
#include "platform/net/afxsock.h"
#include "platform/screen/headless_screen.h"
#include "platform/user/desktop.h"
#include "platform/user/winuser.h"

#include <gtest/gtest.h>

#include "testing/loopback_server.h"
#include "testing/message_pump.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using ov::testing::LoopbackConnection;
using ov::testing::LoopbackServer;

// Checks the socket classes from outside, against peers on the loopback interface. Recorder notes
// each callback in order, and its receive callback reads at most four bytes, so the tests can
// count how often an event is repeated. The fixture starts Winsock and resets the user layer
// around each test. Since events arrive only as messages, a test must pump through PumpUntil
// before it looks at what was recorded.
class Recorder : public CAsyncSocket {
public:
    std::vector<std::string> events;
    std::string received;
    int connectError = -1;

protected:
    void OnConnect(int e) override {
        connectError = e;
        events.push_back("connect");
    }
    void OnSend(int) override { events.push_back("send"); }
    void OnReceive(int) override {
        events.push_back("receive");
        char buf[4];
        const int n = Receive(buf, sizeof buf);
        if (n > 0)
            received.append(buf, static_cast<size_t>(n));
    }
    void OnClose(int e) override { events.push_back("close " + std::to_string(e)); }
};

class WinsockTest : public ::testing::Test {
protected:
    void SetUp() override {
        pl::SetScreen(std::make_unique<pl::HeadlessScreen>(640, 480));
        pl::user::Reset();
        pl::clock::UseVirtual(false);
        WSADATA d;
        ASSERT_EQ(WSAStartup(MAKEWORD(1, 1), &d), 0);
    }
    void TearDown() override {
        WSACleanup();
        pl::user::Reset();
    }
    // Runs the message loop until the condition holds or the limit is reached; the tests assert
    // the result, so an event that never comes fails the test instead of hanging it.
    static bool PumpUntil(const std::function<bool()>& done) {
        return ov::testing::PumpMessagesUntil(done, 5000);
    }
};

TEST_F(WinsockTest, EventsComeInWinsockOrderAndCloseAfterTheData) {
    // Ten bytes read four at a time: one read event per receive, and the
    // close only once everything is read.
    LoopbackServer server([](LoopbackConnection& c) {
        c.Pause(100);
        c.Write("0123456789");
    });
    Recorder s;
    ASSERT_TRUE(s.Create());
    // False here is the normal start of a non-blocking connect; the error checked next tells it
    // from a real failure.
    EXPECT_FALSE(s.Connect("127.0.0.1", static_cast<UINT>(server.port())));
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAEWOULDBLOCK);
    // Ready posts FD_CONNECT and FD_WRITE in the same pass, which gives the first two entries
    // their fixed order.
    ASSERT_TRUE(PumpUntil([&] { return s.events.size() >= 2; }));
    EXPECT_EQ(s.connectError, 0);
    EXPECT_EQ(s.events[0], "connect");
    EXPECT_EQ(s.events[1], "send");
    // Matches by prefix, because the recorded text also carries the error number. The list already
    // has two entries, so back() is valid.
    ASSERT_TRUE(PumpUntil([&] { return s.events.back().rfind("close", 0) == 0; }));
    EXPECT_EQ(s.received, "0123456789");
    // Ten bytes through a four-byte buffer take reads of 4, 4 and 2, and each read arms the next
    // FD_READ.
    EXPECT_EQ(std::count(s.events.begin(), s.events.end(), "receive"), 3);
    EXPECT_EQ(s.events.back(), "close 0");
}

TEST_F(WinsockTest, RefusedConnectIsSaidWithItsError) {
    const int port = ov::testing::UnusedLoopbackPort();
    Recorder s;
    ASSERT_TRUE(s.Create());
    s.Connect("127.0.0.1", static_cast<UINT>(port));
    ASSERT_TRUE(PumpUntil([&] { return !s.events.empty(); }));
    // The whole list is compared, so a failed connect must bring neither a send event nor a close.
    EXPECT_EQ(s.events, std::vector<std::string>{"connect"});
    EXPECT_EQ(s.connectError, WSAECONNREFUSED);
}

TEST_F(WinsockTest, UnknownHostFailsAtOnce) {
    Recorder s;
    ASSERT_TRUE(s.Create());
    // The .invalid domain is reserved and never resolves, so the failure comes from the name
    // lookup, before any connect begins.
    EXPECT_FALSE(s.Connect("no-such-host.invalid", 80));
    EXPECT_EQ(CAsyncSocket::GetLastError(), WSAHOST_NOT_FOUND);
    // Both sides are in network order: on a little-endian host the value is 0x0100007F.
    EXPECT_EQ(inet_addr("127.0.0.1"), htonl(0x7f000001));
    EXPECT_EQ(inet_addr("not an address"), INADDR_NONE);
}

TEST_F(WinsockTest, BlockingConnectEndsOnItsTimeOut) {
    // The peer keeps its end open until the client closes, so the connection cannot end early from
    // its side.
    LoopbackServer server([](LoopbackConnection& c) { c.WaitForClose(); });
    CSocket s;
    ASSERT_TRUE(s.Create());
    // Unlike the asynchronous class above, CSocket waits inside Connect and returns true only when
    // the connection stands.
    EXPECT_TRUE(s.Connect("127.0.0.1", static_cast<UINT>(server.port())));
    s.Close();
    CSocket never;
    ASSERT_TRUE(never.Create());
    // A timer in the loop cancels the call, as the host test's give-up timer does.
    UINT_PTR t = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {});
    never.SetTimeOut(100);
    ov::testing::StalledListener stalled;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(never.Connect("127.0.0.1", static_cast<UINT>(stalled.port())));
    // The wide margin allows for a slow machine, yet is far below the host's own connect time-out,
    // so it shows that the limit set on the socket ended the call.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    KillTimer(nullptr, t);
    const int err = CAsyncSocket::GetLastError();
    EXPECT_EQ(err, WSAETIMEDOUT);
}

} // namespace
