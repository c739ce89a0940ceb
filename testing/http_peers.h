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

#include <fstream>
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
    void Start(const std::string& program, std::vector<std::string> args) {
        m_process = std::make_unique<ChildProcess>(program, std::move(args));
        m_started = WaitForListener(m_port);
    }
    int m_port = UnusedLoopbackPort();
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
        const std::string conf = folder + "/nginx.conf";
        std::ofstream c(conf);
        c << "daemon off;\nmaster_process off;\npid " << folder << "/nginx.pid;\n"
          << "error_log " << folder << "/logs/error.log;\n"
          << "events { worker_connections 256; }\n"
          << "http {\n  access_log off;\n";
        for (const char* t : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
            c << "  " << t << "_temp_path " << folder << "/tmp/" << t << ";\n";
        c << "  server {\n    listen 127.0.0.1:" << m_port << ";\n    root " << folder
          << "/www;\n    location /private/ { auth_basic \"Orvalen_Token\"; "
          << "auth_basic_user_file " << folder << "/htpasswd; }\n  }\n}\n";
        c.close();
        m_www = folder + "/www";
        Start(kNginxProgram, {"-p", folder, "-c", conf, "-e", folder + "/logs/error.log"});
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
        const std::string conf = folder + "/tinyproxy.conf";
        std::ofstream c(conf);
        c << "Port " << m_port << "\nListen 127.0.0.1\nTimeout 10\nMaxClients 64\n"
          << "Allow 127.0.0.1\nLogLevel Error\nLogFile \"" << folder << "/tinyproxy.log\"\n";
        if (upstreamPort)
            c << "Upstream http 127.0.0.1:" << upstreamPort << "\n";
        c.close();
        Start(kTinyproxyProgram, {"-d", "-c", conf});
    }
};

// A SOCKS server that lets clients connect to one port of 127.0.0.1 only.
class DantePeer : public PeerServer {
public:
    DantePeer(const std::string& folder, int allowedPort) {
        ::chmod(folder.c_str(), 0755);
        const std::string conf = folder + "/danted.conf";
        std::ofstream c(conf);
        c << "logoutput: " << folder << "/danted.log\n"
          << "internal: 127.0.0.1 port = " << m_port << "\nexternal: 127.0.0.1\n"
          << "clientmethod: none\nsocksmethod: none\n";
        if (::geteuid() == 0)
            c << "user.privileged: root\nuser.unprivileged: nobody\n";
        c << "client pass { from: 127.0.0.0/8 to: 0.0.0.0/0 }\n"
          << "socks pass { from: 127.0.0.0/8 to: 127.0.0.1/32 port = " << allowedPort
          << " command: connect }\n"
          << "socks block { from: 0.0.0.0/0 to: 0.0.0.0/0 }\n";
        c.close();
        Start(kDanteProgram, {"-f", conf, "-p", folder + "/danted.pid", "-N", "1"});
    }
};

} // namespace ov::testing
