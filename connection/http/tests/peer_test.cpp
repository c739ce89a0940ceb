// Transfers against real servers on loopback: nginx as the origin, tinyproxy
// as the HTTP proxy, dante as the SOCKS server.
#include "connection/http/tests/transfer_fixture.h"
#include "connection/manager/AuthorizationInfo.h"
#include "testing/http_peers.h"
#include "testing/loopback_server.h"

#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

namespace ov::testing {
namespace {

// The same n and seed give the same bytes, so a failure can be repeated. Each byte is the low
// eight bits of one draw, so zeros and line ends can occur as well.
std::string Bytes(size_t n, unsigned seed) {
    std::mt19937 r(seed);
    std::string s(n, '\0');
    for (char& c : s)
        c = static_cast<char>(r());
    return s;
}

// Each test gets its own origin server in a temporary folder; where nginx is missing, the skip in
// SetUp keeps the test body from running.
class PeerTest : public TransferTest {
protected:
    void SetUp() override {
        TransferTest::SetUp();
        if (!ProgramThere(kNginxProgram))
            GTEST_SKIP() << "nginx-light is not installed (scripts/deps.d/http.txt)";
        origin = std::make_unique<NginxPeer>(m_origin.path(), "user", "secret");
        ASSERT_TRUE(origin->started()) << ReadFile(m_origin / "logs/error.log");
    }
    // An object of the origin, dated.
    std::string Put(const std::string& name, const std::string& bytes) {
        const std::string path = origin->www() + "/" + name;
        // The stream is a temporary, closed at the end of this statement; were it still open, its
        // flush on closing would overwrite the time that utime sets.
        std::ofstream(path, std::ios::binary) << bytes;
        utimbuf t{784111777, 784111777};
        ::utime(path.c_str(), &t);
        return "http://127.0.0.1:" + std::to_string(origin->port()) + "/" + name;
    }

    std::unique_ptr<NginxPeer> origin;
    TempDir m_origin;
    TempDir m_peer;
};

// Peers choose a free port and bind it later, so a listener found there
// counts only when the peer itself holds it.
TEST(PeerPort, AListenerCountsOnlyForTheProcessThatHoldsIt) {
    LoopbackServer server([](LoopbackConnection&) {});
    EXPECT_TRUE(ListenerBelongsTo(::getpid(), server.port()));
    // A live process that listens on nothing: the port is in use, but not by this one.
    ChildProcess sleeper("/bin/sleep", {"30"});
    EXPECT_FALSE(ListenerBelongsTo(sleeper.pid(), server.port()));
    EXPECT_FALSE(ListenerBelongsTo(::getpid(), UnusedLoopbackPort()));
}

TEST_F(PeerTest, OriginObjectsArriveWholeAndDated) {
    // The sizes run from 102400 to 10485760 bytes; even the smallest would fill more than twelve
    // receive buffers of 8196 bytes, so the body has to be put together from many pieces.
    for (size_t size : {size_t{100} * 1024, size_t{1024} * 1024, size_t{10} * 1024 * 1024}) {
        SCOPED_TRACE(size);
        const std::string bytes = Bytes(size, static_cast<unsigned>(size));
        auto t = Make(Put("obj" + std::to_string(size), bytes), Dest("obj.bin"));
        EXPECT_EQ(Fetch(*t, 60000), (Report{NETVORA_XFER_END, 0}));
        EXPECT_EQ(t->reports.front(), (Report{NETVORA_XFER_BEGIN, 200}));
        EXPECT_EQ(t->entry->m_lTotalBytes, static_cast<long>(size));
        // Compared inside EXPECT_TRUE so that a mismatch does not print megabytes of binary data.
        EXPECT_TRUE(ReadFile(HostDest("obj.bin")) == bytes);
        struct stat st {};
        ASSERT_EQ(::stat(HostDest("obj.bin").c_str(), &st), 0);
        // The local file must carry the origin's modification time, the value Put sets, not the
        // time of the download.
        EXPECT_EQ(st.st_mtime, 784111777);
    }
}

TEST_F(PeerTest, BasicAuthorisationOpensThePrivateFolderOfItsHostOnly) {
    CAuthorizationInfo("user", "secret", "Orvalen_Token", "http://127.0.0.1").Save();
    Put("private/token.dat", "the token");
    const std::string port = std::to_string(origin->port());
    auto mine = Make("http://127.0.0.1:" + port + "/private/token.dat", Dest("token.dat"));
    EXPECT_EQ(Fetch(*mine), (Report{NETVORA_XFER_END, 0}));
    EXPECT_EQ(ReadFile(HostDest("token.dat")), "the token");
    auto other = Make("http://localhost:" + port + "/private/token.dat", Dest("other.dat"));
    EXPECT_EQ(Fetch(*other), (Report{NETVORA_SERVER_ERROR, 401}));
    // Saves another password for the same realm and host; the 401 shows that the newly saved
    // record is the one used.
    CAuthorizationInfo("user", "wrong", "Orvalen_Token", "http://127.0.0.1").Save();
    auto wrong = Make("http://127.0.0.1:" + port + "/private/token.dat", Dest("other.dat"));
    EXPECT_EQ(Fetch(*wrong), (Report{NETVORA_SERVER_ERROR, 401}));
}

TEST_F(PeerTest, ThroughTheHttpProxy) {
    if (!ProgramThere(kTinyproxyProgram))
        GTEST_SKIP() << "tinyproxy is not installed";
    TinyproxyPeer proxy(m_peer.path());
    ASSERT_TRUE(proxy.started());
    UseProxy(proxy.port());
    const std::string bytes = Bytes(300000, 3);
    auto t = Make(Put("proxied.bin", bytes), Dest("proxied.bin"));
    EXPECT_EQ(Fetch(*t, 30000), (Report{NETVORA_XFER_END, 0}));
    EXPECT_TRUE(ReadFile(HostDest("proxied.bin")) == bytes);
    auto missing = Make("http://127.0.0.1:" + std::to_string(origin->port()) + "/none", Dest("n"));
    EXPECT_EQ(Fetch(*missing), (Report{NETVORA_SERVER_ERROR, 404}));
}

TEST_F(PeerTest, ProxyWithoutItsUpstreamAnswersBadGateway) {
    if (!ProgramThere(kTinyproxyProgram))
        GTEST_SKIP() << "tinyproxy is not installed";
    // The proxy is told to pass requests on to a port where nothing listens, so the 502 is its
    // own; the origin itself is up and has the object.
    TinyproxyPeer proxy(m_peer.path(), UnusedLoopbackPort());
    ASSERT_TRUE(proxy.started());
    UseProxy(proxy.port());
    auto t = Make(Put("x.bin", "x"), Dest("x.bin"));
    EXPECT_EQ(Fetch(*t, 30000), (Report{NETVORA_SERVER_ERROR, 502}));
}

TEST_F(PeerTest, ThroughTheSocksServerGrantedAndRefused) {
    if (!ProgramThere(kDanteProgram))
        GTEST_SKIP() << "dante-server is not installed";
    DantePeer socks(m_peer.path(), origin->port());
    ASSERT_TRUE(socks.started()) << ReadFile(m_peer / "danted.log");
    // Type 2 is the value for which CTcpIp connects to the SOCKS server instead of the host.
    dlrSetFirewallType(2);
    dlrSetSocksHost("127.0.0.1");
    dlrSetSocksHostPort(std::to_string(socks.port()).c_str());
    const std::string bytes = Bytes(500000, 5);
    auto t = Make(Put("socks.bin", bytes), Dest("socks.bin"));
    EXPECT_EQ(Fetch(*t, 30000), (Report{NETVORA_XFER_END, 0}));
    EXPECT_TRUE(ReadFile(HostDest("socks.bin")) == bytes);
    // Any other port is refused by the server's rules.
    LoopbackServer elsewhere([](LoopbackConnection& c) { c.WaitForClose(2000); });
    // A listener is really there, so a dead port cannot explain the failure; CTcpIp queues a
    // refusal by the SOCKS server as NETVORA_REMOTE_NO_ACCESS.
    auto refused = Make("http://127.0.0.1:" + std::to_string(elsewhere.port()) + "/x", Dest("r"));
    EXPECT_EQ(Fetch(*refused, 30000), (Report{NETVORA_REMOTE_ERROR, NETVORA_REMOTE_NO_ACCESS}));
    EXPECT_EQ(TempFiles(), 0);
}

} // namespace
} // namespace ov::testing
