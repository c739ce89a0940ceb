// The session folder's checks, the request layout, and refusing other users.
#include "platform/base/errors.h"
#include "platform/kernel/src/session.h"
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pl::session;

namespace {

// Starts with a 0700 folder that passes, then spoils one condition at a time, so that each refusal
// has a single cause.
TEST(SessionFolderTest, OnlyAFolderOfThisUserClosedToOthersIsPrivate) {
    ov::testing::TempDir t;
    std::string dir = t / "f";
    ASSERT_EQ(::mkdir(dir.c_str(), 0700), 0);
    std::string why;
    EXPECT_TRUE(IsPrivateFolder(dir, &why)) << why;
    // Group access, access for others, both together, and both with the sticky bit, which excuses
    // nothing.
    for (mode_t mode : {0750, 0705, 0777, 01777}) {
        ::chmod(dir.c_str(), mode);
        EXPECT_FALSE(IsPrivateFolder(dir, &why)) << std::oct << mode;
        EXPECT_NE(why.find("others may enter"), std::string::npos) << why;
    }
    ::chmod(dir.c_str(), 0700);
    // The link leads to a folder that would pass, so the check has to look at the link itself and
    // not follow it.
    std::string link = t / "link";
    ASSERT_EQ(::symlink(dir.c_str(), link.c_str()), 0);
    EXPECT_FALSE(IsPrivateFolder(link, &why));
    EXPECT_EQ(why, "it is a link");
    ov::testing::WriteHostFile(t / "file", "x");
    EXPECT_FALSE(IsPrivateFolder(t / "file", &why));
    // Only root can give a folder away. The mode is back at 0700 by now, so the owner is the one
    // thing wrong.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(dir.c_str(), 4242, 4242), 0);
        EXPECT_FALSE(IsPrivateFolder(dir, &why));
        EXPECT_EQ(why, "it belongs to user 4242");
    }
    // The test's own session folder is made private.
    ASSERT_FALSE(Folder().empty());
    EXPECT_TRUE(IsPrivateFolder(Folder(), nullptr));
}

TEST(WireTest, AReaderNeverReadsPastItsBytes) {
    Writer w;
    // The bytes differ from one another, so a swapped or misplaced byte would show in the values
    // compared below.
    w.U8(1).U16(0x0203).U32(0x04050607).U64(0x08090A0B0C0D0E0Full).Str("abc");
    Bytes b = w.Take();
    Reader r(b);
    uint8_t a8;
    uint16_t a16;
    uint32_t a32;
    uint64_t a64;
    std::string s;
    ASSERT_TRUE(r.U8(a8) && r.U16(a16) && r.U32(a32) && r.U64(a64) && r.Str(s));
    EXPECT_EQ(a16, 0x0203);
    EXPECT_EQ(a64, 0x08090A0B0C0D0E0Full);
    EXPECT_EQ(s, "abc");
    EXPECT_TRUE(r.AtEnd());
    EXPECT_FALSE(r.U8(a8));
    // A string whose length runs past the end, or past the limit, fails and stays failed.
    for (uint32_t n : {4u, 0xFFFFFFFFu, static_cast<uint32_t>(kMaxString + 1)}) {
        // Three bytes follow the length: 4 asks for one too many, and 0xFFFFFFFF would wrap around
        // if added to a 32-bit offset.
        Writer bad;
        bad.U32(n).Raw("xyz", 3);
        Reader br(bad.bytes());
        EXPECT_FALSE(br.Str(s)) << n;
        EXPECT_FALSE(br.ok());
        // Three bytes followed the length, yet even a one-byte read is refused once the reader has
        // failed.
        EXPECT_FALSE(br.U8(a8));
    }
}

TEST(SessionRequestTest, MalformedPacketsAreRefused) {
    SetHandler(0x7F00, [](Reader& r, Writer& out) {
        std::string s;
        // AtEnd makes bytes left over after the string an error too; returning false is what turns
        // into a refused reply.
        if (!r.Str(s) || !r.AtEnd())
            return false;
        out.Str(s + "!");
        return true;
    });
    // Builds a request: an 8-byte head of magic (4), operation (2) and flags (2), then the body.
    // Flag 1 asks for a reply; without it the packet is one-way.
    auto packet = [](uint32_t magic, uint16_t op, uint16_t flags, const Bytes& body) {
        Writer w;
        w.U32(magic).U16(op).U16(flags).Raw(body.data(), body.size());
        return w.Take();
    };
    Writer hi;
    hi.Str("hi");
    Bytes reply;
    Bytes good = packet(0x3158564F, 0x7F00, 1, hi.bytes());
    ASSERT_TRUE(AnswerPacket(good.data(), good.size(), reply));
    // A reply has a 6-byte head, with 0 for success or 1 for refused in byte 4, and then whatever
    // the handler wrote.
    Reader r(reply.data() + 6, reply.size() - 6);
    std::string s;
    EXPECT_TRUE(r.Str(s));
    EXPECT_EQ(s, "hi!");
    EXPECT_EQ(reply[4], 0);
    // Refused: an unknown request, a bad body; no answer: another magic, a short packet, one-way.
    for (const Bytes& p :
         {packet(0x3158564F, 0x7F01, 1, hi.bytes()), packet(0x3158564F, 0x7F00, 1, Bytes{1, 2})}) {
        ASSERT_TRUE(AnswerPacket(p.data(), p.size(), reply));
        // A refusal is the head alone, with no body.
        EXPECT_EQ(reply.size(), 6u);
        EXPECT_EQ(reply[4], 1);
    }
    for (const Bytes& p : {packet(0x12345678, 0x7F00, 1, hi.bytes()), Bytes{0x4F, 0x56},
                           packet(0x3158564F, 0x7F00, 0, hi.bytes())})
        EXPECT_FALSE(AnswerPacket(p.data(), p.size(), reply));
}

// A process of another user: connects to path as root would (the folder is
// root's) but with the other user's credentials, and asks for a ping.
// 0: nothing answered, 1: answered, 2: could not connect.
int PingAsAnotherUser(const std::string& path) {
    pid_t pid = ::fork();
    if (pid == 0) {
        // The group goes first, because it could not be changed once the user is no longer root.
        // The saved id stays 0, which is what permits the setfsuid(0) that follows: file access is
        // then root's, while the effective ids the server sees are 4242.
        if (::setresgid(4242, 4242, 0) != 0 || ::setresuid(4242, 4242, 0) != 0)
            ::_exit(3);
        ::setfsuid(0);
        int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
            ::_exit(2);
        Writer w;
        w.U32(0x3158564F).U16(kPing).U16(1);
        ::send(fd, w.bytes().data(), w.bytes().size(), 0);
        // recv gives 0 when the server closes the connection without a reply, so that case exits
        // with 0 and a reply with 1.
        char buf[64];
        ::_exit(::recv(fd, buf, sizeof buf, 0) > 0 ? 1 : 0);
    }
    // A pidfd turns readable when its process ends, so one poll can watch both the child and the
    // server's descriptor. This process is the server, so it has to go on serving while the child
    // waits or the child would never finish.
    int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    for (;;) {
        pollfd fds[2] = {{pidfd, POLLIN, 0}, {ServeFd(), POLLIN, 0}};
        ::poll(fds, 2, 20000);
        if (fds[1].revents)
            ServePending();
        if (fds[0].revents)
            break;
    }
    ::close(pidfd);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // -1 means the child did not exit by itself, which keeps it apart from the codes 0 to 3.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// CPU ticks a process has used (user and system).
long CpuTicks(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    FILE* f = std::fopen(path, "r");
    if (!f)
        return -1;
    char buf[1024] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, f);
    std::fclose(f);
    buf[n] = 0;
    // The program name stands in parentheses and may itself hold spaces or a closing one, so
    // fields are counted from the last. p + 2 is the state, field 3; eleven fields are skipped to
    // reach user and system time, fields 14 and 15.
    const char* p = std::strrchr(buf, ')');
    long utime = 0, stime = 0;
    if (!p || std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &utime,
                          &stime) != 2)
        return -1;
    return utime + stime;
}

// A forked server allowed 256 descriptors faces 2000 connections that send nothing. It must still
// answer a ping, and must not burn processor time polling callers it has no room to accept.
TEST(SessionServerTest, ThousandsOfIdleConnectionsNeitherSpinNorShutOutOtherCallers) {
    rlimit lim{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &lim), 0);
    // Room for the 2000 idle sockets and the descriptors the test holds besides.
    const rlim_t want = 2300;
    if (lim.rlim_max != RLIM_INFINITY && lim.rlim_max < want)
        GTEST_SKIP() << "the descriptor limit is below " << want;
    const rlimit old = lim;
    lim.rlim_cur = want;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lim), 0);
    // The pipe brings the server's socket path to the parent. It is written after Listen has
    // succeeded, so the parent's read also waits until the server can be reached.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t server = ::fork();
    if (server == 0) {
        // Fewer descriptors than there are callers: accepting them all would fail.
        rlimit small{256, 256};
        ::setrlimit(RLIMIT_NOFILE, &small);
        // If this fails, the child's exit closes its end of the pipe and the parent's read returns
        // 0 instead of hanging, provided the parent has closed its own write end.
        if (!Listen())
            ::_exit(2);
        const std::string path = OwnSocket();
        [[maybe_unused]] ssize_t w = ::write(ready[1], path.c_str(), path.size());
        ::close(ready[1]);
        // The child stays in this loop until it is killed, so it never runs on into the rest of
        // the test.
        for (;;) {
            pollfd p{ServeFd(), POLLIN, 0};
            ::poll(&p, 1, 1000);
            ServePending();
        }
    }
    // A destructor does the cleaning up because a failed ASSERT returns early, which would
    // otherwise leave the server running.
    struct Reaped {
        pid_t pid;
        ~Reaped() {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } reaped{server};
    ::close(ready[1]);
    char path[256] = {};
    ASSERT_GT(::read(ready[0], path, sizeof path - 1), 0);
    ::close(ready[0]);
    std::vector<int> idle;
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    ASSERT_LT(std::strlen(path), sizeof a.sun_path);
    std::memcpy(a.sun_path, path, std::strlen(path) + 1);
    for (int i = 0; i < 2000; ++i) {
        int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
        ASSERT_GE(fd, 0);
        // A full backlog is the server at work: wait for room.
        int tries = 0;
        while (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 && tries++ < 2000)
            ::usleep(1000);
        idle.push_back(fd);
    }
    ::usleep(200000);
    // Taken after a short pause, so the work of the connection burst is mostly kept out of the
    // measurement.
    const long before = CpuTicks(server);
    EXPECT_EQ(Call(Peer{path, static_cast<DWORD>(server)}, kPing, {}, nullptr, 5000), Status::Ok);
    ::usleep(1000000);
    const long used = CpuTicks(server) - before;
    // Rules out the -1 of an unreadable stat file, which would make the difference meaningless. At
    // 100 ticks a second the limit below is 20 ticks.
    EXPECT_GE(before, 0);
    // Idle: well under a fifth of one processor over the second.
    EXPECT_LT(used, ::sysconf(_SC_CLK_TCK) / 5);
    EXPECT_EQ(Call(Peer{path, static_cast<DWORD>(server)}, kPing, {}, nullptr, 5000), Status::Ok);
    for (int fd : idle)
        ::close(fd);
    ::setrlimit(RLIMIT_NOFILE, &old);
}

TEST(SessionPeerTest, AnotherUsersProcessAndSocketAreRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    ASSERT_TRUE(Listen());
    // 0 says the connection was made but got no answer; a failure to connect would have given 2
    // and proved nothing about the refusal.
    EXPECT_EQ(PingAsAnotherUser(OwnSocket()), 0) << "its connection is closed unread";

    // A socket in the folder that someone else owns is never spoken to.
    std::string fake = Folder() + "/w-1-0123456789abcdef.sock";
    // This socket listens but nothing accepts from it, so a connection can wait in its backlog and
    // no reply ever comes.
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", fake.c_str());
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(::listen(fd, 4), 0);
    ASSERT_EQ(::chown(fake.c_str(), 4242, 4242), 0);
    EXPECT_EQ(Call(Peer{fake, 1}, kPing, {}, nullptr, 1000), Status::Refused);
    ASSERT_EQ(::chown(fake.c_str(), 0, 0), 0);
    // The same socket, given back to root, is spoken to and merely stays silent, so the refusal
    // above came from its owner alone.
    EXPECT_EQ(Call(Peer{fake, 1}, kPing, {}, nullptr, 100), Status::TimedOut) << "as a control";
    ::close(fd);
    // Closing the descriptor leaves the socket's file behind with no listener; the call finds it
    // dead and takes the file away.
    EXPECT_EQ(Call(Peer{fake, 1}, kPing, {}, nullptr, 1000), Status::Gone);
    EXPECT_NE(::access(fake.c_str(), F_OK), 0) << "a refused socket is a dead one's: removed";
}

} // namespace
