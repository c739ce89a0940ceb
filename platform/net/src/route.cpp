// A route test: a datagram socket "connected" to the host makes the kernel
// pick a route for it, without a packet leaving the machine.
#include "platform/net/route.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pl::net {

Route RouteToHost(const char* host) {
    if (!host || !*host)
        return Route::kUnknown;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host, "80", &hints, &found) != 0 || !found)
        return Route::kUnknown;
    Route answer = Route::kNone;
    for (addrinfo* a = found; a && answer != Route::kPresent; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0)
            answer = Route::kPresent;
        ::close(fd);
    }
    ::freeaddrinfo(found);
    return answer;
}

} // namespace pl::net
