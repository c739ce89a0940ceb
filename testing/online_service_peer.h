#pragma once
// The sample online service on loopback for tests: nginx on 127.0.0.1 at a
// free port serving folder/ov98-tokens as scripts/online-service.sh does
// (a POST to nph-identify answers the update list), with objects whose name
// begins "slow" sent at a few kilobytes a second.
#include "testing/http_peers.h"

#include <fstream>
#include <string>

namespace ov::testing {

class OnlineServicePeer : public PeerServer {
public:
    explicit OnlineServicePeer(const std::string& folder) {
        for (const char* sub : {"/logs", "/tmp"})
            ::mkdir((folder + sub).c_str(), 0755);
        Start(kNginxProgram, [folder](int port) {
            const std::string conf = folder + "/nginx.conf";
            std::ofstream c(conf);
            c << "daemon off;\nmaster_process off;\npid " << folder << "/nginx.pid;\n"
              << "error_log " << folder << "/logs/error.log;\n"
              << "events { worker_connections 64; }\nhttp {\n  access_log off;\n";
            for (const char* t : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
                c << "  " << t << "_temp_path " << folder << "/tmp/" << t << ";\n";
            c << "  server {\n    listen 127.0.0.1:" << port << ";\n    root " << folder << ";\n"
              << "    location = /ov98-tokens/nph-identify { error_page 405 =200 $uri; }\n"
              << "    location /ov98-tokens/nph-get_object/slow { limit_rate 16k; }\n"
              << "    location /ov98-tokens/ { }\n  }\n}\n";
            return std::vector<std::string>{"-p", folder, "-c",
                                            conf, "-e",   folder + "/logs/error.log"};
        });
    }
    std::string Site() const {
        return "http://127.0.0.1:" + std::to_string(m_port) + "/ov98-tokens/";
    }
};

} // namespace ov::testing
