#pragma once
// A TCP server of a test's own on 127.0.0.1 at a free port. Each connection
// it accepts is handed to the test's script on the server's thread, which
// reads what the client sent and answers byte for byte: late, in pieces,
// with a reset, or not at all. Every wait is bounded.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ov::testing {

class LoopbackConnection {
public:
    explicit LoopbackConnection(int fd) : m_fd(fd) {}
    ~LoopbackConnection();
    LoopbackConnection(const LoopbackConnection&) = delete;
    LoopbackConnection& operator=(const LoopbackConnection&) = delete;

    // Reads until an HTTP head and the body its Content-length announces are
    // in, the peer closes, or timeoutMs passes; answers what came.
    std::string ReadRequest(int timeoutMs = 5000);
    // Exactly n bytes (fewer on close or time-out).
    std::string ReadBytes(size_t n, int timeoutMs = 5000);
    bool Write(const std::string& bytes);
    void Pause(int ms);
    // Waits until the peer closes or timeoutMs passes; true when it closed.
    bool WaitForClose(int timeoutMs = 5000);
    // Closes with a reset instead of an orderly close.
    void Reset();
    void Close();

private:
    int m_fd;
};

class LoopbackServer {
public:
    using Script = std::function<void(LoopbackConnection&)>;
    // Serves connections one after the other with the script.
    explicit LoopbackServer(Script script);
    // Stops accepting, waits for the script in hand (each of its waits is bounded).
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return m_port; }
    int accepted() const;

private:
    void Serve();

    Script m_script;
    int m_listen = -1;
    int m_stop[2] = {-1, -1};
    int m_port = 0;
    mutable std::mutex m_lock;
    int m_accepted = 0;
    struct Thread;
    std::unique_ptr<Thread> m_thread;
};

// A listener whose queue is full and that never accepts: a connect to it
// neither succeeds nor fails until the client gives up.
class StalledListener {
public:
    StalledListener();
    ~StalledListener();
    StalledListener(const StalledListener&) = delete;
    StalledListener& operator=(const StalledListener&) = delete;
    int port() const { return m_port; }

private:
    int m_listen = -1;
    std::vector<int> m_fillers;
    int m_port = 0;
};

// True once something accepts connections on the port of 127.0.0.1 (at most ms).
bool WaitForListener(int port, int ms = 5000);

// A port on 127.0.0.1 where nothing listens (as far as can be told).
int UnusedLoopbackPort();

// True when the listening socket on the port of 127.0.0.1 belongs to the
// process or one of its descendants: another test's server may have taken
// a port chosen free a moment before.
bool ListenerBelongsTo(int pid, int port);

} // namespace ov::testing
