#pragma once
// The transfer library's real peers in tests and benchmarks, each a server
// of its own on 127.0.0.1 at a free port, with its configuration, logs and
// files in a folder the caller owns: nginx as the origin (with one folder
// under Basic authorisation), tinyproxy as the HTTP proxy and dante as the
// SOCKS server. They end with their objects.
#include "testing/child_process.h"
#include "testing/loopback_server.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ov::testing {

inline constexpr const char* kNginxProgram = "/usr/sbin/nginx";
inline constexpr const char* kTinyproxyProgram = "/usr/bin/tinyproxy";
inline constexpr const char* kDanteProgram = "/usr/sbin/danted";

inline bool ProgramThere(const char* path) {
    return ::access(path, X_OK) == 0;
}

class PeerServer {
public:
    bool started() const { return m_started; }
    int port() const { return m_port; }

protected:
    // Writes the configuration for a port and answers the program's arguments.
    using Configure = std::function<std::vector<std::string>(int port)>;

    // A port chosen free may be taken by another test's server before ours
    // binds it, so a listener counts only when it is our child's; otherwise
    // the child ends and another port is tried.
    void Start(const std::string& program, const Configure& configure) {
        for (int attempt = 0; attempt < 5 && !m_started; ++attempt) {
            m_port = UnusedLoopbackPort();
            m_process = std::make_unique<ChildProcess>(program, configure(m_port));
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!m_started && std::chrono::steady_clock::now() < end) {
                if (WaitForListener(m_port, 100) && ListenerBelongsTo(m_process->pid(), m_port))
                    m_started = true;
                else if (m_process->Ended())
                    break;
            }
            if (!m_started)
                m_process.reset();
        }
    }
    int m_port = 0;
    bool m_started = false;
    std::unique_ptr<ChildProcess> m_process;
};

// Serves folder/www; folder/www/private/ asks for user and password.
class NginxPeer : public PeerServer {
public:
    NginxPeer(const std::string& folder, const std::string& user, const std::string& password) {
        ::chmod(folder.c_str(), 0755);
        for (const char* sub : {"/www", "/www/private", "/logs", "/tmp"})
            ::mkdir((folder + sub).c_str(), 0755);
        std::ofstream(folder + "/htpasswd") << user << ":{PLAIN}" << password << "\n";
        m_www = folder + "/www";
        Start(kNginxProgram, [folder, user, password](int port) {
            const std::string conf = folder + "/nginx.conf";
            std::ofstream c(conf);
            c << "daemon off;\nmaster_process off;\npid " << folder << "/nginx.pid;\n"
              << "error_log " << folder << "/logs/error.log;\n"
              << "events { worker_connections 256; }\n"
              << "http {\n  access_log off;\n";
            for (const char* t : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
                c << "  " << t << "_temp_path " << folder << "/tmp/" << t << ";\n";
            c << "  server {\n    listen 127.0.0.1:" << port << ";\n    root " << folder
              << "/www;\n    location /private/ { auth_basic \"Orvalen_Token\"; "
              << "auth_basic_user_file " << folder << "/htpasswd; }\n  }\n}\n";
            return std::vector<std::string>{"-p", folder, "-c",
                                            conf, "-e",   folder + "/logs/error.log"};
        });
    }
    const std::string& www() const { return m_www; }

private:
    std::string m_www;
};

// An HTTP proxy; with an upstream port it forwards to a proxy there (one
// that is not there gives 502 Bad Gateway).
class TinyproxyPeer : public PeerServer {
public:
    explicit TinyproxyPeer(const std::string& folder, int upstreamPort = 0) {
        Start(kTinyproxyProgram, [folder, upstreamPort](int port) {
            const std::string conf = folder + "/tinyproxy.conf";
            std::ofstream c(conf);
            c << "Port " << port << "\nListen 127.0.0.1\nTimeout 10\nMaxClients 64\n"
              << "Allow 127.0.0.1\nLogLevel Error\nLogFile \"" << folder << "/tinyproxy.log\"\n";
            if (upstreamPort)
                c << "Upstream http 127.0.0.1:" << upstreamPort << "\n";
            return std::vector<std::string>{"-d", "-c", conf};
        });
    }
};

// A SOCKS server that lets clients connect to one port of 127.0.0.1 only.
class DantePeer : public PeerServer {
public:
    DantePeer(const std::string& folder, int allowedPort) {
        ::chmod(folder.c_str(), 0755);
        Start(kDanteProgram, [folder, allowedPort](int port) {
            const std::string conf = folder + "/danted.conf";
            std::ofstream c(conf);
            c << "logoutput: " << folder << "/danted.log\n"
              << "internal: 127.0.0.1 port = " << port << "\nexternal: 127.0.0.1\n"
              << "clientmethod: none\nsocksmethod: none\n";
            if (::geteuid() == 0)
                c << "user.privileged: root\nuser.unprivileged: nobody\n";
            c << "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n"
              << "socks pass { from: 127.0.0.0/8 to: 127.0.0.1/32 port = " << allowedPort
              << " command: connect }\n"
              << "socks block { from: 0.0.0.0/0 to: 0.0.0.0/0 }\n";
            return std::vector<std::string>{"-f", conf, "-p", folder + "/danted.pid", "-N", "1"};
        });
    }
};

} // namespace ov::testing
