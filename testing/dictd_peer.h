#pragma once
// dictd as the dictionary's peer in tests and benchmarks: a server of its
// own on 127.0.0.1 over one dictd database, with its configuration, log and
// pid file in a folder the caller owns, and a client that asks DEFINE.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "testing/child_process.h"
#include "testing/loopback_server.h"

namespace ov::testing {

inline constexpr const char* kDictdProgram = "/usr/sbin/dictd";

class DictdPeer {
public:
    // base: the database without ".index"; folder: where its files go.
    DictdPeer(const std::string& base, const std::string& folder) {
        m_port = FreePort();
        // Started as root, dictd reads its files and writes its log as the
        // user dictd: the folder is opened to it, the log folder made its own.
        ::chmod(folder.c_str(), 0755);
        const std::string state = folder + "/state";
        ::mkdir(state.c_str(), 0755);
        if (::geteuid() == 0)
            if (const passwd* user = ::getpwnam("dictd"))
                if (::chown(state.c_str(), user->pw_uid, user->pw_gid) != 0)
                    return;
        const std::string conf = folder + "/dictd.conf";
        std::ofstream(conf) << "access { allow * }\n"
                            << "database peer {\n  data \"" << base << ".dict.dz\"\n  index \""
                            << base << ".index\"\n}\n";
        // A port chosen free may be another test's server by the time ours
        // binds: only a listener of our own child counts.
        for (int attempt = 0; attempt < 5 && m_fd < 0; ++attempt) {
            if (attempt)
                m_port = FreePort();
            m_server = std::make_unique<ChildProcess>(
                kDictdProgram,
                std::vector<std::string>{"-c", conf, "-p", std::to_string(m_port), "--listen-to",
                                         "127.0.0.1", "-d", "nodetach", "-l", "none", "-f", "-L",
                                         state + "/dictd.log", "--pid-file", state + "/dictd.pid",
                                         "--delay", "600"});
            bool ours = false;
            for (int i = 0; i < 200 && !ours && !m_server->Ended(); ++i) {
                ours = ListenerBelongsTo(m_server->pid(), m_port);
                if (!ours)
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            // Ready once it takes a connection and greets it.
            for (int i = 0; ours && i < 200 && !Reconnect(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        m_bStarted = m_fd >= 0;
    }
    ~DictdPeer() {
        if (m_fd >= 0) {
            Send("QUIT\r\n");
            ::close(m_fd);
        }
    }
    DictdPeer(const DictdPeer&) = delete;
    DictdPeer& operator=(const DictdPeer&) = delete;

    bool Ready() const { return m_bStarted; }
    // The definitions dictd gives for the word, text as stored (line feeds,
    // no protocol dots); empty when it has none. bytes: what came back.
    std::vector<std::string> Define(const std::string& word, size_t* bytes = nullptr) {
        // dictd ends a connection after a number of queries: a new one
        // goes on where it stopped.
        if (m_fd < 0 && !Reconnect())
            return {};
        std::string quoted = "\"";
        for (char c : word) {
            if (c == '"' || c == '\\')
                quoted.push_back('\\');
            quoted.push_back(c);
        }
        quoted.push_back('"');
        Send("DEFINE peer " + quoted + "\r\n");
        std::vector<std::string> out;
        size_t got = 0;
        for (;;) {
            const std::string line = ReadLine();
            got += line.size() + 2;
            if (line.empty() && m_fd < 0)
                break;
            if (line.rfind("151", 0) == 0) {
                std::string text;
                for (;;) {
                    std::string l = ReadLine();
                    got += l.size() + 2;
                    if (l == "." || m_fd < 0)
                        break;
                    if (l.rfind("..", 0) == 0)
                        l.erase(0, 1);
                    text += l + "\n";
                }
                out.push_back(text);
            } else if (line.rfind("150", 0) != 0) {
                break; // 250 after the definitions, 552 without any, or an error
            }
        }
        if (bytes)
            *bytes = got;
        if (out.empty() && m_fd < 0 && !m_bRetrying && Reconnect()) {
            m_bRetrying = true;
            out = Define(word, bytes);
            m_bRetrying = false;
        }
        return out;
    }

private:
    bool Reconnect() {
        m_buf.clear();
        m_fd = Connect();
        if (m_fd < 0)
            return false;
        if (ReadLine().rfind("220", 0) != 0) {
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = -1;
        }
        return m_fd >= 0;
    }
    static int FreePort() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        int port = 0;
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            port = ntohs(a.sin_port);
        ::close(s);
        return port;
    }
    int Connect() const {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(m_port));
        if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
            ::close(s);
            return -1;
        }
        const int one = 1;
        ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        return s;
    }
    void Send(const std::string& s) {
        size_t at = 0;
        while (m_fd >= 0 && at < s.size()) {
            const ssize_t n = ::send(m_fd, s.data() + at, s.size() - at, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            at += static_cast<size_t>(n);
        }
    }
    std::string ReadLine() {
        for (;;) {
            const size_t end = m_buf.find("\r\n");
            if (end != std::string::npos) {
                std::string line = m_buf.substr(0, end);
                m_buf.erase(0, end + 2);
                return line;
            }
            char chunk[65536];
            // Acknowledged at once: dictd writes an answer in pieces.
            const int one = 1;
            if (m_fd >= 0)
                ::setsockopt(m_fd, IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
            const ssize_t n = m_fd >= 0 ? ::recv(m_fd, chunk, sizeof chunk, 0) : -1;
            if (n <= 0) {
                if (m_fd >= 0)
                    ::close(m_fd);
                m_fd = -1;
                return std::string();
            }
            m_buf.append(chunk, static_cast<size_t>(n));
        }
    }

    int m_port = 0;
    int m_fd = -1;
    bool m_bStarted = false;
    bool m_bRetrying = false;
    std::string m_buf;
    std::unique_ptr<ChildProcess> m_server;
};

} // namespace ov::testing
